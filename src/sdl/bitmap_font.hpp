#pragma once
// The built-in font of last resort: 5 x 7 pixel glyphs of printable ASCII, scaled up in whole
// pixels. Drawn when no font file can be found at all, so texts stay readable instead of
// vanishing; any other character shows as a hollow box.
#include <cstdint>
#include <string_view>

namespace rb::sdl {

class BitmapFont {
 public:
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;
  static constexpr int kAdvance = 6;     // glyph cell with one column of spacing
  static constexpr int kLineHeight = 9;  // glyph rows plus spacing, at scale 1

  // Whole-pixel scale for a font of i_pixelSize pixels (at least 1).
  static int ScaleFor(int i_pixelSize);
  // Rows of a glyph, bit 4 the leftmost column; a hollow box for what the font lacks.
  static const std::uint8_t* Glyph(char32_t i_char);
  // Pixels wide of i_text at i_scale (UTF-8; one cell per code point).
  static int Width(std::string_view i_text, int i_scale);
};

}  // namespace rb::sdl
