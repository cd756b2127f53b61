/*
 * Shows, hides and spins one picture node; the turn is a fixed step multiplied on each Update, so
 * its speed follows the frame rate.
 */
#include "ui/ui_indicator.hpp"

#include "engine/math.hpp"
#include "engine/node.hpp"

namespace rb {

void UIIndicator::Activate(bool i_isActive) {
  if (_trIndicator != nullptr) _trIndicator->SetActive(i_isActive);
}

bool UIIndicator::IsActive() const { return _trIndicator != nullptr && _trIndicator->activeSelf(); }

void UIIndicator::Update() {
  if (_trIndicator == nullptr) return;
  _trIndicator->SetLocalRotation(_trIndicator->localRotation() * engine::Quat::Euler(0.f, 0.f, _rzSpeed));
}

}  // namespace rb
