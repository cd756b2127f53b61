#include "ui/ui_panel_fade.hpp"

#include <cmath>

#include "engine/node.hpp"
#include "engine/ui/image.hpp"
#include "engine/world.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

engine::Node* UIPanelFade::Build(engine::Node* i_parent) {
  engine::Node* panel = engine::World::Current().CreateNode("PanelFade", i_parent);
  panel->rect().anchorMin = {0.f, 0.f};
  panel->rect().anchorMax = {1.f, 1.f};
  panel->rect().sizeDelta = {0.f, 0.f};
  auto* image = panel->AddComponent<engine::ui::Image>();
  // Blocks taps while the screen goes dark: nothing may start a second rebirth.
  image->color = engine::Color::black();
  auto* fade = panel->AddComponent<UIPanelFade>();
  fade->_imageFade = image;
  panel->SetActive(false);
  return panel;
}

void UIPanelFade::ShowFade(bool i_isFadeOn) {
  _isShow = true;
  _isFadeOn = i_isFadeOn;
  _curFade = i_isFadeOn ? 0.f : 1.f;
  ApplyAlpha();
  node()->SetActive(true);
}

void UIPanelFade::Update() {
  if (!_isShow) return;
  // Per frame, as the fade has always run; it ends near opaque whichever way was asked.
  _curFade = _curFade + (1.f - _curFade) * 0.1f;
  ApplyAlpha();
  if (std::fabs(_curFade - 1.f) <= 0.001f) {
    _isShow = false;
    UIPopupManager* host = _host != nullptr ? _host : UIPopupManager::InstanceIfExists();
    if (host != nullptr) host->OnEventFade(_isFadeOn);
  }
}

void UIPanelFade::ApplyAlpha() {
  if (_imageFade != nullptr) _imageFade->color.a = _curFade;
}

}  // namespace rb
