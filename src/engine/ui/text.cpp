/*
 * Holds a text's content and works out how wide it is and which font size fits its rect. The text
 * is split into styled runs on first need and kept until the text or the rich flag changes.
 * WidthAt walks those runs line by line through Measure, and both the preferred width and the
 * best-fit search rest on it. Measuring goes through a hook shared by all texts, with a rough
 * estimate when none is set.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <utility>

#include "engine/enum_names.hpp"
#include "engine/ui/rect.hpp"
#include "engine/utf8.hpp"

namespace engine::ui {

namespace {

// This table and the three below give ToString and Parse their names, so a new enum value needs a
// row in its table.
constexpr auto kAnchors = std::to_array<std::pair<TextAnchor, std::string_view>>({
    {TextAnchor::UPPER_LEFT, "UPPER_LEFT"},
    {TextAnchor::UPPER_CENTER, "UPPER_CENTER"},
    {TextAnchor::UPPER_RIGHT, "UPPER_RIGHT"},
    {TextAnchor::MIDDLE_LEFT, "MIDDLE_LEFT"},
    {TextAnchor::MIDDLE_CENTER, "MIDDLE_CENTER"},
    {TextAnchor::MIDDLE_RIGHT, "MIDDLE_RIGHT"},
    {TextAnchor::LOWER_LEFT, "LOWER_LEFT"},
    {TextAnchor::LOWER_CENTER, "LOWER_CENTER"},
    {TextAnchor::LOWER_RIGHT, "LOWER_RIGHT"},
});
static_assert(engine::enums::Unique(kAnchors));
constexpr auto kStyles = std::to_array<std::pair<FontStyle, std::string_view>>({
    {FontStyle::NORMAL, "NORMAL"},
    {FontStyle::BOLD, "BOLD"},
    {FontStyle::ITALIC, "ITALIC"},
    {FontStyle::BOLD_AND_ITALIC, "BOLD_AND_ITALIC"},
});
static_assert(engine::enums::Unique(kStyles));
constexpr auto kHorizontal = std::to_array<std::pair<HorizontalWrapMode, std::string_view>>({
    {HorizontalWrapMode::WRAP, "WRAP"},
    {HorizontalWrapMode::OVERFLOW, "OVERFLOW"},
});
static_assert(engine::enums::Unique(kHorizontal));
constexpr auto kVertical = std::to_array<std::pair<VerticalWrapMode, std::string_view>>({
    {VerticalWrapMode::TRUNCATE, "TRUNCATE"},
    {VerticalWrapMode::OVERFLOW, "OVERFLOW"},
});
static_assert(engine::enums::Unique(kVertical));

// Counts a wide character as one font size and others as half, with 5 % more for bold: two narrow
// letters at size 20 give 20, or 21 in bold.
float EstimateWidth(std::string_view i_text, const std::string&, float i_size, bool i_bold) {
  float width = 0.f;
  std::size_t i = 0;
  while (i < i_text.size()) {
    width += i_size * (utf8::IsWide(utf8::Next(i_text, i)) ? 1.f : 0.5f);
  }
  return i_bold ? width * 1.05f : width;
}

Text::MeasureHook& Hook() {
  // Created on first use, so it is ready even if called while other statics are still being set
  // up.
  static Text::MeasureHook s_hook;
  return s_hook;
}

}  // namespace

std::string_view ToString(TextAnchor i_anchor) { return engine::enums::Name(kAnchors, i_anchor); }
bool Parse(std::string_view i_text, TextAnchor& o_anchor) {
  return engine::enums::Parse(kAnchors, i_text, o_anchor);
}
std::string_view ToString(FontStyle i_style) { return engine::enums::Name(kStyles, i_style); }
bool Parse(std::string_view i_text, FontStyle& o_style) {
  return engine::enums::Parse(kStyles, i_text, o_style);
}
std::string_view ToString(HorizontalWrapMode i_mode) { return engine::enums::Name(kHorizontal, i_mode); }
bool Parse(std::string_view i_text, HorizontalWrapMode& o_mode) {
  return engine::enums::Parse(kHorizontal, i_text, o_mode);
}
std::string_view ToString(VerticalWrapMode i_mode) { return engine::enums::Name(kVertical, i_mode); }
bool Parse(std::string_view i_text, VerticalWrapMode& o_mode) {
  return engine::enums::Parse(kVertical, i_text, o_mode);
}

// Replaces the hook for every Text; an empty one brings back the estimate.
void Text::SetMeasureHook(MeasureHook i_hook) { Hook() = std::move(i_hook); }

float Text::Measure(std::string_view i_text, const std::string& i_font, float i_size, bool i_bold) {
  if (Hook()) return Hook()(i_text, i_font, i_size, i_bold);
  return EstimateWidth(i_text, i_font, i_size, i_bold);
}

void Text::SetText(std::string i_text) { _text = std::move(i_text); }

// The returned reference points into the cache, so a later call after a change of text or rich
// flag rewrites what it refers to.
const std::vector<TextRun>& Text::Runs() const {
  if (!_parsed || _parsedText != _text || _parsedRich != richText) {
    if (richText) {
      _runs = ParseRichText(_text);
    } else {
      _runs.clear();
      // Empty text gives no runs at all, the same rule ParseRichText keeps.
      if (!_text.empty()) {
        TextRun run;
        run.text = _text;
        _runs.push_back(std::move(run));
      }
    }
    _parsedText = _text;
    _parsedRich = richText;
    _parsed = true;
  }
  return _runs;
}

// The width of the widest line, broken only at newlines and not by wrapping. Runs do not end a
// line: "ab\nc" followed by a bold "def" measures "ab", then "c" and "def" together.
float Text::WidthAt(float i_size) const {
  const bool styleBold = fontStyle == FontStyle::BOLD || fontStyle == FontStyle::BOLD_AND_ITALIC;
  float widest = 0.f;
  float line = 0.f;
  for (const TextRun& run : Runs()) {
    // A run's own size is absolute; the text's size scales the rest.
    const float size = run.size.value_or(i_size);
    std::string_view rest = run.text;
    while (true) {
      const std::size_t nl = rest.find('\n');
      // Without a newline, nl is npos and substr takes the whole rest, which stays in line for the
      // next run to extend.
      line += Measure(rest.substr(0, nl), font, size, styleBold || run.bold);
      if (nl == std::string_view::npos) break;
      widest = std::max(widest, line);
      line = 0.f;
      rest.remove_prefix(nl + 1);
    }
  }
  // The last line has no newline after it, so it is compared here.
  return std::max(widest, line);
}

// Uses fontSize even when best fit would pick another size.
float Text::preferredWidth() const { return WidthAt(static_cast<float>(fontSize)); }

int Text::EffectiveFontSize() const {
  if (!resizeTextForBestFit) return fontSize;
  const float available = RectOf(node()).w;
  const int lo = std::min(resizeTextMinSize, resizeTextMaxSize);
  // Tries sizes from the largest down and takes the first whose width fits; height plays no part.
  // Ten narrow letters by the estimate are 5 times the size wide, so 160 units allow 32. Each step
  // measures the whole text again, so a wide size range costs more.
  for (int size = resizeTextMaxSize; size > lo; --size) {
    if (WidthAt(static_cast<float>(size)) <= available) return size;
  }
  // The smallest size is returned without measuring, so the text may still be too wide, above all
  // when runs set their own size and do not shrink.
  return lo;
}

}  // namespace engine::ui
