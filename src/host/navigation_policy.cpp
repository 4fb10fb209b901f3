/*
 * Turns a navigation request into a verdict from its lower-cased scheme, checked in order: system
 * links, then new windows, then the application origin.
 */
#include "host/navigation_policy.h"

#include "base/ascii.h"
#include "host/origin.h"

namespace terrix::host {
namespace {

// Returns an empty scheme when there is no colon, so such a URI is never allowed.
std::string scheme_of(const std::string& uri) {
  auto colon = uri.find(':');
  if (colon == std::string::npos) return {};
  return ascii_lower(std::string_view(uri).substr(0, colon));
}

}  // namespace

NavigationVerdict decide_navigation(const NavigationRequest& request) {
  std::string scheme = scheme_of(request.uri);
  bool system_link = scheme == "mailto" || scheme == "tel";
  if (system_link || (request.new_window && scheme == "https")) {
    return NavigationVerdict{false, request.uri};
  }
  // New-window requests to anything else, including the application's own origin, are refused.
  if (request.new_window) return NavigationVerdict{};
  // about:srcdoc documents inherit the origin of the page that holds them.
  if (is_app_origin(request.uri) || request.uri == "about:srcdoc")
    return NavigationVerdict{true, {}};
  return NavigationVerdict{};
}

}  // namespace terrix::host
