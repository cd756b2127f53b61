#pragma once
// UTF-8 walking for text layout and the built-in font. A broken sequence reads as its
// first byte, so bad text never stalls a loop.
#include <cstddef>
#include <string_view>

namespace rb::sdl::utf8 {

inline char32_t Next(std::string_view i_text, std::size_t& io_index) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(i_text[i]); };
  const unsigned char lead = byte(io_index);
  std::size_t extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++io_index;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++io_index;  // a stray continuation byte or an invalid lead
    return lead;
  }
  if (io_index + extra >= i_text.size()) {
    ++io_index;
    return lead;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    const unsigned char c = byte(io_index + k);
    if ((c & 0xC0) != 0x80) {
      ++io_index;
      return lead;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  io_index += 1 + extra;
  return cp;
}

// East Asian wide characters (Hangul, CJK): a full em wide.
inline bool IsWide(char32_t i_char) {
  return (i_char >= 0x1100 && i_char <= 0x11FF) || (i_char >= 0x2E80 && i_char <= 0xA4CF) ||
         (i_char >= 0xAC00 && i_char <= 0xD7A3) || (i_char >= 0xF900 && i_char <= 0xFAFF) ||
         (i_char >= 0xFF00 && i_char <= 0xFF60);
}

// Characters a line may break before or after without a space: Chinese and Japanese script.
// Korean is written with spaces between words and wraps at them, like Latin text.
inline bool BreaksAnywhere(char32_t i_char) {
  return (i_char >= 0x2E80 && i_char <= 0x312F) || (i_char >= 0x3190 && i_char <= 0x9FFF) ||
         (i_char >= 0xF900 && i_char <= 0xFAFF) || (i_char >= 0xFF00 && i_char <= 0xFF60);
}

// Punctuation that must not start a line.
inline bool ClosesPhrase(char32_t i_char) {
  switch (i_char) {
    case '.': case ',': case '!': case '?': case ':': case ';': case ')': case ']': case '}':
    case 0x3001: case 0x3002: case 0xFF01: case 0xFF0C: case 0xFF0E: case 0xFF1F: case 0x300D: case 0x300F:
      return true;
    default:
      return false;
  }
}

}  // namespace rb::sdl::utf8
