/*
 * Two recursive walks over each active canvas's node tree, one drawing back to front and one hit
 * testing front to back. Both pass a clip rectangle down by value, narrowed at each enabled mask,
 * so a branch's narrowing does not reach its siblings. A node that is not active ends the walk for
 * its whole branch.
 */
#include "engine/ui/widget_tree.hpp"

#include <optional>

#include "engine/node.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/text.hpp"

namespace engine::ui {

namespace {

bool Masks(const Node* i_node) {
  const RectMask* mask = i_node->GetComponentOfKind<RectMask>();
  return mask != nullptr && mask->enabled();
}

// No clip yet means unbounded, so the first mask's rectangle is taken whole. A nested mask can
// only shrink it: 0..100 and 50..150 along an axis leave 50..100.
std::optional<Rect> Narrow(const std::optional<Rect>& i_clip, const Rect& i_rect) {
  return i_clip ? Rect::Intersect(*i_clip, i_rect) : i_rect;
}

void VisitDrawOrder(Node* i_node, Canvas* i_canvas, std::optional<Rect> i_clip,
                    const std::function<void(const WidgetView&)>& i_visit) {
  if (!i_node->activeSelf()) return;
  const Rect rect = RectOf(i_node);
  i_node->ForEachOfKind<Graphic>([&](Graphic& g) {
    if (!g.enabled()) return;
    WidgetView view;
    view.node = i_node;
    view.canvas = i_canvas;
    view.graphic = &g;
    view.image = g.AsImage();
    view.text = g.AsText();
    view.rect = rect;
    view.clipped = i_clip.has_value();
    if (i_clip) view.clip = *i_clip;
    view.color = g.EffectiveColor();
    i_visit(view);
  });
  // Narrowed after the node's own graphics are visited and before its children, so a mask clips
  // what is below it, not itself.
  if (Masks(i_node)) i_clip = Narrow(i_clip, rect);
  // By index, without a copy of each child list: drawing does not change the tree.
  for (int i = 0; i < i_node->childCount(); ++i) VisitDrawOrder(i_node->GetChild(i), i_canvas, i_clip, i_visit);
}

Node* HitFrontToBack(Node* i_node, Vec2 i_point, std::optional<Rect> i_clip) {
  if (!i_node->activeSelf()) return nullptr;
  const Rect rect = RectOf(i_node);
  if (Masks(i_node)) {
    i_clip = Narrow(i_clip, rect);
    if (!i_clip->Contains(i_point)) return nullptr;  // nothing below shows here
  }
  for (int i = i_node->childCount() - 1; i >= 0; --i) {
    if (Node* hit = HitFrontToBack(i_node->GetChild(i), i_point, i_clip)) return hit;
  }
  if (i_clip && !i_clip->Contains(i_point)) return nullptr;
  // The node's own rectangle is tested only after its children, as a child may stick out of its
  // parent and still be hit; only a mask cuts it off.
  if (!rect.Contains(i_point)) return nullptr;
  bool hit = false;
  i_node->ForEachOfKind<Graphic>([&](const Graphic& g) {
    if (!hit && g.enabled() && g.raycastTarget && CanvasGroup::BlocksRaycastsAt(i_node)) hit = true;
  });
  return hit ? i_node : nullptr;
}

}  // namespace

void ForEachVisibleWidget(const std::function<void(const WidgetView&)>& i_visit) {
  for (Canvas* canvas : Canvas::SortedCanvases()) {
    Node* root = canvas->node();
    if (!root->activeInHierarchy()) continue;
    VisitDrawOrder(root, canvas, std::nullopt, i_visit);
  }
}

Node* RaycastWidgets(Vec2 i_inputPosition, Vec2* o_canvasPoint) {
  const std::vector<Canvas*> canvases = Canvas::SortedCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Node* root = (*it)->node();
    if (!root->activeInHierarchy()) continue;
    const Vec2 point = CanvasPointFromInput(i_inputPosition, (*it)->size().y);
    if (Node* hit = HitFrontToBack(root, point, std::nullopt)) {
      if (o_canvasPoint != nullptr) *o_canvasPoint = point;
      return hit;
    }
  }
  return nullptr;
}

}  // namespace engine::ui
