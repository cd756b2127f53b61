#pragma once
// Canvas: the root of a widget tree. Its node covers the whole canvas; the widgets are its
// descendants. The canvas size follows the screen the way a reference-resolution scaler
// does: 720 x 1280 reference units, matched on width (0), height (1) or in between.
// Several canvases draw by sort order (higher in front), then by creation order.
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine::ui {

class Canvas : public Behaviour {
 public:
  static constexpr ComponentKind kKind = ComponentKind::CANVAS;
  static constexpr Vec2 kReferenceSize{720.f, 1280.f};

  Canvas();
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int sortOrder = 0;
  Vec2 referenceResolution = kReferenceSize;
  float matchWidthOrHeight = 0.f;  // 0: keep the width, 1: keep the height

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // Canvas units that cover the screen.
  Vec2 size() const;

  // The canvas at the top of i_node's ancestors (itself included), or nullptr.
  static Canvas* RootOf(const Node* i_node);
  // Canvases on nodes active in the hierarchy, back to front.
  static std::vector<Canvas*> SortedCanvases();
};

// CanvasGroup: fades and locks a whole subtree. The effective alpha of a widget is the
// product of the groups above it; a group that is not interactable makes every selectable
// below it not interactable, and one that does not block raycasts lets taps through.
class CanvasGroup : public Behaviour {
 public:
  static constexpr ComponentKind kKind = ComponentKind::CANVAS_GROUP;
  CanvasGroup() : Behaviour(kKind) {}

  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Walks the node and its ancestors.
  static float AlphaOf(const Node* i_node);
  static bool InteractableAt(const Node* i_node);
  static bool BlocksRaycastsAt(const Node* i_node);
};

}  // namespace engine::ui
