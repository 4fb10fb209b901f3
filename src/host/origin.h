// The application's own origin. Fixed for good: the web view's local storage (the
// practice database) is keyed by it.
#pragma once

#include <string_view>

namespace terrix::host {

inline constexpr std::string_view kAppScheme = "terrix";
inline constexpr std::string_view kAppOrigin = "terrix://localhost";

// True when uri is on the application's origin ("terrix://localhost" followed by
// nothing, "/", "?" or "#"), compared exactly after lower-casing scheme and host.
bool is_app_origin(std::string_view uri);

}  // namespace terrix::host
