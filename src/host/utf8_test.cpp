/*
 * Table tests for strict UTF-8 checking and repair, and for recognising the application's own
 * origin by exact scheme and host, case-insensitively, with no port, user info or longer host.
 */
#include "host/utf8.h"

#include <gtest/gtest.h>

#include "host/origin.h"

namespace terrix::host {
namespace {

TEST(Utf8, StrictValidationAndRepair) {
  struct Case {
    std::string bytes;
    bool valid;
    std::string repaired;
  };
  const std::string r = "\xEF\xBF\xBD";
  // Each byte that starts no valid prefix becomes its own U+FFFD: C0 is never a lead byte and AF
  // then stands alone, giving two; F4 90 fails at 90, leaving 90, 80 and 80 as three more.
  const Case cases[] = {
      {"plain", true, "plain"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", true, "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"\xFF\xFE", false, r + r},
      {"\xC0\xAF", false, r + r},                  // overlong
      {"\xE0\x80\xAF", false, r + r + r},          // overlong, three bytes
      {"\xED\xA0\x80", false, r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", false, r + r + r + r},  // above U+10FFFF
      {"a\xE2\x82", false, "a" + r},               // truncated: one maximal subpart
      {"\xE2\x82z", false, r + "z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(to_valid_utf8(c.bytes), c.repaired) << c.bytes;
  }
}

TEST(AppOrigin, ExactSchemeAndHost) {
  struct Case {
    const char* uri;
    bool own;
  };
  const Case cases[] = {
      {"terrix://localhost", true},
      {"terrix://localhost/", true},
      {"TERRIX://LOCALHOST/index.html", true},
      {"terrix://localhost?x", true},
      {"terrix://localhost#x", true},
      {"terrix://localhost:1/", false},
      {"terrix://localhost.evil/", false},
      {"terrix://localhos", false},
      {"https://localhost/", false},
      {"terrix://user@localhost/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_app_origin(c.uri), c.own) << c.uri;
}

}  // namespace
}  // namespace terrix::host
