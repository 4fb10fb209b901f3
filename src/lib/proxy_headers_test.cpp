/*
 * Checks the header rules case by case: stripping ignores ASCII case but not near-miss names,
 * field syntax failures give the exact texts with credentials redacted, lines render differently
 * with and without a body, and only the listed answer fields come back.
 */
#include "lib/proxy_headers.h"

#include <gtest/gtest.h>

namespace terrix::lib {
namespace {

TEST(ProxyHeaders, StrippedNames) {
  for (const char* name :
       {"HOST", "Origin", "forwarded", "X-Forwarded-For", "x-FORWARDED-host", "X-Forwarded-Port",
        "x-forwarded-proto", "X-Forwarded-Prefix", "x-forwarded-SERVER", "X-Real-IP"})
    EXPECT_TRUE(is_stripped_request_header(name)) << name;
  // Near misses survive: a prefix of a stripped name, a longer name, and a name with a non-ASCII
  // character, which ASCII-only lower-casing leaves unmatched.
  for (const char* name : {"x-forwarded", "hosts", "Ho\u017Ft"})
    EXPECT_FALSE(is_stripped_request_header(name)) << name;

  HeaderMap given = {{"Host", "a"},
                     {"ORIGIN", "b"},
                     {"X-Forwarded-For", "c"},
                     {"x-real-ip", "d"},
                     {"Forwarded", "e"},
                     {"X-Forwarded-Prefix", "f"},
                     {"Authorization", "Bearer t"}};
  // Every stripped spelling goes whatever its case; Authorization is not stripped.
  EXPECT_EQ(sanitize_headers(given), (HeaderMap{{"Authorization", "Bearer t"}}));
}

TEST(ProxyHeaders, FieldSyntax) {
  struct Case {
    HeaderMap headers;
    std::string error;  // empty: accepted
  };
  // Each failure text is the quoted name or value followed by one of these two suffixes.
  const std::string bad_name = "': invalid HTTP header name";
  const std::string bad_value = "': failed to parse header value";
  // The last case must be accepted: a leading tab, UTF-8 bytes, an empty value and all-space
  // values are all valid.
  const Case cases[] = {
      {{{"bad name", "v"}}, "Invalid header name 'bad name" + bad_name},
      {{{"", "v"}}, "Invalid header name '" + bad_name},
      {{{"x(y", "v"}}, "Invalid header name 'x(y" + bad_name},
      {{{"\u00e9", "v"}}, "Invalid header name '\u00e9" + bad_name},
      {{{"Ho\u017Ft", "v"}}, "Invalid header name 'Ho\u017Ft" + bad_name},
      {{{"X-Note", "a\nb"}}, "Invalid header value 'a\nb" + bad_value},
      {{{"X-Note", "a\rb"}}, "Invalid header value 'a\rb" + bad_value},
      {{{"X-Note", "\x7f"}}, "Invalid header value '\x7f" + bad_value},
      {{{"X-Note", std::string(1, '\0')}},
       "Invalid header value '" + std::string(1, '\0') + bad_value},
      {{{"Authorization", "Bearer a\nb"}}, "Invalid header value '<redacted>" + bad_value},
      {{{"COOKIE", "s=1\r"}}, "Invalid header value '<redacted>" + bad_value},
      {{{"proxy-authorization", "\x01"}}, "Invalid header value '<redacted>" + bad_value},
      {{{"X-Note", "\tv"}, {"X-Utf", "\u00e9"}, {"X-Empty", ""}, {"X-Blank", "   "}}, ""},
  };
  // Inside the loop, ASSERT ends the whole test before error() would be read from a result that
  // succeeded.
  for (const auto& c : cases) {
    auto fields = outgoing_header_fields(c.headers);
    if (c.error.empty()) {
      EXPECT_TRUE(fields.ok());
    } else {
      ASSERT_FALSE(fields.ok()) << c.error;
      EXPECT_EQ(fields.error(), c.error);
    }
  }
}

TEST(ProxyHeaders, OutgoingLines) {
  // The two spellings of Accept fold into one field, and "c/d" wins because "accept" is visited
  // after "Accept".
  auto fields = outgoing_header_fields({{"Accept", "a/b"},
                                        {"accept", "c/d"},
                                        {"X-Empty", ""},
                                        {"X-Blank", "   "},
                                        {"X-Tab", "\tv"},
                                        {"Content-Type", "text/plain"},
                                        {"Content-Length", "3"},
                                        {"Transfer-Encoding", "chunked"},
                                        {"Authorization", "Bearer t"}});
  ASSERT_TRUE(fields.ok());
  // With a body, Content-Length, Transfer-Encoding and the caller's text/plain are gone. Empty and
  // all-space values are expected as "name;", and the JSON Content-Type comes last.
  EXPECT_EQ(outgoing_header_lines(fields.value(), true),
            (std::vector<std::string>{"accept: c/d", "authorization: Bearer t", "x-blank;",
                                      "x-empty;", "x-tab: \tv", "content-type: application/json"}));
  // Without a body the caller's Content-Type stays in its map position and no JSON one is added.
  EXPECT_EQ(
      outgoing_header_lines(fields.value(), false),
      (std::vector<std::string>{"accept: c/d", "authorization: Bearer t",
                                "content-type: text/plain", "x-blank;", "x-empty;", "x-tab: \tv"}));
}

TEST(ProxyHeaders, CollectedAnswerFields) {
  // Mixes passed-back names with other names, a repeated Cache-Control, a value with a non-ASCII
  // byte and a value with a tab.
  std::vector<net::HeaderField> fields = {{"Cache-Control", "no-cache"},
                                          {"ETag", "\"v1\""},
                                          {"Location", "/x"},
                                          {"Set-Cookie", "a=1"},
                                          {"X-Request-Id", "7"},
                                          {"cache-control", "no-store"},
                                          {"Last-Modified", "caf\xe9"},
                                          {"Content-Type", "text/plain"},
                                          {"Date", "d\tx"},
                                          {"Content-Length", "4"}};
  // Location, Set-Cookie and X-Request-Id are dropped, and the later no-store wins. last-modified
  // is blanked for its 0xE9 byte, while the tab in date is kept.
  EXPECT_EQ(collect_response_headers(fields), (HeaderMap{{"cache-control", "no-store"},
                                                         {"etag", "\"v1\""},
                                                         {"last-modified", ""},
                                                         {"content-type", "text/plain"},
                                                         {"date", "d\tx"},
                                                         {"content-length", "4"}}));
}

}  // namespace
}  // namespace terrix::lib
