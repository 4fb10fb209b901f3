/*
 * Tests the Builder against a fake platform that logs each backend call, with plug-ins that record
 * their init order and which earlier plug-ins their context could find. Each test builds from a
 * Fixture whose environment points XDG_DATA_HOME at a temporary directory, then checks the record,
 * the fake's log, the directories or, in the death tests, the exit code 101 and its message.
 */
#include "host/builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/testing/temp_dir.h"
#include "host/testing/fake_platform.h"

namespace terrix::host {
namespace {

using testing::FakePlatform;
using testing::FakePlatformLog;

// Shared by all plug-ins of one fixture: order gets name plus tag as each init starts, and seen
// gets one entry per other plug-in found.
struct InitRecord {
  std::vector<std::string> order;
  std::vector<std::string> seen;  // "<plugin> saw <name>"
};

class NamedPlugin : public Plugin {
 public:
  NamedPlugin(std::string name, std::shared_ptr<InitRecord> record, bool fails = false,
              std::string tag = "")
      : name_(std::move(name)), record_(std::move(record)), fails_(fails), tag_(std::move(tag)) {}
  std::string name() const override { return name_; }
  Result<void> init(PluginContext& context) override {
    record_->order.push_back(name_ + tag_);
    // The expected lists show that a plug-in never finds itself or any plug-in added after it.
    for (const char* other : {"log", "http", "store", "clerk"}) {
      if (context.find(other)) record_->seen.push_back(name_ + " saw " + other);
    }
    // Fails after recording, so the failing plug-in still shows in order.
    if (fails_) return make_error(name_ + " could not start");
    return {};
  }

 private:
  std::string name_;
  std::shared_ptr<InitRecord> record_;
  bool fails_;
  std::string tag_;
};

using terrix::testing::TempDir;

AppContext small_context() {
  AppContext c;
  c.identity = {"Calvorin TERRIX", "0.1.0", "com.calvorin.terrix-desktop"};
  WindowConfig w;
  w.label = "main";
  w.page = "index.html";
  w.title = "Calvorin TERRIX";
  c.windows.push_back(w);
  c.capability.windows = {"main"};
  return c;
}

struct Fixture {
  TempDir dir;
  std::shared_ptr<FakePlatformLog> log = std::make_shared<FakePlatformLog>();
  std::shared_ptr<InitRecord> record = std::make_shared<InitRecord>();
  // Declared after log, so log is already built when this initialiser hands it to the fake; tests
  // read the shared log after the builder owns the platform.
  Builder builder{std::make_unique<FakePlatform>(log)};

  Fixture() {
    std::string base = dir.path().string();
    // The static string keeps the returned pointer valid after the lambda returns; any other name
    // gets nullptr.
    builder.environment([base](const char* name) -> const char* {
      static std::string value;
      if (std::string(name) == "XDG_DATA_HOME") return (value = base).c_str();
      return nullptr;
    });
  }
  void add(const char* name, bool fails = false, std::string tag = "") {
    builder.plugin(std::make_unique<NamedPlugin>(name, record, fails, std::move(tag)));
  }
};

TEST(Builder, ReplacesByNameInPlaceAndInitialisesInOrder) {
  Fixture f;
  f.add("log", false, "#1");
  f.add("http");
  f.add("store");
  f.add("clerk");
  // The second log takes the first one's slot: the names stay four long, and order shows only
  // log#2, so log#1 is never initialised.
  f.add("log", false, "#2");
  EXPECT_EQ(f.builder.plugin_names(), (std::vector<std::string>{"log", "http", "store", "clerk"}));
  auto app = f.builder.build(small_context());
  ASSERT_TRUE(app.ok()) << app.error();
  EXPECT_EQ(f.record->order, (std::vector<std::string>{"log#2", "http", "store", "clerk"}));
  // Each init reaches exactly the plug-ins initialised before it.
  EXPECT_EQ(f.record->seen,
            (std::vector<std::string>{"http saw log", "store saw log", "store saw http",
                                      "clerk saw log", "clerk saw http", "clerk saw store"}));
  EXPECT_TRUE(f.log->calls.empty()) << "building creates no window";
}

TEST(Builder, AFailingInitStopsTheBuildWithItsDescription) {
  Fixture f;
  f.add("log");
  f.add("http");
  f.add("store", true);
  f.add("clerk");
  auto app = f.builder.build(small_context());
  ASSERT_FALSE(app.ok());
  EXPECT_EQ(app.error(), "store could not start");
  EXPECT_EQ(f.record->order, (std::vector<std::string>{"log", "http", "store"}));
}

TEST(Builder, DataDirectoryIsCreatedPrivate) {
  Fixture f;
  auto app = f.builder.build(small_context());
  ASSERT_TRUE(app.ok()) << app.error();
  auto data = f.dir.path() / "com.calvorin.terrix-desktop";
  EXPECT_EQ(app->dirs().data, data);
  EXPECT_EQ(app->dirs().logs, data / "logs");
  auto perms = std::filesystem::status(data).permissions();
  // Masking with perms::all keeps only the nine rwx bits, so they must be exactly 0700.
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST(Builder, DataDirectoryThroughARegularFileFailsTheBuild) {
  Fixture f;
  // A regular file as XDG_DATA_HOME makes creating the directory under it fail, and build() passes
  // that text on.
  std::ofstream(f.dir.path() / "file") << "x";
  std::string base = (f.dir.path() / "file").string();
  // Captured by value, so c_str() stays valid as long as the reader lives.
  f.builder.environment([base](const char* name) -> const char* {
    return std::string(name) == "XDG_DATA_HOME" ? base.c_str() : nullptr;
  });
  auto app = f.builder.build(small_context());
  ASSERT_FALSE(app.ok());
  EXPECT_NE(app.error().find("cannot create the data directory"), std::string::npos) << app.error();
}

TEST(Builder, ReadyCreatesWindowsBeforeTheSetupHookWhichRunsOnce) {
  Fixture f;
  int hook_runs = 0;
  f.builder.setup([&](App&) -> Result<void> {
    ++hook_runs;
    f.log->calls.push_back("setup");
    return {};
  });
  auto app = f.builder.build(small_context());
  ASSERT_TRUE(app.ok()) << app.error();
  // Clears any window failure on the fake so the main window can be created.
  f.log->fail_window.reset();
  // Closing the window quits with status 0.
  app->runtime().post_to_main([&] { f.log->delegates.at(0)->closed(); });
  EXPECT_EQ(app->run(), 0);
  EXPECT_EQ(hook_runs, 1);
  EXPECT_EQ(f.log->calls,
            (std::vector<std::string>{"run", "create_window main terrix://localhost/index.html",
                                      "setup", "quit 0"}));
  EXPECT_TRUE(app->runtime().quitting());
}

TEST(BuilderDeathTest, AWindowThatCannotBeCreatedStopsWith101) {
  Fixture f;
  bool hook_ran = false;
  f.builder.setup([&](App&) -> Result<void> {
    hook_ran = true;
    return {};
  });
  auto app = f.builder.build(small_context());
  ASSERT_TRUE(app.ok());
  f.log->fail_window = "cannot open display";
  // EXPECT_EXIT runs run() in a child process and matches its stderr against the prefixed message.
  EXPECT_EXIT(app->run(), ::testing::ExitedWithCode(101),
              "error while setting up the application: cannot open display");
  EXPECT_FALSE(hook_ran);
}

TEST(BuilderDeathTest, AFailingSetupHookStopsWith101) {
  Fixture f;
  f.builder.setup([](App&) -> Result<void> { return make_error("hook broke"); });
  auto app = f.builder.build(small_context());
  ASSERT_TRUE(app.ok());
  EXPECT_EXIT(app->run(), ::testing::ExitedWithCode(101),
              "error while setting up the application: hook broke");
}

}  // namespace
}  // namespace terrix::host
