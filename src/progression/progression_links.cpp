/*
 * Passes sound, alert and score requests on to the sound manager, the installed alert handler and
 * the social manager. Each request first goes to the observer as a Call record, so the observer
 * sees it even when no sound manager or alert handler is there to act on it. Observer and handler
 * are shared by the whole program and are emptied through engine::StaticResets.
 */
#include "progression/progression_links.hpp"

#include <utility>

#include "audio/sound_manager.hpp"
#include "engine/static_resets.hpp"
#include "player/social_manager.hpp"

namespace rb {

namespace {

ProgressionLinks::Observer& TheObserver() {
  static ProgressionLinks::Observer s_observer;
  // The initializer of a local static runs once, so repeated access does not register the reset
  // again.
  static const bool s_reset = engine::StaticResets::Register([] { s_observer = nullptr; });
  (void)s_reset;
  return s_observer;
}

ProgressionLinks::AlertHandler& TheAlertHandler() {
  static ProgressionLinks::AlertHandler s_handler;
  static const bool s_reset = engine::StaticResets::Register([] { s_handler = nullptr; });
  (void)s_reset;
  return s_handler;
}

void Notify(const ProgressionLinks::Call& i_call) {
  if (const auto& observer = TheObserver()) observer(i_call);
}

}  // namespace

void ProgressionLinks::SetObserver(Observer i_observer) { TheObserver() = std::move(i_observer); }

void ProgressionLinks::SetAlertHandler(AlertHandler i_handler) { TheAlertHandler() = std::move(i_handler); }

void ProgressionLinks::PlaySound(SOUND_ID i_id) {
  Notify(Call{KIND::SOUND, i_id, 0, {}, {}, 0});
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(i_id, false, 0.f);
}

void ProgressionLinks::ShowAlert(int i_id, const std::string& i_title, const std::string& i_message) {
  Notify(Call{KIND::ALERT, SOUND_ID::NONE, i_id, i_title, i_message, 0});
  if (const auto& handler = TheAlertHandler()) handler(i_id, i_title, i_message);
}

void ProgressionLinks::ReportScore(long long i_value, std::string_view i_leaderboard) {
  // The record has no leaderboard field; the name travels in title.
  Notify(Call{KIND::SCORE, SOUND_ID::NONE, 0, std::string(i_leaderboard), {}, i_value});
  SocialManager::ReportScore(i_value, i_leaderboard);
}

}  // namespace rb
