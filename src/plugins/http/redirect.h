// The request of the next hop after a redirect answer, as the Fetch Standard's
// HTTP-redirect fetch builds it: 303 (for anything but GET and HEAD), and 301 or 302
// after a POST, become a GET without body or body headers; a hop to another origin
// drops authorization. The scope check of the new URL is the caller's. Pure.
#pragma once

#include "net/url.h"
#include "plugins/http/fetch_request.h"

namespace terrix::plugins {

inline constexpr int kMaxRedirects = 20;

bool is_redirect_status(long status);

FetchRequest redirect_request(const FetchRequest& current, long status, net::Url location);

}  // namespace terrix::plugins
