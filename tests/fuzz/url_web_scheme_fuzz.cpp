// The URL parser behind one of the web schemes that have an authority (http(s), ws(s),
// ftp and file): the first byte picks the scheme and slashes written before the rest, so
// every input reaches the authority, host (IPv4, IPv6, IDNA), port and path states.
#include <array>

#include "url_checks.h"

namespace {

constexpr std::array<std::string_view, 12> kPrefixes = {
    "https://", "http://", "wss://",     "ws://",    "ftp://",    "file://",
    "file:",    "https:",  "HTTPS:\\\\", "file:///", "http://a/", "https://user:pw@"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string input(kPrefixes[data[0] % kPrefixes.size()]);
  input += terrix::fuzz::as_text(data + 1, size - 1);
  terrix::fuzz::check_url(input);
  return 0;
}
