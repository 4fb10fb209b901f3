// The Secret Service adapter against a real gnome-keyring (run under with_keyring), and
// the sign-in bridge falling back to its file where no secret service works (run with
// no session bus, and with a bus on which no secret service runs).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/testing/temp_dir.h"
#include "host/log.h"
#include "host/testing/fake_plugin_context.h"
#include "plugins/clerk/clerk_plugin.h"
#include "plugins/clerk/secret_store.h"
#include "plugins/store/store_plugin.h"

namespace terrix::plugins {
namespace {

constexpr const char* kHeader = "Bearer real-keyring-client-header";

TEST(WithKeyring, StoreLookupAndClearRoundTrip) {
  auto secrets = make_system_secret_store("com.calvorin.terrix-desktop.test", "round-trip");
  auto empty = secrets->lookup();
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_FALSE(empty.value());
  ASSERT_TRUE(secrets->store(kHeader));
  ASSERT_TRUE(secrets->store(std::string(kHeader) + "-replaced"));
  auto stored =
      make_system_secret_store("com.calvorin.terrix-desktop.test", "round-trip")->lookup();
  ASSERT_TRUE(stored) << stored.error();
  EXPECT_EQ(stored.value(), std::string(kHeader) + "-replaced");
  // Another item of the same application is a separate secret.
  EXPECT_FALSE(
      make_system_secret_store("com.calvorin.terrix-desktop.test", "other")->lookup().value());
  ASSERT_TRUE(secrets->clear());
  EXPECT_FALSE(secrets->lookup().value());
}

// One start of the bridge over data, with the system secret store; returns the Warn lines.
std::vector<std::string> set_header_once(const std::filesystem::path& data) {
  std::vector<std::string> warnings;
  host::install_logger(
      [&](host::Level level, std::string_view, std::string_view message) {
        if (level == host::Level::Warn) warnings.emplace_back(message);
      },
      host::Level::Info);
  host::testing::FakePluginContext context(data);
  auto& store = context.add(std::make_unique<StorePlugin>());
  EXPECT_TRUE(store.init(context));
  ClerkPlugin clerk("pk_test_Y2xlcmsudGVycml4LnRlc3Qk", true);
  EXPECT_TRUE(clerk.init(context));
  host::testing::CapturedReply reply(context.runtime());
  clerk.invoke("set_client_authorization_header",
               host::testing::FakePluginContext::call(
                   "plugin:clerk|set_client_authorization_header", {{"header", kHeader}}),
               reply.responder);
  EXPECT_TRUE(reply.reply->has_value() && reply.reply->value().ok);
  host::install_logger(nullptr, host::Level::Trace);
  return warnings;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WithKeyring, TheBridgeKeepsTheHeaderOutOfItsFile) {
  terrix::testing::TempDir dir;
  EXPECT_TRUE(set_header_once(dir.path()).empty());
  EXPECT_EQ(read_file(dir.path() / "clerk-store").find(kHeader), std::string::npos);
  auto stored = system_secret_store_factory()()->lookup();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored.value(), kHeader);
  ASSERT_TRUE(system_secret_store_factory()()->clear());
}

TEST(WithoutSecretService, TheBridgeFallsBackToItsFileWithOneWarning) {
  EXPECT_FALSE(system_secret_store_factory()()->lookup());
  terrix::testing::TempDir dir;
  const auto warnings = set_header_once(dir.path());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].find(kHeader), std::string::npos);
  EXPECT_NE(read_file(dir.path() / "clerk-store").find(kHeader), std::string::npos);
}

}  // namespace
}  // namespace terrix::plugins
