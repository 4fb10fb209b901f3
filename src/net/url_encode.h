// Percent-encoding sets and helpers shared by the URL parser and its host parser.
#pragma once

#include <string>
#include <string_view>

namespace terrix::net::url_encode {

enum class Set { c0_control, fragment, query, special_query, path, userinfo };

bool in_set(unsigned char byte, Set set);
// Appends byte to out, percent-encoded when it is in set.
void append(std::string& out, unsigned char byte, Set set);
std::string encode(std::string_view bytes, Set set);
std::string percent_decode(std::string_view bytes);

inline bool is_ascii_alpha(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline bool is_ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool is_ascii_hex(unsigned char c) {
  return is_ascii_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}
inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
int hex_value(unsigned char c);

}  // namespace terrix::net::url_encode
