/*
 * Keeps a number within a range and shows it through the anchors of the fill and handle. Pointer
 * input becomes a 0..1 fraction of the track, then a value; every change, from input or code, ends
 * in Set, which constrains, stores, redraws and then notifies. Presses go through Selectable
 * first, so a slider that is not interactable ignores them.
 */
#include "engine/ui/slider.hpp"

#include <cmath>

#include "engine/enum_names.hpp"
#include "engine/node.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

namespace {
// ToString and Parse share this table, so each direction needs its row.
constexpr auto kDirections = std::to_array<std::pair<SliderDirection, std::string_view>>({
    {SliderDirection::LEFT_TO_RIGHT, "LEFT_TO_RIGHT"},
    {SliderDirection::RIGHT_TO_LEFT, "RIGHT_TO_LEFT"},
    {SliderDirection::BOTTOM_TO_TOP, "BOTTOM_TO_TOP"},
    {SliderDirection::TOP_TO_BOTTOM, "TOP_TO_BOTTOM"},
});
static_assert(engine::enums::Unique(kDirections));

bool Horizontal(SliderDirection i_d) {
  return i_d == SliderDirection::LEFT_TO_RIGHT || i_d == SliderDirection::RIGHT_TO_LEFT;
}
bool Reversed(SliderDirection i_d) {
  return i_d == SliderDirection::RIGHT_TO_LEFT || i_d == SliderDirection::TOP_TO_BOTTOM;
}
}  // namespace

std::string_view ToString(SliderDirection i_direction) {
  return engine::enums::Name(kDirections, i_direction);
}
bool Parse(std::string_view i_text, SliderDirection& o_direction) {
  return engine::enums::Parse(kDirections, i_text, o_direction);
}

// NaN and infinity become the minimum, so they never reach the anchors. The bounds are sorted
// first because the minimum may be above the maximum. Whole numbers round halves away from zero:
// 2.5 in 0..10 becomes 3.
float Slider::Constrain(float i_value) const {
  if (!std::isfinite(i_value)) i_value = _min;
  const float lo = std::fmin(_min, _max);
  const float hi = std::fmax(_min, _max);
  float v = Mathf::Clamp(i_value, lo, hi);
  if (_wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float i_value, bool i_notify) {
  const float v = Constrain(i_value);
  const bool changed = v != _value;
  _value = v;
  // Runs even when the value stays the same, since a new range moves its fraction: 5 is half of
  // 0..10 but a quarter of 0..20. It comes before the event so listeners find the slider up to
  // date.
  UpdateVisuals();
  if (changed && i_notify) onValueChanged.Raise(_value);
}

void Slider::SetValue(float i_value) { Set(i_value, true); }
void Slider::SetValueWithoutNotify(float i_value) { Set(i_value, false); }

// Range changes take effect one at a time. Going from 0..1 to 10..20 with value 0.5, the minimum
// first gives 1 (range 1..10), then the maximum gives 10, raising the event twice.
void Slider::SetMinValue(float i_min) {
  _min = i_min;
  Set(_value, true);
}

void Slider::SetMaxValue(float i_max) {
  _max = i_max;
  Set(_value, true);
}

void Slider::SetWholeNumbers(bool i_whole) {
  _wholeNumbers = i_whole;
  Set(_value, true);
}

float Slider::normalizedValue() const {
  // An empty range has no fraction, and this avoids dividing by zero.
  if (_max == _min) return 0.f;
  return Mathf::InverseLerp(_min, _max, _value);
}

void Slider::SetNormalizedValue(float i_normalized) {
  SetValue(Mathf::LerpUnclamped(_min, _max, Mathf::Clamp01(i_normalized)));
}

// Shows the initial value. The direction and rects are plain fields, so changing them later shows
// only at the next Set.
void Slider::Start() { UpdateVisuals(); }

// Writes only the anchors along the slider's axis and leaves the other axis as laid out. At 0.3 a
// reversed fill spans 0.7 to 1 and the handle sits at 0.7.
void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int axis = Horizontal(direction) ? 0 : 1;
  const auto set = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
  if (fillRect != nullptr) {
    RectData& r = fillRect->rect();
    // The fill grows from the slider's start edge.
    if (Reversed(direction)) {
      set(r.anchorMin, 1.f - n);
      set(r.anchorMax, 1.f);
    } else {
      set(r.anchorMin, 0.f);
      set(r.anchorMax, n);
    }
  }
  if (handleRect != nullptr) {
    RectData& r = handleRect->rect();
    const float at = Reversed(direction) ? 1.f - n : n;
    set(r.anchorMin, at);
    set(r.anchorMax, at);
  }
}

void Slider::SetFromPointer(Vec2 i_position) {
  // The fill itself would not do as the track, since its size changes with the value being set.
  const Node* area = fillRect != nullptr && fillRect->parent() != nullptr       ? fillRect->parent()
                     : handleRect != nullptr && handleRect->parent() != nullptr ? handleRect->parent()
                                                                                 : node();
  const Rect r = RectOf(area);
  float t;
  if (Horizontal(direction)) {
    t = r.w > 0.f ? (i_position.x - r.x) / r.w : 0.f;
  } else {
    // Measured up from the bottom: in an area from y 100 to 300, a pointer at 150 gives 150 / 200
    // = 0.75, which TOP_TO_BOTTOM turns into 0.25.
    t = r.h > 0.f ? (r.yMax() - i_position.y) / r.h : 0.f;  // canvas y runs down
  }
  t = Mathf::Clamp01(t);
  if (Reversed(direction)) t = 1.f - t;
  SetNormalizedValue(t);
}

bool Slider::OnPointerDown(const PointerEventData& i_event) {
  if (!Selectable::OnPointerDown(i_event)) return false;
  SetFromPointer(i_event.position);
  return true;
}

bool Slider::OnBeginDrag(const PointerEventData& i_event) {
  if (!IsInteractable()) return false;
  SetFromPointer(i_event.position);
  return true;
}

// Checked on each move, so a slider switched off in mid-drag stops following.
void Slider::OnDrag(const PointerEventData& i_event) {
  if (IsInteractable()) SetFromPointer(i_event.position);
}

}  // namespace engine::ui
