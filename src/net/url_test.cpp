#include "net/url.h"

#include <gtest/gtest.h>

namespace terrix::net {
namespace {

TEST(Url, FailureReasons) {
  for (const char* input : {"/posts", "", "api.b.test/x", "  ", "1http://h/"}) {
    auto url = parse_url(input);
    ASSERT_FALSE(url.ok()) << input;
    EXPECT_EQ(url.error(), "relative URL without a base") << input;
  }
  for (const char* input : {"https://h:99999/", "https://[", "https://a b/",
                            "https://xn--a.\u00e9/", "https://1.2.3.4.5/", "https://u@/"}) {
    auto url = parse_url(input);
    ASSERT_FALSE(url.ok()) << input;
    EXPECT_FALSE(url.error().empty()) << input;
  }
}

TEST(Url, PortsAndOrigins) {
  struct Case {
    const char* input;
    std::optional<std::uint16_t> port, effective;
    const char* host;
    const char* origin;
  };
  const Case cases[] = {
      {"https://API.B.TEST:443/x", std::nullopt, 443, "api.b.test", "https://api.b.test"},
      {"https://h:8443/", 8443, 8443, "h", "https://h:8443"},
      {"http://h/", std::nullopt, 80, "h", "http://h"},
      {"ws://h:80/", std::nullopt, 80, "h", "ws://h"},
      {"ftp://h/", std::nullopt, 21, "h", "ftp://h"},
      {"sc://h:7/", 7, 7, "h", "null"},
      {"mailto:x@h", std::nullopt, std::nullopt, "", "null"},
      {"file:///x", std::nullopt, std::nullopt, "", "null"},
      {"https://[::1]:443/", std::nullopt, 443, "[::1]", "https://[::1]"},
  };
  for (const auto& c : cases) {
    auto url = parse_url(c.input);
    ASSERT_TRUE(url.ok()) << c.input;
    EXPECT_EQ(url->port(), c.port) << c.input;
    EXPECT_EQ(url->effective_port(), c.effective) << c.input;
    EXPECT_EQ(url->host(), c.host) << c.input;
    EXPECT_EQ(url->origin(), c.origin) << c.input;
  }
}

// Where the page engine's URL (Node 20) is more lenient than IDNA's own rules (the bidi
// rule, malformed "xn--" labels in a domain that goes through IDNA for its non-ASCII label,
// a label that decodes to "xn--\u00fc") these cases stay out of the differential corpus.
TEST(Url, HostsRefusedByIdnaRules) {
  for (const char* input :
       {"https://a\u0627.com/", "https://xn--xn--.\u00e9/", "https://xn--0-.\u00e9/",
        "https://a..xn--99999xn--.\u00e9/", "https://\u00e9.xn--xn---3ra/"})
    EXPECT_FALSE(parse_url(input).ok()) << input;
}

// A dot segment after an empty host leaves one empty segment (Node 20 drops it).
TEST(Url, DotSegmentAfterEmptyHost) {
  auto url = parse_url("sc:///..#f");
  ASSERT_TRUE(url.ok());
  EXPECT_EQ(url->href(), "sc:///#f");
}

}  // namespace
}  // namespace terrix::net
