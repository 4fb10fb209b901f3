/*
 * Tests ClerkPlugin over a real StorePlugin in a temporary data directory and a fake keyring. Each
 * Start stands for one process start over the same directory and keyring, so a later Start sees
 * what an earlier one stored. Start also captures the log to count warnings and to check that the
 * header is never written there. The tests cover init order, argument checks, keyring versus file
 * storage, recovery once the keyring is back, and a corrupt store.
 */
#include "plugins/clerk/clerk_plugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/testing/temp_dir.h"
#include "host/log.h"
#include "host/testing/fake_plugin_context.h"
#include "plugins/store/store_plugin.h"
#include "plugins/testing/fake_secret_store.h"

namespace terrix::plugins {
namespace {

using host::testing::CapturedReply;
using host::testing::FakePluginContext;

constexpr const char* kKey = "pk_test_Y2xlcmsudGVycml4LnRlc3Qk";
constexpr const char* kHeader = "Bearer secret-client-header-value";

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One process start: a fresh context over the same data directory and keyring.
class Start {
 public:
  // The store plug-in is added and initialised first, because ClerkPlugin::init looks it up by
  // name.
  Start(const std::filesystem::path& data, std::shared_ptr<testing::FakeKeyring> keyring,
        std::string key = kKey)
      : context_(data) {
    auto& store = context_.add(std::make_unique<StorePlugin>());
    EXPECT_TRUE(store.init(context_));
    // Persistence is on. The factory wraps the shared keyring, so secrets survive across Starts.
    plugin_ = std::make_unique<ClerkPlugin>(std::move(key), true, [keyring] {
      return std::make_unique<testing::FakeSecretStore>(keyring);
    });
    host::install_logger(
        [this](host::Level level, std::string_view target, std::string_view message) {
          log_.push_back(std::string(level == host::Level::Warn ? "WARN " : "") +
                         std::string(target) + ": " + std::string(message));
        },
        host::Level::Info);
    init_ = plugin_->init(context_);
  }
  // The logger is removed because its callback captures this Start.
  ~Start() { host::install_logger(nullptr, host::Level::Trace); }

  host::Reply call(const std::string& command, nlohmann::json args = nlohmann::json::object()) {
    CapturedReply reply(context_.runtime());
    EXPECT_TRUE(plugin_->invoke(command, FakePluginContext::call("plugin:clerk|" + command, args),
                                reply.responder));
    // Every command, including set_client_authorization_header with its spawned persisting task,
    // is expected to have answered by the time call returns.
    EXPECT_TRUE(reply.reply->has_value()) << command;
    // A missing answer yields an empty Reply, so the test can go on to report more failures.
    return reply.reply->value_or(host::Reply{});
  }
  int warnings() const {
    return static_cast<int>(std::count_if(
        log_.begin(), log_.end(), [](const auto& line) { return line.starts_with("WARN"); }));
  }

  const Result<void>& init() const { return init_; }
  const std::vector<std::string>& log() const { return log_; }

 private:
  FakePluginContext context_;
  std::unique_ptr<ClerkPlugin> plugin_;
  std::vector<std::string> log_;
  Result<void> init_;
};

class ClerkPluginTest : public ::testing::Test {
 protected:
  std::filesystem::path data() const { return dir_.path() / "data"; }
  // The file name matches ClerkPlugin::kStoreName.
  std::string store_text() const { return read_file(data() / "clerk-store"); }

  terrix::testing::TempDir dir_;
  // One keyring is shared by every Start in a test.
  std::shared_ptr<testing::FakeKeyring> keyring_ = std::make_shared<testing::FakeKeyring>();
};

TEST_F(ClerkPluginTest, InitializeAnswersTheChosenKeyFromMemory) {
  Start start(data(), keyring_);
  ASSERT_TRUE(start.init()) << start.init().error();
  const auto reply = start.call("initialize");
  ASSERT_TRUE(reply.ok);
  EXPECT_EQ(reply.value["publishableKey"], kKey);
  EXPECT_EQ(reply.value["frontendApi"], "clerk.terrix.test");
  const auto header = start.call("get_client_authorization_header");
  ASSERT_TRUE(header.ok);
  EXPECT_TRUE(header.value.is_null());
}

TEST_F(ClerkPluginTest, TheStoreOpensBeforeTheKeyIsChecked) {
  std::filesystem::create_directories(dir_.path());
  std::ofstream(dir_.path() / "file") << "x";
  // The data path lies under a regular file, so the store cannot be created. Although the key " "
  // is also bad, the error names clerk-store, which shows the store is opened first.
  Start start(dir_.path() / "file" / "data", keyring_, " ");
  ASSERT_FALSE(start.init());
  EXPECT_NE(start.init().error().find("clerk-store"), std::string::npos) << start.init().error();

  Start bad_key(data(), keyring_, " ");
  ASSERT_FALSE(bad_key.init());
  EXPECT_NE(bad_key.init().error().find("publishable key"), std::string::npos);
  // With a usable directory the same key fails on the key, yet the store file already exists.
  EXPECT_TRUE(std::filesystem::exists(data() / "clerk-store"));
}

TEST_F(ClerkPluginTest, MissingStorePluginFailsInit) {
  // No store plug-in is added to this context.
  FakePluginContext context(data());
  ClerkPlugin plugin(kKey, true,
                     [this] { return std::make_unique<testing::FakeSecretStore>(keyring_); });
  const auto result = plugin.init(context);
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().find("key-value store plug-in"), std::string::npos);
}

TEST_F(ClerkPluginTest, HeadersWithLineBreaksOrNulAreRefusedAndNothingIsStored) {
  Start start(data(), keyring_);
  ASSERT_TRUE(start.init());
  for (const std::string& bad :
       {std::string("a\r\nb"), std::string("a\nb"), std::string("a\0b", 3)}) {
    const auto reply = start.call("set_client_authorization_header", {{"header", bad}});
    EXPECT_FALSE(reply.ok);
    // The error must not repeat the refused text.
    EXPECT_EQ(reply.value.get<std::string>().find(bad), std::string::npos);
  }
  // A non-string header and a missing header are both refused.
  EXPECT_FALSE(start.call("set_client_authorization_header", {{"header", 5}}).ok);
  EXPECT_FALSE(start.call("set_client_authorization_header", nlohmann::json::object()).ok);
  EXPECT_TRUE(start.call("get_client_authorization_header").value.is_null());
  EXPECT_FALSE(keyring_->value.has_value());
  // After all those refusals, neither the keyring nor the store file holds a header.
  EXPECT_EQ(store_text().find("clientAuthorizationHeader"), std::string::npos);
}

TEST_F(ClerkPluginTest, WithASecretServiceTheHeaderStaysOutOfTheFile) {
  {
    Start start(data(), keyring_);
    ASSERT_TRUE(start.init());
    const auto reply = start.call("set_client_authorization_header", {{"header", kHeader}});
    ASSERT_TRUE(reply.ok);
    EXPECT_TRUE(reply.value.is_null());
    EXPECT_EQ(start.call("get_client_authorization_header").value, kHeader);
    EXPECT_EQ(start.warnings(), 0);
  }
  // With the Start destroyed, the header is in the keyring and not in the store file.
  EXPECT_EQ(keyring_->value, kHeader);
  EXPECT_EQ(store_text().find(kHeader), std::string::npos);

  Start reopened(data(), keyring_);
  ASSERT_TRUE(reopened.init());
  EXPECT_EQ(reopened.call("get_client_authorization_header").value, kHeader);
  // Clearing removes it from the keyring.
  ASSERT_TRUE(reopened.call("set_client_authorization_header", {{"header", nullptr}}).ok);
  EXPECT_FALSE(keyring_->value.has_value());
  EXPECT_TRUE(reopened.call("get_client_authorization_header").value.is_null());
}

TEST_F(ClerkPluginTest, WithoutASecretServiceTheFileKeepsTheHeaderWithOneWarning) {
  // With the keyring unavailable, the header falls back to the file. Two sets produce only one
  // warning, and no log line may contain the header.
  keyring_->available = false;
  {
    Start start(data(), keyring_);
    ASSERT_TRUE(start.init());
    ASSERT_TRUE(start.call("set_client_authorization_header", {{"header", kHeader}}).ok);
    ASSERT_TRUE(
        start.call("set_client_authorization_header", {{"header", std::string(kHeader) + "2"}}).ok);
    EXPECT_EQ(start.warnings(), 1);
    for (const auto& line : start.log()) EXPECT_EQ(line.find(kHeader), std::string::npos) << line;
  }
  // The file holds the latest value.
  EXPECT_NE(store_text().find(std::string(kHeader) + "2"), std::string::npos);

  Start reopened(data(), keyring_);
  ASSERT_TRUE(reopened.init());
  EXPECT_EQ(reopened.call("get_client_authorization_header").value, std::string(kHeader) + "2");

  // Once a secret service works again, the header moves out of the file.
  keyring_->available = true;
  Start recovered(data(), keyring_);
  ASSERT_TRUE(recovered.init());
  EXPECT_EQ(recovered.call("get_client_authorization_header").value, std::string(kHeader) + "2");
  ASSERT_TRUE(recovered.call("set_client_authorization_header", {{"header", "fresh"}}).ok);
  EXPECT_EQ(keyring_->value, "fresh");
  // kHeader is a prefix of both stored values, so this one search shows that neither is left in
  // the file.
  EXPECT_EQ(store_text().find(kHeader), std::string::npos);
}

TEST_F(ClerkPluginTest, CorruptStoreStartsSignedOut) {
  // The first text is truncated JSON, and the second nests 10000 arrays under the header key.
  const std::string stored[] = {
      R"({"clientAuthorizationHeader":)",
      // Deep enough to overflow the stack when the header is read at every start.
      R"({"clientAuthorizationHeader":)" + std::string(10000, '[') + std::string(10000, ']') + "}",
  };
  for (const auto& text : stored) {
    std::filesystem::remove_all(data());
    std::filesystem::create_directories(data());
    std::ofstream(data() / "clerk-store") << text;
    // The keyring is off, so the header would come only from the file.
    keyring_->available = false;
    Start start(data(), keyring_);
    ASSERT_TRUE(start.init()) << start.init().error();
    EXPECT_TRUE(start.call("get_client_authorization_header").value.is_null());
    // The corrupt file is set aside verbatim as clerk-store.corrupt, and init still succeeds,
    // signed out.
    EXPECT_EQ(read_file(data() / "clerk-store.corrupt"), text);
  }
}

}  // namespace
}  // namespace terrix::plugins
