// proxy_request with this build's compiled settings (backend URL, connect-to map, test
// CA) against the running backend stand-in: catches a wrong mapping or CA path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lib/proxy_request.h"
#include "lib/testing/invoke_command.h"

namespace terrix::lib {
namespace {

Result<ProxyResponse> call(const std::string& method, const std::string& path,
                           std::optional<std::string> body = std::nullopt) {
  ProxyConfig config = compiled_proxy_config();
  return proxy_request(
      {config.backend_url + path, method, {{"Accept", "application/json"}}, std::move(body)},
      config);
}

// The stand-in's control interface sits on the same origin; its unseeded state is "empty".
class ProxyStandin : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(reset("sample"), 200); }
  void TearDown() override { reset("empty"); }
  static int reset(const std::string& seed) {
    auto response = call("POST", "/__standin/reset", nlohmann::json{{"seed", seed}}.dump());
    return response.ok() ? response->status : -1;
  }
};

TEST_F(ProxyStandin, PublicListAnswersWithTheSixHeadersOnly) {
  auto response = call("GET", "/posts?limit=2&offset=0");
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status, 200);
  for (const auto& [name, value] : response->headers) {
    EXPECT_TRUE(name == "content-type" || name == "etag" || name == "cache-control" ||
                name == "content-length" || name == "date")
        << name;
  }
  EXPECT_EQ(response->headers.at("content-type"), "application/json; charset=utf-8");
  auto body = nlohmann::json::parse(response->body);
  ASSERT_TRUE(body.is_array());
  EXPECT_EQ(body.size(), 2u);
}

TEST_F(ProxyStandin, AdminPathWithoutTokenIsAnAnswer) {
  auto response = call("DELETE", "/admin/posts/p-1");
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status, 401);
  EXPECT_EQ(nlohmann::json::parse(response->body).at("detail"), "Not authenticated");
}

TEST_F(ProxyStandin, OversizedAndLegacyEncodedAnswers) {
  ASSERT_EQ(call("POST", "/__standin/mode", R"({"list":"posts","mode":"oversize"})")->status, 200);
  auto oversized = call("GET", "/posts");
  ASSERT_FALSE(oversized.ok());
  EXPECT_EQ(oversized.error(),
            "Response body too large (10485761 bytes). Maximum is 10485760 bytes.");

  // "café €" in windows-1252, as raw bytes.
  ASSERT_EQ(
      call(
          "POST", "/__standin/script",
          R"({"path":"/notifications","status":200,"bodyBase64":"Y2Fm6SCA","headers":{"Content-Type":"text/plain; charset=windows-1252"}})")
          ->status,
      200);
  auto legacy = call("GET", "/notifications");
  ASSERT_TRUE(legacy.ok()) << legacy.error();
  EXPECT_EQ(legacy->body, "caf\u00e9 \u20ac");
}

// The command entry answers with the three keys in their order, ready for the page.
TEST_F(ProxyStandin, CommandReplyKeepsKeyOrder) {
  auto base = compiled_proxy_config().backend_url;
  auto answer = testing::invoke_proxy_request(
      {{"request", {base + "/notifications?limit=1", "get", nlohmann::json::object(), nullptr}}});
  ASSERT_TRUE(answer.ok);
  const std::string text = answer.value.dump();
  EXPECT_EQ(text.rfind("{\"status\":200,\"headers\":{\"cache-control\":\"no-store\",", 0), 0u)
      << text;
  EXPECT_NE(text.find("},\"body\":\"[{"), std::string::npos) << text;
}

}  // namespace
}  // namespace terrix::lib
