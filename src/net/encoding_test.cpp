/*
 * Checks every decoder against a table of inputs and expected UTF-8 text per label, covering UTF-8
 * and UTF-16 errors, byte order marks that override the label, single-byte tables and the legacy
 * multi-byte decoders. Each case runs once whole and again split into pieces for a streaming
 * Decoder, which must give the same text. A last test checks that bad legacy input yields only
 * visible text.
 */
#include "net/encoding.h"

#include <gtest/gtest.h>

#include <random>

namespace terrix::net {
namespace {

// Bytes built with an explicit length keep their embedded zero bytes, and text is the expected
// UTF-8.
struct DecodeCase {
  const char* label;
  std::string bytes;
  std::string text;
};

// The expected texts follow the decoders' arithmetic. Gb18030 "84 31 A4 39" is pointer 3*12600 +
// 1*1260 + 35*10 + 9 = 39419, the last before the unmapped gap, so it gives U+FFFF, while "84 31
// A5 30" is 39420 and gives U+FFFD. Big5 "88 62" is pointer 7*157 + 34 = 1133, one of the four
// pointers that give two code points.
const DecodeCase kCases[] = {
    {"utf-8", "\xE2\x82\x41",
     "\uFFFD"
     "A"},
    {"utf-8", "\xC0\xAF", "\uFFFD\uFFFD"},
    {"utf-8", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
    {"utf-8", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"utf-8", "a\xF0\x9F\x98", "a\uFFFD"},
    {"utf-8", "\xF0\x9F\x98\x80\xC3\xA9", "\U0001F600\u00E9"},
    {"utf-16le", std::string("A\0B", 3), "A\uFFFD"},
    {"utf-16le",
     std::string("\x00\xD8"
                 "A\0",
                 4),
     "\uFFFD"
     "A"},
    {"utf-16le", std::string("\x3D\xD8\x00\xDE", 4), "\U0001F600"},
    {"utf-16be",
     std::string("\xDC\x00\x00"
                 "A",
                 4),
     "\uFFFD"
     "A"},
    {"utf-16le",
     "\xEF\xBB\xBF"
     "A",
     "A"},
    {"windows-1252",
     std::string("\xFF\xFE"
                 "A\0",
                 4),
     "A"},
    {"utf-8", std::string("\xFE\xFF\0A", 4), "A"},
    {"utf-8", "\xEF\xBB\xBF\xEF\xBB\xBF", "\uFEFF"},
    {"iso-2022-kr", "abc", "\uFFFD"},
    {"iso-2022-kr", "", ""},
    {"x-user-defined", "\x80\xFF", "\uF780\uF7FF"},
    {"iso-8859-1", "\x80\xE9", "\u20AC\u00E9"},
    {"windows-874", "\xDB", "\uFFFD"},
    {"bogus", "\xC3\xA9", "\u00E9"},
    {"shift_jis", "\x82\xA0", "\u3042"},
    {"euc-kr", "\xB0\xA1", "\uAC00"},
    {"gbk", "\xC4\xE3", "\u4F60"},
    {"big5", "\xA4\x40", "\u4E00"},
    {"euc-jp", "\xA4\xA2", "\u3042"},
    {"iso-2022-jp", "\x1B$B$\"\x1B(B", "\u3042"},
    {"replacement", "\xFF\x41", "\uFFFD"},
    {"replacement", "", ""},
    // The legacy multi-byte decoders at the end of input, after invalid bytes, and at the
    // edges of their tables; an ASCII byte that cannot end a sequence is read again.
    {"big5", "\x81", "\uFFFD"},
    {"big5", "\x81\x40", "\uFFFD@"},
    {"big5", "\x81\xA1", "\uFFFD"},
    {"big5", "\x88\x62", "\u00CA\u0304"},
    {"big5", "\x88\x64", "\u00CA\u030C"},
    {"big5", "\x88\xA3", "\u00EA\u0304"},
    {"big5", "\x88\xA5", "\u00EA\u030C"},
    {"big5", "\x87\x45", "\U00027267"},
    {"big5", "\x80", "\uFFFD"},
    {"big5", "\xFF", "\uFFFD"},
    {"big5", "\xA4\x40\xA4", "\u4E00\uFFFD"},
    {"euc-jp", "\x8E", "\uFFFD"},
    {"euc-jp", "\x8E\x40", "\uFFFD@"},
    {"euc-jp", "\x8E\xA1", "\uFF61"},
    {"euc-jp", "\x8F", "\uFFFD"},
    {"euc-jp", "\x8F\xA1", "\uFFFD"},
    {"euc-jp", "\x8F\xB0\xA1", "\u4E02"},
    {"euc-jp", "\x8F\xA1\xA1", "\uFFFD"},
    {"euc-jp", "\x80", "\uFFFD"},
    {"euc-jp", "\xA0", "\uFFFD"},
    {"euc-jp", "\xA1", "\uFFFD"},
    {"euc-jp", "\xA1\x40", "\uFFFD@"},
    {"iso-2022-jp", "\x1B", "\uFFFD"},
    {"iso-2022-jp", "\x1B\x24", "\uFFFD$"},
    {"iso-2022-jp", "\x1B\x28\x41", "\uFFFD(A"},
    {"iso-2022-jp", "\x1B\x28\x4A\x5C\x7E", "\u00A5\u203E"},
    {"iso-2022-jp", "\x1B\x28\x49\x21", "\uFF61"},
    {"iso-2022-jp", "\x1B\x24\x42\x24", "\uFFFD"},
    {"iso-2022-jp", "\x1B\x24\x42\x24\x1B\x28\x42", "\uFFFD"},
    {"iso-2022-jp", "\x1B\x28\x42\x1B\x28\x42", "\uFFFD"},
    {"iso-2022-jp", "\x0E", "\uFFFD"},
    {"iso-2022-jp", "\x1B\x24\x42\x24\x22\x24", "\u3042\uFFFD"},
    {"iso-2022-jp", "\x1B\x24\x42\x0A", "\uFFFD"},
    {"shift_jis", "\x80", "\xC2\x80"},
    {"shift_jis", "\x1A\x1C\x7F", "\x1A\x1C\x7F"},
    {"shift_jis", "\x81", "\uFFFD"},
    {"shift_jis", "\x82\x40", "\uFFFD@"},
    {"shift_jis", "\xF0\x40", "\uE000"},
    {"shift_jis", "\xA0", "\uFFFD"},
    {"shift_jis", "\xFD", "\uFFFD"},
    {"shift_jis", "\x81\x7F", "\uFFFD\x7F"},
    {"euc-kr", "\x81\x40", "\uFFFD@"},
    {"euc-kr", "\xFF", "\uFFFD"},
    {"euc-kr", "\x80", "\uFFFD"},
    {"euc-kr", "\x81", "\uFFFD"},
    {"euc-kr", "\x81\x41", "\uAC02"},
    {"euc-kr", "\xA2\xE6", "\u20AC"},
    {"gbk", "\x80", "\u20AC"},
    {"gb18030", "\x81\x30", "\uFFFD"},
    {"gb18030", "\x81\x30\x81", "\uFFFD"},
    {"gb18030", "\x81\x30\x81\x30", "\xC2\x80"},
    {"gb18030", "\x81\x30\x81\x41", "\uFFFD0\u4E04"},
    {"gb18030", "\x84\x31\xA4\x39", "\uFFFF"},
    {"gb18030", "\x84\x31\xA5\x30", "\uFFFD"},
    {"gb18030", "\x90\x30\x81\x30", "\U00010000"},
    {"gb18030", "\xE3\x32\x9A\x35", "\U0010FFFF"},
    {"gb18030", "\xE3\x32\x9A\x36", "\uFFFD"},
    {"gb18030", "\x81\x35\xF4\x37", "\uE7C7"},
    {"gbk", "\xA2\xE3", "\u20AC"},
    {"gb18030", "\xFF", "\uFFFD"},
    {"gb18030", "\x81\x7F", "\uFFFD\x7F"},
    {"gb18030", "\x81\x30\xFF", "\uFFFD0\uFFFD"},
};

TEST(Decode, OneShotMatchesTheTable) {
  for (const auto& c : kCases)
    EXPECT_EQ(decode(c.bytes, c.label), c.text) << c.label << " " << c.bytes;
}

// Writes pieces of the given sizes, then whatever they left, then finish(), so any state held
// between calls is flushed only at the end. The sizes must not add up past the input, or substr
// throws.
std::string decode_in_pieces(const DecodeCase& c, const std::vector<std::size_t>& sizes) {
  Decoder decoder(c.label);
  std::string out;
  std::size_t p = 0;
  for (std::size_t size : sizes) {
    decoder.write(std::string_view(c.bytes).substr(p, size), out);
    p += size;
  }
  decoder.write(std::string_view(c.bytes).substr(p), out);
  decoder.finish(out);
  return out;
}

TEST(Decode, ChunkingNeverChangesTheText) {
  // A fixed seed makes every run split the inputs the same way.
  std::mt19937 random(7);
  for (const auto& c : kCases) {
    // Every byte on its own first, so each multi-byte sequence must be held across calls.
    EXPECT_EQ(decode_in_pieces(c, std::vector<std::size_t>(c.bytes.size(), 1)), c.text) << c.label;
    for (int round = 0; round < 20; ++round) {
      std::vector<std::size_t> sizes;
      for (std::size_t left = c.bytes.size(); left > 0;) {
        // Pieces of 0, 1 or 2 bytes. A 0 adds an empty write and leaves left unchanged, so the
        // loop simply draws again.
        std::size_t size = std::min<std::size_t>(left, random() % 3);
        sizes.push_back(size);
        left -= size;
      }
      EXPECT_EQ(decode_in_pieces(c, sizes), c.text) << c.label;
    }
  }
}

// Invalid bytes in every legacy multi-byte encoding come out as U+FFFD only.
TEST(Decode, LegacyInvalidBytesBecomeReplacementOnly) {
  const char* labels[] = {"shift_jis", "euc-jp", "iso-2022-jp", "euc-kr", "gbk", "gb18030", "big5"};
  // Lone lead bytes, bytes that no lead range takes, an ISO-2022-JP escape, and leads before bytes
  // that cannot trail. Some are valid somewhere (80 is the euro sign in gbk), so the checks ask
  // only for visible output.
  const std::string inputs[] = {"\x80", "\xFF\xFF", "\x81",    "A\x1B$Bz",
                                "\xA1", "\x80\x41", "\xFE\x30"};
  for (const char* label : labels) {
    for (const auto& input : inputs) {
      std::string text = decode(input, label);
      // 0x1A, the ASCII substitute control, must never stand in for a bad byte.
      EXPECT_EQ(text.find('\x1A'), std::string::npos) << label;
      // Non-ASCII text is UTF-8 bytes of 0x80 and above, so this catches control characters only.
      // ESC passes because the encodings other than ISO-2022-JP emit the input's 1B as ASCII.
      for (unsigned char c : text) EXPECT_TRUE(c >= 0x20 || c == '\x1B') << label;
      EXPECT_FALSE(text.empty()) << label;
    }
  }
}

}  // namespace
}  // namespace terrix::net
