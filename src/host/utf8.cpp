/*
 * Walks the input one sequence at a time: valid_sequence classifies each lead byte and checks its
 * continuation bytes; is_valid_utf8 stops at the first failure, while to_valid_utf8 copies valid
 * runs and writes U+FFFD for each invalid subpart.
 */
#include "host/utf8.h"

namespace terrix::host {
namespace {

// Length of the valid sequence at bytes[i], or 0 with *consumed set to the length
// of the maximal invalid subpart (at least 1).
std::size_t valid_sequence(std::string_view bytes, std::size_t i, std::size_t* consumed) {
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  unsigned char b0 = at(i);
  *consumed = 1;
  if (b0 < 0x80) return 1;
  std::size_t need;
  // After E0, ED, F0 or F4 the first continuation byte gets a narrower range; e.g. E0 80 fails at
  // 80, which rejects an overlong form, and ED A0 rejects a surrogate.
  unsigned char lower = 0x80, upper = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lower = 0xA0;
    if (b0 == 0xED) upper = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lower = 0x90;
    if (b0 == 0xF4) upper = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    // Running out of input counts as invalid; consumed is then k, covering the lead and the k-1
    // continuations seen, so a trailing E2 82 is one subpart.
    if (i + k >= bytes.size()) {
      *consumed = k;
      return 0;
    }
    unsigned char b = at(i + k);
    if (b < lower || b > upper) {
      *consumed = k;
      return 0;
    }
    lower = 0x80;
    upper = 0xBF;
  }
  return need + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0, consumed = 0;
  while (i < bytes.size()) {
    std::size_t n = valid_sequence(bytes, i, &consumed);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0, consumed = 0;
  while (i < bytes.size()) {
    std::size_t n = valid_sequence(bytes, i, &consumed);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      i += consumed;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace terrix::host
