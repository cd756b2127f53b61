/*
 * Splits marked-up text into runs of one style each. ParseRichText scans for tags, ParseTag
 * decides whether the part between angle brackets is one, and RunBuilder keeps the open styles and
 * collects the runs. Whatever is not understood stays in the text as written, so no input is
 * refused. Text has to be appended before the tag that follows it is applied, because Append reads
 * the styles open at that moment.
 */
#include "engine/ui/rich_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine::ui {

namespace {

std::string Lower(std::string_view i_text) {
  std::string out(i_text);
  // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
  // hence the unsigned parameter.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view Unquote(std::string_view i_value) {
  // The length test keeps a lone quote from being taken as both ends of a pair.
  if (i_value.size() >= 2 && (i_value.front() == '"' || i_value.front() == '\'') &&
      i_value.back() == i_value.front()) {
    return i_value.substr(1, i_value.size() - 2);
  }
  return i_value;
}

std::optional<float> ParseSize(std::string_view i_value) {
  i_value = Unquote(i_value);
  float size = 0.f;
  const char* end = i_value.data() + i_value.size();
  const auto [ptr, ec] = std::from_chars(i_value.data(), end, size);
  // The whole value must be a number: "20px" stops short of the end and is refused. from_chars
  // also reads inf and nan, which the finite test drops.
  if (ec != std::errc() || ptr != end || !std::isfinite(size) || size < 0.f) return std::nullopt;
  return size;
}

std::optional<Color> ParseColor(std::string_view i_value) {
  i_value = Unquote(i_value);
  if (!i_value.empty() && i_value.front() == '#') return Color::FromHex(i_value);
  return NamedColor(i_value);
}

enum class TagKind { SIZE, COLOR, BOLD, ITALIC };

struct Tag {
  TagKind kind = TagKind::BOLD;
  bool closing = false;
  float size = 0.f;
  Color color;
};

// The text between '<' and '>' as a tag, or none when it is not one we understand.
std::optional<Tag> ParseTag(std::string_view i_inner) {
  Tag tag{};
  tag.kind = TagKind::BOLD;
  if (!i_inner.empty() && i_inner.front() == '/') {
    tag.closing = true;
    i_inner.remove_prefix(1);
  }
  const std::size_t eq = i_inner.find('=');
  const std::string name = Lower(i_inner.substr(0, eq));
  const bool hasValue = eq != std::string_view::npos;
  const std::string_view value = hasValue ? i_inner.substr(eq + 1) : std::string_view{};

  if (name == "b" || name == "i") {
    if (hasValue) return std::nullopt;
    tag.kind = name == "b" ? TagKind::BOLD : TagKind::ITALIC;
    return tag;
  }
  if (name == "size" || name == "color") {
    tag.kind = name == "size" ? TagKind::SIZE : TagKind::COLOR;
    // A closing tag carries no value: "/size" closes, "/size=20" is left as text.
    if (tag.closing) {
      if (hasValue) return std::nullopt;
      return tag;
    }
    if (!hasValue) return std::nullopt;
    if (tag.kind == TagKind::SIZE) {
      const auto size = ParseSize(value);
      if (!size) return std::nullopt;
      tag.size = *size;
    } else {
      const auto color = ParseColor(value);
      if (!color) return std::nullopt;
      tag.color = *color;
    }
    return tag;
  }
  return std::nullopt;
}

// Keeps a stack each for size and colour and a depth each for bold and italic. A closing tag
// undoes the latest of its own kind only, so kinds may overlap without nesting: bold opened,
// italic opened, bold closed leaves italic on.
class RunBuilder {
 public:
  void Append(std::string_view i_text) {
    if (i_text.empty()) return;
    TextRun style;
    if (!_sizes.empty()) style.size = _sizes.back();
    if (!_colors.empty()) style.color = _colors.back();
    style.bold = _bold > 0;
    style.italic = _italic > 0;
    // Joins text that was split by tags without effect, such as a bold pair with nothing inside,
    // into a single run.
    if (!_runs.empty() && _runs.back().SameStyle(style)) {
      _runs.back().text.append(i_text);
      return;
    }
    style.text = std::string(i_text);
    _runs.push_back(std::move(style));
  }

  // False when the tag closes something that is not open: it is then shown as text.
  bool Apply(const Tag& i_tag) {
    switch (i_tag.kind) {
      case TagKind::SIZE:
        return Apply(_sizes, i_tag.closing, i_tag.size);
      case TagKind::COLOR:
        return Apply(_colors, i_tag.closing, i_tag.color);
      case TagKind::BOLD:
        return Count(_bold, i_tag.closing);
      case TagKind::ITALIC:
        return Count(_italic, i_tag.closing);
    }
    return false;
  }

  std::vector<TextRun> Take() { return std::move(_runs); }

 private:
  template <class T>
  static bool Apply(std::vector<T>& i_stack, bool i_closing, const T& i_value) {
    if (!i_closing) {
      i_stack.push_back(i_value);
      return true;
    }
    // Popping an empty vector is undefined; the refusal also tells ParseRichText to keep the tag
    // visible.
    if (i_stack.empty()) return false;
    i_stack.pop_back();
    return true;
  }
  static bool Count(int& i_depth, bool i_closing) {
    if (!i_closing) {
      ++i_depth;
      return true;
    }
    if (i_depth == 0) return false;
    --i_depth;
    return true;
  }

  std::vector<TextRun> _runs;
  std::vector<float> _sizes;
  std::vector<Color> _colors;
  int _bold = 0;
  int _italic = 0;
};

}  // namespace

// Everything from plainStart up to i is text not yet appended. For "ab", an opening bold tag and
// "cd", the bracket opens at 2 and closes at 4: "ab" is appended plain, plainStart moves to 5, and
// "cd" becomes a bold run at the end. A tag that is never closed holds to the end of the text.
std::vector<TextRun> ParseRichText(std::string_view i_text) {
  RunBuilder builder;
  std::size_t plainStart = 0;
  std::size_t i = 0;
  while (i < i_text.size()) {
    if (i_text[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t close = i_text.find('>', i + 1);
    const std::size_t nextOpen = i_text.find('<', i + 1);
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;  // this '<' opens no tag: it is text
      continue;
    }
    const auto tag = ParseTag(i_text.substr(i + 1, close - i - 1));
    if (!tag) {
      ++i;
      continue;
    }
    // The text before the tag takes the style that held before it.
    builder.Append(i_text.substr(plainStart, i - plainStart));
    if (builder.Apply(*tag)) {
      plainStart = close + 1;
    } else {
      plainStart = i;  // a stray closing tag stays visible
    }
    i = close + 1;
  }
  builder.Append(i_text.substr(plainStart));
  return builder.Take();
}

// Tags that took effect are no longer in the runs, while those kept as text are still part of the
// result.
std::string PlainText(const std::vector<TextRun>& i_runs) {
  std::string out;
  for (const TextRun& run : i_runs) out += run.text;
  return out;
}

std::optional<Color> NamedColor(std::string_view i_name) {
  struct Named {
    const char* name;
    const char* hex;
  };
  static constexpr Named kNames[] = {
      {"aqua", "00FFFF"},      {"black", "000000"},   {"blue", "0000FF"},  {"brown", "A52A2A"},
      {"cyan", "00FFFF"},      {"darkblue", "0000A0"}, {"fuchsia", "FF00FF"}, {"green", "008000"},
      {"grey", "808080"},      {"gray", "808080"}, {"lightblue", "ADD8E6"}, {"lime", "00FF00"},  {"magenta", "FF00FF"},
      {"maroon", "800000"},    {"navy", "000080"},    {"olive", "808000"}, {"orange", "FFA500"},
      {"purple", "800080"},    {"red", "FF0000"},     {"silver", "C0C0C0"}, {"teal", "008080"},
      {"white", "FFFFFF"},     {"yellow", "FFFF00"},
  };
  // The names in the table are lower case, so lowering the input makes the match ignore case.
  const std::string name = Lower(i_name);
  for (const Named& n : kNames) {
    if (name == n.name) return Color::FromHex(n.hex);
  }
  return std::nullopt;
}

}  // namespace engine::ui
