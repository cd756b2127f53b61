/*
 * Checks decoding, walking and encoding of UTF-8, mostly on malformed bytes. The two walks treat
 * broken input differently: ForEachCodePoint passes over the broken part and yields one
 * replacement for it, while Next hands back the lead byte and moves on by a single byte.
 */
#include "engine/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

namespace utf8 = engine::utf8;

// What Decode should return for the sequence at offset 0. The bytes may end before the lead byte's
// promise is met, as with E2 82, two bytes of three.
struct DecodeCase {
  std::string_view bytes;
  char32_t code;
  std::size_t length;
  bool valid;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, FirstSequence) {
  const utf8::Decoded d = utf8::Decode(GetParam().bytes, 0);
  EXPECT_EQ(d.code, GetParam().code);
  EXPECT_EQ(d.length, GetParam().length);
  EXPECT_EQ(d.valid, GetParam().valid);
}

// C0 80 and E0 80 80 are overlong, ED A0 80 is a surrogate and F4 90 80 80 lies past U+10FFFF. C0
// and F5 can never lead a sequence, so their length stays 1. The last literal is split because the
// a would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(DecodeCase{"a", U'a', 1, true}, DecodeCase{"\xC3\xA9", U'é', 2, true},
                      DecodeCase{"한", U'한', 3, true}, DecodeCase{"\xF0\x9F\x98\x80", 0x1F600, 4, true},
                      // Broken: the lead byte comes back, with how far the broken sequence reached.
                      DecodeCase{"\x80", 0x80, 1, false}, DecodeCase{"\xC0\x80", 0xC0, 1, false},
                      DecodeCase{"\xE0\x80\x80", 0xE0, 3, false}, DecodeCase{"\xED\xA0\x80", 0xED, 3, false},
                      DecodeCase{"\xF4\x90\x80\x80", 0xF4, 4, false}, DecodeCase{"\xF5\x80", 0xF5, 1, false},
                      DecodeCase{"\xE2\x82", 0xE2, 2, false}, DecodeCase{"\xE2" "a", 0xE2, 1, false}));

TEST(Utf8, CountingReplacesEachBrokenSequenceOnce) {
  std::u32string codes;
  utf8::ForEachCodePoint("a\x80\xE2\x82한", [&](char32_t c) { codes.push_back(c); });
  // 80 stands alone and E2 82 is cut short by the next character, so three broken bytes give two
  // replacements.
  EXPECT_EQ(codes, (std::u32string{U'a', utf8::kReplacement, utf8::kReplacement, U'한'}));
}

TEST(Utf8, DrawingWalkSeesTheBytesAfterABrokenLead) {
  const std::string_view text = "\xE2" "ab";
  std::size_t i = 0;
  EXPECT_EQ(utf8::Next(text, i), 0xE2u);
  EXPECT_EQ(utf8::Next(text, i), U'a');
  EXPECT_EQ(i, 2u);
}

TEST(Utf8, EncodeRoundTrips) {
  // These take 1, 2, 3 and 4 bytes, covering each encoded length once.
  for (char32_t c : {U'a', U'é', U'한', char32_t{0x1F600}}) {
    char bytes[4];
    const std::size_t n = utf8::Encode(c, bytes);
    const utf8::Decoded d = utf8::Decode(std::string_view(bytes, n), 0);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.code, c);
    EXPECT_EQ(d.length, n);
  }
  char bytes[4];
  // 0x110000 is one past the last code point; its replacement takes three bytes.
  EXPECT_EQ(utf8::Encode(0x110000, bytes), 3u);  // U+FFFD
}

}  // namespace
