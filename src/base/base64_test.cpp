/*
 * Checks the RFC 4648 vectors both ways, unpadded decoding and refusal of malformed text.
 */
#include "base/base64.h"

#include <gtest/gtest.h>

namespace terrix {
namespace {

TEST(Base64, RoundTripsRfc4648Vectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x01\x02\xff", 3), "AQL/"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(base64_encode(bytes), text);
    EXPECT_EQ(base64_decode(text), bytes) << text;
  }
}

TEST(Base64, DecodesUnpaddedAndRefusesMalformed) {
  EXPECT_EQ(base64_decode("Zg"), "f");
  EXPECT_EQ(base64_decode("Zm8"), "fo");
  // These break: length 1 mod 4, padding on a non-multiple of four, a third '=', a space, '!', a
  // leading '=', and nonzero leftover bits.
  for (const char* bad : {"Z", "Zm9vY", "Zg=", "Z===", "Zm 9v", "Zm9v!", "=Zm9", "Zh==", "Zm9=="}) {
    EXPECT_EQ(base64_decode(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace terrix
