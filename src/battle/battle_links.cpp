/*
 * Carries the battle's outward requests to the sound, effect, social, analytics and ad services,
 * or to handlers installed by the screens. A request goes to the observer as a Call record first
 * and is then carried out, so the record exists even where no service or handler picks the request
 * up. The observer and the handlers sit in function-local statics that start empty, and callbacks
 * registered with engine::StaticResets empty them again. Setters may be called in any order, and
 * passing an empty function uninstalls a handler.
 */
#include "battle/battle_links.hpp"

#include <utility>

#include "ads/ads_master.hpp"
#include "audio/sound_manager.hpp"
#include "battle/effect_base.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/static_resets.hpp"
#include "player/social_manager.hpp"
#include "services/analytics.hpp"

namespace rb {

namespace {
// A function-local static is built on first use, so a setter called during another file's static
// initialisation still finds a constructed slot.
BattleLinks::Observer& ObserverSlot() {
  static BattleLinks::Observer s_observer;
  return s_observer;
}
BattleLinks::FloatTextHandler& FloatTextSlot() {
  static BattleLinks::FloatTextHandler s_handler;
  return s_handler;
}
struct ScreenSlots {
  BattleLinks::FloatTextHandler floatText;
  BattleLinks::AlertHandler alert;
};
ScreenSlots& ScreenSlot() {
  static ScreenSlots s_screen;
  return s_screen;
}
const bool s_reset = engine::StaticResets::Register([] {
  ObserverSlot() = nullptr;
  FloatTextSlot() = nullptr;
  ScreenSlot() = {};
});
}  // namespace

void BattleLinks::SetObserver(Observer i_observer) {
  (void)s_reset;
  ObserverSlot() = std::move(i_observer);
}

void BattleLinks::SetFloatTextHandler(FloatTextHandler i_handler) { FloatTextSlot() = std::move(i_handler); }

void BattleLinks::SetScreenHandlers(FloatTextHandler i_floatText, AlertHandler i_alert) {
  (void)s_reset;
  ScreenSlot() = {std::move(i_floatText), std::move(i_alert)};
}

void BattleLinks::Notify(Call i_call) {
  // Calling an empty std::function throws, so the slot is tested first; without an observer the
  // record is simply dropped.
  if (ObserverSlot()) ObserverSlot()(i_call);
}

void BattleLinks::PlaySound(SOUND_ID i_id, float i_delay) {
  // The record is built only for an observer: a sound plays at every tap.
  if (ObserverSlot()) Notify({KIND::SOUND, std::string(ToString(i_id)), static_cast<double>(i_delay)});
  // With no sound manager the request is still recorded, but nothing plays.
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(i_id, false, i_delay);
}

void BattleLinks::PlayBGM(SOUND_ID i_id) {
  Notify({KIND::BGM, std::string(ToString(i_id))});
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(i_id);
}

void BattleLinks::FadeOut(SOUND_ID i_id) {
  Notify({KIND::FADE_OUT, std::string(ToString(i_id))});
  if (SoundManager* sound = SoundManager::Instance()) sound->FadeOut(i_id);
}

engine::Node* BattleLinks::SpawnEffect(std::string_view i_path, engine::Vec3 i_position, bool i_isSpawn) {
  // The pooling flag travels in the record's value, 1 for pooled and 0 otherwise. The record is
  // made before the spawn, so it also appears when the template turns out to be missing.
  if (ObserverSlot()) Notify({KIND::EFFECT, std::string(i_path), i_isSpawn ? 1.0 : 0.0, i_position});
  // SpawnEffect looks the template up itself (none when it is missing).
  return EffectBase::SpawnEffect(i_path, i_position, i_isSpawn);
}

engine::Routine BattleLinks::SpawnEffectDelay(const char* i_path, engine::Vec3 i_position, float i_delay,
                                              bool i_isSpawn) {
  // A delay of 0 or less skips the wait. The spawn goes through SpawnEffect, so the observer hears
  // of the effect when it is due and not when it was requested.
  if (i_delay > 0.f) co_await engine::WaitForSeconds{i_delay};
  SpawnEffect(i_path, i_position, i_isSpawn);
}

void BattleLinks::FloatText(const std::string& i_text, engine::Color i_color, int i_fontSize,
                            engine::Vec2 i_screenPoint) {
  // The font size travels as the record's value and the screen point as x and y of its position,
  // with z at 0.
  Notify({KIND::FLOAT_TEXT, i_text, static_cast<double>(i_fontSize), {i_screenPoint.x, i_screenPoint.y, 0.f},
          i_color});
  if (FloatTextSlot()) {
    FloatTextSlot()(i_text, i_color, i_fontSize, i_screenPoint);
    // Returning here keeps the text from being shown twice when both a handler and the screen's
    // own one are installed.
    return;
  }
  if (ScreenSlot().floatText) ScreenSlot().floatText(i_text, i_color, i_fontSize, i_screenPoint);
}

void BattleLinks::ShowAlert(int i_id, const std::string& i_title, const std::string& i_message) {
  // Title and message share the record's one text field, split by a line break: id 7 with "A" and
  // "B" gives value 7 and a text of two lines.
  Notify({KIND::ALERT, i_title + "\n" + i_message, static_cast<double>(i_id)});
  if (ScreenSlot().alert) ScreenSlot().alert(i_id, i_title, i_message);
}

namespace {
BattleLinks::AbsencePayHandler& AbsenceHandler() {
  static BattleLinks::AbsencePayHandler s_handler;
  // The reset is registered the first time the slot is touched, by setter or by reader, so the
  // slot can't hold a handler without it.
  static const bool s_resetAbsence = engine::StaticResets::Register([] { s_handler = nullptr; });
  (void)s_resetAbsence;
  return s_handler;
}
}  // namespace

void BattleLinks::SetAbsencePayHandler(AbsencePayHandler i_handler) { AbsenceHandler() = std::move(i_handler); }

void BattleLinks::ShowAbsencePay(int i_id, const std::string& i_title, const std::string& i_message,
                                 const AbsencePay& i_pay) {
  const AbsencePayHandler& handler = AbsenceHandler();
  if (!handler) {
    // ShowAlert makes its own record, so this path leaves before the Notify below; otherwise the
    // observer would see the alert twice.
    ShowAlert(i_id, i_title, i_message);
    return;
  }
  Notify({KIND::ALERT, i_title + "\n" + i_message, static_cast<double>(i_id)});
  handler(i_pay, i_title, i_message);
}

void BattleLinks::ReportScore(long long i_value, std::string_view i_leaderboard) {
  // The record is built only for an observer: a level-up reports a score.
  if (ObserverSlot()) Notify({KIND::SCORE, std::string(i_leaderboard), static_cast<double>(i_value)});
  // The service gets the whole integer. The record holds it as a double, which is exact only up to
  // 2^53.
  SocialManager::ReportScore(i_value, i_leaderboard);
}

void BattleLinks::SendLevelUp(int i_level) {
  if (ObserverSlot()) Notify({KIND::ANALYTICS, "LevelUp", static_cast<double>(i_level)});
  Analytics::CustomEvent("LevelUp", {{"level", i_level}});
}

void BattleLinks::ShowBanner() {
  Notify({KIND::BANNER, "banner"});
  qor::ad::AdsMaster::ShowBanner();
}

}  // namespace rb
