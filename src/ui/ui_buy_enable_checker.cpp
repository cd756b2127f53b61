/*
 * Greys shop entries the player cannot buy and fits a coin frame to its number. The checker tests
 * the price when enabled and then at intervals, using the button's own interactable flag as the
 * memory of what was last applied. The coin panel rewrites its text and recomputes its rectangle
 * every frame.
 */
#include "ui/ui_buy_enable_checker.hpp"

#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/user_data.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

namespace {
constexpr engine::Color kEnabled{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color kDisabled{0.5f, 0.5f, 0.5f, 1.f};
}  // namespace

void UIBuyEnableChekcer::OnEnable() {
  _time = 0.f;
  // The first check always applies, whatever the button showed before.
  if (_button != nullptr) _button->interactable = !IsBuyable();
  Check();
}

void UIBuyEnableChekcer::Update() {
  _time += engine::Time::deltaTime();
  if (_time < kCheckInterval) return;
  _time = 0.f;
  Check();
}

bool UIBuyEnableChekcer::IsBuyable() const {
  const UserData* user = UserData::Instance();
  // Without user data nothing is buyable; a balance equal to the price is enough.
  return _isEnableButton && user != nullptr && user->Crystal() >= static_cast<double>(_price);
}

void UIBuyEnableChekcer::Check() {
  const bool enabled = IsBuyable();
  // Title and icon follow the button's state, so without a button they are left alone too.
  if (_button == nullptr || _button->interactable == enabled) return;
  _button->interactable = enabled;
  const engine::Color colour = enabled ? kEnabled : kDisabled;
  if (_textTitle != nullptr) _textTitle->color = colour;
  if (_imageIcon != nullptr) _imageIcon->color = colour;
}

void UIRubyButton::OnClick() { UIPopupManager::PlayClickSound(); }

void UIPanelCoin::Update() {
  if (_text == nullptr) return;
  _text->SetText(numfmt::Format(_coin, "n0"));
  if (_rt == nullptr) return;
  // Moves the lower-left corner only; the upper-right one stays where it was.
  engine::RectData& rect = _rt->rect();
  // The upper-right corner is the position plus the part of the size beyond the pivot; it must be
  // taken before the size changes.
  const engine::Vec2 offsetMax{rect.anchoredPosition.x + rect.sizeDelta.x * (1.f - rect.pivot.x),
                               rect.anchoredPosition.y + rect.sizeDelta.y * (1.f - rect.pivot.y)};
  // A text 60 wide with _add at 100 puts the left edge at -160. With the right edge at 0 the width
  // becomes 160.
  const engine::Vec2 offsetMin{-(_text->preferredWidth() + _add), -50.f};
  rect.sizeDelta = {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
  // The position is the pivot's point, so it moves with the new size: in that example a pivot of
  // 0.5 gives x = -80.
  rect.anchoredPosition = {offsetMin.x + rect.sizeDelta.x * rect.pivot.x, offsetMin.y + rect.sizeDelta.y * rect.pivot.y};
}

}  // namespace rb
