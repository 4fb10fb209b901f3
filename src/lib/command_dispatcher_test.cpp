/*
 * Tests that the dispatcher claims only the exact proxy_request name, and that proxy failures
 * reach the page as rejected plain-text JSON strings.
 */
#include "lib/command_dispatcher.h"

#include <gtest/gtest.h>

#include "lib/testing/invoke_command.h"

namespace terrix::lib {
namespace {

// Counts spawned tasks without running them.
class CountingRuntime : public host::Runtime {
 public:
  // Dropping the task keeps the proxy from running, so the first test checks routing alone.
  void spawn(std::function<void()>) override { ++spawned; }
  void post_to_main(std::function<void()> task) override { task(); }
  bool quitting() const override { return false; }
  int spawned = 0;
};

TEST(CommandDispatcher, TakesExactlyProxyRequest) {
  struct Case {
    const char* name;
    bool taken;
  };
  const Case cases[] = {{"proxy_request", true},
                        {"Proxy_request", false},
                        {"proxy_request ", false},
                        {" proxy_request", false},
                        {"x", false},
                        {"plugin:http|fetch", false}};
  for (const auto& c : cases) {
    // A fresh runtime for each case, so the spawned count is 0 or 1 for that name alone.
    CountingRuntime runtime;
    host::Invocation call;
    call.command = c.name;
    call.args = {{"request", {{"url", "/posts"}}}};
    auto answered = std::make_shared<bool>(false);
    host::Responder responder([](std::function<void()> t) { t(); },
                              [answered](host::Reply) { *answered = true; });
    EXPECT_EQ(command_dispatcher(call, responder, runtime), c.taken) << c.name;
    EXPECT_EQ(runtime.spawned, c.taken ? 1 : 0) << c.name;
    if (!c.taken) {
      EXPECT_FALSE(responder.answered()) << c.name << ": left for the host to reject";
    }
  }
}

TEST(CommandDispatcher, AnswersProxyFailuresAsPlainText) {
  struct Case {
    nlohmann::json args;
    bool bytes;
    std::string error;
  };
  // The three failures are a relative URL with no base, a bytes payload where a JSON request is
  // expected, and a positional request whose URL lies outside the backend origin.
  const Case cases[] = {
      {{{"request", {{"url", "/posts"}, {"method", "GET"}, {"headers", nlohmann::json::object()}}}},
       false,
       "Invalid URL '/posts': relative URL without a base"},
      {nullptr, true,
       "invalid args `request` for command `proxy_request`: command proxy_request expected a value "
       "for key request but "
       "the IPC call used a bytes payload"},
      {{{"request", {"https://127.0.0.1:1/", "GET", nlohmann::json::object(), nullptr}}},
       false,
       "Request URL is outside the configured backend origin"},
  };
  for (const auto& c : cases) {
    auto reply = testing::invoke_proxy_request(c.args, c.bytes);
    EXPECT_FALSE(reply.ok);
    // The error is compared as a JSON string, so the rejection carries the message text with no
    // wrapping object.
    EXPECT_EQ(reply.value, nlohmann::json(c.error));
  }
}

}  // namespace
}  // namespace terrix::lib
