/*
 * Percent-encodes and decodes URL bytes. Each encoding set is a fixed rule over one byte, in_set,
 * which append and encode apply byte by byte; percent_decode is the reverse pass and leaves any
 * malformed escape as written.
 */
#include "net/url_encode.h"

namespace terrix::net::url_encode {

bool in_set(unsigned char c, Set set) {
  // Bytes outside printable ASCII, including DEL (0x7F) and every byte of a multi-byte UTF-8
  // sequence, are encoded in every set.
  if (c < 0x20 || c > 0x7E) return true;
  if (set == Set::c0_control) return false;
  if (set == Set::fragment) return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
  bool query = c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
  if (set == Set::query) return query;
  if (set == Set::special_query) return query || c == '\'';
  // Sets build on each other: path is query plus these bytes, and the final return (userinfo, or
  // any other value) is path plus more.
  bool path = query || c == '?' || c == '^' || c == '`' || c == '{' || c == '}';
  if (set == Set::path) return path;
  return path || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || c == '[' ||
         c == '\\' || c == ']' || c == '|';
}

void append(std::string& out, unsigned char c, Set set) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (!in_set(c, set)) {
    out.push_back(static_cast<char>(c));
    return;
  }
  out.push_back('%');
  // Upper-case hex, so 0xE9 becomes "%E9".
  out.push_back(kHex[c >> 4]);
  out.push_back(kHex[c & 0xF]);
}

std::string encode(std::string_view bytes, Set set) {
  std::string out;
  for (unsigned char c : bytes) append(out, c, set);
  return out;
}

int hex_value(unsigned char c) {
  if (is_ascii_digit(c)) return c - '0';
  // Precondition: c is a hex digit. OR-ing 0x20 lower-cases a letter, so 'F' and 'f' both give 15.
  return (c | 0x20) - 'a' + 10;
}

std::string percent_decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A '%' not followed by two hex digits, as in "%4" or "%zz", is copied unchanged; "%41"
    // becomes "A".
    if (s[i] == '%' && i + 2 < s.size() && is_ascii_hex_digit(s[i + 1]) &&
        is_ascii_hex_digit(s[i + 2])) {
      out.push_back(static_cast<char>(hex_value(static_cast<unsigned char>(s[i + 1])) * 16 +
                                      hex_value(static_cast<unsigned char>(s[i + 2]))));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace terrix::net::url_encode
