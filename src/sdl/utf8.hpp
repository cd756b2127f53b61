#pragma once
// Line-breaking classes for text layout; the decoding itself is the engine's.
#include <cstddef>
#include <string_view>

#include "engine/utf8.hpp"

namespace rb::sdl::utf8 {

using engine::utf8::IsWide;
using engine::utf8::Next;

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
