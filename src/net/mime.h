// MIME type parsing as browsers do it (type, subtype, parameters; first parameter of a
// name wins; quoted values unescaped), and the charset a Content-Type names.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace terrix::net {

struct MimeType {
  std::string type;                               // lower case
  std::string subtype;                            // lower case
  std::map<std::string, std::string> parameters;  // names lower case
};

std::optional<MimeType> parse_mime_type(std::string_view text);

// The charset parameter of a Content-Type value, or "utf-8" when the value does not
// parse or has none.
std::string charset_of(std::string_view content_type);

}  // namespace terrix::net
