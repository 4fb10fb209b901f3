/*
 * Tests the start-up pieces: key choice, the context builder's thread and its fatal exits, the
 * setup hook's single log line, and start failing with status 101. Death tests use the threadsafe
 * style, which re-runs the test binary for the child, because the code under test starts threads.
 * StartFixture fixes the context and answers only the data directory and key names, so the real
 * environment is never read.
 */
#include "lib/start.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "base/testing/temp_dir.h"
#include "host/log.h"
#include "host/testing/fake_platform.h"
#include "lib/context_thread.h"
#include "lib/publishable_key.h"
#include "lib/setup_hook.h"

namespace terrix::lib {
namespace {

TEST(PublishableKey, EnvironmentOrCompiledIn) {
  const std::string compiled = "pk_live_Y29tcGlsZWQuZXhhbXBsZS5jb20k";
  struct Case {
    const char* value;
    std::string expected;
  };
  // Null, empty and each invalid UTF-8 form fall back to the compiled key; any valid value, spaces
  // included, comes back untrimmed.
  const Case cases[] = {
      {nullptr, compiled},
      {"", compiled},
      {"\xff\xfe", compiled},
      {"\xc0\xaf", compiled},          // overlong "/"
      {"\xed\xa0\x80", compiled},      // a surrogate
      {"\xf4\x90\x80\x80", compiled},  // above U+10FFFF
      {"pk_test_MTI3LjAuMC4xOjQwMTAk", "pk_test_MTI3LjAuMC4xOjQwMTAk"},
      {" ", " "},
      {" pk_test_x ", " pk_test_x "},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_publishable_key(c.value, compiled), c.expected)
        << (c.value ? c.value : "(unset)");
  }
  // The build under test compiles in a key beginning with pk_test_.
  EXPECT_EQ(compiled_in_publishable_key().substr(0, 8), "pk_test_");
}

TEST(ContextThread, RunsTheBuilderOnAnEightMebibyteStack) {
  std::size_t stack = 0;
  bool other_thread = false;
  pthread_t caller = pthread_self();
  // The builder records its own stack size and thread identity, and the caller checks them after
  // the call returns.
  auto context = build_context_on_thread([&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    other_thread = !pthread_equal(caller, pthread_self());
    host::AppContext c;
    c.identity.product_name = "built";
    return c;
  });
  // GE allows the reported stack size to exceed the requested one.
  EXPECT_GE(stack, kContextThreadStack);
  EXPECT_TRUE(other_thread);
  EXPECT_EQ(context.identity.product_name, "built");
}

// Has pthread_create's signature and always returns EAGAIN, driving the thread-start failure path.
int refuse_thread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

TEST(ContextThreadDeathTest, AThreadThatCannotStartIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The match is anchored at the start: the fixed text, then strerror's text for EAGAIN.
  EXPECT_EXIT(build_context_on_thread([] { return host::AppContext{}; }, refuse_thread),
              ::testing::ExitedWithCode(101),
              std::string("^unable to create thread with 8MiB stack: ") + std::strerror(EAGAIN));
}

TEST(ContextThreadDeathTest, AThrowingBuilderReportsThenExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exception's message comes first, then the fixed failure line.
  EXPECT_EXIT(build_context_on_thread(
                  []() -> host::AppContext { throw std::runtime_error("out of memory"); }),
              ::testing::ExitedWithCode(101),
              "out of memory\nfailed to create the generated application context");
}

TEST(SetupHook, LogsTheStartupLineOnce) {
  struct Line {
    host::Level level;
    std::string target, message;
  };
  auto lines = std::make_shared<std::vector<Line>>();
  // The sink stores each line in a shared vector that the assertions read after the logger is
  // replaced.
  host::install_logger(
      [lines](host::Level l, std::string_view t, std::string_view m) {
        lines->push_back({l, std::string(t), std::string(m)});
      },
      host::Level::Info);
  const terrix::testing::TempDir dir("terrix-hook");
  const std::string data = dir.path().string();
  host::Builder builder(std::make_unique<host::testing::FakePlatform>(
      std::make_shared<host::testing::FakePlatformLog>()));
  // Only XDG_DATA_HOME resolves, to the temporary directory; every other name reads as unset.
  builder.environment([&data](const char* n) {
    return std::string(n) == "XDG_DATA_HOME" ? data.c_str() : nullptr;
  });
  host::AppContext context;
  context.identity.identifier = "com.calvorin.terrix-desktop";
  auto app = builder.build(std::move(context));
  ASSERT_TRUE(app.ok()) << app.error();
  auto done = setup_hook(app.value());
  // Reset before any ASSERT can return early, so no sink is left pointing at this test's vector.
  host::install_logger(nullptr, host::Level::Trace);
  EXPECT_TRUE(done.ok());
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ((*lines)[0].level, host::Level::Info);
  EXPECT_EQ((*lines)[0].target, "calvorin_desktop_lib");
  EXPECT_EQ((*lines)[0].message, "Calvorin startup complete");
}

class FailingPlugin : public host::Plugin {
 public:
  // Shares StorePlugin's name and is registered after it, so it takes that plug-in's place and its
  // init error fails the build.
  std::string name() const override { return "store"; }
  Result<void> init(host::PluginContext&) override { return make_error("the store broke"); }
};

struct StartFixture {
  const terrix::testing::TempDir dir{"terrix-start"};
  std::string data = dir.path().string();
  std::string key_value;
  bool key_set = false;
  StartOptions options() {
    StartOptions o;
    o.build_context = [] {
      host::AppContext c;
      c.identity = {"Calvorin TERRIX", "0.1.0", "com.calvorin.terrix-desktop"};
      return c;
    };
    // Captures this, so the fixture must outlive the options; key_set separates an unset key from
    // an empty one.
    o.getenv = [this](const char* name) -> const char* {
      std::string n = name;
      if (n == "XDG_DATA_HOME") return data.c_str();
      if (n == "VITE_CLERK_PUBLISHABLE_KEY") return key_set ? key_value.c_str() : nullptr;
      return nullptr;
    };
    return o;
  }
};

TEST(StartDeathTest, ABlankEnvironmentKeyFailsTheBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  StartFixture f;
  f.key_set = true;
  // A single space is valid UTF-8, so it is chosen unchanged over the compiled key, and the build
  // must then fail.
  f.key_value = " ";
  EXPECT_EXIT(start(f.options()), ::testing::ExitedWithCode(101),
              "error while running Calvorin TERRIX: ");
}

TEST(StartDeathTest, AFailingPluginStopsTheBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  StartFixture f;
  auto options = f.options();
  options.extra_plugins.push_back([] { return std::make_unique<FailingPlugin>(); });
  EXPECT_EXIT(start(std::move(options)), ::testing::ExitedWithCode(101),
              "error while running Calvorin TERRIX: the store broke");
}

TEST(StartDeathTest, ADataDirectoryThroughARegularFileIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  StartFixture f;
  // Writes a regular file and points XDG_DATA_HOME at it, so the data directory path runs through
  // a file.
  std::ofstream(f.data + "/file") << "x";
  f.data += "/file";
  EXPECT_EXIT(start(f.options()), ::testing::ExitedWithCode(101),
              "error while running Calvorin TERRIX: ");
  // Drops the five characters of "/file" so data names the temporary directory again.
  f.data.resize(f.data.size() - 5);
}

}  // namespace
}  // namespace terrix::lib
