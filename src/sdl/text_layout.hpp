#pragma once
// Lays a Text widget's runs out in its rect: lines broken at '\n' and, when wrapping, at
// spaces (Korean too), between Chinese or Japanese characters, and inside a word too long
// for a line; closing punctuation never starts a line. Then aligned. Free of SDL: widths
// come from a measure function.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"

namespace rb::sdl {

struct TextPiece {
  std::string text;
  float size = 14.f;  // canvas units
  std::optional<engine::Color> color;  // none: the widget's colour
  bool bold = false;
  bool italic = false;
  float x = 0.f;      // from the rect's left edge
  float width = 0.f;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0.f;
  float height = 0.f;  // line box (largest size on the line x line spacing)
  float ascent = 0.f;  // top of the line box to the baseline
  float y = 0.f;       // top of the line box, from the rect's top edge
};

struct TextLayout {
  std::vector<TextLine> lines;
  float height = 0.f;  // of all lines shown
};

struct TextLayoutInput {
  const std::vector<engine::ui::TextRun>* runs = nullptr;
  float fontSize = 14.f;  // the widget's size (best fit applied); run sizes are absolute
  bool bold = false;
  bool italic = false;
  float width = 0.f;   // the rect's size
  float height = 0.f;
  engine::ui::TextAnchor alignment = engine::ui::TextAnchor::UPPER_LEFT;
  bool wrap = true;
  bool truncate = true;  // drop lines below the rect (the first line always shows)
  float lineSpacing = 1.f;
};

struct TextMetrics {
  // Width of a text at a size (canvas units).
  std::function<float(std::string_view i_text, float i_size, bool i_bold, bool i_italic)> width;
  // Line height and ascent of the font at a size (canvas units).
  std::function<float(float i_size)> lineHeight;
  std::function<float(float i_size)> ascent;
};

TextLayout LayOutText(const TextLayoutInput& i_input, const TextMetrics& i_metrics);

}  // namespace rb::sdl
