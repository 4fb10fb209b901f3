/*
 * Tests for the context generator: capability resolution against the real permission manifests,
 * the deployment and test profiles' generated sources, the publishable-key check, slot filling and
 * icon decoding. The helpers repeat the generator's reading steps but throw on bad JSON, and they
 * call .value() unchecked.
 */
#include "app_context_gen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace terrix::tools {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// json::parse throws on malformed input, so a broken file fails the test with an exception.
json read_json(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}

// Reads every file in the directory unfiltered and unsorted. A plugin key found in a later file
// replaces an earlier one.
json all_manifests() {
  json m = json::object();
  for (const auto& e : fs::directory_iterator(fs::path(TERRIX_CONFIG_DIR) / "permissions")) {
    json manifest = read_json(e.path());
    for (auto& [k, v] : manifest.items()) m[k] = v;
  }
  return m;
}

json filled_capability(const char* profile_file) {
  std::ifstream in(fs::path(TERRIX_CONFIG_DIR) / "capabilities" / "main.json");
  std::stringstream text;
  text << in.rdbuf();
  auto profile = read_profile(profile_file);
  auto filled = fill_slots(text.str(), profile.value());
  return json::parse(filled.value());
}

// 101 is the sum of the per-plugin counts below: 8+4+5+22+8+1+12+4+28+3+5+1. Each command is
// counted by its prefix before '|'.
TEST(AppContextGen, CapabilityResolvesToTheHundredAndOneCommands) {
  auto cap = resolve_capability(filled_capability(TERRIX_DEPLOYMENT_PROFILE), all_manifests());
  ASSERT_TRUE(cap.ok()) << cap.error();
  EXPECT_EQ(cap->commands.size(), 101u);
  std::map<std::string, int> counts;
  for (const auto& c : cap->commands) counts[c.substr(0, c.find('|'))]++;
  EXPECT_EQ(counts, (std::map<std::string, int>{{"app", 8},
                                                {"event", 4},
                                                {"image", 5},
                                                {"menu", 22},
                                                {"path", 8},
                                                {"resources", 1},
                                                {"tray", 12},
                                                {"webview", 4},
                                                {"window", 28},
                                                {"clerk", 3},
                                                {"http", 5},
                                                {"log", 1}}));
  EXPECT_EQ(counts.count("store"), 0u);
  EXPECT_EQ(cap->windows, std::vector<std::string>{"main"});
  // The expected order is the order of the allow entries in the capability file.
  EXPECT_EQ(cap->scopes.at("http"),
            (std::vector<std::string>{"https://api.clerk.com/**", "https://*.clerk.accounts.dev/**",
                                      "https://clerk.terrix-apps.calvorin.com/**",
                                      "https://api.terrix-apps.calvorin.com/**"}));
}

TEST(AppContextGen, DeploymentSourceHoldsNothingOfTheTestProfile) {
  auto deployment = app_context_source(TERRIX_CONFIG_DIR, TERRIX_DEPLOYMENT_PROFILE);
  ASSERT_TRUE(deployment.ok()) << deployment.error();
  // None of these test-profile markers may appear anywhere in the deployment source.
  for (const char* test_only : {"terrix.test", "127.0.0.1", "test-ca", "automation", "47443"}) {
    EXPECT_EQ(deployment->find(test_only), std::string::npos) << test_only;
  }
  auto test = app_context_source(TERRIX_CONFIG_DIR, TERRIX_TEST_PROFILE);
  ASSERT_TRUE(test.ok()) << test.error();
  EXPECT_NE(test->find("clerk.terrix.test"), std::string::npos);
  // Generating twice must give identical text; sorted manifests and the sorted command set make
  // the output deterministic.
  EXPECT_EQ(deployment.value(),
            app_context_source(TERRIX_CONFIG_DIR, TERRIX_DEPLOYMENT_PROFILE).value());
}

TEST(AppContextGen, ThePublishableKeyMustNameTheFrontendHost) {
  // The process id keeps directories of concurrent runs apart.
  const fs::path dir = fs::temp_directory_path() / ("terrix-key-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* key;
    const char* error;
  };
  // The first key fails the host comparison, per its expected error. The second fails earlier, in
  // frontend_api_host.
  const Case cases[] = {
      {"pk_test_b3RoZXIuZXhhbXBsZSQ", "the publishable key does not name CLERK_FRONTEND_HOST"},
      {"pk_test_!!!!", "the publishable key \"pk_test_!!!!\" does not carry valid Base64"},
  };
  for (const auto& c : cases) {
    Profile profile = read_profile(TERRIX_TEST_PROFILE).value();
    profile["VITE_CLERK_PUBLISHABLE_KEY"] = c.key;
    // Profile is a std::map, so the rewritten file lists names sorted, each in the NAME=value form
    // read_profile accepts.
    std::ofstream out(dir / "profile.env");
    for (const auto& [name, value] : profile) out << name << "=" << value << "\n";
    out.close();
    auto source = app_context_source(TERRIX_CONFIG_DIR, dir / "profile.env");
    ASSERT_FALSE(source.ok()) << c.key;
    EXPECT_EQ(source.error(), c.error);
  }
  fs::remove_all(dir);
}

TEST(AppContextGen, Slots) {
  Profile p{{"A", "x"}, {"B", "y"}};
  // Every slot is replaced, including a repeated key.
  EXPECT_EQ(fill_slots("https://${A}/${B}/${A}", p).value(), "https://x/y/x");
  auto missing = fill_slots("${C}", p);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "the profile has no C");
}

TEST(AppContextGen, WindowIconDecodesToRgba) {
  auto icon = decode_png(fs::path(TERRIX_CONFIG_DIR) / "icons" / "32x32.png");
  ASSERT_TRUE(icon.ok()) << icon.error();
  EXPECT_EQ(icon->width, 32u);
  EXPECT_EQ(icon->height, 32u);
  // 32 x 32 pixels x 4 bytes = 4096.
  EXPECT_EQ(icon->rgba.size(), 4096u);
  // Corners are transparent; the centre of the mark is opaque.
  EXPECT_EQ(static_cast<unsigned char>(icon->rgba[3]), 0u);
  // Byte (16*32+16)*4+3 = 2115 is the alpha of row 16, column 16; byte 3 is the alpha of the
  // top-left pixel.
  EXPECT_EQ(static_cast<unsigned char>(icon->rgba[(16 * 32 + 16) * 4 + 3]), 255u);
}

}  // namespace
}  // namespace terrix::tools
