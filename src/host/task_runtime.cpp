#include "host/task_runtime.h"

#include <thread>

namespace terrix::host {

void TaskRuntime::spawn(std::function<void()> task) { std::thread(std::move(task)).detach(); }

}  // namespace terrix::host
