// Test helper: runs one proxy_request call through the command dispatcher on a real task
// runtime and waits for the reply the page would get.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "host/task_runtime.h"
#include "lib/command_dispatcher.h"

namespace terrix::lib::testing {

inline host::Reply invoke_proxy_request(nlohmann::json args, bool bytes_payload = false) {
  host::Invocation call;
  call.command = "proxy_request";
  call.args = std::move(args);
  call.bytes_payload = bytes_payload;
  host::TaskRuntime runtime([](std::function<void()> task) { task(); });
  std::promise<host::Reply> reply;
  auto delivered = reply.get_future();
  host::Responder responder([](std::function<void()> task) { task(); },
                            [&reply](host::Reply r) { reply.set_value(std::move(r)); });
  EXPECT_TRUE(command_dispatcher(call, responder, runtime));
  EXPECT_EQ(delivered.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  return delivered.get();
}

}  // namespace terrix::lib::testing
