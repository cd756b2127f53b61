#pragma once
// Button: raises onClick when tapped (pressed and released on it) while interactable.
#include "engine/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

class Button : public Selectable {
 public:
  Event<> onClick;

  // What a tap does, for scripts, bots and screen tests: false (and nothing raised) when the
  // button cannot be used now.
  bool Click();

  bool OnPointerClick(const PointerEventData& i_event) override;
};

}  // namespace engine::ui
