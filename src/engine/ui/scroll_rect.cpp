/*
 * Moves a content node behind a viewport by drag, wheel, code or leftover velocity. Each of these
 * works out a target for the content's top left corner, has CalculateOffset say how far that
 * breaks the limits where limits apply, and hands the result to SetContentPosition, which writes
 * the anchored position and raises the event. Drag handlers place the content at once, while
 * LateUpdate measures the drag's velocity and, after release, spends it on gliding or springing
 * back. Positions are canvas units with y running down, so anchored y and the vertical normalized
 * value need their sign or edge swapped.
 */
#include "engine/ui/scroll_rect.hpp"

#include <cmath>
#include <limits>

#include "engine/enum_names.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

namespace {

// ToString and Parse read this one table, so a new movement type needs a row here to have a name.
constexpr auto kMovement = std::to_array<std::pair<ScrollMovementType, std::string_view>>({
    {ScrollMovementType::UNRESTRICTED, "UNRESTRICTED"},
    {ScrollMovementType::ELASTIC, "ELASTIC"},
    {ScrollMovementType::CLAMPED, "CLAMPED"},
});
static_assert(engine::enums::Unique(kMovement));

// Lets loops treat x and y by index; 0 is x and anything else is y.
float& Axis(Vec2& v, int i_axis) { return i_axis == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int i_axis) { return i_axis == 0 ? v.x : v.y; }

// How far a pull of i_over beyond an edge shows: less and less the further it goes.
float RubberDelta(float i_over, float i_viewSize) {
  // Guards the division below for a collapsed view.
  if (i_viewSize <= 0.f) return 0.f;
  // The result keeps the sign of i_over and stays below one view size. In a 500 unit view a pull
  // of 100 shows as about 49.5: 1 - 1/1.11 is 0.099, times 500.
  return (1.f - 1.f / (std::fabs(i_over) * 0.55f / i_viewSize + 1.f)) * i_viewSize * (i_over < 0.f ? -1.f : 1.f);
}

// A critically damped spring towards i_target.
float SmoothDamp(float i_current, float i_target, float& io_velocity, float i_smoothTime, float i_dt) {
  // The floor keeps omega finite when elasticity is 0; the spring then arrives almost at once.
  const float smoothTime = std::fmax(0.0001f, i_smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * i_dt;
  const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = i_current - i_target;
  const float temp = (io_velocity + omega * change) * i_dt;
  io_velocity = (io_velocity - omega * temp) * exp;
  float output = i_target + (change + temp) * exp;
  // Never overshoot the target.
  if ((i_target - i_current > 0.f) == (output > i_target)) {
    // Landing exactly on the target also leaves zero velocity, so the content does not swing to
    // the other side of its edge.
    output = i_target;
    io_velocity = i_dt > 0.f ? (output - i_target) / i_dt : 0.f;
  }
  return output;
}

}  // namespace

std::string_view ToString(ScrollMovementType i_type) { return engine::enums::Name(kMovement, i_type); }
bool Parse(std::string_view i_text, ScrollMovementType& o_type) {
  return engine::enums::Parse(kMovement, i_text, o_type);
}

Rect ScrollRect::ViewRect() const { return RectOf(viewport != nullptr ? viewport : node()); }

// Needs content to be set; callers check that first. Content of 300 in a view of 500 with pivot y
// 1 grows only downwards, so a short list counts as in place when its top meets the view's top.
Rect ScrollRect::ContentBounds() const {
  Rect c = RectOf(content);
  const Rect v = ViewRect();
  const Vec2 pivot = content->rect().pivot;
  if (c.w < v.w) {
    c.x -= (v.w - c.w) * pivot.x;
    c.w = v.w;
  }
  if (c.h < v.h) {
    c.y -= (v.h - c.h) * (1.f - pivot.y);  // pivot y counts from the bottom
    c.h = v.h;
  }
  return c;
}

// Zero means the move is within limits. With a view from 0 to 500 and content that would span -600
// to 400, the far edge falls short by 100 and the offset is +100.
Vec2 ScrollRect::CalculateOffset(Vec2 i_delta) const {
  Vec2 offset{};
  if (content == nullptr || movementType == ScrollMovementType::UNRESTRICTED) return offset;
  const Rect v = ViewRect();
  const Rect c = ContentBounds();
  const float cMin[2] = {c.x + i_delta.x, c.y + i_delta.y};
  const float cMax[2] = {c.xMax() + i_delta.x, c.yMax() + i_delta.y};
  const float vMin[2] = {v.x, v.y};
  const float vMax[2] = {v.xMax(), v.yMax()};
  const bool enabled[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!enabled[a]) continue;
    // One test per axis is enough, because ContentBounds is at least as large as the view: a gap
    // at the near edge rules out one at the far edge.
    if (cMin[a] > vMin[a]) {
      Axis(offset, a) = vMin[a] - cMin[a];
    } else if (cMax[a] < vMax[a]) {
      Axis(offset, a) = vMax[a] - cMax[a];
    }
  }
  return offset;
}

Vec2 ScrollRect::ContentPosition() const {
  const Rect c = RectOf(content);
  return {c.x, c.y};
}

// Axes switched off for scrolling keep their place unless i_anyAxis is set. A move of nothing
// returns early, so listeners hear only of real changes.
void ScrollRect::SetContentPosition(Vec2 i_position, bool i_anyAxis) {
  const Vec2 current = ContentPosition();
  Vec2 delta = i_position - current;
  if (!horizontal && !i_anyAxis) delta.x = 0.f;
  if (!vertical && !i_anyAxis) delta.y = 0.f;
  if (delta.x == 0.f && delta.y == 0.f) return;
  RectData& r = content->rect();
  r.anchoredPosition.x += delta.x;
  r.anchoredPosition.y -= delta.y;  // anchored positions run up, canvas coordinates down
  if (onValueChanged.HasListeners()) onValueChanged.Raise(normalizedPosition());
}

bool ScrollRect::OnBeginDrag(const PointerEventData& i_event) {
  if (content == nullptr || !isActiveAndEnabled() || (!horizontal && !vertical)) return false;
  // The flag and both start points must be set before OnDrag runs below, since it returns early
  // without the flag and measures from those points.
  _dragging = true;
  _velocity = {};
  // The content follows the finger from where it was pressed, threshold included.
  _pointerStart = i_event.pressPosition;
  _contentStart = ContentPosition();
  OnDrag(i_event);
  return true;
}

// The target is rebuilt from the drag's start on every event, not added to the last shown
// position, so the rubber band's damping never compounds.
void ScrollRect::OnDrag(const PointerEventData& i_event) {
  if (!_dragging || content == nullptr) return;
  Vec2 target = _contentStart + (i_event.position - _pointerStart);
  const Vec2 current = ContentPosition();
  const Vec2 offset = CalculateOffset(target - current);
  if (movementType != ScrollMovementType::UNRESTRICTED) {
    // This puts the content exactly at its edge, which is all CLAMPED needs; ELASTIC then gives
    // back a damped part of the pull. Pulled 100 too far right, offset is -100 and the content
    // rests about 49.5 past the edge of a 500 view.
    target += offset;
    if (movementType == ScrollMovementType::ELASTIC) {
      const Rect v = ViewRect();
      if (offset.x != 0.f) target.x -= RubberDelta(offset.x, v.w);
      if (offset.y != 0.f) target.y -= RubberDelta(offset.y, v.h);
    }
  }
  SetContentPosition(target);
}

// The velocity is kept, for LateUpdate to glide on with.
void ScrollRect::OnEndDrag(const PointerEventData&) { _dragging = false; }

void ScrollRect::ScrollByWheel() {
  const float notches = Input::scrollWheel();
  if (notches == 0.f || _dragging || (!horizontal && !vertical) || !isActiveAndEnabled()) return;
  // The pointer reports y up from the bottom; the rects run down from the top.
  const Vec2 pointer = Input::pointerPosition();
  if (!ViewRect().Contains({pointer.x, Canvas::kReferenceSize.y - pointer.y})) return;
  const Vec2 current = ContentPosition();
  Vec2 target = current;
  // Turning the wheel towards the player brings the later rows up, as dragging up does.
  if (vertical) {
    // The wheel drives one axis: vertical when enabled, otherwise horizontal.
    target.y += notches * wheelStep;
  } else {
    target.x += notches * wheelStep;
  }
  // Never past the ends: the wheel has no rubber band to spring back from.
  target += CalculateOffset(target - current);
  // Drops any glide still running, which would otherwise carry on from the new place.
  _velocity = {};
  SetContentPosition(target);
}

void ScrollRect::LateUpdate() {
  if (content == nullptr) return;
  ScrollByWheel();
  const float dt = Time::unscaledDeltaTime();
  const Vec2 position = ContentPosition();
  // The first frame has no earlier position; without this a drag would read the distance from (0,
  // 0) as speed.
  if (!_hasPrev) {
    _prevPosition = position;
    _hasPrev = true;
  }
  // Frames without time must stop here, as the drag velocity below divides by dt.
  if (dt <= 0.f) return;

  const Vec2 offset = CalculateOffset({});
  if (!_dragging && (offset.x != 0.f || offset.y != 0.f || _velocity.x != 0.f || _velocity.y != 0.f)) {
    Vec2 next = position;
    for (int a = 0; a < 2; ++a) {
      float& v = Axis(_velocity, a);
      if (movementType == ScrollMovementType::ELASTIC && Axis(offset, a) != 0.f) {
        float speed = v;
        // The spring starts from the velocity the glide had, so content that runs past its edge
        // slows and returns without a jerk.
        Axis(next, a) = SmoothDamp(Axis(position, a), Axis(position, a) + Axis(offset, a), speed, elasticity, dt);
        // Below one unit per second the motion counts as finished; otherwise it would creep on for
        // many frames.
        if (std::fabs(speed) < 1.f) speed = 0.f;
        v = speed;
      } else if (inertia) {
        // Raising to dt makes the decay independent of frame rate: 0.135 per second is about 0.967
        // per frame at 60 frames a second.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1.f) v = 0.f;
        Axis(next, a) += v * dt;
      } else {
        v = 0.f;
      }
    }
    if (movementType == ScrollMovementType::CLAMPED) next += CalculateOffset(next - position);
    SetContentPosition(next);
  }

  if (_dragging && inertia) {
    const Vec2 now = ContentPosition();
    const Vec2 frameVelocity = (now - _prevPosition) / dt;
    // Blending about a sixth of the way per frame at 60 frames a second evens out jumpy input, and
    // a finger held still before release lets the velocity die away.
    _velocity = Vec2::Lerp(_velocity, frameVelocity, dt * 10.f);
  }
  _prevPosition = ContentPosition();
}

Vec2 ScrollRect::normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

// Each axis is set on its own, so a change of both raises onValueChanged twice, the first time
// with the old y.
void ScrollRect::SetNormalizedPosition(Vec2 i_position) {
  SetNormalizedAxis(0, i_position.x);
  SetNormalizedAxis(1, i_position.y);
}

float ScrollRect::horizontalNormalizedPosition() const {
  if (content == nullptr) return 0.f;
  const Rect v = ViewRect();
  const Rect c = ContentBounds();
  // Nothing is hidden, so there is no range to divide by; the answer is just which side the
  // content sits on.
  if (c.w <= v.w) return v.x > c.x ? 1.f : 0.f;
  // A 1500 wide content whose left edge is 250 left of a 500 wide view gives 250 / 1000 = 0.25.
  // Content pulled past an edge reads below 0 or above 1.
  return (v.x - c.x) / (c.w - v.w);
}

float ScrollRect::verticalNormalizedPosition() const {
  if (content == nullptr) return 0.f;
  const Rect v = ViewRect();
  const Rect c = ContentBounds();
  if (c.h <= v.h) return c.yMax() > v.yMax() ? 1.f : 0.f;
  // Measured at the bottom edges, so the value is 0 when they meet and 1 when everything hidden
  // lies below the view.
  return (c.yMax() - v.yMax()) / (c.h - v.h);
}

void ScrollRect::SetHorizontalNormalizedPosition(float i_value) { SetNormalizedAxis(0, i_value); }
void ScrollRect::SetVerticalNormalizedPosition(float i_value) { SetNormalizedAxis(1, i_value); }

// Finds where the grown bounds should lie and shifts the content by the same distance, since
// bounds and content can differ in position. i_value is not clamped, so values outside 0..1 place
// the content past its edges.
void ScrollRect::SetNormalizedAxis(int i_axis, float i_value) {
  if (content == nullptr) return;
  const Rect v = ViewRect();
  const Rect c = ContentBounds();
  Vec2 position = ContentPosition();
  if (i_axis == 0) {
    const float hidden = c.w - v.w;
    const float boundsX = v.x - i_value * hidden;
    position.x += boundsX - c.x;
  } else {
    const float hidden = c.h - v.h;
    const float boundsBottom = v.yMax() + i_value * hidden;
    position.y += boundsBottom - c.yMax();
  }
  // Code may place either axis, scrollable by drag or not.
  SetContentPosition(position, true);
  _velocity = {};
}

}  // namespace engine::ui
