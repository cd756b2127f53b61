/*
 * Drives the timed pieces of the battle screen. The banner and the boss message start a timer when
 * enabled and hide themselves when it ends; the boss message also tells the game and the screen to
 * begin the fight. The next-area button adds up frame time and then acts as if pressed. The
 * countdown reads the current rock every frame and hides as soon as that is no boss.
 */
#include "ui/ui_area_info.hpp"

#include "audio/sound_id.hpp"
#include "audio/sound_manager.hpp"
#include "battle/game_manager.hpp"
#include "battle/mission_info.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "engine/animator.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/ui_game.hpp"

namespace rb {

// Area id 0 gives n = 1 and "Area 1-1"; id 100 gives n = 101 and "Area 2-1".
std::string AreaNumberText(int i_idArea) {
  const int n = i_idArea + 1;
  return "Area " + std::to_string(n / 100 + 1) + "-" + std::to_string(n % 100);
}

// Serves both uses of the banner: the start text and the result text with its shadow are shown in
// turn, and i_isWin matters for the result alone. A null mission is stored but leaves the texts
// and the layout as they were.
void UIAreaInfo::SetInfo(const MissionInfo* i_msnInfo, bool i_isStart, bool i_isWin) {
  _msnInfo = i_msnInfo;
  if (i_msnInfo == nullptr) return;
  const std::string number = AreaNumberText(i_msnInfo->_id);
  if (_textAreaNumber != nullptr) _textAreaNumber->SetText(number);
  if (_textAreaName != nullptr) _textAreaName->SetText(number);
  if (_textClear != nullptr) {
    _textClear->SetText(i_isWin ? "CLEAR!" : "LOSE");
    _textClear->node()->SetActive(!i_isStart);
  }
  if (_objShadow != nullptr) _objShadow->SetActive(!i_isStart);
  if (_textStart != nullptr) _textStart->node()->SetActive(i_isStart);
  if (_rtAnchor != nullptr) _rtAnchor->localPosition().y = i_isStart ? kStartY : kResultY;
}

void UIAreaInfo::OnEnable() {
  // Showing again restarts the banner's time.
  CancelInvoke(&UIAreaInfo::OnAniEnd);
  Invoke(&UIAreaInfo::OnAniEnd, kShowTime);
}

void UIAreaInfo::OnAniEnd() { node()->SetActive(false); }

void UINextAreaButton::Start() { _curTime = 0.f; }

void UINextAreaButton::Update() {
  // Never reset: after the first automatic advance the button advances as soon as it shows.
  _curTime += engine::Time::deltaTime();
  if (_curTime >= _nextGoTime && _uiGame != nullptr) _uiGame->OnClickNextArea();
}

void UINextAreaButton::OnEnable() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SOUND_ID::SFX_NEXTAREA);
}

void UIBossMessage::OnEnable() {
  CancelInvoke(&UIBossMessage::OnAniEnd);
  Invoke(&UIBossMessage::OnAniEnd, kShowTime);
}

void UIBossMessage::OnDisable() { CancelInvoke(&UIBossMessage::OnAniEnd); }

// The game starts the battle before the screen is told. Hiding comes last and runs OnDisable,
// whose cancel finds this call already under way.
void UIBossMessage::OnAniEnd() {
  if (GameManager* game = GameManager::Instance()) game->OnStartBattle();
  if (_uiGame != nullptr) _uiGame->OnStartBattle();
  node()->SetActive(false);
}

// No count from an earlier showing may remain, or an equal first second would skip the text and
// the trigger.
void UIPanelBossCount::OnEnable() { _count = -1; }

void UIPanelBossCount::Update() {
  Rock* rock = _rockManager != nullptr ? _rockManager->GetRock() : nullptr;
  if (rock == nullptr || !rock->IsBoss()) {
    node()->SetActive(false);
    return;
  }
  const float remaining = rock->_timeBossCount;
  const int s = static_cast<int>(remaining);
  // The cast drops the fraction, so text and trigger change once per second, not per frame. From
  // 15 up the trigger is second1, from 14 to 8 second2, below 8 second3.
  if (s != _count) {
    _count = s;
    if (_textCount != nullptr) _textCount->SetText(std::to_string(s));
    _anim = s < 8 ? "second3" : (s < 15 ? "second2" : "second1");
    if (engine::Animator* anim = node()->GetComponent<engine::Animator>()) anim->SetTrigger(_anim);
  }
  const GameManager* game = GameManager::Instance();
  // The fallback of 30 keeps the division valid when there is no game or its total is not
  // positive.
  const float total = game != nullptr && game->_timeBossCount > 0.f ? game->_timeBossCount : 30.f;
  const float b = remaining / total;
  if (_imageGauge != nullptr) {
    _imageGauge->SetFillAmount(b);
    // The start colour never has full weight: a full gauge mixes 80% start with 20% end, a half
    // gauge 40% with 60%, and an empty one is all end colour.
    _imageGauge->color = _colorStart * (0.8f * b) + _colorEnd * (1.f - 0.8f * b);
  }
}

}  // namespace rb
