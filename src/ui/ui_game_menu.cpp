/*
 * Drives the menu column and its badges, a tab bar and a bar placed according to the banner
 * setting. Level-up events decide which buttons are visible, while a repeating coroutine recounts
 * what the player can afford or collect and sends each number to a button by its entry index.
 * Opening or closing the column gives its buttons staggered delays; each delayed trigger then
 * starts a short slide that Update advances.
 */
#include "ui/ui_game_menu.hpp"

#include <cmath>

#include "data/skill_info.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/char_data.hpp"
#include "player/play_data.hpp"
#include "player/skill_data.hpp"
#include "player/user_data.hpp"
#include "progression/achieve_info.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression/merc.hpp"
#include "progression/merc_info.hpp"
#include "progression/merc_info_manager.hpp"
#include "progression/merc_manager.hpp"
#include "ui/ui_panel.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

// --- one button -------------------------------------------------------------------------

void UIGameMenuButton::Awake() { _animEnabled = false; }

// Both pending triggers are cancelled first, so the last request wins; otherwise an earlier
// delayed close could still fold the button after it opened. Clicks are accepted at once, even
// while the slide waits for its delay.
void UIGameMenuButton::OpenButton(float i_delay) {
  if (_btn != nullptr) _btn->interactable = true;
  CancelInvoke(&UIGameMenuButton::CloseButtonTrigger);
  CancelInvoke(&UIGameMenuButton::OpenButtonTrigger);
  Invoke(&UIGameMenuButton::OpenButtonTrigger, i_delay);
}

// The button stops taking clicks immediately, not when its delayed slide starts, so a column that
// is folding away can't be used.
void UIGameMenuButton::CloseButton(float i_delay) {
  if (_btn != nullptr) _btn->interactable = false;
  CancelInvoke(&UIGameMenuButton::OpenButtonTrigger);
  CancelInvoke(&UIGameMenuButton::CloseButtonTrigger);
  Invoke(&UIGameMenuButton::CloseButtonTrigger, i_delay);
}

void UIGameMenuButton::OpenButtonTrigger() { Play(kOpenTrigger, false); }

void UIGameMenuButton::CloseButtonTrigger() { Play(kCloseTrigger, true); }

// The slide restarts from its beginning, wherever the body is now. A close given halfway through
// an opening therefore starts from the fully unfolded place.
void UIGameMenuButton::Play(const char* i_trigger, bool i_fold) {
  _animEnabled = true;
  _lastTrigger = i_trigger;
  _folded = i_fold;
  _animTime = 0.f;
}

void UIGameMenuButton::Update() {
  if (!_animEnabled) return;
  _animTime += engine::Time::deltaTime();
  // The cap at 1 makes a long frame land exactly on the end position. For example, 0.125 s into a
  // fold t is 0.5, so the body sits 80 to the right at scale 0.7; it ends at 160 and 0.4.
  const float t = std::min(1.f, _animTime / kAnimLength);
  // Folding slides the button off to the right and shrinks it; unfolding brings it back.
  const float f = _folded ? t : 1.f - t;
  engine::Node* body = _trBody != nullptr ? _trBody : node();
  body->localPosition().x = 160.f * f;
  const float s = 1.f - 0.6f * f;
  body->SetLocalScale({s, s, 1.f});
  // The final position was applied above, so the animation can be switched off here without
  // leaving the body short of its end.
  if (_animTime >= kAnimLength) OnAniEnd();
}

void UIGameMenuButton::OnAniEnd() { _animEnabled = false; }

// Zero hides the badge, a positive count is shown as a number, and a negative one means "too many
// to show" and becomes "!".
void UIGameMenuButton::SetNoticeCount(int i_count) {
  if (_objNotice == nullptr) return;
  if (i_count == 0) {
    _objNotice->SetActive(false);
    return;
  }
  _objNotice->SetActive(true);
  if (_textCount != nullptr) _textCount->SetText(i_count < 0 ? "!" : std::to_string(i_count));
}

// The entry appears from the level equal to _level onwards. This runs for each entry on every
// level-up, so a visible button plays its opening slide again.
void MenuCheck::CheckLevel(int i_userLevel) {
  if (_btn == nullptr) return;
  _btn->node()->SetActive(_isAvailable && i_userLevel >= _level);
  _btn->OpenButton(0.f);
}

// --- the column -------------------------------------------------------------------------

void UIPanelGameMenu::Awake() {
  if (UserData* user = UserData::Instance()) {
    user->charData()._delLevelUp.Add<&UIPanelGameMenu::OnEventLevelUp>(this);
    // Remembered so that OnDestroy only removes a handler that was really added, as there may be
    // no user data yet.
    _subscribed = true;
  }
  ApplyLevel();
  for (std::size_t i = 0; i < _objMenuButton.size(); ++i) SendCount(static_cast<int>(i), 0);
}

void UIPanelGameMenu::Start() {
  // The entries are usually filled in after the component is made: apply them now.
  ApplyLevel();
  for (std::size_t i = 0; i < _objMenuButton.size(); ++i) SendCount(static_cast<int>(i), 0);
  StartCoroutine(CheckLoop());
}

void UIPanelGameMenu::OnEnable() { ApplyLevel(); }

// The level-up event holds a pointer to this panel, so the handler must go before the panel does.
void UIPanelGameMenu::OnDestroy() {
  if (!_subscribed) return;
  if (UserData* user = UserData::Instance()) user->charData()._delLevelUp.Remove<&UIPanelGameMenu::OnEventLevelUp>(this);
}

// The loop has no exit of its own. Badges can lag behind a purchase by up to kCheckRepeat seconds
// unless a check is called directly.
engine::Routine UIPanelGameMenu::CheckLoop() {
  co_await engine::WaitForSeconds{kCheckFirst};
  for (;;) {
    CheckAllMenu();
    co_await engine::WaitForSeconds{kCheckRepeat};
  }
}

// Feeds the current character through the level-up handler, so the entries are right without
// waiting for the next level.
void UIPanelGameMenu::ApplyLevel() {
  if (UserData* user = UserData::Instance()) OnEventLevelUp(user->charData());
}

void UIPanelGameMenu::OnEventLevelUp(CharData& i_charData) {
  for (MenuCheck& entry : _objMenuButton) entry.CheckLevel(i_charData.Level());
}

// _isOpen starts as true, so this does nothing until CloseMenu has run once. Buttons start 0.08 s
// apart: entry 3 waits 0.24 s.
void UIPanelGameMenu::OpenMenu() {
  engine::Log(std::string("UIPanelGameMenu.OpenMenu :  ") + (_isOpen ? "True" : "False"));
  if (_isOpen) return;
  _isOpen = true;
  for (std::size_t i = 0; i < _objMenuButton.size(); ++i) {
    if (UIGameMenuButton* btn = _objMenuButton[i]._btn) btn->OpenButton(static_cast<float>(i) * 0.08f);
  }
}

void UIPanelGameMenu::CloseMenu() {
  engine::Log(std::string("UIPanelGameMenu.CloseMenu : ") + (_isOpen ? "True" : "False"));
  if (!_isOpen) return;
  _isOpen = false;
  for (std::size_t i = 0; i < _objMenuButton.size(); ++i) {
    if (UIGameMenuButton* btn = _objMenuButton[i]._btn) btn->CloseButton(static_cast<float>(i) * 0.05f);
  }
}

// Indexes beyond the column are ignored, so a scene may have fewer entries than the kEntry
// constants name.
void UIPanelGameMenu::SendCount(int i_entry, int i_count) {
  if (i_entry < 0 || i_entry >= static_cast<int>(_objMenuButton.size())) return;
  if (UIGameMenuButton* btn = _objMenuButton[static_cast<std::size_t>(i_entry)]._btn) btn->SetNoticeCount(i_count);
}

// Each skill is compared with the whole purse, not with what earlier ones would leave: 100 gold
// and two skills at 80 count as 2.
int UIPanelGameMenu::CheckPowerUp() {
  UserData* user = UserData::Instance();
  SkillInfoManager* skills = SkillInfoManager::Instance();
  if (user == nullptr || skills == nullptr) return 0;
  const double gold = user->Gold();
  const CharData& character = user->charData();
  int count = 0;
  for (const auto& info : skills->Dictionary()) {
    // The comparison is strict: a skill with _activeLevel 5 is counted from player level 6.
    if (info == nullptr || !info->_isBuyEnable || info->_activeLevel >= character.Level()) continue;
    const SkillData* data = character.GetSkillData(info->_id);
    // A skill without data is priced at level 0, an owned one at its next level, so level 3 asks
    // for the price of 4.
    const int next = data != nullptr ? data->Level() + 1 : 0;
    if (gold >= info->GetPrice(next)) ++count;
  }
  // The stored counts start at -1, so the first result is sent even when it is 0; later only
  // changes reach the badge.
  if (count != _skillCount) {
    _skillCount = count;
    SendCount(kEntrySkill, count);
  }
  return count;
}

int UIPanelGameMenu::CheckMerc() {
  UserData* user = UserData::Instance();
  auto* table = MercInfoManager::Instance();
  if (user == nullptr || table == nullptr) return 0;
  const double gold = user->Gold();
  const int level = user->charData().Level();
  const MercManager* mercs = MercManager::Instance();
  int count = 0;
  for (const auto& [id, info] : table->GetDictionary()) {
    if (level < info._levelLimit) continue;
    const Merc* merc = mercs != nullptr ? mercs->Get(id) : nullptr;
    // Here GetPrice receives the present level, not the next one, with -1 standing for a mercenary
    // that has no entry in the manager.
    const int mercLevel = merc != nullptr ? merc->Level() : -1;
    if (gold >= info.GetPrice(mercLevel)) ++count;
  }
  if (count != _mercCount) {
    _mercCount = count;
    SendCount(kEntryMerc, count);
  }
  return count;
}

int UIPanelGameMenu::CheckAritfact() {
  if (_artifactCount != 0) {
    _artifactCount = 0;
    SendCount(kEntryArtifact, 0);
  }
  return 0;
}

int UIPanelGameMenu::CheckAchieve() {
  AchieveInfoManager* achieves = AchieveInfoManager::Get();
  int count = 0;
  // Without the manager the count becomes 0 and clears the badge, whereas the skill and mercenary
  // checks return early and leave theirs alone.
  if (achieves != nullptr) {
    for (const auto& [id, info] : achieves->GetDictionary()) {
      if (info.IsComplete()) ++count;
    }
  }
  if (count != _achieveCount) {
    _achieveCount = count;
    SendCount(kEntryAchieve, count);
  }
  return count;
}

void UIPanelGameMenu::CheckRevive() {
  const PlayData* play = PlayData::Instance();
  const double coins = UserData::GetRebirthCoin(play != nullptr ? play->_totalGold : 0.0);
  // Whole coins only: 12.7 shows 12 and 99 still shows 99, but 99.5 gives -1 and so "!".
  const int count = coins > 99.0 ? -1 : static_cast<int>(std::floor(coins));
  SendCount(kEntryRebirth, count);
}

void UIPanelGameMenu::CheckAllMenu() {
  CheckPowerUp();
  CheckMerc();
  CheckAritfact();
  CheckAchieve();
  CheckRevive();
}

// --- tab bar and bottom bar -------------------------------------------------------------

void UIToolBar::OnClickButton(int i_index) {
  UIPopupManager::PlayClickSound();
  for (std::size_t i = 0; i < _imgButton.size(); ++i) {
    if (_imgButton[i] != nullptr) _imgButton[i]->color = static_cast<int>(i) == i_index ? _colPressed : _colReleased;
  }
  // The shorter list sets the limit, so a button without a panel is only recoloured. An index
  // outside the list hides every panel reached here.
  for (std::size_t j = 0; j < _imgButton.size() && j < _objPanel.size(); ++j) {
    if (_objPanel[j] == nullptr) continue;
    if (static_cast<int>(j) == i_index) {
      UIPanel::Open(_objPanel[j]);
    } else {
      _objPanel[j]->SetActive(false);
    }
  }
}

void UIBottomBarPosition::Awake() {
  const UserData* user = UserData::Instance();
  // Without a banner the bar drops its fixed height and keeps only the part that grows with the
  // screen's aspect.
  if (user != nullptr && !user->_isAdsBanner) {
    _ay = 30.f;
    _dy = 0.f;
  }
  Refresh();
}

void UIBottomBarPosition::Refresh() {
  engine::Node* target = _rt != nullptr ? _rt : node();
  // The width is at least 1 to avoid dividing by zero. On a 720 by 1280 screen the aspect is about
  // 1.78, giving a height of about 186 with the default values and 53 without a banner.
  const float aspect = static_cast<float>(engine::Device::screenHeight()) /
                       static_cast<float>(std::max(1, engine::Device::screenWidth()));
  target->rect().anchoredPosition = {0.f, _dy + aspect * _ay};
}

}  // namespace rb
