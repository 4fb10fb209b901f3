/*
 * Tests parse_outside_json's depth limit and its two error texts, then checks that
 * nested_deeper_than counts nesting exactly as the parser builds it. Both tests build deep text
 * with nested() rather than writing it out.
 */
#include "host/outside_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace terrix::host {
namespace {

// depth arrays inside each other around inner.
std::string nested(std::size_t depth, const std::string& inner = "1") {
  // nested(2) gives "[[1]]", which the parser reads as depth 2; the inner text may add levels of
  // its own.
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(OutsideJson, DepthAtTheLimitIsReadAndOneMoreIsRefused) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // nullptr: read
  };
  const std::string s = R"("[[{{\"[{")";  // brackets and an escaped quote inside a string
  // In the escaped-backslash case, "\\" is a whole string, so the quote after it closes the string
  // and the following [] counts: 127 + 1 + 1 = 129 levels. The unclosed case is refused as too
  // deep, not as unreadable, because the scan runs before the parser.
  const Case cases[] = {
      {"flat", R"({"a":[1,2,{"b":null}]})", nullptr},
      {"at the limit", nested(kMaxJsonDepth), nullptr},
      {"objects at the limit",
       std::string(kMaxJsonDepth - 1, '[') + R"({"k":1})" + std::string(kMaxJsonDepth - 1, ']'),
       nullptr},
      {"one past the limit", nested(kMaxJsonDepth + 1), kTooDeepText},
      {"objects past the limit", "{\"k\":" + nested(kMaxJsonDepth) + "}", kTooDeepText},
      {"strings do not count", nested(kMaxJsonDepth, s), nullptr},
      {"a string of brackets", "\"" + std::string(100000, '[') + "\"", nullptr},
      {"an escaped backslash does not escape the quote", nested(kMaxJsonDepth - 1, R"(["\\",[]])"),
       kTooDeepText},
      {"siblings do not add up", "[" + nested(100) + "," + nested(100) + "]", nullptr},
      {"as deep as the message that ended the process", nested(75000), kTooDeepText},
      {"unclosed and deep", std::string(75000, '{'), kTooDeepText},
      {"not JSON", "{nope", kNotJsonText},
      {"empty", "", kNotJsonText},
      {"closers first", "]]]" + nested(2), kNotJsonText},
  };
  for (const auto& c : cases) {
    auto parsed = parse_outside_json(c.text);
    if (c.error == nullptr) {
      EXPECT_TRUE(parsed) << c.name << ": " << parsed.error();
    } else {
      ASSERT_FALSE(parsed) << c.name;
      EXPECT_EQ(parsed.error(), c.error) << c.name;
    }
  }
}

// A scalar counts 0 and each array or object adds one over its deepest child; nested(3) gives 3.
std::size_t depth_of(const nlohmann::json& value) {
  std::size_t deepest = 0;
  if (value.is_structured())
    for (const auto& child : value) deepest = std::max(deepest, depth_of(child));
  return value.is_structured() ? deepest + 1 : 0;
}

TEST(OutsideJson, TheScanCountsAsTheParserNests) {
  const std::string texts[] = {
      "7",
      "[]",
      R"({"a\"[":"]}\\","b":[[{}],"\u005b"]})",
      R"([{"x":"{{{{"},[[["\\"]]],"\"]"])",
      nested(40, R"({"k":["]","\\\"",{"[":{}}]})"),
  };
  for (const auto& text : texts) {
    const auto parsed = nlohmann::json::parse(text);
    const std::size_t depth = depth_of(parsed);
    // The scan must answer false at exactly the parsed depth and true one below it, so its count
    // equals the parser's nesting. The one-below check is skipped for depth 0 because depth - 1
    // would wrap around to the largest size_t.
    EXPECT_FALSE(nested_deeper_than(text, depth)) << text;
    if (depth > 0) {
      EXPECT_TRUE(nested_deeper_than(text, depth - 1)) << text;
    }
  }
}

}  // namespace
}  // namespace terrix::host
