// Validation of the sign-in service's publishable keys: "pk_live_" or "pk_test_"
// followed by Base64 (padding optional) of the frontend API host, which holds a "."
// and may carry a port, ended by exactly one "$". Pure.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace terrix::plugins {

// The frontend API host the key names, or the reason the key is refused.
Result<std::string> frontend_api_host(std::string_view publishable_key);

}  // namespace terrix::plugins
