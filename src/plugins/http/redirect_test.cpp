/*
 * Checks redirect_request against a table of method and status pairs, and checks the origin rule
 * for Authorization. Each case starts from a request that carries Authorization, Content-Type and
 * a plain header. The test then reads what the next hop's request keeps.
 */
#include "plugins/http/redirect.h"

#include <gtest/gtest.h>

namespace terrix::plugins {
namespace {

// Builds a request with three headers, Authorization first and x-keep last, and gives it a body
// for every method except GET, so that a dropped body or dropped body headers shows up as a
// change.
FetchRequest request(const std::string& method, const std::string& url) {
  return FetchRequest{method,
                      net::parse_url(url).value(),
                      {{"Authorization", "a"}, {"Content-Type", "text/plain"}, {"x-keep", "k"}},
                      method == "GET" ? std::nullopt : std::optional<std::string>("body")};
}

TEST(Redirect, MethodAndBodyFollowTheFetchRules) {
  struct Case {
    const char* method;
    long status;
    const char* next_method;
    bool body_kept;
  };
  const Case cases[] = {
      {"POST", 301, "GET", false}, {"POST", 302, "GET", false}, {"POST", 303, "GET", false},
      {"PUT", 303, "GET", false},  {"PUT", 301, "PUT", true},   {"POST", 307, "POST", true},
      {"POST", 308, "POST", true}, {"GET", 303, "GET", false},
  };
  // Every case redirects to another path on the same origin, so Authorization plays no part here
  // and the URL must always become the Location.
  for (const auto& c : cases) {
    const auto next = redirect_request(request(c.method, "https://b.test/a"), c.status,
                                       net::parse_url("https://b.test/b").value());
    EXPECT_EQ(next.method, c.next_method) << c.method << " " << c.status;
    EXPECT_EQ(next.body.has_value(), c.body_kept) << c.method << " " << c.status;
    const bool has_type = std::any_of(next.headers.begin(), next.headers.end(),
                                      [](const auto& h) { return h.first == "Content-Type"; });
    // Content-Type is expected to survive when the body does, and for a GET, which had no body to
    // strip: GET answered by 303 stays GET with its headers.
    EXPECT_EQ(has_type, c.body_kept || std::string(c.method) == "GET")
        << c.method << " " << c.status;
    EXPECT_EQ(next.url.href(), "https://b.test/b");
  }
}

TEST(Redirect, AuthorizationIsDroppedOnlyAcrossOrigins) {
  const auto has_authorization = [](const FetchRequest& r) {
    return std::any_of(r.headers.begin(), r.headers.end(),
                       [](const auto& h) { return ascii_iequals(h.first, "authorization"); });
  };
  // The explicit :443 is the https default port, so the origin is unchanged and Authorization
  // stays.
  const auto same = redirect_request(request("GET", "https://b.test/a"), 302,
                                     net::parse_url("https://b.test:443/c").value());
  EXPECT_TRUE(has_authorization(same));
  // A subdomain is another origin, even under the same domain.
  const auto other = redirect_request(request("GET", "https://b.test/a"), 302,
                                      net::parse_url("https://x.b.test/c").value());
  EXPECT_FALSE(has_authorization(other));
  // Dropping Authorization must leave the other headers in their order, with x-keep still last.
  EXPECT_EQ(other.headers.back().first, "x-keep");
}

}  // namespace
}  // namespace terrix::plugins
