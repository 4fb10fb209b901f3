/*
 * Tests the log plugin through its page command, with a console writer that captures into a string
 * and a log directory in a temporary folder. It checks which page levels are kept, dropped or
 * refused, and that a message is required. It also checks that the console and the file receive
 * the same escaped single-line records in order, and that init fails when the log directory cannot
 * be created.
 */
#include "plugins/log/log_plugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/testing/temp_dir.h"
#include "host/testing/fake_plugin_context.h"

namespace terrix::plugins {
namespace {

using host::testing::CapturedReply;
using host::testing::FakePluginContext;

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogOptions options;
    // Capturing this ties the logger installed by init to this fixture, which TearDown must undo.
    options.console = [this](std::string_view record) { console_ += record; };
    plugin_ = std::make_unique<LogPlugin>(options);
    ASSERT_TRUE(plugin_->init(context_));
  }
  // Resets the process-wide logger, so later tests never call into a destroyed fixture's console_.
  void TearDown() override { host::install_logger(nullptr, host::Level::Trace); }

  host::Reply page_log(nlohmann::json args) {
    CapturedReply reply(context_.runtime());
    EXPECT_TRUE(plugin_->invoke("log", FakePluginContext::call("plugin:log|log", std::move(args)),
                                reply.responder));
    // The responder must answer during invoke. Without a reply the test fails and a default Reply
    // is returned.
    EXPECT_TRUE(reply.reply->has_value());
    return reply.reply->value_or(host::Reply{});
  }
  std::string file_text() const { return read_file(dir_.path() / "logs" / LogPlugin::kFileName); }

  terrix::testing::TempDir dir_;
  FakePluginContext context_{dir_.path()};
  std::unique_ptr<LogPlugin> plugin_;
  std::string console_;
};

TEST_F(LogPluginTest, PageLevelsBelowInfoAreDroppedAndBadOnesRejected) {
  struct Case {
    nlohmann::json level;
    bool accepted;
    const char* written;  // the level name on the line, or nullptr when dropped
  };
  // With the default minimum level, Info, levels 1 and 2 are accepted but not written. 0, 6, a
  // string and a fraction are refused.
  const Case cases[] = {
      {1, true, nullptr},  {2, true, nullptr},    {3, true, "INFO"},
      {4, true, "WARN"},   {5, true, "ERROR"},    {0, false, nullptr},
      {6, false, nullptr}, {"x", false, nullptr}, {3.5, false, nullptr},
  };
  for (const auto& c : cases) {
    console_.clear();
    // dump() makes each case's message distinct, so a line left in the file by an earlier case
    // cannot match.
    const std::string message = "record at level " + c.level.dump();
    const auto reply =
        page_log({{"level", c.level}, {"message", message}, {"location", "f@a.js:1:2"}});
    EXPECT_EQ(reply.ok, c.accepted) << c.level;
    if (!c.accepted) {
      EXPECT_TRUE(reply.value.is_string());
    } else {
      EXPECT_TRUE(reply.value.is_null());
    }
    const bool on_console = console_.find(message) != std::string::npos;
    const bool in_file = file_text().find(message) != std::string::npos;
    EXPECT_EQ(on_console, c.written != nullptr) << c.level;
    EXPECT_EQ(in_file, c.written != nullptr) << c.level;
    if (c.written != nullptr) {
      // The location appears in the target, after "webview:" and before ": ".
      EXPECT_NE(console_.find(std::string(" ") + c.written + " webview:f@a.js:1:2: "),
                std::string::npos)
          << console_;
    }
  }
}

TEST_F(LogPluginTest, MissingMessageIsRejected) {
  EXPECT_FALSE(page_log({{"level", 3}}).ok);
  // A message that is present but not a string is refused just like a missing one.
  EXPECT_FALSE(page_log({{"level", 3}, {"message", 7}}).ok);
}

TEST_F(LogPluginTest, MultiLineMessageIsOneRecordInOrderOfArrival) {
  ASSERT_TRUE(page_log({{"level", 3}, {"message", "[App] Bootstrap started"}}).ok);
  ASSERT_TRUE(page_log({{"level", 5}, {"message", "[App] Render failed\nat a\r\nat b"}}).ok);
  host::log(host::Level::Info, "calvorin_desktop_lib", "Calvorin startup complete");

  const std::string text = file_text();
  // Console and file must hold identical text, record for record.
  EXPECT_EQ(text, console_);
  std::istringstream lines(text);
  std::vector<std::string> records;
  // Exactly three lines are expected, because the newline and the carriage return inside the
  // message come out escaped.
  for (std::string line; std::getline(lines, line);) records.push_back(line);
  ASSERT_EQ(records.size(), 3u) << text;
  EXPECT_TRUE(records[0].ends_with("INFO webview: [App] Bootstrap started"));
  EXPECT_TRUE(records[1].ends_with("ERROR webview: [App] Render failed\\nat a\\r\\nat b"));
  EXPECT_TRUE(records[2].ends_with("INFO calvorin_desktop_lib: Calvorin startup complete"));
}

TEST(LogPluginInit, FailsWhenTheLogDirectoryIsUnusable) {
  terrix::testing::TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  // The temporary folder's regular file serves as the root, so no logs directory can be created
  // under it.
  FakePluginContext context(dir.path() / "file");  // logs under a regular file: ENOTDIR
  LogPlugin plugin;
  const auto result = plugin.init(context);
  ASSERT_FALSE(result);
  // The error is expected to name the log directory.
  EXPECT_NE(result.error().find("log directory"), std::string::npos) << result.error();
}

}  // namespace
}  // namespace terrix::plugins
