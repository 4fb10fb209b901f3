// Strict UTF-8: validation (no overlong forms, surrogates or values above U+10FFFF)
// and repair, where each maximal invalid subpart becomes U+FFFD as the Encoding
// Standard's decoder does.
#pragma once

#include <string>
#include <string_view>

namespace terrix::host {

bool is_valid_utf8(std::string_view bytes);
std::string to_valid_utf8(std::string_view bytes);

}  // namespace terrix::host
