#pragma once
// Widget layout: the one anchor formula.
//
// Canvas coordinates: origin at the top left of the canvas, x to the right, y DOWN, in canvas
// units (the 720 x 1280 reference canvas). Every Rect below is in these coordinates; it is
// what the front end draws and what hit testing tests.
//
// RectData (node.hpp) keeps the usual engine convention: anchors and pivot run from the
// bottom left (0, 0) to the top right (1, 1) of the parent, and anchoredPosition and
// sizeDelta are in units with y UP. So data copied from a scene behaves as it did there:
// anchoredPosition (0, 150) is 150 units above the anchor.
//
// The formula, per axis, with P the parent's size:
//   anchor edges   lo = anchorMin * P, hi = anchorMax * P
//   size           = (hi - lo) + sizeDelta
//   pivot point    = lo + (hi - lo) * pivot + anchoredPosition
//   rect           = [pivot point - size * pivot, pivot point + size * (1 - pivot)]
// then flipped to y down. RectOf also applies the node's local position (x, y), added to the
// anchored position (keep one of the two at zero), and its local scale about its pivot;
// children lay out in their parent's unscaled rect and are scaled with it. Rotation is not
// part of the rect: the front end reads it from the node.
#include "engine/math.hpp"

namespace engine {
class Node;
struct RectData;
}  // namespace engine

namespace engine::ui {

struct Rect {
  float x = 0.f;  // left edge
  float y = 0.f;  // top edge
  float w = 0.f;
  float h = 0.f;

  float xMax() const { return x + w; }
  float yMax() const { return y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  // Edges included on the left and top, excluded on the right and bottom, so two widgets
  // that touch never both contain the same point.
  bool Contains(Vec2 i_point) const {
    return i_point.x >= x && i_point.x < x + w && i_point.y >= y && i_point.y < y + h;
  }
  // The overlap of two rects; an empty rect (w or h 0) when they do not overlap.
  static Rect Intersect(const Rect& i_a, const Rect& i_b);
  bool operator==(const Rect&) const = default;
};

// The anchor formula on plain data: the rect of a widget inside i_parent (no scale).
Rect ComputeRect(const RectData& i_rect, const Rect& i_parent);

// The widget's rect on its canvas. A node under no canvas lays out in the reference canvas.
// A canvas node itself covers its whole canvas.
Rect RectOf(const Node* i_node);

// Size of the node's own unscaled rect (the size its children lay out in).
Vec2 LocalSizeOf(const Node* i_node);

// A pointer position as engine::Input reports it (y up from the bottom) to canvas
// coordinates (y down from the top), for a canvas of i_canvasHeight units.
Vec2 CanvasPointFromInput(Vec2 i_inputPosition, float i_canvasHeight);

}  // namespace engine::ui
