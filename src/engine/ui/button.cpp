/*
 * Routes pointer clicks through Click, which raises onClick only while interactable.
 */
#include "engine/ui/button.hpp"

namespace engine::ui {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Raise();
  return true;
}

bool Button::OnPointerClick(const PointerEventData&) { return Click(); }

}  // namespace engine::ui
