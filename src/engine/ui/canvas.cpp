#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/device.hpp"
#include "engine/node.hpp"
#include "engine/world.hpp"

namespace engine::ui {

float Canvas::scaleFactor() const {
  const float screenW = static_cast<float>(Device::screenWidth());
  const float screenH = static_cast<float>(Device::screenHeight());
  if (screenW <= 0.f || screenH <= 0.f || referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) {
    return 1.f;
  }
  // Blend in log space so that 0.5 treats a too-wide and a too-tall screen alike.
  const float match = Mathf::Clamp01(matchWidthOrHeight);
  const float logW = std::log2(screenW / referenceResolution.x);
  const float logH = std::log2(screenH / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::size() const {
  const float scale = scaleFactor();
  const float screenW = static_cast<float>(Device::screenWidth());
  const float screenH = static_cast<float>(Device::screenHeight());
  if (screenW <= 0.f || screenH <= 0.f) return referenceResolution;
  return {screenW / scale, screenH / scale};
}

namespace {
// Every canvas in creation order, kept by the canvases themselves: drawing and hit testing
// ask for them each frame, and a scan of every component would cast each one.
// Never destroyed: the world's nodes (and their canvases) go after function statics at exit.
std::vector<Canvas*>& AllCanvases() {
  static auto* s_all = new std::vector<Canvas*>;
  return *s_all;
}
}  // namespace

Canvas::Canvas() : Behaviour(kKind) { AllCanvases().push_back(this); }

Canvas::~Canvas() { std::erase(AllCanvases(), this); }

Canvas* Canvas::RootOf(const Node* i_node) {
  Canvas* found = nullptr;
  for (const Node* n = i_node; n != nullptr; n = n->parent()) {
    if (Canvas* c = n->GetComponentOfKind<Canvas>()) found = c;
  }
  return found;
}

std::vector<Canvas*> Canvas::SortedCanvases() {
  std::vector<Canvas*> canvases;
  for (Canvas* c : AllCanvases()) {
    if (c->node() != nullptr && c->node()->activeInHierarchy()) canvases.push_back(c);
  }
  // Only root canvases draw on their own; a nested one is part of its parent's tree.
  std::erase_if(canvases, [](Canvas* c) { return !c->enabled() || RootOf(c->node()) != c; });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

float CanvasGroup::AlphaOf(const Node* i_node) {
  float alpha = 1.f;
  for (const Node* n = i_node; n != nullptr; n = n->parent()) {
    n->ForEachOfKind<CanvasGroup>([&](const CanvasGroup& g) {
      if (g.enabled()) alpha *= g.alpha;
    });
  }
  return alpha;
}

bool CanvasGroup::InteractableAt(const Node* i_node) {
  bool interactable = true;
  for (const Node* n = i_node; n != nullptr && interactable; n = n->parent()) {
    n->ForEachOfKind<CanvasGroup>([&](const CanvasGroup& g) {
      if (g.enabled() && !g.interactable) interactable = false;
    });
  }
  return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* i_node) {
  bool blocks = true;
  for (const Node* n = i_node; n != nullptr && blocks; n = n->parent()) {
    n->ForEachOfKind<CanvasGroup>([&](const CanvasGroup& g) {
      if (g.enabled() && !g.blocksRaycasts) blocks = false;
    });
  }
  return blocks;
}

}  // namespace engine::ui
