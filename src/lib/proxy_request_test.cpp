/*
 * Runs proxy_request against a loopback base, so an accepted request shows up as a "Request
 * failed" text and each refusal shows its own text. The cases cover method names, which check wins
 * when several fail, the body limit in bytes, the origin rule, the compiled base, client creation,
 * and how the response collector counts, stores and decodes.
 */
#include "lib/proxy_request.h"

#include <gtest/gtest.h>

#include "lib/proxy_body.h"
#include "lib/proxy_headers.h"

namespace terrix::lib {
namespace {

// Port 1 on loopback refuses connections, so an accepted call ends at "Request failed".
ProxyConfig loopback_config(std::string base = "https://127.0.0.1:1") {
  // Default client settings and no abort check.
  return ProxyConfig{std::move(base), {}, nullptr};
}

ProxyRequest request(std::string url, std::string method = "GET", HeaderMap headers = {},
                     std::optional<std::string> body = std::nullopt) {
  return ProxyRequest{std::move(url), std::move(method), std::move(headers), std::move(body)};
}

// Any success becomes "(answered)", so a test expecting a failure text fails visibly.
std::string failure_of(const ProxyRequest& r, const ProxyConfig& config = loopback_config()) {
  auto answer = proxy_request(r, config);
  return answer.ok() ? "(answered)" : answer.error();
}

TEST(ProxyRequest, Methods) {
  // Accepted methods in any case get past every check and fail only to connect.
  for (const char* method : {"patch", "Delete", "put", "GET", "post"})
    EXPECT_EQ(failure_of(request("https://127.0.0.1:1/", method)).rfind("Request failed: ", 0), 0u)
        << method;
  // HEAD, OPTIONS, a trailing space, a non-ASCII character and an empty name are refused, and the
  // text quotes the method unchanged.
  for (const char* method : {"HEAD", "OPTIONS", "get ", "po\u017Ft", ""})
    EXPECT_EQ(failure_of(request("https://127.0.0.1:1/", method)),
              std::string("Unsupported method: ") + method);
}

TEST(ProxyRequest, StepOrder) {
  const std::string big(MAX_REQUEST_BODY_BYTES + 1, 'a');
  // One byte over the limit wins even over a relative URL.
  EXPECT_EQ(failure_of(request("/posts", "GET", {}, big)),
            "Request body too large (1048577 bytes). Maximum is 1048576 bytes.");
  // A bad request URL is reported before the base is parsed, even though this base is invalid too.
  EXPECT_EQ(failure_of(request("/posts"), loopback_config("not a url")),
            "Invalid URL '/posts': relative URL without a base");
  // The bad header value is reported though HEAD would be refused too, because the method is
  // checked last.
  EXPECT_EQ(failure_of(request("https://127.0.0.1:1/", "HEAD", {{"X-Note", "a\nb"}})),
            "Invalid header value 'a\nb': failed to parse header value");
  // With a valid request URL, the invalid base is reported before any origin comparison.
  EXPECT_EQ(failure_of(request("https://127.0.0.1:1/", "HEAD"), loopback_config("not a url")),
            "Invalid VITE_BACKEND_URL: relative URL without a base");
  // The request URL is not trimmed, and its spaces are quoted back.
  EXPECT_EQ(failure_of(request(" /posts ")), "Invalid URL ' /posts ': relative URL without a base");
}

TEST(ProxyRequest, RequestBodyLimit) {
  // A body of exactly the limit is accepted.
  EXPECT_EQ(failure_of(request("https://127.0.0.1:1/", "POST", {},
                               std::string(MAX_REQUEST_BODY_BYTES, 'a')))
                .rfind("Request failed: ", 0),
            0u);
  std::string accents;
  for (int i = 0; i < 600000; ++i) accents += "\u00e9";
  // 600000 two-byte characters are 1200000 bytes, over the limit although there are fewer
  // characters than bytes allowed.
  EXPECT_EQ(failure_of(request("https://127.0.0.1:1/", "POST", {}, accents)),
            "Request body too large (1200000 bytes). Maximum is 1048576 bytes.");
}

TEST(ProxyRequest, OriginCheck) {
  auto base = backend_url("https://api.b.test");
  ASSERT_TRUE(base.ok());
  // Host case, an explicit default port, user info and a scheme without slashes all keep the
  // origin.
  for (const char* inside : {"https://API.B.TEST/posts?x=1", "https://api.b.test:443/a#f",
                             "https://u:p@api.b.test/", "https:api.b.test/x"}) {
    auto url = net::parse_url(inside);
    ASSERT_TRUE(url.ok()) << inside;
    EXPECT_TRUE(validate_proxy_url(url.value(), base.value()).ok()) << inside;
  }
  // Refused: another scheme, another port, a parent domain, a trailing dot, a lookalike suffix, a
  // ws scheme, a host-less mailto and another host.
  for (const char* outside : {"http://api.b.test/", "https://api.b.test:8443/", "https://b.test/",
                              "https://api.b.test./", "https://api.b.test.evil.com/",
                              "wss://api.b.test/", "mailto:x@api.b.test", "https://127.0.0.1/"}) {
    auto url = net::parse_url(outside);
    ASSERT_TRUE(url.ok()) << outside;
    auto checked = validate_proxy_url(url.value(), base.value());
    ASSERT_FALSE(checked.ok()) << outside;
    EXPECT_EQ(checked.error(), "Request URL is outside the configured backend origin");
  }
  // Two host-less URLs of one scheme match even though their paths and queries differ.
  auto a = net::parse_url("sc:a"), b = net::parse_url("sc:/b?c");
  EXPECT_TRUE(validate_proxy_url(a.value(), b.value()).ok());
  // No host and an empty host do not match.
  auto hostless = net::parse_url("sc:/b"), empty_host = net::parse_url("sc:///b");
  EXPECT_FALSE(validate_proxy_url(hostless.value(), empty_host.value()).ok());
}

// The compiled-in base must be a bare https origin, or every call is refused.
TEST(ProxyRequest, CompiledBackendUrlIsAnHttpsOrigin) {
  auto base = backend_url(compiled_proxy_config().backend_url);
  ASSERT_TRUE(base.ok()) << base.error();
  EXPECT_EQ(base->scheme(), "https");
  // A path, query, fragment or user info in the base would make href differ from origin plus "/".
  EXPECT_EQ(base->href(), base->origin() + "/");
}

TEST(ProxyRequest, ClientCreationFailure) {
  ProxyConfig config = loopback_config();
  // An unknown protocol makes client creation fail after every request check has passed.
  config.client.protocols = "no-such-protocol";
  EXPECT_EQ(failure_of(request("https://127.0.0.1:1/", "HEAD"), config)
                .rfind("Failed to create HTTP client: ", 0),
            0u);
  // The library's reason follows the prefix, so the text is longer than the prefix alone.
  EXPECT_GT(failure_of(request("https://127.0.0.1:1/", "HEAD"), config).size(),
            std::string("Failed to create HTTP client: ").size());
}

// Feeds n bytes of value in chunks of 16 KiB, as a transfer would.
ResponseCollector collect(const char* content_type, std::size_t n, char value) {
  ResponseCollector collector(MAX_RESPONSE_BODY_BYTES);
  // Two Content-Type lines; the second decides the decoding.
  collector.on_head(200, {{"Content-Type", "text/plain"}, {"Content-Type", content_type}});
  const std::string chunk(16384, value);
  // The last chunk may be shorter than 16 KiB.
  for (std::size_t left = n; left > 0;) {
    std::size_t size = std::min(left, chunk.size());
    collector.on_body(std::string_view(chunk).substr(0, size));
    left -= size;
  }
  collector.finish();
  return collector;
}

TEST(ResponseCollector, CountsEveryByteButStoresAtMostTheLimit) {
  struct Case {
    const char* content_type;
    std::size_t bytes;
    char value;
    std::uint64_t decoded;
  };
  // decoded counts UTF-8 output bytes: each 0xE9 under windows-1252 becomes two bytes, and each
  // invalid 0xFF under UTF-8 becomes the three-byte U+FFFD, so 3500000 × 3 = 10500000.
  const Case cases[] = {
      {"text/plain", MAX_RESPONSE_BODY_BYTES, 'a', 10485760},
      {"text/plain", MAX_RESPONSE_BODY_BYTES + 1, 'a', 10485761},
      {"text/plain; charset=windows-1252", 5242881, '\xE9', 10485762},
      {"text/plain; charset=utf-8", 3500000, '\xFF', 10500000},
      {"text/plain", 50u << 20, 'a', 50u << 20},
  };
  for (const auto& c : cases) {
    auto collector = collect(c.content_type, c.bytes, c.value);
    EXPECT_EQ(collector.decoded_length(), c.decoded) << c.content_type;
    EXPECT_EQ(collector.over_limit(), c.decoded > MAX_RESPONSE_BODY_BYTES);
    // Storage never passes the limit by more than three chunks, even for a 50 MiB body.
    EXPECT_LE(collector.stored_peak(), MAX_RESPONSE_BODY_BYTES + 3 * 16384);
  }
  // At exactly the limit the whole text is kept.
  auto exact = collect("text/plain", MAX_RESPONSE_BODY_BYTES, 'a');
  EXPECT_EQ(exact.text().size(), MAX_RESPONSE_BODY_BYTES);
}

TEST(ResponseCollector, DecodesByTheLastContentType) {
  ResponseCollector collector(100);
  // The later lower-case name overrides the earlier one, so names match whatever their case.
  collector.on_head(200, {{"Content-Type", "text/plain; charset=utf-8"},
                          {"content-type", "text/plain; charset=iso-8859-1"}});
  // Under the earlier UTF-8 label the 0x80 byte would be invalid; the expected text shows the
  // later label decided.
  collector.on_body("\x80\xE9");
  collector.finish();
  EXPECT_EQ(collector.text(), "\u20AC\u00E9");
}

}  // namespace
}  // namespace terrix::lib
