// The proxy_request command up to, not including, the network call: the invoke
// arguments (JSON text, read as the bridge reads it) through the request reader, the URL checks
// against the compiled-in backend origin, the header sanitiser and field checks, and the outgoing
// lines. Oracles: no stripped name survives the sanitiser; the outgoing lines hold no
// CR, LF or NUL; a request with a body sends exactly one Content-Type.
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "host/outside_json.h"
#include "lib/proxy_headers.h"
#include "lib/proxy_records.h"
#include "lib/proxy_request.h"

namespace {

using terrix::fuzz::expect;

void check_headers(const terrix::lib::ProxyRequest& request) {
  auto sanitized = terrix::lib::sanitize_headers(request.headers);
  for (const auto& [name, value] : sanitized) {
    expect(!terrix::lib::is_stripped_request_header(name), "the sanitiser drops stripped names",
           name);
  }
  auto fields = terrix::lib::outgoing_header_fields(sanitized);
  if (!fields) return;
  bool has_body = request.body.has_value();
  int content_types = 0;
  for (const auto& line : terrix::lib::outgoing_header_lines(fields.value(), has_body)) {
    expect(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
           "an outgoing line holds no CR, LF or NUL", line);
    // Names go out in lower case.
    if (line.starts_with("content-type:") || line == "content-type;") ++content_types;
  }
  if (has_body) expect(content_types == 1, "a body goes with exactly one Content-Type");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bridge reads the call's text so before the command sees its arguments.
  auto args = terrix::host::parse_outside_json(terrix::fuzz::as_text(data, size));
  if (!args) return 0;
  auto request = terrix::lib::read_proxy_request(args.value(), false);
  if (!request) {
    expect(request.error().starts_with("invalid args `request` for command `proxy_request`: "),
           "a reader failure carries the command's prefix", request.error());
    return 0;
  }
  check_headers(request.value());
  auto url = terrix::net::parse_url(request->url);
  if (!url) return 0;
  auto base = terrix::lib::backend_url(terrix::lib::compiled_proxy_config().backend_url);
  expect(base.ok(), "the compiled-in backend URL parses");
  if (auto inside = terrix::lib::validate_proxy_url(url.value(), base.value()); inside) {
    expect(url->origin() == base->origin(), "a URL inside the backend has its origin", url->href());
  }
  return 0;
}
