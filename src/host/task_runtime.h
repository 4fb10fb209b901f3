// The host's task runtime: every spawned task runs on its own detached thread to
// completion; post_to_main goes through the backend's main loop. quitting() turns
// true once the application begins to quit.
#pragma once

#include <atomic>
#include <functional>

#include "host/runtime.h"

namespace terrix::host {

class TaskRuntime : public Runtime {
 public:
  explicit TaskRuntime(std::function<void(std::function<void()>)> post_to_main)
      : post_(std::move(post_to_main)) {}

  void spawn(std::function<void()> task) override;
  void post_to_main(std::function<void()> task) override { post_(std::move(task)); }
  bool quitting() const override { return quitting_.load(); }
  void begin_quit() { quitting_.store(true); }

 private:
  std::function<void(std::function<void()>)> post_;
  std::atomic<bool> quitting_{false};
};

}  // namespace terrix::host
