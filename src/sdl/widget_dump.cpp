/*
 * Takes a snapshot of the widgets on screen as plain records and writes such records out as JSON.
 * CollectVisibleWidgets visits the visible widgets, gives each kept one its path and, when there
 * are fonts, runs its text through the same layout code that places text in lines, to find the box
 * the lines cover and how many were cut. WidgetsToJson then works from the records, but reads the
 * language and scene name at the time it is called, so it belongs right after the collecting.
 */
#include "sdl/widget_dump.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/json_text.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_tree.hpp"
#include "sdl/font_library.hpp"
#include "sdl/text_layout.hpp"

namespace rb::sdl {
namespace {

using engine::ui::Rect;

// Growth of the rect over the size the node lays out in (a scaled node draws its text bigger).
float ScaleOf(const engine::Node* i_node, const Rect& i_rect) {
  // Width decides, height stands in when the width is unusable, and 1 is the last resort, so
  // callers can divide by the result. A node 100 wide shown in a rect 200 wide gives 2.
  const engine::Vec2 local = engine::ui::LocalSizeOf(i_node);
  if (local.x > 0.01f && i_rect.w > 0.f) return i_rect.w / local.x;
  if (local.y > 0.01f && i_rect.h > 0.f) return i_rect.h / local.y;
  return 1.f;
}

// Laid out as the canvas drawer does on the reference canvas (one pixel a unit).
void Measure(FontLibrary& i_fonts, const engine::ui::Text& i_text, WidgetRecord& io_record) {
  // Layout happens in the node's own units and the result is scaled back at the end. With scale 2
  // a rect 200 wide is laid out as 100, so lines break where they would on the unscaled node.
  const float scale = ScaleOf(i_text.node(), io_record.rect);
  const bool bold = i_text.fontStyle == engine::ui::FontStyle::BOLD ||
                    i_text.fontStyle == engine::ui::FontStyle::BOLD_AND_ITALIC;
  const bool italic = i_text.fontStyle == engine::ui::FontStyle::ITALIC ||
                      i_text.fontStyle == engine::ui::FontStyle::BOLD_AND_ITALIC;
  TextLayoutInput in;
  in.runs = &i_text.Runs();
  in.fontSize = static_cast<float>(i_text.EffectiveFontSize());
  in.bold = bold;
  in.italic = italic;
  in.width = io_record.rect.w / scale;
  in.height = io_record.rect.h / scale;
  in.alignment = i_text.alignment;
  in.wrap = i_text.horizontalOverflow == engine::ui::HorizontalWrapMode::WRAP;
  in.truncate = i_text.verticalOverflow == engine::ui::VerticalWrapMode::TRUNCATE;
  in.lineSpacing = i_text.lineSpacing;
  // Fonts are measured at the size they appear on the canvas, then divided by the scale to return
  // to layout units: size 14 at scale 1.5 is measured at 21 pixels. The floor of 1 keeps tiny
  // texts from asking for a zero-size face.
  const auto px = [scale](float i_size) { return std::max(1, static_cast<int>(std::lround(i_size * scale))); };
  TextMetrics m;
  m.width = [&](std::string_view i_part, float i_size, bool i_bold, bool i_italic) {
    return static_cast<float>(i_fonts.Face(px(i_size), i_bold, i_italic).Width(i_part)) / scale;
  };
  // Line height and ascent come from the face without bold or italic asked for, so a bold run does
  // not change the line spacing.
  m.lineHeight = [&](float i_size) { return static_cast<float>(i_fonts.Face(px(i_size), false).LineHeight()) / scale; };
  m.ascent = [&](float i_size) { return static_cast<float>(i_fonts.Face(px(i_size), false).Ascent()) / scale; };
  const TextLayout shown = LayOutText(in, m);
  // The second pass differs in truncation alone, so the difference in line count is what the
  // rect's height cut off: 5 lines against 3 shown gives 2 lost.
  in.truncate = false;
  const TextLayout all = LayOutText(in, m);

  // The bounds start inside out, so if no line has a piece, right stays below left and the check
  // after the loop catches it.
  float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
  float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
  for (const TextLine& line : shown.lines) {
    // A blank line has no front piece to read; it does not widen the box but still counts as a
    // line.
    if (line.pieces.empty()) continue;
    left = std::min(left, line.pieces.front().x);
    // Alignment has already moved the first piece, while the line's width is the plain sum of its
    // pieces, so the two add up to the right edge.
    right = std::max(right, line.pieces.front().x + line.width);
    top = std::min(top, line.y);
    bottom = std::max(bottom, line.y + line.height);
  }
  io_record.measured = true;
  io_record.fontSize = i_text.EffectiveFontSize();
  io_record.lostLines = static_cast<int>(all.lines.size()) - static_cast<int>(shown.lines.size());
  // Nothing to draw, for example a text of spaces: an empty box at the rect's corner instead of
  // the starting bounds.
  if (right < left) {
    io_record.extent = {io_record.rect.x, io_record.rect.y, 0.f, 0.f};
    return;
  }
  io_record.extent = {io_record.rect.x + left * scale, io_record.rect.y + top * scale, (right - left) * scale,
                      (bottom - top) * scale};
}


// Two decimals at most: canvas units finer than that mean nothing on screen.
std::string Number(double i_value) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(i_value)) return "0";
  char buf[32];
  // The fixed decimals give the trimming a point to stop at, so 100.00 becomes 100 and not 1, and
  // 2.50 becomes 2.5. A small negative such as -0.001 ends up as -0 and is turned into 0.
  std::snprintf(buf, sizeof buf, "%.2f", i_value);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string RectJson(const Rect& i_rect) {
  return "[" + Number(static_cast<double>(i_rect.x)) + ", " + Number(static_cast<double>(i_rect.y)) + ", " +
         Number(static_cast<double>(i_rect.w)) + ", " + Number(static_cast<double>(i_rect.h)) + "]";
}

}  // namespace

// Climbs from the node to its root, putting each name in front of the path so far; a null node
// gives an empty path.
std::string WidgetPath(const engine::Node* i_node) {
  std::string path;
  for (const engine::Node* n = i_node; n != nullptr; n = n->parent()) {
    std::string part = n->name();
    if (const engine::Node* parent = n->parent()) {
      // The how-manieth sibling of that name, so two "Text" children get two paths.
      int same = 0;
      // Counting stops at the node itself, so the first of a name stays bare and the third gets
      // "#3". Reordering siblings of one name therefore changes their paths.
      for (int i = 0; i < parent->childCount(); ++i) {
        const engine::Node* sibling = parent->GetChild(i);
        if (sibling == n) break;
        if (sibling->name() == n->name()) ++same;
      }
      if (same > 0) part += "#" + std::to_string(same + 1);
    }
    path = path.empty() ? part : part + "/" + path;
  }
  return path;
}

std::vector<WidgetRecord> CollectVisibleWidgets(FontLibrary* i_fonts) {
  std::vector<WidgetRecord> out;
  engine::ui::ForEachVisibleWidget([&](const engine::ui::WidgetView& i_view) {
    if (i_view.color.a <= 0.f || i_view.rect.w <= 0.f || i_view.rect.h <= 0.f) return;
    WidgetRecord r;
    // A plain pointer that does not keep the node alive, so it must not be followed once the node
    // is gone.
    r.node = i_view.node;
    r.path = WidgetPath(i_view.node);
    r.rect = i_view.rect;
    r.clipped = i_view.clipped;
    r.clip = i_view.clip;
    r.color = i_view.color;
    // The control is looked up on this very node; without one the record keeps its default of
    // false.
    if (const auto* control = i_view.node->GetComponent<engine::ui::Selectable>()) {
      r.interactable = control->IsInteractable();
    }
    if (i_view.text != nullptr) {
      r.isText = true;
      r.text = i_view.text->text();
      // An empty text stays unmeasured, so it gets no extent in the JSON.
      if (i_fonts != nullptr && !r.text.empty()) Measure(*i_fonts, *i_view.text, r);
    }
    out.push_back(std::move(r));
  });
  return out;
}

// Colour, font size and lost lines stay in the records and are not written.
std::string WidgetsToJson(const std::vector<WidgetRecord>& i_widgets, double i_seconds) {
  const std::string& language = engine::Localization::Language();
  std::string out = "{\n  \"language\": ";
  engine::AppendJsonString(out, language);
  out += ",\n  \"scene\": ";
  engine::AppendJsonString(out, engine::SceneManager::ActiveSceneName());
  out += ",\n  \"seconds\": " + Number(i_seconds) + ",\n  \"widgets\": [";
  bool first = true;
  for (const WidgetRecord& w : i_widgets) {
    // The comma goes before an entry, which leaves none after the last.
    out += first ? "\n    {" : ",\n    {";
    first = false;
    out += "\"path\": ";
    engine::AppendJsonString(out, w.path);
    out += ", \"rect\": " + RectJson(w.rect);
    if (w.isText) {
      out += ", \"text\": ";
      engine::AppendJsonString(out, w.text);
      out += ", \"language\": ";
      engine::AppendJsonString(out, language);
      if (w.measured) out += ", \"extent\": " + RectJson(w.extent);
    }
    if (w.clipped) out += ", \"clip\": " + RectJson(w.clip);
    out += std::string(", \"interactable\": ") + (w.interactable ? "true" : "false") + "}";
  }
  // If first is still true the list was empty, and it closes on the same line as "[]".
  out += first ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace rb::sdl
