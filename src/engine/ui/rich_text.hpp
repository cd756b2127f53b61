#pragma once
// Rich text: "<size=10> (5)</size>" and "<color=#FFD700>gold</color>" split into runs of
// plain text with their own size and colour. Tags nest; <b> and <i> are understood too.
// Tag names are not case sensitive. Anything that is not a well-formed tag (an unknown
// name, a bad value, a closing tag with nothing open, a '<' without '>') stays in the text
// as written, so a player never loses characters to a typo in a table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace engine::ui {

struct TextRun {
  std::string text;
  std::optional<float> size;   // none: the text's own font size
  std::optional<Color> color;  // none: the text's own colour
  bool bold = false;
  bool italic = false;

  bool SameStyle(const TextRun& i_other) const {
    return size == i_other.size && color == i_other.color && bold == i_other.bold &&
           italic == i_other.italic;
  }
  bool operator==(const TextRun&) const = default;
};

// Adjacent text of the same style is one run; no run is empty.
std::vector<TextRun> ParseRichText(std::string_view i_text);

// The text without its tags.
std::string PlainText(const std::vector<TextRun>& i_runs);

// Colour names of the <color=name> form: aqua, black, blue, brown, cyan, darkblue, fuchsia,
// green, grey (or gray), lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver,
// teal, white, yellow.
std::optional<Color> NamedColor(std::string_view i_name);

}  // namespace engine::ui
