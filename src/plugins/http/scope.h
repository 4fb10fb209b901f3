// The HTTP plug-in's allow scope: patterns "https://<host>/**" where host is either an
// exact host or "*." + a domain. A URL matches when, on its parsed form, the scheme is
// https, the effective port is 443 and the host equals a pattern's host or ends in
// "." + its domain (a label boundary, so "*.d.test" admits "x.d.test" but neither
// "d.test" nor "xd.test"). Immutable; any thread.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "net/url.h"

namespace terrix::plugins {

class HttpScope {
 public:
  // Refuses anything but the "https://<host>/**" form.
  static Result<HttpScope> from_patterns(const std::vector<std::string>& patterns);

  bool allows(const net::Url& url) const;

 private:
  struct Entry {
    std::string host;  // lower case; for a wildcard, the domain after "*."
    bool wildcard = false;
  };
  std::vector<Entry> entries_;
};

}  // namespace terrix::plugins
