/*
 * Applies the header rules of proxy_request over ordered maps. sanitize_headers drops the names a
 * page may not set. outgoing_header_fields checks each name's token syntax and each value's bytes
 * and folds names to lower case. outgoing_header_lines renders the client's lines with caller
 * framing removed and one JSON Content-Type when a body is sent. collect_response_headers keeps
 * six answer fields, each from its last line.
 */
#include "lib/proxy_headers.h"

#include <algorithm>
#include <array>

#include "base/http_token.h"
#include "net/http_client.h"

namespace terrix::lib {
namespace {

// Looked up with the ASCII lower-cased name, so every entry here must itself be lower case.
constexpr std::array<std::string_view, 10> kStripped = {"host",
                                                        "origin",
                                                        "forwarded",
                                                        "x-forwarded-for",
                                                        "x-forwarded-host",
                                                        "x-forwarded-port",
                                                        "x-forwarded-proto",
                                                        "x-forwarded-prefix",
                                                        "x-forwarded-server",
                                                        "x-real-ip"};
// The only answer fields returned to the page; any other name, Set-Cookie and Location included,
// is dropped.
constexpr std::array<std::string_view, 6> kPassedBack = {
    "date", "etag", "content-type", "last-modified", "cache-control", "content-length"};
// Values of these never appear in a failure text.
constexpr std::array<std::string_view, 3> kCredentials = {"authorization", "cookie",
                                                          "proxy-authorization"};
// The client library frames the body; a caller's framing could make a call hang.
constexpr std::array<std::string_view, 2> kFraming = {"content-length", "transfer-encoding"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Accepts tab and every byte from 0x20 up except DEL, so UTF-8 bytes at 0x80 and above pass while
// CR, LF, NUL and other controls fail.
bool valid_value(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c == '\t' || (c >= 0x20 && c != 0x7F);
  });
}

}  // namespace

bool is_stripped_request_header(std::string_view name) {
  return contains(kStripped, ascii_lower(name));
}

HeaderMap sanitize_headers(const HeaderMap& headers) {
  HeaderMap kept;
  for (const auto& [name, value] : headers) {
    if (!is_stripped_request_header(name)) kept.emplace(name, value);
  }
  return kept;
}

Result<HeaderMap> outgoing_header_fields(const HeaderMap& sanitized) {
  HeaderMap fields;
  for (const auto& [name, value] : sanitized) {
    if (!is_http_token(name))
      return make_error("Invalid header name '" + name + "': invalid HTTP header name");
    std::string lower = ascii_lower(name);
    if (!valid_value(value)) {
      // Only the three credential names are redacted; any other bad value is quoted back raw,
      // control bytes included.
      std::string shown = contains(kCredentials, lower) ? "<redacted>" : value;
      return make_error("Invalid header value '" + shown + "': failed to parse header value");
    }
    // Names are folded here, so "Accept" and "accept" share one entry. The map visits "Accept"
    // first because uppercase sorts lower, and the later "accept" value replaces it.
    fields[lower] = value;
  }
  return fields;
}

std::vector<std::string> outgoing_header_lines(const HeaderMap& fields, bool has_body) {
  std::vector<std::string> lines;
  for (const auto& [name, value] : fields) {
    // Caller framing is always dropped. A caller's Content-Type is dropped only when a body is
    // sent, because the fixed JSON one replaces it.
    if (contains(kFraming, name) || (has_body && name == "content-type")) continue;
    lines.push_back(net::header_line(name, value));
  }
  // Appended after the map-ordered lines, so with a body it is always the last line.
  if (has_body) lines.push_back("content-type: application/json");
  return lines;
}

HeaderMap collect_response_headers(const std::vector<net::HeaderField>& fields) {
  HeaderMap passed;
  for (const auto& field : fields) {
    std::string name = ascii_lower(field.name);
    if (!contains(kPassedBack, name)) continue;
    // Narrower than valid_value: any byte of 0x80 or above also blanks the value, where the
    // outgoing check lets it through.
    bool printable = std::all_of(field.value.begin(), field.value.end(), [](char ch) {
      auto c = static_cast<unsigned char>(ch);
      return c == '\t' || (c >= 0x20 && c <= 0x7E);
    });
    // Plain assignment, so a repeated name keeps the value of its last line and earlier lines are
    // lost.
    passed[name] = printable ? field.value : "";
  }
  return passed;
}

}  // namespace terrix::lib
