#pragma once
// The one UTF-8 decoder. Text comes from tables, saves and the player, so broken sequences
// are expected: every walk here moves forward by at least one byte and never reads past the
// end.
#include <cstddef>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t code = 0;       // the code point; the lead byte when not valid
  std::size_t length = 1;  // bytes taken: the whole sequence, or a broken one up to where it broke
  bool valid = false;
};

// The sequence starting at i_index (which must be inside i_text). Overlong forms, surrogates
// and values past U+10FFFF are not valid.
constexpr Decoded Decode(std::string_view i_text, std::size_t i_index) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(i_text[i]); };
  const unsigned char lead = byte(i_index);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t extra = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead < 0xE0) {
    extra = 1;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    extra = 2;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    extra = 3;
    code = lead & 0x07u;
  } else {
    return {lead, 1, false};  // a stray continuation byte or a lead no character starts with
  }
  std::size_t taken = 1;
  while (taken <= extra && i_index + taken < i_text.size() && (byte(i_index + taken) & 0xC0u) == 0x80u) {
    code = (code << 6) | (byte(i_index + taken) & 0x3Fu);
    ++taken;
  }
  if (taken != extra + 1) return {lead, taken, false};
  if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) ||
      (extra == 3 && (code < 0x10000 || code > 0x10FFFF))) {
    return {lead, taken, false};
  }
  return {code, taken, true};
}

// The next code point for drawing and measuring: a broken sequence reads as its first byte
// and moves on by one, so the bytes after it are still seen.
constexpr char32_t Next(std::string_view i_text, std::size_t& io_index) {
  const Decoded d = Decode(i_text, io_index);
  io_index += d.valid ? d.length : 1;
  return d.code;
}

// Calls i_fn with every code point; a broken sequence counts once, as U+FFFD, so broken text
// still has a sensible length.
template <class Fn>
constexpr void ForEachCodePoint(std::string_view i_text, Fn&& i_fn) {
  std::size_t i = 0;
  while (i < i_text.size()) {
    const Decoded d = Decode(i_text, i);
    i_fn(d.valid ? d.code : kReplacement);
    i += d.length;
  }
}

// Writes i_code as UTF-8 into o_bytes and returns how many bytes it took; a value past
// U+10FFFF becomes U+FFFD.
constexpr std::size_t Encode(char32_t i_code, char (&o_bytes)[4]) {
  if (i_code > 0x10FFFF) i_code = kReplacement;
  if (i_code < 0x80) {
    o_bytes[0] = static_cast<char>(i_code);
    return 1;
  }
  if (i_code < 0x800) {
    o_bytes[0] = static_cast<char>(0xC0 | (i_code >> 6));
    o_bytes[1] = static_cast<char>(0x80 | (i_code & 0x3F));
    return 2;
  }
  if (i_code < 0x10000) {
    o_bytes[0] = static_cast<char>(0xE0 | (i_code >> 12));
    o_bytes[1] = static_cast<char>(0x80 | ((i_code >> 6) & 0x3F));
    o_bytes[2] = static_cast<char>(0x80 | (i_code & 0x3F));
    return 3;
  }
  o_bytes[0] = static_cast<char>(0xF0 | (i_code >> 18));
  o_bytes[1] = static_cast<char>(0x80 | ((i_code >> 12) & 0x3F));
  o_bytes[2] = static_cast<char>(0x80 | ((i_code >> 6) & 0x3F));
  o_bytes[3] = static_cast<char>(0x80 | (i_code & 0x3F));
  return 4;
}

// East Asian wide characters (Hangul, CJK) for the built-in width estimate: a full em wide.
constexpr bool IsWide(char32_t i_char) {
  return (i_char >= 0x1100 && i_char <= 0x11FF) || (i_char >= 0x2E80 && i_char <= 0xA4CF) ||
         (i_char >= 0xAC00 && i_char <= 0xD7A3) || (i_char >= 0xF900 && i_char <= 0xFAFF) ||
         (i_char >= 0xFF00 && i_char <= 0xFF60);
}

}  // namespace engine::utf8
