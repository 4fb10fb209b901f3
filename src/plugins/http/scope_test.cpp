/*
 * Builds one scope from four patterns, three exact hosts and one wildcard domain. It checks that
 * matching follows the parsed URL rather than its text, and that from_patterns refuses every other
 * pattern shape.
 */
#include "plugins/http/scope.h"

#include <gtest/gtest.h>

namespace terrix::plugins {
namespace {

// A: the API host, *.D: development instances, F: the frontend host, B: the backend.
HttpScope test_scope() {
  auto scope =
      HttpScope::from_patterns({"https://api.clerk.test/**", "https://*.accounts.test/**",
                                "https://clerk.terrix.test/**", "https://backend.terrix.test/**"});
  EXPECT_TRUE(scope) << scope.error();
  return scope.value();
}

bool allowed(const HttpScope& scope, const std::string& text) {
  auto url = net::parse_url(text);
  // A URL the parser rejects fails the test and counts as not allowed.
  EXPECT_TRUE(url) << text;
  return url && scope.allows(url.value());
}

TEST(HttpScope, MatchesStructurally) {
  const auto scope = test_scope();
  // Upper case, an explicit :443 and a percent-encoded dot all normalise to an allowed host.
  // Another scheme, another port, the bare or glued wildcard domain, or a host that only begins or
  // ends like an allowed name does not match.
  const std::pair<const char*, bool> cases[] = {
      {"https://api.clerk.test/v1/x", true},
      {"https://x.accounts.test/", true},
      {"https://x.y.accounts.test/", true},
      {"https://clerk.terrix.test/v1/client?_is_native=1", true},
      {"https://backend.terrix.test/posts", true},
      {"https://backend.terrix.test:443/", true},
      {"https://BACKEND.Terrix.TEST/", true},
      {"http://backend.terrix.test/", false},
      {"https://backend.terrix.test:8443/", false},
      {"https://accounts.test/", false},
      {"https://xaccounts.test/", false},
      {"https://backend.terrix.test.evil.com/", false},
      {"https://evilbackend.terrix.test/", false},
      // The host is what the parser says it is, whatever the text suggests.
      {"https://api.clerk.test@evil.com/", false},
      {"https://evil.com\\@api.clerk.test/", false},
      {"https://evil.com#@api.clerk.test/", false},
      {"https://clerk.terrix.test:4010/", false},
      {"wss://backend.terrix.test/", false},
      {"https://backend%2eterrix.test/", true},  // percent-decoded to the same host
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(allowed(scope, url), expected) << url;
}

// Each pattern breaks one rule: the wrong scheme, the wrong suffix, a path, a port, upper case, a
// bare wildcard, credentials, or no scheme at all.
TEST(HttpScope, RefusesPatternsOfAnotherShape) {
  for (const char* pattern :
       {"http://b.test/**", "https://b.test/*", "https://b.test/api/**", "https://b.test:8443/**",
        "https://B.test/**", "https://*/**", "https://u@b.test/**", "b.test"}) {
    EXPECT_FALSE(HttpScope::from_patterns({pattern})) << pattern;
  }
  // An empty pattern list is a valid scope, and it allows nothing.
  EXPECT_FALSE(
      HttpScope::from_patterns({}).value().allows(net::parse_url("https://b.test/").value()));
}

}  // namespace
}  // namespace terrix::plugins
