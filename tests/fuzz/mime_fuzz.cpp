// Media type and charset of a Content-Type value. Oracles: a parsed type serialises
// (as the MIME Sniffing Standard writes it) to text that parses to the same record;
// charset_of names the record's charset parameter, else "utf-8"; decoding a body by
// that charset gives well-formed UTF-8.
#include "fuzz_support.h"
#include "net/encoding.h"
#include "net/mime.h"
#include "utf8_model.h"

namespace {

using terrix::fuzz::expect;

bool is_token(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    bool ok =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

std::string serialise(const terrix::net::MimeType& mime) {
  std::string out = mime.type + "/" + mime.subtype;
  for (const auto& [name, value] : mime.parameters) {
    out += ";" + name + "=";
    if (is_token(value)) {
      out += value;
      continue;
    }
    out += '"';
    for (char c : value) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  terrix::fuzz::InputReader input(data, size);
  std::string_view content_type = input.line();
  std::string_view body = input.rest();

  auto mime = terrix::net::parse_mime_type(content_type);
  std::string charset = terrix::net::charset_of(content_type);
  if (mime) {
    expect(is_token(mime->type) && is_token(mime->subtype), "type and subtype are tokens");
    const std::string text = serialise(*mime);
    auto again = terrix::net::parse_mime_type(text);
    expect(again.has_value(), "a serialised media type parses", text);
    expect(serialise(*again) == text, "a serialised media type parses to the same record", text);
    auto it = mime->parameters.find("charset");
    expect(charset == (it == mime->parameters.end() ? "utf-8" : it->second),
           "charset_of names the charset parameter", content_type);
  } else {
    expect(charset == "utf-8", "a value that does not parse means utf-8", content_type);
  }
  expect(terrix::fuzz::is_valid_utf8(terrix::net::decode(body, charset)),
         "a body decoded by the named charset is well-formed UTF-8", charset);
  return 0;
}
