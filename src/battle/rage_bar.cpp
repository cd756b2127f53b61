/*
 * Polls the rage manager every frame and shows its state on whichever widgets are set. While no
 * rage runs, the charge drives the gauge, the outline and the ready look; during a rage only the
 * time left is updated. A click starts the rage through the manager, and the next Update swaps the
 * two gauges.
 */
#include "battle/rage_bar.hpp"

#include <algorithm>

#include "battle/battle_links.hpp"
#include "battle/game_manager.hpp"
#include "battle/rage_manager.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace rb {

void UIRageBar::Start() {
  if (_rageManager == nullptr) {
    if (GameManager* game = GameManager::Instance()) _rageManager = game->GetRageManager();
  }
  SetActive(_objRageOn, false);
  if (_buttonRage != nullptr) _buttonRage->onClick.Add<&UIRageBar::OnClickRage>(this);
}

void UIRageBar::OnDestroy() {
  if (_buttonRage != nullptr) _buttonRage->onClick.Remove<&UIRageBar::OnClickRage>(this);
}

void UIRageBar::OnClickRage() {
  if (_rageManager == nullptr || !_rageManager->StartRage()) {
    engine::Log("OnclickRage : fail");
    return;
  }
  engine::Log("OnclickRage success");
  BattleLinks::PlaySound(SOUND_ID::SFX_GEM_PICKUP);
  BattleLinks::PlaySound(SOUND_ID::VOICE_HANDBLADE1);
  // Ends the continuous bounce of the full gauge with a single one.
  StartBounce(false);
}

void UIRageBar::Update() {
  if (_rageManager == nullptr) return;
  const bool isRageOn = _rageManager->IsRageOn();
  if (isRageOn) {
    if (_sliderRageOn != nullptr) {
      // Runs down from 1 to 0: 1 s into a 5 s rage shows 0.8.
      _sliderRageOn->SetValue(1.f - _rageManager->_rageTime / _rageManager->_rageTimeMax);
    }
  } else {
    const float a = _rageManager->_coolTime / _rageManager->_coolTimeMax;
    if (_sliderRagePt != nullptr) _sliderRagePt->SetValue(a);
    // Past a full charge (a long absence) the outline stays at full red.
    if (_outline != nullptr) _outline->color = engine::Color{std::clamp(a, 0.f, 1.f), 0.f, 0.f, 0.5f};
    const bool ready = a >= 1.f;
    // Font, fire and bounce change only when readiness flips, so the bounce is not restarted every
    // frame. This branch is skipped during a rage, so _isReady stays true until the emptied gauge
    // is seen afterwards.
    if (ready != _isReady) {
      _isReady = ready;
      if (_textRage != nullptr) _textRage->fontSize = ready ? kFontSizeReady : kFontSizeCharging;
      SetActive(_objFire, ready);
      StartBounce(ready);
    }
  }
  SetActive(_objRagePt, !isRageOn);
  SetActive(_objRageOn, isRageOn);
}

void UIRageBar::StartBounce(bool i_isStart) {
  _isBouncing = i_isStart;
  if (!i_isStart) ++_bounceOnceCount;
  if (_actBounce) _actBounce(i_isStart);
}

void UIRageBar::SetActive(engine::Node* i_node, bool i_active) {
  // Update calls this every frame, so a node already in the wanted state is left alone.
  if (i_node != nullptr && i_node->activeSelf() != i_active) i_node->SetActive(i_active);
}

}  // namespace rb
