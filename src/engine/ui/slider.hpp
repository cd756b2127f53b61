#pragma once
// Slider: a value between minValue and maxValue, set by pressing or dragging along it.
// It shows the value by moving the anchors of its fill rect (and handle rect): a horizontal
// slider filled to 30 % has a fill whose anchorMax.x is 0.3. The value follows the pointer
// along the fill rect's parent (the fill area), else along the handle's parent, else along
// the slider's own rect.
#include <string_view>

#include "engine/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

enum class SliderDirection { LEFT_TO_RIGHT = 0, RIGHT_TO_LEFT = 1, BOTTOM_TO_TOP = 2, TOP_TO_BOTTOM = 3 };
std::string_view ToString(SliderDirection i_direction);
bool Parse(std::string_view i_text, SliderDirection& o_direction);

class Slider : public Selectable {
 public:
  Node* fillRect = nullptr;
  Node* handleRect = nullptr;
  SliderDirection direction = SliderDirection::LEFT_TO_RIGHT;
  Event<float> onValueChanged;

  float minValue() const { return _min; }
  float maxValue() const { return _max; }
  // The value is kept within the new range (raising onValueChanged if that moves it).
  void SetMinValue(float i_min);
  void SetMaxValue(float i_max);
  bool wholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool i_whole);

  float value() const { return _value; }
  // Clamped to the range and rounded with whole numbers; raises onValueChanged only when
  // the stored value changes.
  void SetValue(float i_value);
  void SetValueWithoutNotify(float i_value);
  // 0..1 along the range (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float i_normalized);

  void Start() override;
  bool OnPointerDown(const PointerEventData& i_event) override;
  bool OnBeginDrag(const PointerEventData& i_event) override;
  void OnDrag(const PointerEventData& i_event) override;

 private:
  void Set(float i_value, bool i_notify);
  float Constrain(float i_value) const;
  void UpdateVisuals();
  void SetFromPointer(Vec2 i_position);

  float _min = 0.f;
  float _max = 1.f;
  bool _wholeNumbers = false;
  float _value = 0.f;
};

}  // namespace engine::ui
