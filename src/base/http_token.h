// The HTTP token grammar (RFC 9110 section 5.6.2): what a method or a header name may be.
// Pure; any thread.
#pragma once

#include <algorithm>
#include <string_view>

#include "base/ascii.h"

namespace terrix {

constexpr bool is_http_token_char(char c) {
  return is_ascii_alnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// An empty text is not a token.
constexpr bool is_http_token(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_http_token_char);
}

}  // namespace terrix
