// The HTTP plug-in as the application builds it (this profile's connect-to map and test
// CA) against the running sign-in and backend stand-ins: catches a wrong mapping or CA
// path, and shows the client authorization header travelling both ways.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "plugin_harness.h"
#include "plugins/http/fetch_request.h"
#include "plugins/http/http_plugin.h"
#include "plugins/testing/temp_dir.h"

namespace terrix::plugins {
namespace {

const std::string kFrontend = std::string("https://") + TERRIX_TEST_FRONTEND_HOST;

class HttpPluginStandin : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.set_scope("http", {kFrontend + "/**", std::string(TERRIX_TEST_BACKEND_URL) + "/**"});
    ASSERT_TRUE(plugin_.init(context_));
  }

  host::Reply call(const std::string& command, nlohmann::json args) {
    terrix::testing::AwaitedReply reply;
    EXPECT_TRUE(plugin_.invoke(
        command, host::testing::FakePluginContext::call("plugin:http|" + command, args),
        reply.responder()));
    auto answer = reply.wait();
    EXPECT_TRUE(answer) << command << " was not answered";
    return answer.value_or(host::Reply{});
  }

  struct Answer {
    long status = 0;
    nlohmann::json headers;
    std::string body;
  };
  Answer fetch(const std::string& method, const std::string& url, nlohmann::json headers,
               std::optional<std::string> body = std::nullopt) {
    const auto rid =
        call("fetch", {{"method", method},
                       {"url", url},
                       {"headers", headers},
                       {"body", body ? nlohmann::json(base64_encode(*body)) : nullptr}});
    EXPECT_TRUE(rid.ok) << rid.value;
    const auto head = call("fetch_send", {{"rid", rid.value}});
    EXPECT_TRUE(head.ok) << head.value;
    if (!head.ok) return {};
    Answer answer{head.value["status"].get<long>(), head.value["headers"], ""};
    for (;;) {
      const auto chunk = call("fetch_read_body", {{"rid", rid.value}});
      EXPECT_TRUE(chunk.ok) << chunk.value;
      if (!chunk.ok || chunk.value["done"].get<bool>()) break;
      answer.body += *base64_decode(chunk.value["data"].get<std::string>());
    }
    return answer;
  }

  static std::optional<std::string> header(const nlohmann::json& headers, const std::string& name) {
    for (const auto& pair : headers) {
      if (ascii_iequals(pair[0].get<std::string>(), name)) return pair[1].get<std::string>();
    }
    return std::nullopt;
  }

  plugins::testing::TempDir dir_;
  terrix::testing::ThreadedPluginContext context_{dir_.path()};
  HttpPlugin plugin_;  // the build's own transport settings
};

nlohmann::json pairs(std::initializer_list<std::pair<std::string, std::string>> list) {
  auto out = nlohmann::json::array();
  for (const auto& [name, value] : list) out.push_back(nlohmann::json::array({name, value}));
  return out;
}

TEST_F(HttpPluginStandin, TheClientAuthorizationHeaderTravelsBothWays) {
  const auto environment = fetch("GET", kFrontend + "/v1/environment?_is_native=1",
                                 pairs({{"Origin", ""}, {"authorization", ""}}));
  EXPECT_EQ(environment.status, 200);
  EXPECT_TRUE(nlohmann::json::parse(environment.body, nullptr, false).is_object());

  const auto sign_in = fetch("POST", kFrontend + "/v1/client/sign_ins?_is_native=1",
                             pairs({{"Origin", ""},
                                    {"authorization", ""},
                                    {"Content-Type", "application/x-www-form-urlencoded"}}),
                             "identifier=demo.student&password=terrix-demo");
  EXPECT_EQ(sign_in.status, 200) << sign_in.body;
  const auto token = header(sign_in.headers, "authorization");
  ASSERT_TRUE(token && !token->empty());

  const auto client = fetch("GET", kFrontend + "/v1/client?_is_native=1",
                            pairs({{"Origin", ""}, {"authorization", *token}}));
  EXPECT_EQ(client.status, 200);
  const auto parsed = nlohmann::json::parse(client.body, nullptr, false);
  ASSERT_TRUE(parsed.is_object()) << client.body;
  EXPECT_FALSE(parsed["response"].is_null()) << client.body;
}

TEST_F(HttpPluginStandin, TheBackendAnswersThroughTheSameMap) {
  const auto posts = fetch("GET", std::string(TERRIX_TEST_BACKEND_URL) + "/posts?limit=1&offset=0",
                           pairs({{"Accept", "application/json"}}));
  EXPECT_EQ(posts.status, 200) << posts.body;
  EXPECT_TRUE(nlohmann::json::parse(posts.body, nullptr, false).is_array()) << posts.body;
}

}  // namespace
}  // namespace terrix::plugins
