// The URL parser's oracles, shared by the two URL targets: a parsed URL serialises
// without controls or blanks (a space only inside an opaque path, as the standard
// keeps it), its origin is its scheme, host and port (or "null"), and parsing that
// serialisation again gives the same record.
#pragma once

#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "net/url.h"

namespace terrix::fuzz {

inline bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

inline void expect_no_blank_or_control(std::string_view part, std::string_view what,
                                       bool space_allowed = false) {
  for (unsigned char c : part) {
    if (is_control(c) || (c == ' ' && !space_allowed)) fail(what, part);
  }
}

inline std::string describe(const net::Url& url) {
  std::string port = url.port() ? std::to_string(*url.port()) : "-";
  return url.href() + " | " + url.scheme() + " | " + url.username() + " | " + url.password() +
         " | " + (url.has_host() ? url.host() : "(no host)") + " | " + port + " | " +
         url.pathname() + " | " + url.search() + " | " + url.hash() + " | " + url.origin();
}

// A blob URL has the origin of the http(s) URL in its path; other schemes have none.
inline std::string expected_origin(const net::Url& url) {
  const std::string& scheme = url.scheme();
  if (scheme == "blob") {
    auto inner = net::parse_url(url.pathname());
    bool web = inner && (inner->scheme() == "http" || inner->scheme() == "https");
    return web ? expected_origin(inner.value()) : "null";
  }
  if (scheme != "http" && scheme != "https" && scheme != "ws" && scheme != "wss" && scheme != "ftp")
    return "null";
  return scheme + "://" + url.host() + (url.port() ? ":" + std::to_string(*url.port()) : "");
}

inline void check_url(std::string_view input) {
  auto url = net::parse_url(input);
  if (!url) return;
  const std::string href = url->href();
  bool opaque_path = !url->has_host() && !url->pathname().starts_with('/');
  expect_no_blank_or_control(href, "a serialised URL holds no control character", true);
  expect_no_blank_or_control(url->scheme(), "the scheme holds no blank");
  expect_no_blank_or_control(url->username(), "the username holds no blank");
  expect_no_blank_or_control(url->password(), "the password holds no blank");
  expect_no_blank_or_control(url->host(), "the host holds no blank");
  expect_no_blank_or_control(url->pathname(), "the path holds no blank outside an opaque path",
                             opaque_path);
  expect_no_blank_or_control(url->search(), "the query holds no blank");
  expect_no_blank_or_control(url->hash(), "the fragment holds no blank");

  expect(url->origin() == expected_origin(url.value()),
         "the origin is scheme, host and port (or null)", describe(url.value()));

  auto again = net::parse_url(href);
  if (!again) fail("the serialisation of a URL parses", href + ": " + again.error());
  expect(describe(again.value()) == describe(url.value()),
         "parsing the serialisation gives the same URL",
         describe(url.value()) + "\n  again:  " + describe(again.value()));
}

}  // namespace terrix::fuzz
