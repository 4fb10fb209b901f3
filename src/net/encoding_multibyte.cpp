#include "net/encoding_multibyte.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "net/encoding_tables.h"

namespace terrix::net {
namespace {

namespace tables = encoding_tables;

constexpr int kEnd = -1;  // the end of the input, which the algorithms read like a byte
constexpr char32_t kReplacement = 0xFFFD;

bool in(int byte, int low, int high) { return byte >= low && byte <= high; }
bool is_ascii(int byte) { return in(byte, 0x00, 0x7F); }

// The index's code point for a pointer, 0 for none (also past the index's end).
char32_t at(std::span<const std::uint16_t> index, std::uint32_t pointer) {
  return pointer < index.size() ? index[pointer] : 0;
}

char32_t big5_code_point(std::uint32_t pointer) {
  char32_t low = at(tables::kBig5, pointer);
  bool plane2 = low != 0 && (tables::kBig5Plane2[pointer / 32] >> (pointer % 32) & 1);
  return plane2 ? 0x20000 | low : low;
}

char32_t gb18030_range_code_point(std::uint32_t pointer) {
  if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return 0;
  if (pointer == 7457) return 0xE7C7;
  // The first range starts at pointer 0, so there is always one at or below the pointer.
  auto range = std::upper_bound(
      tables::kGb18030Ranges.begin(), tables::kGb18030Ranges.end(), pointer,
      [](std::uint32_t p, const tables::Gb18030Range& r) { return p < r.pointer; });
  --range;
  return range->code_point + (pointer - range->pointer);
}

// Runs a decoder's handler over each byte and then over the end of input, as the standard
// processes its queue: a handler may give bytes back, and those are read before the next
// input byte. A handler holds at most three bytes, so at most three are ever given back.
class QueueDecoder : public ByteDecoder {
 public:
  void decode(std::string_view bytes, std::string& out) final {
    for (unsigned char byte : bytes) run(byte, out);
  }
  void finish(std::string& out) final { run(kEnd, out); }

 protected:
  virtual void handle(int byte, std::string& out) = 0;

  // Puts bytes back at the front of the input, to be read in the order given.
  template <typename... Bytes>
  void give_back(Bytes... bytes) {
    int given[] = {bytes...};
    for (std::size_t i = sizeof...(bytes); i-- > 0;) again_[waiting_++] = given[i];
  }
  static void emit(std::string& out, char32_t cp) { append_utf8(out, cp); }
  static void error(std::string& out) { append_utf8(out, kReplacement); }
  // The end of a failed sequence: U+FFFD, and an ASCII byte is read again on its own.
  void reject(int byte, std::string& out) {
    if (is_ascii(byte)) give_back(byte);
    error(out);
  }

 private:
  void run(int byte, std::string& out) {
    handle(byte, out);
    while (waiting_ > 0) handle(again_[--waiting_], out);
  }
  // Given-back bytes, the next one to read last.
  std::array<int, 4> again_{};
  std::size_t waiting_ = 0;
};

// Decoders whose sequences are a lead byte and one trail byte: Big5, Shift_JIS and EUC-KR.
class PairDecoder : public QueueDecoder {
 protected:
  virtual bool is_lead(int byte) const = 0;
  // A byte that is no lead byte on its own: its code point, or U+FFFD.
  virtual char32_t single(int byte) const { return is_ascii(byte) ? byte : kReplacement; }
  // Writes the text of a lead and trail byte, or returns false for an invalid pair.
  virtual bool pair(int lead, int trail, std::string& out) const = 0;

 private:
  void handle(int byte, std::string& out) final {
    if (byte == kEnd) {
      if (std::exchange(lead_, 0) != 0) error(out);
    } else if (lead_ != 0) {
      if (!pair(std::exchange(lead_, 0), byte, out)) reject(byte, out);
    } else if (is_lead(byte)) {
      lead_ = byte;
    } else {
      emit(out, single(byte));
    }
  }
  int lead_ = 0;
};

class Big5Decoder final : public PairDecoder {
  bool is_lead(int byte) const override { return in(byte, 0x81, 0xFE); }
  bool pair(int lead, int trail, std::string& out) const override {
    if (!in(trail, 0x40, 0x7E) && !in(trail, 0xA1, 0xFE)) return false;
    std::uint32_t pointer = (lead - 0x81) * 157 + (trail - (trail < 0x7F ? 0x40 : 0x62));
    // Four pointers stand for a letter with a combining mark: two code points.
    if (pointer == 1133 || pointer == 1135 || pointer == 1164 || pointer == 1166) {
      emit(out, pointer < 1164 ? 0xCA : 0xEA);
      emit(out, pointer == 1133 || pointer == 1164 ? 0x304 : 0x30C);
      return true;
    }
    char32_t cp = big5_code_point(pointer);
    if (cp != 0) emit(out, cp);
    return cp != 0;
  }
};

class EucJpDecoder final : public QueueDecoder {
  void handle(int byte, std::string& out) override {
    if (byte == kEnd) {
      jis0212_ = false;
      if (std::exchange(lead_, 0) != 0) error(out);
      return;
    }
    if (lead_ == 0x8E && in(byte, 0xA1, 0xDF)) {
      lead_ = 0;
      return emit(out, 0xFF61 - 0xA1 + byte);
    }
    if (lead_ == 0x8F && in(byte, 0xA1, 0xFE)) {
      jis0212_ = true;
      lead_ = byte;
      return;
    }
    if (lead_ != 0) {
      int lead = std::exchange(lead_, 0);
      bool jis0212 = std::exchange(jis0212_, false);
      if (in(lead, 0xA1, 0xFE) && in(byte, 0xA1, 0xFE)) {
        std::uint32_t pointer = (lead - 0xA1) * 94 + byte - 0xA1;
        if (char32_t cp = at(jis0212 ? tables::kJis0212 : tables::kJis0208, pointer))
          return emit(out, cp);
      }
      return reject(byte, out);
    }
    if (is_ascii(byte)) return emit(out, byte);
    if (byte == 0x8E || byte == 0x8F || in(byte, 0xA1, 0xFE)) {
      lead_ = byte;
      return;
    }
    error(out);
  }
  int lead_ = 0;
  bool jis0212_ = false;
};

class Iso2022JpDecoder final : public QueueDecoder {
  enum class State { kAscii, kRoman, kKatakana, kLeadByte, kTrailByte, kEscapeStart, kEscape };

  void handle(int byte, std::string& out) override {
    switch (state_) {
      case State::kTrailByte:
        return trail_byte(byte, out);
      case State::kEscapeStart:
        if (byte == 0x24 || byte == 0x28) {
          lead_ = byte;
          state_ = State::kEscape;
          return;
        }
        give_back(byte);
        return leave_escape(out);
      case State::kEscape:
        return escape(byte, out);
      default:
        return text(byte, out);
    }
  }

  // The four states that read text: ASCII, Roman, Katakana and a JIS X 0208 lead byte.
  void text(int byte, std::string& out) {
    if (byte == 0x1B) {
      state_ = State::kEscapeStart;
      return;
    }
    if (byte == kEnd) return;
    output_ = false;
    bool plain = is_ascii(byte) && byte != 0x0E && byte != 0x0F;
    switch (state_) {
      case State::kAscii:
        if (plain) return emit(out, byte);
        break;
      case State::kRoman:
        if (byte == 0x5C) return emit(out, 0xA5);
        if (byte == 0x7E) return emit(out, 0x203E);
        if (plain) return emit(out, byte);
        break;
      case State::kKatakana:
        if (in(byte, 0x21, 0x5F)) return emit(out, 0xFF61 - 0x21 + byte);
        break;
      default:
        if (in(byte, 0x21, 0x7E)) {
          lead_ = byte;
          state_ = State::kTrailByte;
          return;
        }
    }
    error(out);
  }

  void trail_byte(int byte, std::string& out) {
    if (byte == 0x1B) {
      state_ = State::kEscapeStart;
      return error(out);
    }
    state_ = State::kLeadByte;
    if (in(byte, 0x21, 0x7E)) {
      if (char32_t cp = at(tables::kJis0208, (lead_ - 0x21) * 94 + byte - 0x21))
        return emit(out, cp);
    } else if (byte == kEnd) {
      give_back(kEnd);
    }
    error(out);
  }

  void escape(int byte, std::string& out) {
    int lead = std::exchange(lead_, 0);
    std::optional<State> next;
    if (lead == 0x28 && byte == 0x42) next = State::kAscii;
    if (lead == 0x28 && byte == 0x4A) next = State::kRoman;
    if (lead == 0x28 && byte == 0x49) next = State::kKatakana;
    if (lead == 0x24 && (byte == 0x40 || byte == 0x42)) next = State::kLeadByte;
    if (next) {
      state_ = output_state_ = *next;
      // Two switches with nothing between them are an error.
      if (std::exchange(output_, true)) error(out);
      return;
    }
    give_back(lead, byte);
    leave_escape(out);
  }

  void leave_escape(std::string& out) {
    output_ = false;
    state_ = output_state_;
    error(out);
  }

  State state_ = State::kAscii;
  State output_state_ = State::kAscii;
  int lead_ = 0;
  bool output_ = false;
};

class ShiftJisDecoder final : public PairDecoder {
  bool is_lead(int byte) const override { return in(byte, 0x81, 0x9F) || in(byte, 0xE0, 0xFC); }
  char32_t single(int byte) const override {
    if (in(byte, 0x00, 0x80)) return byte;
    return in(byte, 0xA1, 0xDF) ? 0xFF61 - 0xA1 + byte : kReplacement;
  }
  bool pair(int lead, int trail, std::string& out) const override {
    if (!in(trail, 0x40, 0x7E) && !in(trail, 0x80, 0xFC)) return false;
    std::uint32_t pointer =
        (lead - (lead < 0xA0 ? 0x81 : 0xC1)) * 188 + trail - (trail < 0x7F ? 0x40 : 0x41);
    // The end-user-defined area maps to the Private Use Area.
    char32_t cp = pointer >= 8836 && pointer <= 10715 ? 0xE000 - 8836 + pointer
                                                      : at(tables::kJis0208, pointer);
    if (cp != 0) emit(out, cp);
    return cp != 0;
  }
};

class EucKrDecoder final : public PairDecoder {
  bool is_lead(int byte) const override { return in(byte, 0x81, 0xFE); }
  bool pair(int lead, int trail, std::string& out) const override {
    char32_t cp =
        in(trail, 0x41, 0xFE) ? at(tables::kEucKr, (lead - 0x81) * 190 + (trail - 0x41)) : 0;
    if (cp != 0) emit(out, cp);
    return cp != 0;
  }
};

// GBK and gb18030 decode alike: two-byte pairs from the index, four-byte sequences from
// its ranges, and 0x80 as the euro sign.
class Gb18030Decoder final : public QueueDecoder {
  void handle(int byte, std::string& out) override {
    if (byte == kEnd) {
      if (first_ != 0 || second_ != 0 || third_ != 0) error(out);
      first_ = second_ = third_ = 0;
      return;
    }
    if (third_ != 0) {
      if (!in(byte, 0x30, 0x39)) {
        give_back(second_, third_, byte);
        first_ = second_ = third_ = 0;
        return error(out);
      }
      std::uint32_t pointer = (first_ - 0x81) * (10 * 126 * 10) + (second_ - 0x30) * (10 * 126) +
                              (third_ - 0x81) * 10 + byte - 0x30;
      first_ = second_ = third_ = 0;
      if (char32_t cp = gb18030_range_code_point(pointer)) return emit(out, cp);
      return error(out);
    }
    if (second_ != 0) {
      if (in(byte, 0x81, 0xFE)) {
        third_ = byte;
        return;
      }
      give_back(second_, byte);
      first_ = second_ = 0;
      return error(out);
    }
    if (first_ != 0) {
      if (in(byte, 0x30, 0x39)) {
        second_ = byte;
        return;
      }
      int lead = std::exchange(first_, 0);
      if (in(byte, 0x40, 0x7E) || in(byte, 0x80, 0xFE)) {
        std::uint32_t pointer = (lead - 0x81) * 190 + (byte - (byte < 0x7F ? 0x40 : 0x41));
        if (char32_t cp = at(tables::kGb18030, pointer)) return emit(out, cp);
      }
      return reject(byte, out);
    }
    if (is_ascii(byte)) return emit(out, byte);
    if (byte == 0x80) return emit(out, 0x20AC);
    if (in(byte, 0x81, 0xFE)) {
      first_ = byte;
      return;
    }
    error(out);
  }
  int first_ = 0, second_ = 0, third_ = 0;
};

}  // namespace

std::unique_ptr<ByteDecoder> make_multibyte_decoder(std::string_view name) {
  if (name == "big5") return std::make_unique<Big5Decoder>();
  if (name == "euc-jp") return std::make_unique<EucJpDecoder>();
  if (name == "iso-2022-jp") return std::make_unique<Iso2022JpDecoder>();
  if (name == "shift_jis") return std::make_unique<ShiftJisDecoder>();
  if (name == "euc-kr") return std::make_unique<EucKrDecoder>();
  if (name == "gbk" || name == "gb18030") return std::make_unique<Gb18030Decoder>();
  return nullptr;
}

}  // namespace terrix::net
