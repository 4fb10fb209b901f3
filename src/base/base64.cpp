/*
 * Encodes bytes as padded standard Base64 and decodes it back, through one 64-character alphabet;
 * decoding looks each character up in a 256-entry table built at compile time, where -1 marks any
 * byte outside the alphabet.
 */
#include "base/base64.h"

#include <array>

namespace terrix {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte starts at -1 and each alphabet character then gets its index, so '+' maps to 62 and
// '/' to 63.
constexpr std::array<int, 256> make_decode_table() {
  std::array<int, 256> table{};
  for (auto& entry : table) entry = -1;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  }
  return table;
}

constexpr auto kDecode = make_decode_table();

}  // namespace

std::string base64_encode(std::string_view bytes) {
  std::string out;
  // Each started group of three bytes gives four characters: 4 bytes reserve (4+2)/3*4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  // The missing low bits of a short tail are zero, so "f" (0x66) gives indices 25 and 32, "Zg",
  // then two '='.
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  std::size_t padding = 0;
  // At most two trailing '=' count as padding; a third stays in the digits and fails the table
  // lookup.
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
    ++padding;
  }
  if (padding > 0 && text.size() % 4 != 0) return std::nullopt;
  const std::string_view digits = text.substr(0, text.size() - padding);
  // A lone digit carries only 6 bits, less than a byte, so no encoder produces a length of 1 mod
  // 4.
  if (digits.size() % 4 == 1) return std::nullopt;

  std::string out;
  out.reserve(digits.size() * 3 / 4);
  unsigned buffer = 0;
  int bits = 0;
  for (const char c : digits) {
    const int value = kDecode[static_cast<unsigned char>(c)];
    if (value < 0) return std::nullopt;
    // At most 13 bits are pending at any step, so the 24-bit mask keeps the buffer bounded without
    // losing any of them.
    buffer = (buffer << 6 | static_cast<unsigned>(value)) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Emits the top 8 pending bits; for "Zh", 25 and 33 give 1633, 1633 >> 4 = 102 ('f'), and
      // the 4 leftover bits hold 1, which the check below refuses.
      out += static_cast<char>(buffer >> bits & 0xFF);
    }
  }
  // Leftover bits must be zero, as every encoder writes them.
  if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

}  // namespace terrix
