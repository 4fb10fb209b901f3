// The asynchronous task runtime: tasks run off the main thread to completion on
// their own; results come back to the main thread, the only one that touches the web view.
#pragma once

#include <functional>

namespace terrix::host {

class Runtime {
 public:
  virtual ~Runtime() = default;
  // Runs task on a worker thread. The caller keeps no handle.
  virtual void spawn(std::function<void()> task) = 0;
  // Runs task on the main thread, soon. Callable from any thread.
  virtual void post_to_main(std::function<void()> task) = 0;
  // True once the application has begun to quit: long transfers abort.
  virtual bool quitting() const = 0;
};

}  // namespace terrix::host
