#include "net/mime.h"

namespace terrix::net {
namespace {

bool is_http_blank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool is_token(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool all_token(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    if (!is_token(c)) return false;
  }
  return true;
}

bool all_quoted_string_token(std::string_view s) {
  for (unsigned char c : s) {
    if (c != '\t' && (c < 0x20 || c == 0x7F)) return false;
  }
  return true;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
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
  std::string_view type = s.substr(0, slash);
  std::size_t p = slash + 1;
  std::size_t semicolon = std::min(s.find(';', p), s.size());
  std::string_view subtype = trim_end(s.substr(p, semicolon - p));
  if (!all_token(type) || !all_token(subtype)) return std::nullopt;
  MimeType mime{lower(type), lower(subtype), {}};
  p = semicolon;
  while (p < s.size()) {
    ++p;  // the ';'
    while (p < s.size() && is_http_blank(s[p])) ++p;
    std::size_t name_end = std::min(s.find_first_of(";=", p), s.size());
    std::string name = lower(s.substr(p, name_end - p));
    p = name_end;
    if (p < s.size() && s[p] == ';') continue;
    if (p >= s.size()) break;
    ++p;  // the '='
    std::string value;
    if (p < s.size() && s[p] == '"') {
      ++p;
      value = read_quoted(s, p);
      p = std::min(s.find(';', p), s.size());
    } else {
      std::size_t value_end = std::min(s.find(';', p), s.size());
      value = std::string(trim_end(s.substr(p, value_end - p)));
      p = value_end;
      if (value.empty()) continue;
    }
    if (all_token(name) && all_quoted_string_token(value) && !mime.parameters.contains(name)) {
      mime.parameters.emplace(std::move(name), std::move(value));
    }
  }
  return mime;
}

std::string charset_of(std::string_view content_type) {
  auto mime = parse_mime_type(content_type);
  if (!mime) return "utf-8";
  auto it = mime->parameters.find("charset");
  return it == mime->parameters.end() ? "utf-8" : it->second;
}

}  // namespace terrix::net
