// Serving the compiled-in files: a request address from the web view through
// resolve_compiled_file and serve_compiled_file, over the table built from the
// generators' fixture output. Oracles: a resolved key is a key of the table; an
// answer is 200 with a Content-Type, or the 500 failure; every HTML page goes with
// its Content-Security-Policy and a well-formed UTF-8 body.
#include "fuzz_support.h"
#include "host/served_files.h"
#include "lib/generated_context.h"
#include "utf8_model.h"

namespace {

using terrix::fuzz::expect;
namespace host = terrix::host;

const host::AppContext& context() {
  static const host::AppContext c = terrix::generated::app_context();
  return c;
}

std::uint64_t fixed_nonce() { return 7; }

bool has_header(const host::ServedResponse& response, std::string_view name) {
  for (const auto& [n, v] : response.headers)
    if (n == name) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view address = terrix::fuzz::as_text(data, size);
  auto resolved = host::resolve_compiled_file(context().files, address);
  if (resolved) {
    expect(context().files.find(resolved->key) != nullptr, "a resolved key is in the table",
           resolved->key);
  }
  auto response = host::serve_compiled_file(context(), address, fixed_nonce);
  expect(response.status == (resolved ? 200 : 500), "a resolved file is served, else 500");
  expect(has_header(response, "Content-Type"), "every answer has a Content-Type");
  if (resolved && std::string_view(resolved->key).ends_with(".html")) {
    expect(has_header(response, "Content-Security-Policy"), "a page goes with its policy");
    expect(terrix::fuzz::is_valid_utf8(response.body), "a page body is well-formed UTF-8");
  }
  return 0;
}
