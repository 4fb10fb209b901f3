// Header rules of proxy_request: the request names that are dropped, the field syntax
// the outgoing set must meet (with credential values redacted from failure texts), the
// outgoing lines (one application/json Content-Type with a body; the client library
// frames the body itself) and the six answer fields passed back. Letter case is mapped
// in ASCII only. Pure; any thread.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "base/result.h"
#include "net/http_head.h"

namespace terrix::lib {

using HeaderMap = std::map<std::string, std::string>;

// True for the names a page may not set: host, origin, forwarded and the x-forwarded-*
// and x-real-ip family.
bool is_stripped_request_header(std::string_view name);

// The caller's map without the stripped names; other entries as given.
HeaderMap sanitize_headers(const HeaderMap& headers);

// Checks every name and value; answers the fields by lower-case name (a later entry of
// the same lower-case name replaces an earlier one).
Result<HeaderMap> outgoing_header_fields(const HeaderMap& sanitized);

// The lines the client sends. With a body, the one Content-Type is application/json.
std::vector<std::string> outgoing_header_lines(const HeaderMap& fields, bool has_body);

// The passed-back fields of an answer: the last line of each of the six names; a value
// with a byte outside tab and 0x20-0x7E becomes "".
HeaderMap collect_response_headers(const std::vector<net::HeaderField>& fields);

}  // namespace terrix::lib
