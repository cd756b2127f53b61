#pragma once
// ScrollRect: a viewport that shows part of a larger content node, moved by dragging.
// Releasing a drag lets the content glide on (inertia) and, when it was pulled past its
// edges, spring back (ELASTIC) or stop at them (CLAMPED). It works on unscaled time so it
// still moves while the game is paused. The content moves through its anchoredPosition.
//
// Positions: normalizedPosition runs 0..1 per axis; x 0 shows the content's left edge,
// y 1 shows its top edge (so a list scrolled to its start reads (0, 1)).
#include <string_view>

#include "engine/behaviour.hpp"
#include "engine/event.hpp"
#include "engine/math.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

enum class ScrollMovementType { UNRESTRICTED = 0, ELASTIC = 1, CLAMPED = 2 };
std::string_view ToString(ScrollMovementType i_type);
bool Parse(std::string_view i_text, ScrollMovementType& o_type);

class ScrollRect : public Behaviour, public IPointerHandler {
 public:
  Node* content = nullptr;
  Node* viewport = nullptr;  // the ScrollRect's own node when not set
  bool horizontal = true;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::ELASTIC;
  float elasticity = 0.1f;        // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  Event<Vec2> onValueChanged;      // the normalized position, whenever the content moved
  float wheelStep = 80.f;          // canvas units one mouse-wheel notch moves the content

  Vec2 velocity() const { return _velocity; }
  void SetVelocity(Vec2 i_velocity) { _velocity = i_velocity; }
  void StopMovement() { _velocity = {}; }
  bool isDragging() const { return _dragging; }

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 i_position);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float i_value);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float i_value);

  bool OnBeginDrag(const PointerEventData& i_event) override;
  void OnDrag(const PointerEventData& i_event) override;
  void OnEndDrag(const PointerEventData& i_event) override;
  void LateUpdate() override;

 private:
  Rect ViewRect() const;
  // The content's rect, grown around its pivot to the view's size where it is smaller.
  Rect ContentBounds() const;
  // How far the content must move (canvas units) to sit within its limits after moving by
  // i_delta.
  Vec2 CalculateOffset(Vec2 i_delta) const;
  Vec2 ContentPosition() const;  // top left of the content, canvas units
  void SetContentPosition(Vec2 i_position, bool i_anyAxis = false);
  void SetNormalizedAxis(int i_axis, float i_value);
  // The mouse wheel turned over the view moves the content, within its limits.
  void ScrollByWheel();

  bool _dragging = false;
  Vec2 _velocity{};
  Vec2 _pointerStart{};
  Vec2 _contentStart{};
  Vec2 _prevPosition{};
  bool _hasPrev = false;
};

}  // namespace engine::ui
