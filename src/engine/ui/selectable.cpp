/*
 * Turns the press flag and the interactable checks into a state, and that state into a tint on the
 * target graphic. Pointer events change the flag and tint at once; LateUpdate tints again, so
 * changes to colours, the interactable flag or a canvas group show without any notification.
 * Derived widgets build on the press handlers and IsInteractable.
 */
#include "engine/ui/selectable.hpp"

#include "engine/enum_names.hpp"
#include "engine/node.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {

namespace {
constexpr auto kStates = std::to_array<std::pair<SelectionState, std::string_view>>({
    {SelectionState::NORMAL, "NORMAL"},
    {SelectionState::HIGHLIGHTED, "HIGHLIGHTED"},
    {SelectionState::PRESSED, "PRESSED"},
    {SelectionState::SELECTED, "SELECTED"},
    {SelectionState::DISABLED, "DISABLED"},
});
static_assert(engine::enums::Unique(kStates));
constexpr auto kTransitions = std::to_array<std::pair<SelectableTransition, std::string_view>>({
    {SelectableTransition::NONE, "NONE"},
    {SelectableTransition::COLOR_TINT, "COLOR_TINT"},
});
static_assert(engine::enums::Unique(kTransitions));
}  // namespace

std::string_view ToString(SelectionState i_state) { return engine::enums::Name(kStates, i_state); }
bool Parse(std::string_view i_text, SelectionState& o_state) {
  return engine::enums::Parse(kStates, i_text, o_state);
}
std::string_view ToString(SelectableTransition i_transition) {
  return engine::enums::Name(kTransitions, i_transition);
}
bool Parse(std::string_view i_text, SelectableTransition& o_transition) {
  return engine::enums::Parse(kTransitions, i_text, o_transition);
}

void Selectable::Awake() {
  // A graphic assigned beforehand wins over the one found on the node.
  if (targetGraphic == nullptr) targetGraphic = node()->GetComponentOfKind<Graphic>();
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(node());
}

// Being unusable outranks being held. The press flag itself survives, so a widget that becomes
// usable again while still held shows as pressed.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::DISABLED;
  return _pressed ? SelectionState::PRESSED : SelectionState::NORMAL;
}

Color Selectable::CurrentTransitionColor() const {
  // White leaves no state colour, but ApplyTint still writes it, replacing a tint set from
  // elsewhere.
  if (transition == SelectableTransition::NONE) return Color::white();
  Color c = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::PRESSED: c = colors.pressedColor; break;
    case SelectionState::DISABLED: c = colors.disabledColor; break;
    default: break;
  }
  return c * colors.colorMultiplier;
}

void Selectable::ApplyTint() {
  // Looks again because the graphic may have been added after Awake.
  if (targetGraphic == nullptr) targetGraphic = node()->GetComponentOfKind<Graphic>();
  if (targetGraphic != nullptr) targetGraphic->tint = CurrentTransitionColor();
}

// Forgets a held press, so the widget does not come back pressed when enabled again. The normal
// colour is written directly because ApplyTint would see a disabled widget and pick the dimmed
// one.
void Selectable::OnDisable() {
  _pressed = false;
  if (targetGraphic != nullptr && transition != SelectableTransition::NONE) {
    targetGraphic->tint = colors.normalColor * colors.colorMultiplier;
  }
}

void Selectable::LateUpdate() { ApplyTint(); }

// A false result tells derived widgets that the press was refused and must not act.
bool Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return false;
  _pressed = true;
  ApplyTint();
  return true;
}

// Has no interactable check, so a release clears the flag even if the widget was switched off
// during the press.
void Selectable::OnPointerUp(const PointerEventData&) {
  _pressed = false;
  ApplyTint();
}

}  // namespace engine::ui
