/*
 * Keeps a switch's on/off value and its graphic's enabled state in step: taps go through SetIsOn,
 * which updates the graphic before raising the event.
 */
#include "engine/ui/toggle.hpp"

#include "engine/ui/graphic.hpp"

namespace engine::ui {

void Toggle::SetIsOn(bool i_on) {
  if (_isOn == i_on) return;
  SetIsOnWithoutNotify(i_on);
  onValueChanged.Raise(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool i_on) {
  _isOn = i_on;
  Show();
}

void Toggle::Show() {
  if (graphic != nullptr) graphic->SetEnabled(_isOn);
}

void Toggle::Start() { Show(); }

bool Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return false;
  SetIsOn(!_isOn);
  return true;
}

}  // namespace engine::ui
