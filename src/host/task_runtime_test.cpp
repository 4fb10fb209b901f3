/*
 * Checks that drain waits for a task begun before quit, that it returns false while a task is
 * still blocked, and that a task's thread may finish after its runtime is destroyed.
 */
#include "host/task_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace terrix::host {
namespace {

using namespace std::chrono_literals;

// Posted tasks run at once on the caller, since these tests have no main loop.
TaskRuntime runtime_without_loop() {
  return TaskRuntime([](std::function<void()> task) { task(); });
}

TEST(TaskRuntime, DrainWaitsForTasksStillRunningAtQuit) {
  auto runtime = runtime_without_loop();
  std::atomic<bool> saved{false};
  runtime.spawn([&] {
    std::this_thread::sleep_for(200ms);
    saved = true;
  });
  runtime.begin_quit();
  EXPECT_TRUE(runtime.drain(5s));
  EXPECT_TRUE(saved);
}

TEST(TaskRuntime, DrainGivesUpAfterItsLimit) {
  auto runtime = runtime_without_loop();
  std::atomic<bool> release{false};
  runtime.spawn([&] {
    while (!release) std::this_thread::sleep_for(5ms);
  });
  // The task spins until release is set, so the 50 ms limit expires first.
  EXPECT_FALSE(runtime.drain(50ms));
  release = true;
  EXPECT_TRUE(runtime.drain(5s));
}

TEST(TaskRuntime, ATaskMayOutliveItsRuntime) {
  std::atomic<bool> finished{false};
  {
    auto runtime = runtime_without_loop();
    runtime.spawn([&] {
      std::this_thread::sleep_for(100ms);
      finished = true;
    });
  }
  while (!finished) std::this_thread::sleep_for(5ms);
  std::this_thread::sleep_for(50ms);  // the task's thread finishes its bookkeeping
}

}  // namespace
}  // namespace terrix::host
