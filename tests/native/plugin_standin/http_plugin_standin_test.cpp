// The HTTP plug-in as the application builds it (this profile's connect-to map and test
// CA) against the running sign-in and backend stand-ins: catches a wrong mapping or CA
// path, and shows the client authorization header travelling both ways.
#include <gtest/gtest.h>

#include "base/testing/temp_dir.h"
#include "http_plugin_calls.h"

namespace terrix::plugins {
namespace {

// Set at static initialisation from the host name the build supplies; every request below goes to
// it over https.
const std::string kFrontend = std::string("https://") + TERRIX_TEST_FRONTEND_HOST;

using terrix::testing::header_of;
using terrix::testing::pairs;

class HttpPluginStandin : public ::testing::Test, public terrix::testing::HttpPluginCalls {
 protected:
  HttpPlugin& plugin() override { return plugin_; }
  void SetUp() override {
    context_.set_scope("http", {kFrontend + "/**", std::string(TERRIX_TEST_BACKEND_URL) + "/**"});
    ASSERT_TRUE(plugin_.init(context_));
  }

  struct Answer {
    long status = 0;
    nlohmann::json headers;
    std::string body;
  };
  // Runs fetch and fetch_send through send, then reads the body to its end. A failed send is
  // recorded as a test failure and yields a default Answer with status 0, null headers and an
  // empty body.
  Answer fetch(const std::string& method, const std::string& url, nlohmann::json headers,
               std::optional<std::string> body = std::nullopt) {
    const auto head = send(url, std::move(headers), method, std::move(body));
    EXPECT_TRUE(head.ok) << head.value;
    if (!head.ok) return {};
    return {head.value["status"].get<long>(), head.value["headers"], read_all(head.value["rid"])};
  }

  terrix::testing::TempDir dir_;
  terrix::testing::ThreadedPluginContext context_{dir_.path()};
  HttpPlugin plugin_;  // the build's own transport settings
};

TEST_F(HttpPluginStandin, TheClientAuthorizationHeaderTravelsBothWays) {
  // Origin and authorization go out with empty values, because this first call carries no client
  // token yet.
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
  // The sign-in reply hands the client token back in its authorization response header. The next
  // request sends that same value, which shows the header travelling both ways.
  const auto token = header_of(sign_in.headers, "authorization");
  ASSERT_TRUE(token && !token->empty());

  const auto client = fetch("GET", kFrontend + "/v1/client?_is_native=1",
                            pairs({{"Origin", ""}, {"authorization", *token}}));
  EXPECT_EQ(client.status, 200);
  const auto parsed = nlohmann::json::parse(client.body, nullptr, false);
  ASSERT_TRUE(parsed.is_object()) << client.body;
  EXPECT_FALSE(parsed["response"].is_null()) << client.body;
}

// The backend origin goes through the same plug-in and connect-to map; a JSON array body shows
// that a real list came back.
TEST_F(HttpPluginStandin, TheBackendAnswersThroughTheSameMap) {
  const auto posts = fetch("GET", std::string(TERRIX_TEST_BACKEND_URL) + "/posts?limit=1&offset=0",
                           pairs({{"Accept", "application/json"}}));
  EXPECT_EQ(posts.status, 200) << posts.body;
  EXPECT_TRUE(nlohmann::json::parse(posts.body, nullptr, false).is_array()) << posts.body;
}

}  // namespace
}  // namespace terrix::plugins
