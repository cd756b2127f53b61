#pragma once
// The visible widget tree as the front end draws it: each widget's path of node names, its
// rect in canvas units (720 x 1280, top left, y down), its text and whether a tap would
// reach a control on it. With a font library, texts are also laid out as they are drawn, so
// a check can see a text that runs out of its box. The script's "ui" step writes it as JSON.
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/ui/rect.hpp"

namespace engine {
class Node;
}

namespace rb::sdl {

class FontLibrary;

struct WidgetRecord {
  const engine::Node* node = nullptr;
  std::string path;  // "GameCanvas/PanelGame/RockLine/TextHP"; a repeated sibling name gets "#2", "#3" ...
  engine::ui::Rect rect;
  bool clipped = false;  // drawn only inside clip (a scroll view's mask)
  engine::ui::Rect clip;
  engine::Color color;
  bool interactable = false;  // a control on the node that takes taps now
  bool isText = false;
  std::string text;  // as set, tags included
  // Texts, when measured: the box the drawn lines cover, and how many lines the rect's height
  // cuts off (the drawing shows the first line always, then what fits).
  bool measured = false;
  engine::ui::Rect extent;
  int lostLines = 0;
  int fontSize = 0;
};

// Back to front, as drawn; invisible widgets (no alpha, no area) are left out. i_fonts may be
// null: then nothing is measured.
std::vector<WidgetRecord> CollectVisibleWidgets(FontLibrary* i_fonts);

// The path CollectVisibleWidgets gives a node.
std::string WidgetPath(const engine::Node* i_node);

// {"language": "en", "scene": "Game10", "seconds": 2.5, "widgets": [{"path": ..., "rect": [x, y, w, h],
//  "text": ..., "language": ..., "extent": [...], "interactable": false}, ...]}
std::string WidgetsToJson(const std::vector<WidgetRecord>& i_widgets, double i_seconds);

}  // namespace rb::sdl
