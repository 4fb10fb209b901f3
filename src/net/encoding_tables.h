// The Encoding Standard's data as compiled-in tables, generated at build time by
// tools/gen_encoding_tables.mjs from tests/conformance/encodings.json and indexes.json: every
// label with the encoding it names, the single-byte encodings' code points for bytes
// 0x80-0xFF, and the multi-byte indexes in pointer order. 0 means "no code point" throughout.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace terrix::net::encoding_tables {

struct Label {
  std::string_view label;  // lower case, sorted
  std::string_view name;   // the encoding's name, lower case
};

struct SingleByteTable {
  std::string_view name;
  std::array<std::uint16_t, 128> code_points;
};

// A four-byte gb18030 range: from this pointer on, code points count up from code_point.
struct Gb18030Range {
  std::uint32_t pointer;
  std::uint32_t code_point;
};

extern const std::span<const Label> kLabels;
extern const std::span<const SingleByteTable> kSingleByte;
// Big5 holds each code point's low 16 bits; bit (pointer % 32) of kBig5Plane2[pointer / 32]
// set means the code point is in plane 2 (0x20000 plus the low bits).
extern const std::span<const std::uint16_t> kBig5;
extern const std::span<const std::uint32_t> kBig5Plane2;
extern const std::span<const std::uint16_t> kEucKr;
extern const std::span<const std::uint16_t> kGb18030;
extern const std::span<const Gb18030Range> kGb18030Ranges;  // by pointer, ascending
extern const std::span<const std::uint16_t> kJis0208;
extern const std::span<const std::uint16_t> kJis0212;

}  // namespace terrix::net::encoding_tables
