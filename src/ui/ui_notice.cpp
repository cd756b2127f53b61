/*
 * Sets the version text once at start, keeps a PANEL-layer back-key handler registered while the
 * component is enabled, dispatches back keys from Update, and closes by deactivating its own node.
 */
#include "ui/ui_notice.hpp"

#include "engine/device.hpp"
#include "engine/node.hpp"
#include "engine/ui/text.hpp"
#include "ui/ui_back_key.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

std::string UINotice::VersionText() { return "Ver. " + engine::Device::applicationVersion(); }

void UINotice::Start() {
  if (_textVer != nullptr) _textVer->SetText(VersionText());
}

void UINotice::OnEnable() {
  UIBackKey::Register(this, UIBackKey::LAYER::PANEL, [this] { OnClickOK(); });
}

void UINotice::OnDisable() { UIBackKey::Unregister(this); }

void UINotice::Update() { UIBackKey::Dispatch(); }

void UINotice::OnClickOK() {
  UIPopupManager::PlayClickSound();
  node()->SetActive(false);
}

}  // namespace rb
