#include "host/origin.h"

#include <cctype>

namespace terrix::host {

bool is_app_origin(std::string_view uri) {
  if (uri.size() < kAppOrigin.size()) return false;
  for (std::size_t i = 0; i < kAppOrigin.size(); ++i) {
    auto c = static_cast<unsigned char>(uri[i]);
    if (std::tolower(c) != kAppOrigin[i]) return false;
  }
  if (uri.size() == kAppOrigin.size()) return true;
  char next = uri[kAppOrigin.size()];
  return next == '/' || next == '?' || next == '#';
}

}  // namespace terrix::host
