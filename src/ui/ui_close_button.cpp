#include "ui/ui_close_button.hpp"

#include <string>

#include "engine/animator.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "ui/ui_back_key.hpp"
#include "ui/ui_panel.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

void UICloseButton::Setup(engine::Animator* i_anim, engine::Node* i_objPanel) {
  _anim = i_anim;
  _objPanel = i_objPanel;
  if (_anim != nullptr) _anim->SetEnabled(false);
  HookAnimation();
}

void UICloseButton::Awake() { BindButton(); }

void UICloseButton::Start() {
  // Fields may be set after the component was added: finish the wiring now.
  BindButton();
  if (_anim != nullptr && _hookedAnim != _anim) _anim->SetEnabled(false);
  HookAnimation();
}

void UICloseButton::BindButton() {
  if (_button != nullptr) return;
  _button = node()->GetComponent<engine::ui::Button>();
  if (_button != nullptr) _button->onClick.Add<&UICloseButton::OnClickClose>(this);
}

void UICloseButton::HookAnimation() {
  if (_anim == nullptr || _hookedAnim == _anim) return;
  if (_hookedAnim != nullptr) _hookedAnim->OnAnimationEvent.Remove(this);
  _hookedAnim = _anim;
  _anim->OnAnimationEvent.Add(this, [this](const std::string& i_name) {
    if (i_name == "OnAniEnd") OnAniEnd();
  });
}

void UICloseButton::OnEnable() {
  UIBackKey::Register(this, UIBackKey::LAYER::PANEL, [this] { OnClickClose(); });
}

void UICloseButton::OnDisable() {
  UIBackKey::Unregister(this);
  // Hidden before the close ran out (or hidden by it): a later opening must not be undone.
  CancelInvoke(&UICloseButton::PanelClose);
  _isClosing = false;
}

void UICloseButton::OnClickClose() {
  UIPopupManager::PlayClickSound();
  // A closing panel takes no further press; the next goes to what lies behind it.
  if (_objPanel != nullptr) UIBackKey::Unregister(this);
  if (_anim != nullptr) {
    HookAnimation();
    _anim->SetEnabled(true);
  }
  if (_objPanel != nullptr) {
    // Any component of the panel may answer; none has to.
    for (IPanelCloseReceiver* receiver : _objPanel->GetComponents<IPanelCloseReceiver>()) receiver->PanelClose();
  }
  if (_objPanel != nullptr) _isClosing = true;
  Invoke(&UICloseButton::PanelClose, kCloseDelay);
}

void UICloseButton::PanelClose() {
  _isClosing = false;
  if (_objPanel != nullptr) _objPanel->SetActive(false);
}

void UICloseButton::OnAniEnd() {
  if (_anim != nullptr) _anim->SetEnabled(false);
}

void UICloseButton::Update() {
  // The phone's back key (Escape on the desktop) closes the front-most panel only.
  UIBackKey::Dispatch();
}

}  // namespace rb
