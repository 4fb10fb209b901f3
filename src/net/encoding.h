// Text decoding by the Encoding Standard: label resolution by the standard's own table
// (an unknown label means UTF-8), BOM sniffing (a BOM overrides the label and is
// removed), and the standard's decoder for every encoding, with U+FFFD replacement.
// Decoding never fails. A Decoder is fed
// chunk by chunk and belongs to one thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace terrix::net {

// The encoding's name in lower case ("windows-1252"), or none for an unknown label.
std::optional<std::string_view> resolve_encoding_label(std::string_view label);

// One decoding algorithm, without BOM handling. Output is UTF-8.
class ByteDecoder {
 public:
  virtual ~ByteDecoder() = default;
  virtual void decode(std::string_view bytes, std::string& out) = 0;
  // End of input: flushes an incomplete sequence as U+FFFD.
  virtual void finish(std::string& out) = 0;
};

std::unique_ptr<ByteDecoder> make_byte_decoder(std::string_view encoding_name);

// The standard's "decode": BOM sniffing, then the label's (or BOM's) decoder.
class Decoder {
 public:
  explicit Decoder(std::string_view label);
  void write(std::string_view bytes, std::string& out);
  void finish(std::string& out);

 private:
  void start(std::string& out);
  std::string fallback_;  // the label's encoding
  std::string pending_;   // up to three leading bytes while sniffing
  std::unique_ptr<ByteDecoder> decoder_;
};

// One-shot convenience.
std::string decode(std::string_view bytes, std::string_view label);

// Appends the UTF-8 form of a code point (U+FFFD for a surrogate or out-of-range value).
void append_utf8(std::string& out, char32_t cp);

}  // namespace terrix::net
