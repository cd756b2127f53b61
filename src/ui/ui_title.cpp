/*
 * Shows the version, runs the start-up sequence and schedules the change to the intro, while
 * Update moves the bar.
 */
#include "ui/ui_title.hpp"

#include "data/initialize_manager.hpp"
#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "ui/scene_changer.hpp"

namespace rb {

std::string VersionText() {
  return engine::Localization::Get("TEXT_VERSION") + ". " + engine::Device::applicationVersion();
}

void UITitle::Start() {
  if (_textVersion != nullptr) _textVersion->SetText(VersionText());
  engine::Log("UITitle 1");
  InitializeManager::Init();
  engine::Log("UITitle 2");
  // Takes the full _delay; Update then counts the same field down for the bar.
  Invoke(&UITitle::GoGameScene, _delay);
  engine::Log("UITitle 3");
}

void UITitle::Update() {
  // With the default delay of 1, 0.25 s left shows 0.75.
  if (_slider != nullptr) _slider->SetValue(1.f - _delay);
  _delay -= engine::Time::deltaTime();
}

void UITitle::GoGameScene() {
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::INTRO, 0.f);
}

}  // namespace rb
