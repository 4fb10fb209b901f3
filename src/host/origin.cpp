/*
 * Compares the URI's prefix with kAppOrigin case-insensitively, then requires a boundary right
 * after it.
 */
#include "host/origin.h"

#include "base/ascii.h"

namespace terrix::host {

bool is_app_origin(std::string_view uri) {
  if (!ascii_iequals(uri.substr(0, kAppOrigin.size()), kAppOrigin)) return false;
  if (uri.size() == kAppOrigin.size()) return true;
  char next = uri[kAppOrigin.size()];
  return next == '/' || next == '?' || next == '#';
}

}  // namespace terrix::host
