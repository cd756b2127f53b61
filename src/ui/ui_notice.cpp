#include "ui/ui_notice.hpp"

#include "engine/device.hpp"
#include "engine/node.hpp"
#include "engine/ui/text.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

std::string UINotice::VersionText() { return "Ver. " + engine::Device::applicationVersion(); }

void UINotice::Start() {
  if (_textVer != nullptr) _textVer->SetText(VersionText());
}

void UINotice::Update() {
  if (engine::Device::backKeyDown()) OnClickOK();
}

void UINotice::OnClickOK() {
  UIPopupManager::PlayClickSound();
  node()->SetActive(false);
}

}  // namespace rb
