#include "plugins/clerk/publishable_key.h"

#include <gtest/gtest.h>

namespace terrix::plugins {
namespace {

TEST(PublishableKey, AcceptedKeysNameTheirFrontendHost) {
  const std::pair<const char*, const char*> cases[] = {
      {"pk_live_Y2xlcmsuZXhhbXBsZS5jb20k", "clerk.example.com"},
      {"pk_live_Y2xlcmsuZXhhbXBsZS5jbyQ", "clerk.example.co"},   // unpadded
      {"pk_live_Y2xlcmsuZXhhbXBsZS5jbyQ=", "clerk.example.co"},  // padded
      {"pk_test_Zm9vLWJhci0xMy5jbGVyay5hY2NvdW50cy5kZXYk", "foo-bar-13.clerk.accounts.dev"},
      {"pk_test_MTI3LjAuMC4xOjQwMTAk", "127.0.0.1:4010"},
      {"pk_test_Y2xlcmsudGVycml4LnRlc3Qk", "clerk.terrix.test"},
  };
  for (const auto& [key, host] : cases) {
    const auto result = frontend_api_host(key);
    ASSERT_TRUE(result) << key << ": " << result.error();
    EXPECT_EQ(result.value(), host);
  }
}

TEST(PublishableKey, RefusedKeysGiveAReason) {
  const char* cases[] = {
      "pk_live_Y2xlcmsuZXhhbXBsZS5jb20=",      // no "$"
      "pk_live_Y2xlcmsuZXhhbXBsZS5jb20kJA==",  // "$$"
      "pk_test_Y2xlcmtleGFtcGxlY29tJA==",      // host without "."
      "pk_test_bG9jYWxob3N0OjQwMTAk",          // "localhost:4010"
      "pk_live_Y2xlcmsu!XhhbXBsZS5jb20k",      // bad Base64
      "sk_live_Y2xlcmsuZXhhbXBsZS5jb20k",
      "pk_live_extra_Y2xlcmsuZXhhbXBsZS5jb20k",
      "pk_live_",
      "",
      " ",
  };
  for (const char* key : cases) {
    const auto result = frontend_api_host(key);
    ASSERT_FALSE(result) << key;
    EXPECT_NE(result.error().find("publishable key"), std::string::npos) << result.error();
  }
}

}  // namespace
}  // namespace terrix::plugins
