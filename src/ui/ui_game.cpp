/*
 * Drives the battle screen, turning controller events into banners, buttons and damage numbers,
 * and button presses into controller calls. Subscribe ties it to the controller, from Start or
 * from the first Update that finds a started game, and Unsubscribe undoes this on destruction.
 * Update refreshes the rock's line every frame and the area's progress once a second. A boss
 * encounter closes the menu, and a boss broken, failed or surrendered to opens it again. The nodes
 * it shows and hides are optional, so a missing one is passed over.
 */
#include "ui/ui_game.hpp"

#include "audio/sound_id.hpp"
#include "audio/sound_manager.hpp"
#include "battle/char_main.hpp"
#include "battle/face_type.hpp"
#include "battle/game_manager.hpp"
#include "battle/mission_info.hpp"
#include "battle/mission_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "battle/treasure_box.hpp"
#include "data/obj_info.hpp"
#include "data/util.hpp"
#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/play_data.hpp"
#include "player/social_manager.hpp"
#include "player/user_data.hpp"
#include "progression/relic_manager.hpp"
#include "ui/scene_changer.hpp"
#include "ui/ui_back_key.hpp"
#include "ui/ui_area_info.hpp"
#include "ui/ui_game_menu.hpp"
#include "ui/ui_panel.hpp"
#include "ui/ui_panel_damage.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

namespace {

SoundManager* Sound() { return SoundManager::Instance(); }

void PlaySound(SOUND_ID i_id, float i_delay = 0.f) {
  if (SoundManager* sound = Sound()) sound->PlaySound(i_id, i_delay);
}

// Prefers the translated name for the rock's id and falls back to the name in its own data when
// there is no such term. No data gives an empty name.
std::string RockKindName(const ObjInfo* i_info) {
  if (i_info == nullptr) return {};
  const std::string term = "Object/OBJNAME_" + std::to_string(i_info->_id);
  return engine::Localization::Has(term) ? engine::Localization::Get(term) : i_info->Name();
}

}  // namespace

void UIGame::SetActive(engine::Node* i_node, bool i_active) {
  if (i_node != nullptr) i_node->SetActive(i_active);
}

void UIGame::Awake() { _instance = this; }

void UIGame::Start() {
  if (_textRockName != nullptr) _textRockName->SetText({});
  if (_textRockCount != nullptr) _textRockCount->SetText({});
  if (_textMissionName != nullptr) _textMissionName->SetText({});
  // The controller may not exist yet, in which case nothing is bound here and Update tries again.
  Subscribe(GameManager::Instance());
}

void UIGame::OnDestroy() {
  Unsubscribe();
  if (UIPopupManager* popup = UIPopupManager::InstanceIfExists()) {
    popup->_delClickAlert.Remove<&UIGame::OnEventAlert>(this);
  }
  // A newer screen may already have taken the shared pointer, so it is cleared only while it still
  // names this one.
  if (_instance == this) _instance = nullptr;
}

// Cheap to call every frame: a controller that is already bound returns at once, so no handler is
// added twice.
void UIGame::Subscribe(GameManager* i_game) {
  if (i_game == nullptr || _game == i_game) return;
  _game = i_game;
  i_game->OnDamaged.Add<&UIGame::OnDamaged>(this);
  i_game->OnBreak.Add<&UIGame::OnBreak>(this);
  i_game->OnEventBossEncounter.Add<&UIGame::OnEventBossEncounter>(this);
  i_game->OnEventBossLand.Add<&UIGame::OnEventBossLand>(this);
  i_game->OnEventBossFail.Add<&UIGame::OnEventBossFail>(this);
  i_game->OnMessage.Add<&UIGame::OnMessage>(this);
  i_game->OnGemBoxActivated.Add<&UIGame::OnGemBoxActivated>(this);
  i_game->OnGotoNextAera.Add<&UIGame::OnGotoNextAera>(this);
  if (RelicManager* relics = i_game->GetRelicManager()) {
    relics->_delItemDrop.Add<&UIGame::OnItemDrop>(this);
    // Remembers that the drop handler was really added, since the relic manager may be missing at
    // this point.
    _listenRelics = true;
  }
}

// The kept pointer is only compared, not followed, until it proves to be the current controller.
// Otherwise it is just forgotten, because removing handlers through it could touch a destroyed
// object.
void UIGame::Unsubscribe() {
  // The controller may already be gone when the scene unloads.
  if (_game == nullptr || GameManager::Instance() != _game) {
    _game = nullptr;
    return;
  }
  _game->OnDamaged.Remove<&UIGame::OnDamaged>(this);
  _game->OnBreak.Remove<&UIGame::OnBreak>(this);
  _game->OnEventBossEncounter.Remove<&UIGame::OnEventBossEncounter>(this);
  _game->OnEventBossLand.Remove<&UIGame::OnEventBossLand>(this);
  _game->OnEventBossFail.Remove<&UIGame::OnEventBossFail>(this);
  _game->OnMessage.Remove<&UIGame::OnMessage>(this);
  _game->OnGemBoxActivated.Remove<&UIGame::OnGemBoxActivated>(this);
  _game->OnGotoNextAera.Remove<&UIGame::OnGotoNextAera>(this);
  if (_listenRelics) {
    if (RelicManager* relics = _game->GetRelicManager()) relics->_delItemDrop.Remove<&UIGame::OnItemDrop>(this);
  }
  _game = nullptr;
}

// --- every frame ------------------------------------------------------------------------

void UIGame::OnEnable() {
  UIBackKey::Register(this, UIBackKey::LAYER::SCREEN, [this] { AskQuit(); });
}

void UIGame::OnDisable() { UIBackKey::Unregister(this); }

void UIGame::AskQuit() {
  if (UIPopupManager* popup = UIPopupManager::Instance()) {
    // Removing first keeps a single handler when the back key is pressed again before the alert is
    // answered.
    popup->_delClickAlert.Remove<&UIGame::OnEventAlert>(this);
    popup->_delClickAlert.Add<&UIGame::OnEventAlert>(this);
    popup->ShowAlert(UIPopupManager::kAlertExit, UIPanelAlert::TYPE::YESNO,
                     engine::Localization::Get(UIPopupManager::kExitTitle),
                     engine::Localization::Get(UIPopupManager::kExitMessage), 0.f);
  }
}

void UIGame::Update() {
  // Comes before the check for a started game, so the back key works while the battle is still
  // being set up.
  UIBackKey::Dispatch();
  GameManager* game = GameManager::Instance();
  if (game == nullptr || !game->IsStart()) return;
  Subscribe(game);
  HandleShortcutKeys();
  RefreshRockLine();
  _timeUpdate += engine::Time::deltaTime();
  // The area needs no finer timing. As a result the next-area button can appear up to a second
  // after its condition is met.
  if (_timeUpdate >= 1.f) {
    _timeUpdate = 0.f;
    RefreshArea();
  }
}

// True when no menu panel is open and no alert is showing. The shortcut keys depend on it, so that
// a key meant for a window does not strike the rock behind it.
bool UIGame::IsFrontmost() const {
  for (const engine::Node* panel : _objPanel) {
    if (panel != nullptr && panel->activeInHierarchy()) return false;
  }
  const UIPopupManager* popup = UIPopupManager::InstanceIfExists();
  return popup == nullptr || popup->panelAlert() == nullptr || !popup->panelAlert()->IsShow();
}

void UIGame::HandleShortcutKeys() {
  using engine::Input;
  using engine::Key;
  if (!IsFrontmost()) return;
  // Space and Enter strike as a tap on the rock does.
  if (Input::GetKeyDown(Key::SPACE) || Input::GetKeyDown(Key::RETURN)) OnClickAttack();
  if (_gameMenu == nullptr) return;
  // 1 to 9, then 0: the menu entries the player can see, top to bottom.
  constexpr Key kDigits[10] = {Key::DIGIT_1, Key::DIGIT_2, Key::DIGIT_3, Key::DIGIT_4, Key::DIGIT_5,
                               Key::DIGIT_6, Key::DIGIT_7, Key::DIGIT_8, Key::DIGIT_9, Key::DIGIT_0};
  // A place among the visible entries, counted from 0: key 1 gives 0 and key 0 gives 9. If several
  // digits go down in one frame, the last in the table wins.
  int wanted = -1;
  for (int d = 0; d < 10; ++d) {
    if (Input::GetKeyDown(kDigits[d])) wanted = d;
  }
  if (wanted < 0) return;
  int shown = 0;
  for (const MenuCheck& entry : _gameMenu->_objMenuButton) {
    // Hidden entries take no number. With the first entry hidden, key 1 clicks the second and key
    // 2 the third. A number past the last visible entry does nothing.
    if (entry._btn == nullptr || entry._btn->_btn == nullptr || !entry._btn->node()->activeInHierarchy()) continue;
    if (shown++ == wanted) {
      entry._btn->_btn->Click();
      return;
    }
  }
}

// One answer ends the subscription, whichever alert it belongs to. The id is checked as well, so a
// yes to some other alert does not quit the game.
void UIGame::OnEventAlert(int32_t i_idAlert, UIPanelAlert::RESULT i_result) {
  if (UIPopupManager* popup = UIPopupManager::InstanceIfExists()) {
    popup->_delClickAlert.Remove<&UIGame::OnEventAlert>(this);
  }
  if (i_idAlert == UIPopupManager::kAlertExit && i_result == UIPanelAlert::RESULT::YES) engine::Device::Quit();
}

void UIGame::RefreshRockLine() {
  RockManager* rocks = _game != nullptr ? _game->GetRockManager() : nullptr;
  Rock* rock = rocks != nullptr ? rocks->GetRock() : nullptr;
  // Stays 0 when there is no rock, so the trailing bar drains towards empty between rocks. Each
  // frame it covers 3 percent of the gap downwards or 30 percent upwards: from 1.0 towards 0.5 the
  // first step gives 0.985, and from 0 towards 1 it gives 0.3.
  double rate = 0.0;
  if (rock != nullptr) {
    // Levels are stored from 0 and shown from 1.
    std::string name = "Lv." + std::to_string(rock->Level() + 1) + "  " + RockKindName(rock->Info());
    if (rock->IsBoss()) name += " " + engine::Localization::Get("TEXT_BOSS");
    if (_textRockName != nullptr) _textRockName->SetText(name);
    if (_textHP != nullptr) {
      _textHP->SetText(Util::GetMoneyString(rock->HP().Value()) + " / " + Util::GetMoneyString(rock->HP().Max()));
    }
    rate = rock->HP().Rate();
    if (_sliderHP != nullptr) _sliderHP->SetValue(static_cast<float>(rate));
  } else {
    if (_textHP != nullptr) _textHP->SetText({});
    // The main bar waits full for the next rock, unlike the trailing one.
    if (_sliderHP != nullptr) _sliderHP->SetValue(1.f);
  }
  // The trailing bar jumps up and drains slowly.
  _curHP += (rate - _curHP) * (rate > _curHP ? 0.3 : 0.03);
  if (_rtDamagedHP != nullptr) _rtDamagedHP->rect().anchorMax.x = static_cast<float>(_curHP);
}

void UIGame::RefreshArea() {
  MissionManager* missions = MissionManager::Instance();
  MissionInfo* area = missions != nullptr ? missions->GetCurMission() : nullptr;
  if (area == nullptr) return;
  const int quota = area->EnemyMax();
  if (_textRockCount != nullptr) {
    // Rocks broken beyond the quota are not shown: 12 of 10 reads "10 / 10".
    _textRockCount->SetText(std::to_string(std::min(area->ClearCount(), quota)) + " / " + std::to_string(quota));
  }
  // Area ids count from 0 and come in groups of a hundred: id 0 shows as "Area 1 - 1", id 104 as
  // "Area 2 - 5". The label is written only when the number changes.
  const int n = area->_id + 1;
  if (n != _curMsnId) {
    _curMsnId = n;
    if (_textMissionName != nullptr) {
      _textMissionName->SetText("Area " + std::to_string(n / 100 + 1) + " - " + std::to_string(n % 100));
    }
  }
  // A boss area is done only once its boss is smashed: a rock of the area before that burst
  // as the fight began must not skip the boss in its fall (and leave the rocks unattackable).
  const RockManager* rockManager = _game != nullptr ? _game->GetRockManager() : nullptr;
  // An ordinary area is never pending. A boss area waits until it is cleared and the rocks can be
  // attacked again; with no rock manager, being cleared is enough.
  const bool bossPending = area->IsBossMission() &&
                           (!area->IsCleared() || (rockManager != nullptr && !rockManager->isAttackEnable()));
  if (area->IsBossEnable() && !bossPending) {
    // The kind of the next area picks the button, and after the last area neither is shown. This
    // method only turns the buttons on; the click handlers turn them off.
    if (MissionInfo* next = missions->GetNextMission()) {
      if (next->IsBossMission()) {
        SetActive(_objBossEncounterButton, true);
      } else {
        SetActive(_objNextAreaButton, true);
      }
    }
  }
}

// --- controller events ------------------------------------------------------------------

void UIGame::OnDamaged(Rock* i_rock, double i_damage, bool i_isCritical) {
  // A panel assigned to the screen comes before the shared one. With neither, the number is
  // dropped.
  UIPanelDamage* panel = _panelDamage != nullptr ? _panelDamage : UIPanelDamage::Instance();
  if (panel != nullptr) panel->OnDamaged(i_rock, i_damage, i_isCritical);
}

void UIGame::OnBreak(Rock* i_rock) {
  if (i_rock == nullptr) return;
  // The rock that completes the area brings up the win banner. For a boss area ActivateAreaPanel
  // shows none, but the count panel is still hidden.
  if (i_rock->IsClearTrigger()) {
    ActivateAreaPanel(false, true);
    SetActive(_objCountPanel, false);
  }
  // Undoes what the encounter set up: the menu returns, and there is no longer a boss to surrender
  // to.
  if (i_rock->IsBoss()) {
    ShowGameMenu(true);
    SetActive(_objBossSurrenderButton, false);
  }
}

void UIGame::OnEventBossEncounter() { ShowGameMenu(false); }

void UIGame::OnEventBossLand() {
  SetActive(_objBossMessage, true);
  // The narration is held back 1.5 s, while the message shows at once.
  PlaySound(SOUND_ID::NAR_BOSSENCOUNTER, 1.5f);
}

// Both flags false ask for the banner of a lost fight. The menu that the encounter closed is
// opened again here, since no OnBreak for the boss will do it.
void UIGame::OnEventBossFail() {
  SetActive(_objBossSurrenderButton, false);
  SetActive(_objCountPanel, false);
  ActivateAreaPanel(false, false);
  ShowGameMenu(true);
}

void UIGame::OnMessage(const std::string& i_msg, engine::Color i_color, int i_fontSize) {
  UIPanelDamage* panel = _panelDamage != nullptr ? _panelDamage : UIPanelDamage::Instance();
  if (panel != nullptr) panel->CreateText(i_msg, i_color, i_fontSize);
}

void UIGame::OnGemBoxActivated(BUGTYPE i_bugType) {
  if (_objGemBoxButton == nullptr) return;
  _objGemBoxButton->SetActive(true);
  // The button is useful without a treasure box component, so the bug type is passed on only when
  // there is one.
  if (auto* box = _objGemBoxButton->GetComponent<UITreasureBox>()) box->SetBugType(i_bugType);
}

void UIGame::OnGotoNextAera(MissionInfo* i_area) {
  // Cancelling first leaves one banner when two area changes come within 0.1 s. The banner reads
  // the current mission when it fires, so it names the later area.
  CancelInvoke(&UIGame::ActivateStartBanner);
  Invoke(&UIGame::ActivateStartBanner, 0.1f);
  SetActive(_objBossSurrenderButton, false);
  engine::Log("OnGotoNextArea : " + std::to_string(i_area != nullptr ? i_area->_idBoss : -1));
}

void UIGame::OnItemDrop() { SetActive(_objPanelDropItem, true); }

void UIGame::ActivateStartBanner() { ActivateAreaPanel(true, false); }

// The two flags make three banners: true and false for a start, false and true for a win, both
// false for a loss. Without a current mission or a panel nothing is shown.
void UIGame::ActivateAreaPanel(bool i_isStart, bool i_isWin) {
  MissionManager* missions = MissionManager::Instance();
  MissionInfo* area = missions != nullptr ? missions->GetCurMission() : nullptr;
  if (area == nullptr || _areaPanel == nullptr) return;
  if (area->IsBossMission() && i_isWin) return;
  // Filled in before the panel is switched off and on, so that whatever runs on enabling finds the
  // new area's data.
  _areaPanel->SetInfo(area, i_isStart, i_isWin);
  // Shown again from the start when it is already up.
  _areaPanel->node()->SetActive(false);
  _areaPanel->node()->SetActive(true);
}

// Shows the two nodes that belong to a running fight. Surrender and boss failure hide both again.
void UIGame::OnStartBattle() {
  SetActive(_objCountPanel, true);
  SetActive(_objBossSurrenderButton, true);
}

// --- buttons ----------------------------------------------------------------------------

void UIGame::OnClickAttack() {
  if (GameManager* game = GameManager::Instance()) game->Attack();
}

void UIGame::OnClickNextArea() {
  UIPopupManager::PlayClickSound();
  // Both buttons are hidden before the move. If the conditions for one still hold, RefreshArea
  // brings it back within about a second.
  SetActive(_objNextAreaButton, false);
  SetActive(_objBossEncounterButton, false);
  if (GameManager* game = GameManager::Instance()) game->GotoNextArea();
}

void UIGame::OnClickBossEncounter() {
  UIPopupManager::PlayClickSound();
  SetActive(_objBossEncounterButton, false);
  // The menu is closed at the click already, ahead of the encounter event that closes it too.
  ShowGameMenu(false);
  if (GameManager* game = GameManager::Instance()) game->GotoNextArea();
}

// Restores the screen first, so the menu is back even when there is no controller to leave the
// fight through.
void UIGame::OnClickBossSurrender() {
  UIPopupManager::PlayClickSound();
  SetActive(_objBossSurrenderButton, false);
  SetActive(_objCountPanel, false);
  ShowGameMenu(true);
  GameManager* game = GameManager::Instance();
  if (game != nullptr) {
    if (CharMain* fighter = game->Player()) fighter->SetFace(FACE_TYPE::DAMAGED, 2.f);
    game->GotoPrevArea();
  }
  PlaySound(SOUND_ID::VOICE_BOSSGIVEUP);
  PlaySound(SOUND_ID::SFX_BOSS_ESCAPE);
  if (SoundManager* sound = Sound()) sound->FadeOut(SOUND_ID::BGM_BOSS);
}

// The costume room, the dungeon and the leaderboard have no panel here. They return early and so
// do not count as panel openings for the ads.
void UIGame::OnClickToolBar(int i_index) {
  UIPopupManager::PlayClickSound();
  if (i_index == kPanelCloth) {
    if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::CLOTH, kClothFade);
    if (UIPopupManager* popup = UIPopupManager::Instance()) popup->ShowFade(true);
    return;
  }
  if (i_index == kPanelDungeon) {
    if (UIPopupManager* popup = UIPopupManager::Instance()) {
      popup->ShowAlert(UIPopupManager::kAlertGeneral, UIPanelAlert::TYPE::CLOSE,
                       engine::Localization::Get("MENU_DUNGEON"), engine::Localization::Get("Alert/TEXT_ALERT_READY"),
                       0.f);
    }
    return;
  }
  if (i_index == kPanelLeaderboard) {
    engine::Log("ShowLeaderboardUI Call");
    SocialManager::ShowLeaderboardUI();
    return;
  }
  PlaySound(SOUND_ID::SFX_PANEL_OPEN);
  // The index comes from the button's setup, so it is checked before it is used on the array.
  if (i_index >= 0 && i_index < static_cast<int>(_objPanel.size())) {
    UIPanel::Open(_objPanel[static_cast<std::size_t>(i_index)]);
  }
  UserData* user = UserData::Instance();
  if (user != nullptr && user->_isAdsMenu) {
    _panelOpenCount += 1;
    // Ads grow rarer as panels are opened. If the threshold stands at 3, the third opening asks
    // for one, the next takes 5 more openings and the one after that 7. The threshold rises even
    // when no ad could be shown.
    if (_panelOpenCount >= _adViewCount) {
      _panelOpenCount = 0;
      ShowInterstitial();
      _adViewCount += 2;
      // Saving comes last, after the count and the threshold have their new values.
      if (GameManager* game = GameManager::Instance()) game->Save();
    }
  }
}

void UIGame::ShowInterstitial() {
  // An unset callback counts as no ad loaded, so a build without ads ends in the log line below.
  const bool loaded = MenuInterstitial::isLoaded && MenuInterstitial::isLoaded();
  if (!loaded || !MenuInterstitial::show) {
    engine::Log("ShowInterstitial is fail");
    return;
  }
  const bool shown =
      MenuInterstitial::show([](const std::string& i_result) { engine::Log("InterstitialCallBack : " + i_result); });
  if (!shown) {
    engine::Log("ShowInterstitial is fail");
    return;
  }
  // Reached only when the ad was really shown, so failed attempts are not counted.
  if (PlayData* play = PlayData::Instance()) play->AddAdsClick();
}

void UIGame::OnClickItemDrop() {
  UIPopupManager::PlayClickSound();
  GameManager* game = GameManager::Instance();
  if (game == nullptr) return;
  if (RelicManager* relics = game->GetRelicManager()) relics->ItemDrop(true, 100, true);
}

void UIGame::Refresh() {
  engine::Log("UIGame.Refresh");
  if (_skillBar != nullptr) {
    // The skill bar rebuilds itself when it is shown again.
    if (_skillBar->node()->activeSelf()) {
      // Switching it off and on is what triggers the rebuild. A hidden bar is left alone, as it
      // will rebuild when it is next shown.
      _skillBar->node()->SetActive(false);
      _skillBar->node()->SetActive(true);
    }
  }
}

void UIGame::ShowGameMenu(bool i_open) {
  if (_gameMenu == nullptr) return;
  if (i_open) {
    _gameMenu->OpenMenu();
  } else {
    _gameMenu->CloseMenu();
  }
}

}  // namespace rb
