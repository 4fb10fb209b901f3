// Percent-encoding sets and helpers shared by the URL parser and its host parser.
#pragma once

#include <string>
#include <string_view>

#include "base/ascii.h"

namespace terrix::net::url_encode {

enum class Set { c0_control, fragment, query, special_query, path, userinfo };

bool in_set(unsigned char byte, Set set);
// Appends byte to out, percent-encoded when it is in set.
void append(std::string& out, unsigned char byte, Set set);
std::string encode(std::string_view bytes, Set set);
std::string percent_decode(std::string_view bytes);

// The value of an ASCII hex digit.
int hex_value(unsigned char c);

}  // namespace terrix::net::url_encode
