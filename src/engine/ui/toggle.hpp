#pragma once
// Toggle: a switch that flips on each tap and shows its graphic (a check mark) while on.
#include "engine/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

class Toggle : public Selectable {
 public:
  // Enabled while on, disabled while off.
  Graphic* graphic = nullptr;
  Event<bool> onValueChanged;

  bool isOn() const { return _isOn; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool i_on);
  void SetIsOnWithoutNotify(bool i_on);

  void Start() override;
  bool OnPointerClick(const PointerEventData& i_event) override;

 private:
  void Show();
  bool _isOn = true;
};

}  // namespace engine::ui
