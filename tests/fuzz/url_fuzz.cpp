// The URL parser on raw page and backend text: every byte sequence, so the scheme
// state and the non-special (opaque) forms are reached as often as the special ones.
#include "url_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  terrix::fuzz::check_url(terrix::fuzz::as_text(data, size));
  return 0;
}
