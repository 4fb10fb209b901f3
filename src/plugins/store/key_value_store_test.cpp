/*
 * Tests the store through KeyValueStore::open and StorePlugin. Files are 0600 and the data
 * directory 0700, and content round-trips through a reopen. A failed rename leaves the old file
 * and no temporary file behind. Unreadable content is moved aside with one warning, content nested
 * exactly to the limit is kept, and real I/O problems are errors. The plug-in checks store names,
 * returns the same store for a name opened twice, and takes no page command.
 */
#include "plugins/store/key_value_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "base/testing/temp_dir.h"
#include "host/log.h"
#include "host/testing/fake_plugin_context.h"
#include "plugins/store/store_plugin.h"

namespace terrix::plugins {
namespace {

unsigned mode_of(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // Masking with 0777 keeps the permission bits and drops the file-type bits.
  return st.st_mode & 0777;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(KeyValueStore, CreatedPrivateWhenAbsentAndRoundTrips) {
  terrix::testing::TempDir temp;
  host::testing::FakePluginContext context(temp.path() / "data");
  StorePlugin plugin;
  ASSERT_TRUE(plugin.init(context));
  {
    auto store = plugin.open("clerk-store");
    ASSERT_TRUE(store) << store.error();
    // The data directory is made by open, so it gets 0700.
    EXPECT_EQ(mode_of(temp.path() / "data"), 0700u);
    EXPECT_EQ(mode_of(temp.path() / "data" / "clerk-store"), 0600u);
    store.value()->set("client", {{"id", "c1"}});
    store.value()->set("n", 2);
    // Setting and then erasing "n" must leave no trace after the reload.
    store.value()->erase("n");
    ASSERT_TRUE(store.value()->save());
    // The mode is checked again because save replaces the file with the temporary one, which
    // mkostemp created 0600.
    EXPECT_EQ(mode_of(temp.path() / "data" / "clerk-store"), 0600u);
  }
  // Reads back from disk into a new object rather than going through the plug-in.
  auto reopened = KeyValueStore::open(temp.path() / "data" / "clerk-store");
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened.value()->get("client"), nlohmann::json({{"id", "c1"}}));
  EXPECT_EQ(reopened.value()->get("n"), std::nullopt);
  EXPECT_FALSE(reopened.value()->started_empty_after_corruption());
}

TEST(KeyValueStore, CrashBeforeTheRenameLeavesTheOldFileIntact) {
  terrix::testing::TempDir temp;
  const auto path = temp.path() / "clerk-store";
  std::ofstream(path) << R"({"kept":true})";
  bool crash = true;
  // The rename step captures crash by reference, so it can be switched after open. open does not
  // rename here, because the file already holds an object.
  auto store = KeyValueStore::open(path, [&](const auto& from, const auto& to) -> Result<void> {
    if (crash) return make_error("simulated crash");
    return rename_file(from, to);
  });
  ASSERT_TRUE(store);
  store.value()->set("kept", false);
  EXPECT_FALSE(store.value()->save());
  EXPECT_EQ(read_file(path), R"({"kept":true})");
  // Only the store file remains, so the temporary file was removed after the simulated crash.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);
  crash = false;
  // Succeeds because the failed save did not record its revision.
  ASSERT_TRUE(store.value()->save());
  EXPECT_EQ(nlohmann::json::parse(read_file(path)), nlohmann::json({{"kept", false}}));
}

TEST(KeyValueStore, UnreadableContentIsMovedAsideAndTheStoreStartsEmpty) {
  const std::string deep = R"({"k":)" + std::string(10000, '[') + std::string(10000, ']') + "}";
  const struct {
    std::string content;
    std::string reason;
  } cases[] = {
      {"{", "its text could not be read"},
      {"[]", "its text is not a JSON object"},
      {std::string("\x00\xff\x13", 3), "its text could not be read"},
      // Reading a value this deep would overflow the stack on every start.
      {deep, "its text is nested deeper than 128 levels"},
  };
  for (const auto& [content, reason] : cases) {
    terrix::testing::TempDir temp;
    const auto path = temp.path() / "clerk-store";
    std::ofstream(path, std::ios::binary) << content;
    std::vector<std::string> warnings;
    // Only Warn lines are collected; open must log exactly one.
    host::install_logger(
        [&](host::Level level, std::string_view, std::string_view message) {
          if (level == host::Level::Warn) warnings.emplace_back(message);
        },
        host::Level::Info);
    auto store = KeyValueStore::open(path);
    // The logger is reset before the ASSERTs, because an early return would otherwise leave a
    // lambda installed that refers to the local warnings vector.
    host::install_logger(nullptr, host::Level::Trace);
    ASSERT_TRUE(store) << store.error();
    EXPECT_TRUE(store.value()->started_empty_after_corruption());
    EXPECT_EQ(store.value()->get("anything"), std::nullopt);
    EXPECT_EQ(read_file(temp.path() / "clerk-store.corrupt"), content);
    EXPECT_EQ(read_file(path), "{}");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "clerk-store held no readable store (" + reason +
                               "); moved it to clerk-store.corrupt and started empty");
  }
}

TEST(KeyValueStore, ContentNestedToTheLimitIsKept) {
  terrix::testing::TempDir temp;
  const auto path = temp.path() / "clerk-store";
  // The outer object plus 127 arrays gives 128 levels, the deepest that is still kept.
  const std::string value = std::string(127, '[') + std::string(127, ']');
  std::ofstream(path) << R"({"k":)" + value + "}";
  auto store = KeyValueStore::open(path);
  ASSERT_TRUE(store) << store.error();
  EXPECT_FALSE(store.value()->started_empty_after_corruption());
  EXPECT_EQ(store.value()->get("k").value().dump(), value);
}

TEST(KeyValueStore, RealIoFailuresAreErrors) {
  terrix::testing::TempDir temp;
  std::ofstream(temp.path() / "file") << "x";
  // The parent path runs through a regular file, so ensure_directory fails.
  auto through_file = KeyValueStore::open(temp.path() / "file" / "clerk-store");
  EXPECT_FALSE(through_file);

  StorePlugin plugin;
  host::testing::FakePluginContext context(temp.path() / "file" / "data");
  // init only records the directory, so the failure shows up at open, prefixed with the store
  // name.
  ASSERT_TRUE(plugin.init(context));
  auto opened = plugin.open("clerk-store");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find("cannot open the store \"clerk-store\""), std::string::npos);
}

TEST(StorePlugin, RefusesNamesThatAreNotPlainFileNames) {
  terrix::testing::TempDir temp;
  host::testing::FakePluginContext context(temp.path());
  StorePlugin plugin;
  ASSERT_TRUE(plugin.init(context));
  // Each of these is refused by the name check before any disk access.
  for (const char* name : {"", ".", "..", "../x", "a/b"}) EXPECT_FALSE(plugin.open(name)) << name;
  auto first = plugin.open("s");
  auto second = plugin.open("s");
  ASSERT_TRUE(first && second);
  // The plug-in caches open stores, so both results are the same pointer.
  EXPECT_EQ(first.value(), second.value());
}

TEST(StorePlugin, RegistersNoPageCommand) {
  StorePlugin plugin;
  host::testing::SynchronousRuntime runtime;
  for (const char* command : {"get", "set", "save", "load", "delete"}) {
    host::testing::CapturedReply reply(runtime);
    // Each command returns false, meaning the plug-in does not handle it, even without init.
    EXPECT_FALSE(plugin.invoke(
        command, host::testing::FakePluginContext::call(std::string("plugin:store|") + command),
        reply.responder));
  }
}

}  // namespace
}  // namespace terrix::plugins
