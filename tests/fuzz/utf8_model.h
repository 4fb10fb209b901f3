// An independent model of well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF), for the decoding oracles.
#pragma once

#include <string_view>

namespace terrix::fuzz {

// C0, C1 and F5 to FF get length 0 and fail, since C0 and C1 could only begin overlong pairs and
// F5 upward only values past U+10FFFF.
inline bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || i + length > text.size()) return false;
    // Keeps the lead byte's payload bits. For lead 0xE2, 0x7F >> 3 is 0x0F, which leaves 0x2.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Smallest value each length may encode, indexed by length; any value below it is an overlong
    // form.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace terrix::fuzz
