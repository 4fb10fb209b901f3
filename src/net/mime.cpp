/*
 * Splits a MIME type string into a lower-case type and subtype at the first '/' and ';', then
 * walks the ';'-separated name=value pairs into a map. Quoted values go through read_quoted. A
 * pair is dropped when its name is no token, its value holds a control character, or its name is
 * already present. charset_of reads the charset parameter from that result.
 */
#include "net/mime.h"

#include "base/ascii.h"
#include "base/http_token.h"

namespace terrix::net {
namespace {

bool is_http_blank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Tab and every byte from 0x20 up pass, except 0x7F; bytes above 0x7F pass too.
bool all_quoted_string_token(std::string_view s) {
  for (unsigned char c : s) {
    if (c != '\t' && (c < 0x20 || c == 0x7F)) return false;
  }
  return true;
}

std::string_view trim_end(std::string_view s) {
  while (!s.empty() && is_http_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Reads a quoted value starting after its opening quote; stops after the closing one.
std::string read_quoted(std::string_view s, std::size_t& p) {
  std::string value;
  while (p < s.size()) {
    char c = s[p++];
    if (c == '"') break;
    // A backslash takes the next character as is; a backslash at the very end is kept itself, and
    // with no closing quote the value runs to the end of s.
    if (c == '\\') {
      if (p >= s.size()) {
        value.push_back('\\');
        break;
      }
      value.push_back(s[p++]);
    } else {
      value.push_back(c);
    }
  }
  return value;
}

}  // namespace

std::optional<MimeType> parse_mime_type(std::string_view s) {
  while (!s.empty() && is_http_blank(s.front())) s.remove_prefix(1);
  s = trim_end(s);
  std::size_t slash = s.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  // The type is not trimmed at its end, so "text /plain" fails the token check below.
  std::string_view type = s.substr(0, slash);
  std::size_t p = slash + 1;
  std::size_t semicolon = std::min(s.find(';', p), s.size());
  std::string_view subtype = trim_end(s.substr(p, semicolon - p));
  if (!is_http_token(type) || !is_http_token(subtype)) return std::nullopt;
  MimeType mime{ascii_lower(type), ascii_lower(subtype), {}};
  p = semicolon;
  while (p < s.size()) {
    ++p;  // the ';'
    while (p < s.size() && is_http_blank(s[p])) ++p;
    std::size_t name_end = std::min(s.find_first_of(";=", p), s.size());
    std::string name = ascii_lower(s.substr(p, name_end - p));
    p = name_end;
    // A name with no '=', as in "; foo;", is dropped and the loop moves on to the next ';'.
    if (p < s.size() && s[p] == ';') continue;
    if (p >= s.size()) break;
    ++p;  // the '='
    std::string value;
    if (p < s.size() && s[p] == '"') {
      ++p;
      value = read_quoted(s, p);
      // Text between the closing quote and the next ';' is dropped. For example, in `text/html;
      // Charset="ut\"f-8"x; charset=latin1` the value is `ut"f-8`, and the later charset is then
      // dropped as a duplicate.
      p = std::min(s.find(';', p), s.size());
    } else {
      std::size_t value_end = std::min(s.find(';', p), s.size());
      value = std::string(trim_end(s.substr(p, value_end - p)));
      p = value_end;
      // An empty unquoted value is skipped, while a quoted empty one ("") is kept.
      if (value.empty()) continue;
    }
    if (is_http_token(name) && all_quoted_string_token(value) && !mime.parameters.contains(name)) {
      mime.parameters.emplace(std::move(name), std::move(value));
    }
  }
  return mime;
}

std::string charset_of(std::string_view content_type) {
  auto mime = parse_mime_type(content_type);
  if (!mime) return "utf-8";
  auto it = mime->parameters.find("charset");
  // The value comes back with its case as written, so "UTF-16LE" stays upper case.
  return it == mime->parameters.end() ? "utf-8" : it->second;
}

}  // namespace terrix::net
