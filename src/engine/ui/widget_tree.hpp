#pragma once
// Walks the widget trees of every canvas in draw order: canvases by sort order (higher in
// front), and within a canvas parents before their children and children in order, so a
// later sibling draws over an earlier one. The front end draws what ForEachVisibleWidget
// gives; hit testing walks the same order backwards, so what is drawn on top is hit first.
#include <functional>

#include "engine/math.hpp"
#include "engine/ui/rect.hpp"

namespace engine {
class Node;
}

namespace engine::ui {

class Canvas;
class Graphic;
class Image;
class Text;

struct WidgetView {
  Node* node = nullptr;
  Canvas* canvas = nullptr;
  Graphic* graphic = nullptr;
  Image* image = nullptr;  // the graphic as an image, or nullptr
  Text* text = nullptr;    // the graphic as a text, or nullptr
  Rect rect;               // canvas coordinates
  bool clipped = false;    // draw only inside clip
  Rect clip;
  Color color;             // colour x tint x canvas-group alpha
};

// Every enabled graphic on a node active in the hierarchy, back to front.
void ForEachVisibleWidget(const std::function<void(const WidgetView&)>& i_visit);

// The front-most node under the point whose enabled graphic is a raycast target, inside the
// masks above it and not under a canvas group that lets taps through; nullptr when none.
// i_inputPosition is as engine::Input reports it (y up); each canvas converts it itself.
Node* RaycastWidgets(Vec2 i_inputPosition, Vec2* o_canvasPoint = nullptr);

}  // namespace engine::ui
