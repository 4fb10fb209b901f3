#include "net/http_head.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/http_token.h"

namespace terrix::net {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

void HeadParser::start_block(std::string_view line) {
  at_block_start_ = false;
  fields_.clear();
  reason_.clear();
  status_ = 0;
  // "HTTP/<version> <status>[ <reason>]"; the status is exactly three digits.
  const std::size_t space = line.find(' ');
  if (!line.starts_with("HTTP/") || space == std::string_view::npos) {
    malformed_ = true;
    return;
  }
  const std::string_view rest = line.substr(space + 1);
  if (rest.size() < 3 || !std::all_of(rest.begin(), rest.begin() + 3, is_ascii_digit) ||
      (rest.size() > 3 && rest[3] != ' ') || rest[0] == '0') {
    malformed_ = true;
    return;
  }
  status_ = (rest[0] - '0') * 100 + (rest[1] - '0') * 10 + (rest[2] - '0');
  reason_ = std::string(trim(rest.substr(3)));
}

void HeadParser::feed(std::string_view line) {
  if (complete_ || malformed_) return;
  const std::string_view text = trim(line);
  if (at_block_start_) return start_block(text);
  if (text.empty()) {
    // After an interim answer the next line opens the next block.
    if (status_ >= 200) {
      complete_ = true;
    } else {
      at_block_start_ = true;
    }
    return;
  }
  if (line.front() == ' ' || line.front() == '\t') {
    // An obsolete folded line continues the field before it; before any field it is
    // whitespace after the status line, which is skipped.
    if (!fields_.empty()) fields_.back().value += " " + std::string(text);
    return;
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view name = text.substr(0, colon);
  // A line whose name is not a token is no field; no one could use it.
  if (!is_http_token(name)) return;
  fields_.push_back({std::string(name), std::string(trim(text.substr(colon + 1)))});
}

}  // namespace terrix::net
