/*
 * Checks that case mapping and comparison touch only ASCII letters, and that the token test
 * accepts tchars and refuses empty text, separators, non-ASCII bytes and NUL.
 */
#include "base/ascii.h"

#include <gtest/gtest.h>

#include "base/http_token.h"

namespace terrix {
namespace {

TEST(Ascii, MapsCaseOfAsciiLettersOnly) {
  // Bytes above 0x7F pass through both mappings unchanged.
  EXPECT_EQ(ascii_lower("Content-TYPE \xC3\x89"), "content-type \xC3\x89");
  EXPECT_EQ(ascii_upper("get \xC3\xA9@[`{"), "GET \xC3\xA9@[`{");
  EXPECT_TRUE(ascii_iequals("X-Token", "x-tOKEN"));
  EXPECT_FALSE(ascii_iequals("x-token", "x-tokens"));
  EXPECT_FALSE(ascii_iequals("@", "`"));  // 0x40 and 0x60 differ by the case bit
  EXPECT_TRUE(is_ascii_hex_digit('F'));
  EXPECT_FALSE(is_ascii_hex_digit('g'));
}

TEST(HttpToken, AcceptsTcharsAndRefusesTheRest) {
  EXPECT_TRUE(is_http_token("GET"));
  EXPECT_TRUE(is_http_token("x-custom_1.2!#$%&'*+^`|~"));
  const std::string_view bad_tokens[] = {
      "", "a b", "a:b", "a\"b", "a(b", "\xC3\xA9", std::string_view("a\0b", 3)};
  for (std::string_view bad : bad_tokens) {
    EXPECT_FALSE(is_http_token(bad)) << bad;
  }
}

}  // namespace
}  // namespace terrix
