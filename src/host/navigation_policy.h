// The navigation lock: the window stays on the application's origin. Links meant
// for the system (target=_blank and window.open to https, mailto: and tel:) are
// handed to the external opener instead; everything else off the origin is refused.
#pragma once

#include <optional>
#include <string>

#include "host/platform.h"

namespace terrix::host {

struct NavigationVerdict {
  bool allow = false;
  std::optional<std::string> external;  // hand this address to the system
};

NavigationVerdict decide_navigation(const NavigationRequest& request);

}  // namespace terrix::host
