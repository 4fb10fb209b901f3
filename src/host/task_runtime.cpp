/*
 * Runs each spawned task on a detached thread and keeps a shared count of live tasks, which drain
 * waits on until it reaches zero.
 */
#include "host/task_runtime.h"

#include <thread>

namespace terrix::host {

void TaskRuntime::spawn(std::function<void()> task) {
  {
    const std::lock_guard lock(tasks_->mutex);
    // Counted before the thread starts, so a drain called right after spawn already sees it.
    ++tasks_->running;
  }
  std::thread([tasks = tasks_, task = std::move(task)] {
    task();
    const std::lock_guard lock(tasks->mutex);
    if (--tasks->running == 0) tasks->idle.notify_all();
  }).detach();
}

bool TaskRuntime::drain(std::chrono::milliseconds limit) {
  std::unique_lock lock(tasks_->mutex);
  return tasks_->idle.wait_for(lock, limit, [this] { return tasks_->running == 0; });
}

}  // namespace terrix::host
