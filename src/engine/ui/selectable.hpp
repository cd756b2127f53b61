#pragma once
// Selectable: the base of the widgets a player presses (Button, Toggle, Slider, Dropdown).
// It knows whether it can be used now and tints its target graphic for the look: normal,
// pressed while held, dimmed when not interactable.
#include <string_view>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace engine::ui {

class Graphic;

enum class SelectionState { NORMAL = 0, HIGHLIGHTED = 1, PRESSED = 2, SELECTED = 3, DISABLED = 4 };
std::string_view ToString(SelectionState i_state);
bool Parse(std::string_view i_text, SelectionState& o_state);

enum class SelectableTransition { NONE = 0, COLOR_TINT = 1 };
std::string_view ToString(SelectableTransition i_transition);
bool Parse(std::string_view i_text, SelectableTransition& o_transition);

struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 1.f};
  Color disabledColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 128.f / 255.f};
  float colorMultiplier = 1.f;
};

class Selectable : public Behaviour, public IPointerHandler {
 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::COLOR_TINT;
  ColorBlock colors;
  // The graphic that shows the state; the graphic on the same node when not set.
  Graphic* targetGraphic = nullptr;

  // interactable, enabled, on an active node, and no canvas group above says otherwise.
  bool IsInteractable() const;
  bool isPressed() const { return _pressed; }
  SelectionState currentSelectionState() const;
  // The tint for the current state (white with transition NONE).
  Color CurrentTransitionColor() const;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

  bool OnPointerDown(const PointerEventData& i_event) override;
  void OnPointerUp(const PointerEventData& i_event) override;

 protected:
  void ApplyTint();

 private:
  bool _pressed = false;
};

}  // namespace engine::ui
