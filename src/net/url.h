// A WHATWG URL parser for absolute URLs (no base URL): special schemes (http, https,
// ws, wss, ftp, file) and opaque ones, host serialisation with IDNA to ASCII, IPv4 and
// IPv6 forms, default-port dropping and path normalisation. Results are immutable values;
// every function here is pure and may be called from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace terrix::net {

class Url {
 public:
  // Lower case, without the trailing ":".
  const std::string& scheme() const { return scheme_; }
  const std::string& username() const { return username_; }
  const std::string& password() const { return password_; }
  // The serialised host ("api.example.com", "127.0.0.1", "[::1]"); "" when there is none.
  const std::string& host() const { return host_ ? *host_ : empty_; }
  bool has_host() const { return host_.has_value(); }
  // The explicit port; absent when none was written or it equals the scheme's default.
  std::optional<std::uint16_t> port() const { return port_; }
  // The explicit port, else the scheme's default (80 http/ws, 443 https/wss, 21 ftp), else none.
  std::optional<std::uint16_t> effective_port() const;
  std::string pathname() const;
  // "" or "?" + query, "" or "#" + fragment (as the page's URL object gives them).
  std::string search() const;
  std::string hash() const;
  std::string href() const;
  // "scheme://host[:port]" for http(s), ws(s) and ftp; "null" for every other scheme.
  std::string origin() const;
  bool is_special() const;

 private:
  friend class UrlParser;
  std::string scheme_;
  std::string username_;
  std::string password_;
  std::optional<std::string> host_;
  std::optional<std::uint16_t> port_;
  bool opaque_path_ = false;
  std::string opaque_;             // the path when opaque_path_
  std::vector<std::string> path_;  // the segments otherwise
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
  static inline const std::string empty_;
};

// Parses an absolute URL. The error is the reason only ("relative URL without a base",
// "invalid port number", ...); callers add their own prefix.
Result<Url> parse_url(std::string_view input);

// The default port of a special scheme, if it has one.
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace terrix::net
