/*
 * Checks the generated application context against the project's configuration: identity, the
 * single main window, package data and icon, the granted command list and scopes, and the compiled
 * file table compared with the UI build output on disk.
 */
#include "lib/generated_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "host/served_files.h"

namespace terrix::generated {
namespace {

TEST(GeneratedContext, IdentityWindowPackageAndIcon) {
  host::AppContext c = app_context();
  EXPECT_EQ(c.identity.product_name, "Calvorin TERRIX");
  EXPECT_EQ(c.identity.version, "0.1.0");
  EXPECT_EQ(c.identity.identifier, "com.calvorin.terrix-desktop");
  ASSERT_EQ(c.windows.size(), 1u);
  const host::WindowConfig& w = c.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.page, "index.html");
  EXPECT_EQ(w.title, "Calvorin TERRIX");
  EXPECT_EQ(w.width, 1200);
  EXPECT_EQ(w.height, 800);
  EXPECT_EQ(w.min_width, 900);
  EXPECT_EQ(w.min_height, 600);
  EXPECT_TRUE(w.create_at_startup && w.centred && w.resizable && w.maximizable && w.minimizable &&
              w.closable);
  EXPECT_TRUE(w.decorations && w.visible && w.focus && w.drag_drop);
  EXPECT_FALSE(w.developer_tools || w.zoom_shortcuts || w.private_browsing);
  EXPECT_EQ(c.package.name, "Calvorin TERRIX");
  EXPECT_EQ(c.package.version, "0.1.0");
  EXPECT_EQ(c.package.authors, "you");
  EXPECT_EQ(c.package.crate_name, "calvorin-desktop");
  EXPECT_EQ(c.icon.width, 32u);
  EXPECT_EQ(c.icon.height, 32u);
  // 32 by 32 pixels at four bytes each gives 4096 bytes of RGBA.
  EXPECT_EQ(c.icon.rgba.size(), 4096u);
  EXPECT_FALSE(c.isolated_ipc);
}

// The table's content is the generator's to test; here: it is carried into the
// context in the generator's form, with every command this host implements.
TEST(GeneratedContext, CapabilityAndManifests) {
  host::AppContext c = app_context();
  EXPECT_EQ(c.capability.windows, std::vector<std::string>{"main"});
  const auto& commands = c.capability.commands;
  // Sortedness is checked first because the binary_search lookups below rely on it; adjacent_find
  // returning end means there are no duplicates.
  EXPECT_TRUE(std::is_sorted(commands.begin(), commands.end()));
  EXPECT_EQ(std::adjacent_find(commands.begin(), commands.end()), commands.end());
  for (const auto& command : commands) {
    // Each entry has the form plugin|command with both halves non-empty, e.g. http|fetch.
    const auto bar = command.find('|');
    EXPECT_TRUE(bar != std::string::npos && bar > 0 && bar + 1 < command.size()) << command;
  }
  for (const char* implemented :
       {"log|log", "clerk|initialize", "clerk|get_client_authorization_header",
        "clerk|set_client_authorization_header", "http|fetch", "http|fetch_cancel",
        "http|fetch_read_body", "http|fetch_send", "event|listen", "event|unlisten", "event|emit",
        "event|emit_to", "window|title", "app|version", "path|resolve_directory"}) {
    EXPECT_TRUE(std::binary_search(commands.begin(), commands.end(), implemented)) << implemented;
  }
  EXPECT_EQ(c.capability.scopes.at("http").size(), 4u);
  EXPECT_TRUE(c.manifests.contains("store"))
      << "the store's manifest is carried although nothing of it is granted";
  EXPECT_EQ(c.manifests.size(), 13u);
}

TEST(GeneratedContext, FileTableFollowsTheBuildOutput) {
  host::AppContext c = app_context();
  std::vector<std::string> expected;
  // The expected keys are every regular file under the test's build output directory, as
  // slash-prefixed relative paths with forward slashes, sorted to match the table's order.
  for (const auto& e : std::filesystem::recursive_directory_iterator(TERRIX_CONTEXT_TEST_DIST)) {
    if (e.is_regular_file()) {
      expected.push_back(
          "/" + std::filesystem::relative(e.path(), TERRIX_CONTEXT_TEST_DIST).generic_string());
    }
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < c.files.count; ++i) keys.emplace_back(c.files.files[i].key);
  EXPECT_EQ(keys, expected);
  // The root URI of the application origin must resolve to /index.html, and its embedded bytes
  // must match the file's size on disk.
  auto index = host::resolve_compiled_file(c.files, "terrix://localhost/");
  ASSERT_TRUE(index.ok()) << index.error();
  EXPECT_EQ(index->key, "/index.html");
  EXPECT_EQ(index->bytes.size(),
            std::filesystem::file_size(std::string(TERRIX_CONTEXT_TEST_DIST) + "/index.html"));
  // Two script hashes apply to the index page and two to every page.
  EXPECT_EQ(c.hashes.per_page.at("/index.html").size(), 2u);
  EXPECT_EQ(c.hashes.every_page.size(), 2u);
  // The content policy must allow the page's own scripts and WebAssembly compilation.
  EXPECT_NE(c.policy.find("script-src 'self' 'wasm-unsafe-eval';"), std::string::npos) << c.policy;
}

}  // namespace
}  // namespace terrix::generated
