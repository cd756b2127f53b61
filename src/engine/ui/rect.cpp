#include "engine/ui/rect.hpp"

#include <algorithm>
#include <cmath>
#include <array>
#include <span>
#include <vector>

#include "engine/node.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

namespace {

// The rect inside a parent of size i_parentSize, with y up from the parent's bottom left.
struct LocalRect {
  Vec2 min;
  Vec2 size;
};

LocalRect Layout(const RectData& i_rect, Vec2 i_parentSize) {
  const Vec2 lo = Vec2::Scale(i_rect.anchorMin, i_parentSize);
  const Vec2 hi = Vec2::Scale(i_rect.anchorMax, i_parentSize);
  const Vec2 span = hi - lo;
  Vec2 size = span + i_rect.sizeDelta;
  size.x = std::max(0.f, size.x);
  size.y = std::max(0.f, size.y);
  const Vec2 pivotPoint = lo + Vec2::Scale(span, i_rect.pivot) + i_rect.anchoredPosition;
  return {pivotPoint - Vec2::Scale(size, i_rect.pivot), size};
}

// Maps a point of a node's own rect space (origin at its bottom left, y up, unscaled) to
// canvas coordinates: canvas = (sx * x + tx, sy * y + ty).
struct Affine {
  float sx = 1.f, sy = -1.f, tx = 0.f, ty = 0.f;
  Vec2 Apply(Vec2 i_p) const { return {sx * i_p.x + tx, sy * i_p.y + ty}; }
};

bool IsRootCanvas(const Node* i_node) {
  const Canvas* c = i_node->GetComponentOfKind<Canvas>();
  return c != nullptr && Canvas::RootOf(i_node) == c;
}

// The chain from the layout root down to i_node, and the root's space.
void Resolve(const Node* i_node, Affine& o_affine, Vec2& o_size) {
  // Every widget's rect is resolved each drawn frame: the chain lives on the stack unless
  // the tree is unusually deep.
  constexpr std::size_t kInline = 32;
  std::array<const Node*, kInline> inlineChain{};
  std::vector<const Node*> deepChain;
  std::size_t length = 0;
  for (const Node* n = i_node; n != nullptr; n = n->parent()) {
    if (length == kInline) deepChain.assign(inlineChain.begin(), inlineChain.end());
    if (length >= kInline) {
      deepChain.push_back(n);
    } else {
      inlineChain[length] = n;
    }
    ++length;
    if (IsRootCanvas(n)) break;
  }
  const std::span<const Node*> chain = length > kInline ? std::span<const Node*>(deepChain)
                                                         : std::span<const Node*>(inlineChain.data(), length);
  std::reverse(chain.begin(), chain.end());

  std::size_t first = 0;
  Vec2 size;
  if (IsRootCanvas(chain.front())) {
    size = chain.front()->GetComponentOfKind<Canvas>()->size();
    first = 1;
  } else {
    size = Canvas::kReferenceSize;  // no canvas: lay out in the reference canvas
  }
  Affine affine{1.f, -1.f, 0.f, size.y};

  for (std::size_t i = first; i < chain.size(); ++i) {
    const Node* n = chain[i];
    const RectData& data = n->rect();
    const LocalRect local = Layout(data, size);
    const Vec2 scale{n->localScale().x, n->localScale().y};
    const Vec2 pivotOffset = Vec2::Scale(local.size, data.pivot);
    const Vec2 pivotPoint =
        local.min + pivotOffset + Vec2{n->localPosition().x, n->localPosition().y};
    // q (own space) -> pivotPoint + (q - pivotOffset) * scale (parent space) -> canvas.
    Affine next;
    next.sx = affine.sx * scale.x;
    next.sy = affine.sy * scale.y;
    next.tx = affine.sx * (pivotPoint.x - pivotOffset.x * scale.x) + affine.tx;
    next.ty = affine.sy * (pivotPoint.y - pivotOffset.y * scale.y) + affine.ty;
    affine = next;
    size = local.size;
  }
  o_affine = affine;
  o_size = size;
}

}  // namespace

Rect Rect::Intersect(const Rect& i_a, const Rect& i_b) {
  const float left = std::max(i_a.x, i_b.x);
  const float top = std::max(i_a.y, i_b.y);
  const float right = std::min(i_a.xMax(), i_b.xMax());
  const float bottom = std::min(i_a.yMax(), i_b.yMax());
  if (right <= left || bottom <= top) return {left, top, 0.f, 0.f};
  return {left, top, right - left, bottom - top};
}

Rect ComputeRect(const RectData& i_rect, const Rect& i_parent) {
  const LocalRect local = Layout(i_rect, {i_parent.w, i_parent.h});
  return {i_parent.x + local.min.x, i_parent.y + i_parent.h - (local.min.y + local.size.y), local.size.x,
          local.size.y};
}

Rect RectOf(const Node* i_node) {
  if (i_node == nullptr) return {};
  Affine affine;
  Vec2 size;
  Resolve(i_node, affine, size);
  const Vec2 a = affine.Apply({0.f, 0.f});
  const Vec2 b = affine.Apply(size);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Vec2 LocalSizeOf(const Node* i_node) {
  if (i_node == nullptr) return {};
  Affine affine;
  Vec2 size;
  Resolve(i_node, affine, size);
  return size;
}

Vec2 CanvasPointFromInput(Vec2 i_inputPosition, float i_canvasHeight) {
  return {i_inputPosition.x, i_canvasHeight - i_inputPosition.y};
}

}  // namespace engine::ui
