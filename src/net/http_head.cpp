#include "net/http_head.h"

namespace terrix::net {
namespace {

std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

void HeadParser::feed(std::string_view line) {
  if (complete_) return;
  std::string_view text = trim(line);
  if (line.starts_with("HTTP/")) {
    // A new block starts: an interim block's fields are forgotten.
    fields_.clear();
    status_ = 0;
    std::size_t space = text.find(' ');
    for (std::size_t i = space + 1;
         space != std::string_view::npos && i < text.size() && text[i] >= '0' && text[i] <= '9';
         ++i)
      status_ = status_ * 10 + (text[i] - '0');
    return;
  }
  if (text.empty()) {
    complete_ = status_ >= 200;
    return;
  }
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  fields_.push_back(
      {std::string(line.substr(0, colon)), std::string(trim(line.substr(colon + 1)))});
}

}  // namespace terrix::net
