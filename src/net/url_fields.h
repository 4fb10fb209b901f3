// The parts of a parsed URL under the names and in the forms the page's URL object gives
// them (href, protocol, host with port, ...), for the tests that compare our parser with
// published data and with the page engine's parser.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "net/url.h"

namespace terrix::net {

inline std::vector<std::pair<std::string, std::string>> url_fields(const Url& url) {
  std::string port = url.port() ? std::to_string(*url.port()) : "";
  return {{"href", url.href()},
          {"protocol", url.scheme() + ":"},
          {"username", url.username()},
          {"password", url.password()},
          {"host", url.host() + (port.empty() ? "" : ":" + port)},
          {"hostname", url.host()},
          {"port", port},
          {"pathname", url.pathname()},
          {"search", url.search()},
          {"hash", url.hash()},
          {"origin", url.origin()}};
}

}  // namespace terrix::net
