/*
 * Drives the whole command through the test invoke helper and checks that each failure comes back
 * not ok, as a JSON string holding the exact text.
 */
#include "lib/proxy_command.h"

#include <gtest/gtest.h>

#include "lib/testing/invoke_command.h"

namespace terrix::lib {
namespace {

TEST(ProxyCommand, AnswersFailuresAsPlainText) {
  struct Case {
    nlohmann::json args;
    bool bytes;
    std::string error;
  };
  // The cases are a relative URL, a bytes payload, and an array-form request to a loopback URL
  // that is refused as outside the backend origin.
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
    // The failure is a JSON string value, so it is compared with one and not with raw text.
    EXPECT_EQ(reply.value, nlohmann::json(c.error));
  }
}

}  // namespace
}  // namespace terrix::lib
