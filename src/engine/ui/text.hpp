#pragma once
// Text: a line or block of text in a font, size and colour, aligned in its rect. With
// richText (the default) the <size=..>, <color=..>, <b> and <i> tags style parts of it
// (rich_text.hpp). Widths come from a measure hook: the front end installs one that asks its
// font renderer; without one a rough estimate is used (half the size per Latin character, the
// full size per Hangul or CJK character), which is enough for layout rules in tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.hpp"
#include "engine/ui/rich_text.hpp"

namespace engine::ui {

enum class TextAnchor {
  UPPER_LEFT = 0, UPPER_CENTER = 1, UPPER_RIGHT = 2,
  MIDDLE_LEFT = 3, MIDDLE_CENTER = 4, MIDDLE_RIGHT = 5,
  LOWER_LEFT = 6, LOWER_CENTER = 7, LOWER_RIGHT = 8,
};
std::string_view ToString(TextAnchor i_anchor);
bool Parse(std::string_view i_text, TextAnchor& o_anchor);

enum class FontStyle { NORMAL = 0, BOLD = 1, ITALIC = 2, BOLD_AND_ITALIC = 3 };
std::string_view ToString(FontStyle i_style);
bool Parse(std::string_view i_text, FontStyle& o_style);

enum class HorizontalWrapMode { WRAP = 0, OVERFLOW = 1 };
std::string_view ToString(HorizontalWrapMode i_mode);
bool Parse(std::string_view i_text, HorizontalWrapMode& o_mode);

enum class VerticalWrapMode { TRUNCATE = 0, OVERFLOW = 1 };
std::string_view ToString(VerticalWrapMode i_mode);
bool Parse(std::string_view i_text, VerticalWrapMode& o_mode);

class Text : public Graphic {
 public:
  Text* AsText() override { return this; }
  // Width in canvas units of i_text (no tags) in a font at a size.
  using MeasureHook = std::function<float(std::string_view i_text, const std::string& i_font, float i_size,
                                          bool i_bold)>;
  static void SetMeasureHook(MeasureHook i_hook);
  static float Measure(std::string_view i_text, const std::string& i_font, float i_size, bool i_bold = false);

  Text() { raycastTarget = false; }

  const std::string& text() const { return _text; }
  void SetText(std::string i_text);

  std::string font;  // empty: the game's default font
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::NORMAL;
  TextAnchor alignment = TextAnchor::UPPER_LEFT;
  bool richText = true;
  float lineSpacing = 1.f;
  // A dark copy drawn a little down and right, for texts over the bright sky; alpha 0: none.
  Color shadow{0.f, 0.f, 0.f, 0.f};
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::WRAP;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::TRUNCATE;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // The runs to draw: the parsed tags with richText, else the whole text as one run.
  const std::vector<TextRun>& Runs() const;
  // Width of the longest line at the font size, tags applied (the "rendered width").
  float preferredWidth() const;
  // With best fit, the largest size in [min, max] at which the longest line fits the rect's
  // width; otherwise fontSize.
  int EffectiveFontSize() const;

 private:
  float WidthAt(float i_size) const;

  std::string _text;
  mutable std::vector<TextRun> _runs;
  mutable std::string _parsedText;
  mutable bool _parsedRich = false;
  mutable bool _parsed = false;
};

}  // namespace engine::ui
