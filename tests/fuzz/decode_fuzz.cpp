// Body decoding by label. Input: the label on the first line, the body bytes after it.
// Oracles: the output is well-formed UTF-8; feeding the body in pieces (one byte at a
// time, and in three uneven parts) gives what one-shot decoding gives; a well-formed
// UTF-8 body under a UTF-8 label decodes to itself (less a leading BOM).
#include "fuzz_support.h"
#include "net/encoding.h"
#include "utf8_model.h"

namespace {

using terrix::fuzz::expect;

std::string decode_in_pieces(std::string_view bytes, std::string_view label, std::size_t first_cut,
                             std::size_t second_cut) {
  terrix::net::Decoder decoder(label);
  std::string out;
  decoder.write(bytes.substr(0, first_cut), out);
  decoder.write(bytes.substr(first_cut, second_cut - first_cut), out);
  decoder.write(bytes.substr(second_cut), out);
  decoder.finish(out);
  return out;
}

std::string decode_bytewise(std::string_view bytes, std::string_view label) {
  terrix::net::Decoder decoder(label);
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) decoder.write(bytes.substr(i, 1), out);
  decoder.finish(out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  terrix::fuzz::InputReader input(data, size);
  std::string_view label = input.line();
  std::string_view body = input.rest();

  const std::string whole = terrix::net::decode(body, label);
  expect(terrix::fuzz::is_valid_utf8(whole), "decoding gives well-formed UTF-8", label);
  expect(decode_bytewise(body, label) == whole, "byte-by-byte decoding equals one-shot", label);
  std::size_t first = body.size() / 3, second = body.size() - body.size() / 4;
  expect(decode_in_pieces(body, label, first, second) == whole,
         "decoding in three parts equals one-shot", label);

  auto name = terrix::net::resolve_encoding_label(label);
  bool utf8 = !name || *name == "utf-8";
  if (utf8 && terrix::fuzz::is_valid_utf8(body)) {
    std::string_view expected = body;
    if (expected.starts_with("\xEF\xBB\xBF")) expected.remove_prefix(3);
    expect(whole == expected, "well-formed UTF-8 decodes to itself");
  }
  return 0;
}
