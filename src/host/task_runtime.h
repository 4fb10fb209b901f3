// The host's task runtime: every spawned task runs on its own detached thread to
// completion; post_to_main goes through the backend's main loop. quitting() turns
// true once the application begins to quit, and drain() lets the tasks still running
// then (a store save, a transfer that is aborting) finish before the process ends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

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
  // Waits until no spawned task runs, for at most limit. Returns whether none runs.
  bool drain(std::chrono::milliseconds limit);

 private:
  // Shared with every task's thread, which may end after the runtime itself is gone.
  struct Tasks {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
  };

  std::function<void(std::function<void()>)> post_;
  std::atomic<bool> quitting_{false};
  std::shared_ptr<Tasks> tasks_ = std::make_shared<Tasks>();
};

}  // namespace terrix::host
