/*
 * Runs the revive scene from its fade-in to the return to battle. Start begins the fade and the
 * music and schedules OpenRevivePanel after _delay seconds, while Update keeps the coin text
 * current once the data is ready. Leaving goes through OnClickRevive, which takes effect once,
 * asks for the battle scene kGameDelay seconds later and saves the user's data.
 */
#include "ui/ui_rebirth.hpp"

#include "audio/sound_id.hpp"
#include "audio/sound_manager.hpp"
#include "data/initialize_manager.hpp"
#include "data/util.hpp"
#include "engine/device.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "player/user_data.hpp"
#include "ui/scene_changer.hpp"
#include "ui/ui_back_key.hpp"
#include "ui/ui_panel_fade_start.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

void UIRebirth::Start() {
  if (_panelFade != nullptr) _panelFade->FadeStart(true);
  if (_objPanelRevive != nullptr) _objPanelRevive->SetActive(false);
  InitializeManager::Init();
  _isInit = InitializeManager::IsInit();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SOUND_ID::BGM_REVIVE);
  Invoke(&UIRebirth::OpenRevivePanel, _delay);
}

void UIRebirth::OnEnable() {
  UIBackKey::Register(this, UIBackKey::LAYER::SCREEN, [this] {
    // The panel's active state is the gate, so a press during the opening delay does nothing here.
    if (_objPanelRevive != nullptr && _objPanelRevive->activeSelf()) OnClickRevive();
  });
}

void UIRebirth::OnDisable() { UIBackKey::Unregister(this); }

void UIRebirth::Update() {
  // Once initialization has reported done it is not asked again; until then the coin text is left
  // untouched.
  if (!_isInit) _isInit = InitializeManager::IsInit();
  if (_isInit && _textRebirthCoin != nullptr) {
    if (const UserData* user = UserData::Instance()) _textRebirthCoin->SetText(Util::GetMoneyString(user->RebirthCoin()));
  }
  // The back key leaves the way the revive button does, once the panel is up.
  UIBackKey::Dispatch();
}

void UIRebirth::OpenRevivePanel() {
  if (_objPanelRevive != nullptr) _objPanelRevive->SetActive(true);
}

void UIRebirth::OnClickRevive() {
  // The flag is not cleared again, so the scene change and the saves are requested once. Disabling
  // the button below would not stop the back key.
  if (_isReviving) return;
  _isReviving = true;
  UIPopupManager::PlayClickSound();
  if (_btnRevive != nullptr) _btnRevive->interactable = false;
  if (SoundManager* sound = SoundManager::Instance()) {
    // Revive music that is still current stops at once; otherwise it is faded out by its id.
    if (sound->_curBGM == SOUND_ID::BGM_REVIVE) {
      sound->StopBGM();
    } else {
      sound->FadeOut(SOUND_ID::BGM_REVIVE);
    }
    sound->PlaySound(SOUND_ID::SFX_CLICK_REVIVE);
    sound->PlaySound(SOUND_ID::VOICE_REVIVE);
  }
  if (_panelFade != nullptr) _panelFade->FadeStart(false);
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::GAME, kGameDelay);
  // The new wallet and the revive skills bought are on disk before the battle starts.
  if (UserData* user = UserData::Instance()) {
    user->SaveBuff();
    user->SaveES();
  }
}

}  // namespace rb
