/*
 * Turns allow patterns into host entries and checks parsed URLs against them. from_patterns
 * refuses the whole list when any one pattern is malformed. allows compares the parsed URL's own
 * host and effective port, so how the URL text is written cannot change which host is checked.
 */
#include "plugins/http/scope.h"

#include <algorithm>
#include <string_view>

namespace terrix::plugins {

Result<HttpScope> HttpScope::from_patterns(const std::vector<std::string>& patterns) {
  HttpScope scope;
  for (const auto& pattern : patterns) {
    std::string_view text = pattern;
    const auto refuse = [&] {
      return make_error("http: invalid scope pattern \"" + pattern + "\"");
    };
    if (!text.starts_with("https://") || !text.ends_with("/**")) return refuse();
    text = text.substr(8, text.size() - 8 - 3);
    Entry entry;
    if (text.starts_with("*.")) {
      entry.wildcard = true;
      text.remove_prefix(2);
    }
    // The host must already be in the parser's serialised form, so that comparing
    // text with text is comparing hosts.
    auto parsed = net::parse_url("https://" + std::string(text) + "/");
    if (text.empty() || text.find('*') != std::string_view::npos || !parsed ||
        parsed->host() != text || parsed->port() || !parsed->username().empty() ||
        !parsed->password().empty()) {
      return refuse();
    }
    entry.host = std::string(text);
    scope.entries_.push_back(std::move(entry));
  }
  return scope;
}

bool HttpScope::allows(const net::Url& url) const {
  // Any other scheme, or any port other than 443, is refused whatever the host.
  if (url.scheme() != "https" || url.effective_port() != 443) return false;
  const std::string& host = url.host();
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    if (!entry.wildcard) return host == entry.host;
    // The length test demands at least one character before the dot. With the domain "d.test" (6),
    // "x.d.test" (8) passes 8 > 7 and has '.' at index 1, while "xd.test" (7) fails the length
    // test.
    return host.size() > entry.host.size() + 1 && host.ends_with(entry.host) &&
           host[host.size() - entry.host.size() - 1] == '.';
  });
}

}  // namespace terrix::plugins
