#include "plugins/http/redirect.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace terrix::plugins {
namespace {

constexpr std::array<std::string_view, 4> kBodyHeaders = {"content-encoding", "content-language",
                                                          "content-location", "content-type"};

void remove_headers(HeaderList& headers, auto&& matches) {
  headers.erase(
      std::remove_if(headers.begin(), headers.end(),
                     [&](const auto& header) { return matches(ascii_lower(header.first)); }),
      headers.end());
}

}  // namespace

bool is_redirect_status(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

FetchRequest redirect_request(const FetchRequest& current, long status, net::Url location) {
  FetchRequest next = current;
  if (((status == 301 || status == 302) && current.method == "POST") ||
      (status == 303 && current.method != "GET" && current.method != "HEAD")) {
    next.method = "GET";
    next.body.reset();
    remove_headers(next.headers, [](const std::string& name) {
      return std::find(kBodyHeaders.begin(), kBodyHeaders.end(), name) != kBodyHeaders.end();
    });
  }
  if (location.origin() != current.url.origin()) {
    remove_headers(next.headers, [](const std::string& name) { return name == "authorization"; });
  }
  next.url = std::move(location);
  return next;
}

}  // namespace terrix::plugins
