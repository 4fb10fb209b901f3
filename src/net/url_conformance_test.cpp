// Drives the parser over the web-platform URL test data (tests/conformance): every case that
// needs no base URL must give each expected part, or fail where the data says it fails.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "base/ascii.h"
#include "net/url.h"
#include "net/url_fields.h"

namespace terrix::net {
namespace {

nlohmann::json load(const std::string& name) {
  std::ifstream in(std::string(TERRIX_CONFORMANCE_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  return nlohmann::json::parse(in);
}

struct SchemeSplit {
  std::string scheme;  // lower case
  std::string rest;    // what follows the ":"
};

// The input's scheme as the URL rules read it (leading blanks and controls dropped, tabs and
// newlines ignored); none when the input is relative.
std::optional<SchemeSplit> split_scheme(std::string_view input) {
  while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20)
    input.remove_prefix(1);
  std::string text;
  for (char c : input)
    if (c != '\t' && c != '\n' && c != '\r') text.push_back(c);
  std::size_t i = 0;
  if (text.empty() || !is_ascii_alpha(text[0])) return std::nullopt;
  std::string scheme;
  for (; i < text.size() && text[i] != ':'; ++i) {
    char c = text[i];
    if (!is_ascii_alnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    scheme.push_back(ascii_lower(c));
  }
  if (i == text.size()) return std::nullopt;
  return SchemeSplit{scheme, text.substr(i + 1)};
}

// A case needs its base when the input is relative, or when it names the base's special scheme
// without two slashes after it ("http:x" against an http base takes the base's host and path).
bool needs_base(std::string_view input, const nlohmann::json& base) {
  if (base.is_null()) return false;
  auto url = split_scheme(input);
  if (!url) return true;
  static const std::set<std::string> kSpecial = {"ftp", "file", "http", "https", "ws", "wss"};
  auto slash = [](char c) { return c == '/' || c == '\\'; };
  bool two_slashes = url->rest.size() >= 2 && slash(url->rest[0]) && slash(url->rest[1]);
  return kSpecial.count(url->scheme) &&
         split_scheme(base.get<std::string>())->scheme == url->scheme && !two_slashes;
}

// The differences between our parse of one case and its expected parts ("" when none).
std::string differences(const nlohmann::json& expected) {
  auto url = parse_url(expected["input"].get<std::string>());
  if (expected.value("failure", false))
    return url ? "parsed as " + url->href() + " where it must fail" : "";
  if (!url) return "failed (" + url.error() + ") where it must parse";
  std::string out;
  for (const auto& [name, value] : url_fields(url.value())) {
    if (!expected.contains(name)) continue;  // origin is not given for every case
    auto want = expected[name].get<std::string>();
    if (value != want) out += " " + name + ": \"" + value + "\", want \"" + want + "\";";
  }
  return out;
}

TEST(UrlConformance, EveryCaseThatNeedsNoBase) {
  int cases = 0, with_base = 0, passed = 0;
  for (const auto& c : load("urltestdata.json")) {
    if (!c.is_object()) continue;  // a comment line
    ++cases;
    if (needs_base(c["input"].get<std::string>(), c["base"])) {
      ++with_base;
      continue;
    }
    auto diff = differences(c);
    if (diff.empty())
      ++passed;
    else
      ADD_FAILURE() << "input " << c["input"].dump() << ": " << diff;
  }
  std::cout << "urltestdata: " << passed << " / " << cases - with_base
            << " cases that need no base pass (" << with_base << " need a base)\n";
  // The data is pinned by its sha256: 180 of its 891 cases need a base, so a rule that set
  // aside more (and hid failures) shows here.
  EXPECT_EQ(cases, 891);
  EXPECT_EQ(with_base, 180);
}

// The query and fragment of a UTF-8 page: the data's other document encodings do not apply, as
// our parser always encodes as UTF-8.
TEST(UrlConformance, PercentEncodingOfQueryAndFragment) {
  int checked = 0;
  for (const auto& c : load("percent-encoding.json")) {
    if (!c.is_object()) continue;
    auto input = c["input"].get<std::string>();
    auto want = c["output"]["utf-8"].get<std::string>();
    auto url = parse_url("https://doesnotmatter.invalid/?" + input + "#" + input);
    ASSERT_TRUE(url.ok()) << c["input"].dump();
    EXPECT_EQ(url->search(), "?" + want) << c["input"].dump();
    EXPECT_EQ(url->hash(), "#" + want) << c["input"].dump();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace terrix::net
