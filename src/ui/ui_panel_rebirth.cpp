/*
 * Turns the gold of the current run into rebirth coins, at the price of one rewarded video.
 * UpdateCoin caches the gold and the coins, and OnClickRebirth and Rebirth both work from that
 * cache. A press leads through the video callback to OnRewardFinished, then through the popup
 * host's fade event to Rebirth, or straight to Rebirth when there is no fade. Two waits can
 * outlast the panel, the video and the fade, so OnDestroy ends both: _alive silences the video
 * callback, and the fade listener is removed.
 */
#include "ui/ui_panel_rebirth.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "battle/game_manager.hpp"
#include "data/util.hpp"
#include "engine/animator.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/static_resets.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"
#include "progression/progression_links.hpp"
#include "progression/rebirth.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

namespace {

UIPanelRebirth::RewardedVideo& VideoSlot() {
  static UIPanelRebirth::RewardedVideo s_video;
  // Registered once, on the first call. After a reset both functions are empty, so a press on the
  // rebirth button answers with the not-ready alert until a new facade is set.
  static const bool s_reset = engine::StaticResets::Register([] { s_video = {}; });
  (void)s_reset;
  return s_video;
}

}  // namespace

void UIPanelRebirth::SetRewardedVideo(RewardedVideo i_video) { VideoSlot() = std::move(i_video); }

void UIPanelRebirth::Start() { UpdateCoin(); }

void UIPanelRebirth::OnEnable() {
  Init_UIPanel();
  UpdateCoin();
}

void UIPanelRebirth::OnDestroy() {
  *_alive = false;
  // The listener is bound to this raw pointer, so it must not stay registered once the panel is
  // gone.
  if (_isWaitingFade) {
    if (UIPopupManager* popup = UIPopupManager::InstanceIfExists()) {
      popup->RemoveEventFadeListener<&UIPanelRebirth::OnEventFade>(this);
    }
  }
}

void UIPanelRebirth::UpdateCoin() {
  const PlayData* play = PlayData::Instance();
  _curGold = play != nullptr ? play->_totalGold : 0.0;
  _rebirthCoin = UserData::GetRebirthCoin(_curGold);
  // Same limit as the check in OnClickRebirth: below one whole coin there is nothing to gain.
  if (_btnRebirth != nullptr) _btnRebirth->interactable = _rebirthCoin >= 1.0;
  const std::string coins = Util::GetMoneyString(_rebirthCoin);
  if (_textCoin != nullptr) _textCoin->SetText(coins);
  // The coin string is reused as the percentage, so the label promises one percent for each coin.
  if (_textRate != nullptr) _textRate->SetText("(+" + coins + "%)");
  const float fraction = ::rb::Rebirth::NextCoinFraction(_curGold);
  if (_sliderNext != nullptr) _sliderNext->SetValue(fraction);
  if (_textNextPercent != nullptr) {
    // Rounded down, so a fraction of 0.996 reads 99 % and the label does not show 100 % early.
    _textNextPercent->SetText(std::to_string(static_cast<int>(std::floor(fraction * 100.f))) + " %");
  }
}

void UIPanelRebirth::Alert(const char* i_messageTerm) {
  ProgressionLinks::ShowAlert(kAlertId, engine::Localization::Get("TEXT_REVIVE"),
                              engine::Localization::Get(i_messageTerm));
}

void UIPanelRebirth::OnClickRebirth() {
  ProgressionLinks::PlaySound(SOUND_ID::SFX_BTNCLICK);
  if (_rebirthCoin < 1.0) {
    Alert("Alert/TEXT_ALERT_LACKOF_REVIVECOIN");
    return;
  }
  const RewardedVideo& video = VideoSlot();
  if (!video.hasReward || !video.showReward || !video.hasReward()) {
    Alert("Alert/TEXT_ALERT_NOTREADY_MOVIE");
    return;
  }
  // A weak pointer, so a pending video does not keep the flag alive. The callback then covers both
  // cases: the panel object is freed (expired), or OnDestroy has run but the object still exists
  // (flag false).
  std::weak_ptr<bool> alive = _alive;
  video.showReward([this, alive](bool i_isCompleted) {
    if (alive.expired() || !*alive.lock()) return;
    OnRewardFinished(i_isCompleted);
  });
}

void UIPanelRebirth::OnRewardFinished(bool i_isCompleted) {
  if (!i_isCompleted) {
    Alert("Alert/TEXT_ALERT_NOTCOMPLETE_MOVIE");
    return;
  }
  if (PlayData* play = PlayData::Instance()) play->AddAdsClick();
  UIPopupManager* popup = UIPopupManager::Instance();
  if (popup == nullptr || popup->panelFade() == nullptr) {
    // Without a fade there is no fade event to wait for.
    Rebirth();
    return;
  }
  // Registers one listener at most, even if another video finishes while the fade is still
  // pending.
  if (!_isWaitingFade) popup->AddEventFadeListener<&UIPanelRebirth::OnEventFade>(this);
  _isWaitingFade = true;
  popup->ShowFade(true);
}

void UIPanelRebirth::OnEventFade(bool /*i_isFadeOn*/) {
  // The listener serves one fade only. Clearing _isWaitingFade before Rebirth also means a further
  // event cannot apply the coins twice.
  if (UIPopupManager* popup = UIPopupManager::InstanceIfExists()) {
    popup->RemoveEventFadeListener<&UIPanelRebirth::OnEventFade>(this);
  }
  if (!_isWaitingFade) return;
  _isWaitingFade = false;
  Rebirth();
}

// The order matters: Apply needs the cached coins, which UpdateCoin then overwrites, and the scene
// change comes last.
void UIPanelRebirth::Rebirth() {
  ::rb::Rebirth::Apply(_rebirthCoin, GameManager::Instance());
  // The run gold is gone: a second press before the scene changes gives nothing.
  UpdateCoin();
  ::rb::Rebirth::ChangeToReviveScene();
}

void UIPanelRebirth::OnClickCancel() {
  ProgressionLinks::PlaySound(SOUND_ID::SFX_BTNCLICK);
  ResetSlowFrame();
  if (engine::Animator* anim = node()->GetComponent<engine::Animator>()) anim->SetTrigger(std::string(kCloseTrigger));
  // Deactivating the node at once would cut off the close trigger set above, so hiding waits 0.3
  // s.
  Invoke(&UIPanelRebirth::HidePanel, kHideDelay);
}

void UIPanelRebirth::HidePanel() { node()->SetActive(false); }

}  // namespace rb
