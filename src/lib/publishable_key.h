// Choosing the sign-in service's publishable key at start-up: the environment's
// VITE_CLERK_PUBLISHABLE_KEY when it is present, strict UTF-8 and not empty (used
// unchanged, never trimmed), else the key compiled into the build.
#pragma once

#include <string>
#include <string_view>

namespace terrix::lib {

// The key compiled in from the build profile.
std::string_view compiled_in_publishable_key();

std::string choose_publishable_key(const char* environment_value, std::string_view compiled_in);

}  // namespace terrix::lib
