#include "host/task_runtime.h"

#include <thread>

namespace terrix::host {

void TaskRuntime::spawn(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    ++running_;
  }
  std::thread([this, task = std::move(task)] {
    task();
    const std::lock_guard lock(mutex_);
    if (--running_ == 0) idle_.notify_all();
  }).detach();
}

bool TaskRuntime::drain(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [this] { return running_ == 0; });
}

}  // namespace terrix::host
