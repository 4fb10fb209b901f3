// Standard Base64 (RFC 4648 section 4): bodies and byte payloads travel
// to and from the page as Base64 text, and publishable keys carry their host in it.
// Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace terrix {

// Padded output.
std::string base64_encode(std::string_view bytes);

// Accepts padded and unpadded input; refuses other characters, misplaced padding and
// a length that no encoding produces.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace terrix
