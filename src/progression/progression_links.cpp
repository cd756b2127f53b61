#include "progression/progression_links.hpp"

#include <utility>

#include "audio/sound_manager.hpp"
#include "engine/static_resets.hpp"
#include "ui/ui_panel_alert.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

namespace {

ProgressionLinks::Observer& TheObserver() {
  static ProgressionLinks::Observer s_observer;
  static const bool s_reset = engine::StaticResets::Register([] { s_observer = nullptr; });
  (void)s_reset;
  return s_observer;
}

void Notify(const ProgressionLinks::Call& i_call) {
  if (const auto& observer = TheObserver()) observer(i_call);
}

}  // namespace

void ProgressionLinks::SetObserver(Observer i_observer) { TheObserver() = std::move(i_observer); }

void ProgressionLinks::PlaySound(SOUND_ID i_id) {
  Notify(Call{KIND::SOUND, i_id, 0, {}, {}});
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(i_id, false, 0.f);
}

void ProgressionLinks::ShowAlert(int i_id, const std::string& i_title, const std::string& i_message) {
  Notify(Call{KIND::ALERT, SOUND_ID::NONE, i_id, i_title, i_message});
  if (UIPopupManager* popup = UIPopupManager::Instance()) {
    popup->ShowAlert(i_id, UIPanelAlert::TYPE::CLOSE, i_title, i_message, 0.f);
  }
}

}  // namespace rb
