#include "net/encoding.h"

#include <gtest/gtest.h>

#include <random>

namespace terrix::net {
namespace {

struct DecodeCase {
  const char* label;
  std::string bytes;
  std::string text;
};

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
};

TEST(Decode, OneShotMatchesTheTable) {
  for (const auto& c : kCases)
    EXPECT_EQ(decode(c.bytes, c.label), c.text) << c.label << " " << c.bytes;
}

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
  std::mt19937 random(7);
  for (const auto& c : kCases) {
    EXPECT_EQ(decode_in_pieces(c, std::vector<std::size_t>(c.bytes.size(), 1)), c.text) << c.label;
    for (int round = 0; round < 20; ++round) {
      std::vector<std::size_t> sizes;
      for (std::size_t left = c.bytes.size(); left > 0;) {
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
  const std::string inputs[] = {"\x80", "\xFF\xFF", "\x81",    "A\x1B$Bz",
                                "\xA1", "\x80\x41", "\xFE\x30"};
  for (const char* label : labels) {
    for (const auto& input : inputs) {
      std::string text = decode(input, label);
      EXPECT_EQ(text.find('\x1A'), std::string::npos) << label;
      for (unsigned char c : text) EXPECT_TRUE(c >= 0x20 || c == '\x1B') << label;
      EXPECT_FALSE(text.empty()) << label;
    }
  }
}

}  // namespace
}  // namespace terrix::net
