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
  const RectMask* mask = i_node->GetComponent<RectMask>();
  return mask != nullptr && mask->enabled();
}

std::optional<Rect> Narrow(const std::optional<Rect>& i_clip, const Rect& i_rect) {
  return i_clip ? Rect::Intersect(*i_clip, i_rect) : i_rect;
}

void VisitDrawOrder(Node* i_node, Canvas* i_canvas, std::optional<Rect> i_clip,
                    const std::function<void(const WidgetView&)>& i_visit) {
  if (!i_node->activeSelf()) return;
  const Rect rect = RectOf(i_node);
  for (Graphic* g : i_node->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    WidgetView view;
    view.node = i_node;
    view.canvas = i_canvas;
    view.graphic = g;
    view.image = dynamic_cast<Image*>(g);
    view.text = dynamic_cast<Text*>(g);
    view.rect = rect;
    view.clipped = i_clip.has_value();
    if (i_clip) view.clip = *i_clip;
    view.color = g->EffectiveColor();
    i_visit(view);
  }
  if (Masks(i_node)) i_clip = Narrow(i_clip, rect);
  for (Node* child : i_node->children()) VisitDrawOrder(child, i_canvas, i_clip, i_visit);
}

Node* HitFrontToBack(Node* i_node, Vec2 i_point, std::optional<Rect> i_clip) {
  if (!i_node->activeSelf()) return nullptr;
  const Rect rect = RectOf(i_node);
  if (Masks(i_node)) {
    i_clip = Narrow(i_clip, rect);
    if (!i_clip->Contains(i_point)) return nullptr;  // nothing below shows here
  }
  const std::vector<Node*> children = i_node->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Node* hit = HitFrontToBack(*it, i_point, i_clip)) return hit;
  }
  if (i_clip && !i_clip->Contains(i_point)) return nullptr;
  if (!rect.Contains(i_point)) return nullptr;
  for (Graphic* g : i_node->GetComponents<Graphic>()) {
    if (g->enabled() && g->raycastTarget && CanvasGroup::BlocksRaycastsAt(i_node)) return i_node;
  }
  return nullptr;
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
