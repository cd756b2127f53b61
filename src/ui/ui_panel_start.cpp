/*
 * Runs the title show until the battle begins. Start either goes straight into the battle when the
 * run is already going, or sets up the lobby: a fighter with closed eyes, the lobby music, a
 * delayed logo and banner, and a sign-in request. Update then lets the music's playback position
 * open and close the eyes and time the dances. A tap runs OnClickStart and StartGame at once and
 * OnAniEnd after the closing animation; OnAniEnd shows the game panels, starts the battle and
 * destroys the panel's node. _isStarted ends the show and lets StartGame act once.
 */
#include "ui/ui_panel_start.hpp"

#include "audio/sound_id.hpp"
#include "audio/sound_manager.hpp"
#include "audio/sound_object.hpp"
#include "battle/cam_manager.hpp"
#include "battle/char_main.hpp"
#include "battle/face_type.hpp"
#include "battle/game_manager.hpp"
#include "data/initialize_manager.hpp"
#include "engine/audio_source.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/social_manager.hpp"
#include "player/user_data.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_logo.hpp"
#include "ui/ui_title.hpp"

namespace rb {

namespace {

void SetActive(engine::Node* i_node, bool i_active) {
  if (i_node != nullptr) i_node->SetActive(i_active);
}

bool BannersOn() {
  const UserData* user = UserData::Instance();
  return user != nullptr && user->_isAdsBanner;
}

// The hook is empty until the ad layer installs it, and calling an empty std::function throws, so
// it is tested first.
void RequestBanner() {
  if (BannersOn() && StartBanner::show) StartBanner::show();
}

}  // namespace

// Looked up anew on each call instead of being cached, so a player that the game manager gets
// later is still found. The result can be null.
CharMain* UIPanelStart::Fighter() const {
  if (_fighter != nullptr) return _fighter;
  GameManager* game = GameManager::Instance();
  return game != nullptr ? game->Player() : nullptr;
}

// _objBGM is a raw pointer to an object this panel doesn't own. _bgmAlive is tested before the
// pointer is handed out, so a sound object that is gone reads as no music.
SoundObject* UIPanelStart::LobbyMusic() const {
  return _objBGM != nullptr && !_bgmAlive.expired() ? _objBGM : nullptr;
}

// A missing user counts as a run that has not started, so the fade shows then too.
void UIPanelStart::Awake() {
  const UserData* user = UserData::Instance();
  if (user == nullptr || !user->_isGameStart) SetActive(_objPanelFade, true);
}

void UIPanelStart::Start() {
  engine::Log("UIPanelStart 1");
  InitializeManager::Init();
  UserData* user = UserData::Instance();
  if (user != nullptr && user->_isGameStart) {
    // Back from another scene: no title show.
    _isQuickStart = true;
    // StartGame reads _isQuickStart and calls OnAniEnd itself, so the flag is set first. The
    // return matters: the lobby setup below would hide the game panels that OnAniEnd has just
    // shown.
    StartGame();
    return;
  }
  if (_textVersion != nullptr) _textVersion->SetText(VersionText());
  SetActive(_objPanelGame, false);
  SetActive(_objPanelTopBar, false);
  if (CharMain* fighter = Fighter()) {
    fighter->SetFace(FACE_TYPE::EYE_CLOSE);
    fighter->BlinkEnable(false);
    fighter->_isLookAt = false;
  }
  ActiveCineCam(0);
  RequestBanner();
  if (SoundManager* sound = SoundManager::Instance()) {
    _objBGM = sound->PlayBGM(SOUND_ID::BGM_LOBBY);
    if (_objBGM != nullptr) _bgmAlive = _objBGM->lifetime();
  }
  Invoke(&UIPanelStart::OpenBanner, 0.5f);
  Invoke(&UIPanelStart::OpenLogo, 0.2f);
  engine::Log("SignIn Start");
  // The sign-in can answer after the player has started the battle and this panel is gone. The
  // callback holds a weak handle and tests it before it touches any member.
  const std::weak_ptr<const void> alive = lifetime();
  SocialManager::SignIn([this, alive](bool i_success) {
    if (alive.expired()) return;
    if (i_success) {
      engine::Log("User logged in successfully.");
      OpenNoticePanel();
      return;
    }
    engine::Log("User login failed.");
    if (UIPopupManager* popup = UIPopupManager::Instance()) {
      popup->ShowAlert(UIPopupManager::kAlertGeneral, UIPanelAlert::TYPE::CLOSE, engine::Localization::Get("Alert/TEXT_ALERT"),
                       engine::Localization::Get("Alert/TEXT_ALERT_LOGINFAIL"), 0.f);
    }
    // The login panel offers another try; its button leads back to the start either way.
    SetActive(_objPanelStart, false);
    SetActive(_objPanelLogin, true);
    if (_btnStart != nullptr) _btnStart->interactable = false;
    // After a failure the notice waits 2 s behind the alert; after a success it opens at once.
    Invoke(&UIPanelStart::OpenNoticePanel, 2.f);
  });
}

void UIPanelStart::Update() {
  if (_isStarted) return;
  SoundObject* music = LobbyMusic();
  CharMain* fighter = Fighter();
  // Without music or a fighter the show stands still. Music without a source counts as position 0,
  // which keeps closed eyes closed.
  if (music == nullptr || fighter == nullptr) return;
  fighter->UpdatePositionToOrigin(0.f, 0.f, 0.f);
  const float position = music->_source != nullptr ? music->_source->time() : 0.f;
  // The eyes are open only between _timeOpenEye and _timeCloseEye of the track. With the defaults
  // 10 and 30, position 12 opens them, the first dance follows 0.6 s later, and a position past 30
  // closes them. They open again only if playback comes back into that window.
  if (_isOpenEye) {
    if (position > _timeCloseEye) {
      // Returning here keeps a dance that falls due in the same frame from replacing the ready
      // pose set by CloseEye.
      CloseEye();
      return;
    }
    _timeDanceChange -= engine::Time::deltaTime();
    if (_timeDanceChange <= 0.f) CharacterRandomDance();
  } else if (position > _timeOpenEye && position < _timeCloseEye) {
    OpenEye();
    _timeDanceChange = 0.6f;
  }
}

void UIPanelStart::OpenEye() {
  _isOpenEye = true;
  if (CharMain* fighter = Fighter()) {
    fighter->BlinkEnable(true);
    fighter->SetFace(FACE_TYPE::DEFAULT);
  }
  ActiveCineCam(1);
}

void UIPanelStart::CloseEye() {
  _isOpenEye = false;
  if (CharMain* fighter = Fighter()) {
    fighter->SetFace(FACE_TYPE::EYE_CLOSE);
    fighter->BlinkEnable(false);
    fighter->_isLookAt = false;
    fighter->DanceReady();
  }
  ActiveCineCam(0);
}

// Picks a dance, sets the face that goes with it and decides how long it runs before Update calls
// again. Dances 1 and 3 replace the default face with a smile.
void UIPanelStart::CharacterRandomDance() {
  CharMain* fighter = Fighter();
  if (fighter == nullptr) return;
  fighter->SetFace(FACE_TYPE::DEFAULT);
  fighter->BlinkEnable(true);
  fighter->_isLookAt = true;
  // The upper bound stays at 1 or more even if _danceMax is set to 0 or below.
  const int d = engine::Random::Range(0, std::max(1, _danceMax));
  _lastDance = d;
  fighter->ActionDance(d);
  float base = 6.f;
  switch (d) {
    case 0: base = 15.f; break;
    case 1: fighter->SetFace(FACE_TYPE::SMILE); base = 4.f; break;
    case 2: base = 3.f; break;
    case 3: fighter->SetFace(FACE_TYPE::SMILE); base = 12.f; break;
    default: break;
  }
  // The hold time is the dance's base plus up to 2 s: dance 0 lasts 15 to 17 s, dance 2 lasts 3 to
  // 5 s, and an index without a case 6 to 8 s.
  _timeDanceChange = engine::Random::Range(base, base + 2.f);
  if (engine::Node* model = fighter->Model()) {
    // Each dance change moves the model a tenth of the way back to its local origin and a tenth of
    // the way to a yaw of -180 degrees, so it never snaps. An offset of 1 becomes 0.9, then 0.81.
    model->SetLocalPosition(model->localPosition() * 0.9f);
    model->SetLocalRotation(engine::Quat::Slerp(model->localRotation(), engine::Quat::Euler(0.f, -180.f, 0.f), 0.1f));
  }
}

void UIPanelStart::ActiveCineCam(int i_idxCam) {
  GameManager* game = GameManager::Instance();
  CamManager* cams = game != nullptr ? game->GetCamManager() : nullptr;
  // i_idxCam is an index into _cineCam, not a camera number: by default 0 selects virtual camera 2
  // and 1 selects camera 0. Other indices are ignored.
  if (cams == nullptr || i_idxCam < 0 || i_idxCam >= static_cast<int>(_cineCam.size())) return;
  cams->ActiveCineCam(_cineCam[static_cast<std::size_t>(i_idxCam)]);
}

// Switches music, camera and fighter from lobby to battle. The game manager's own start is left to
// OnAniEnd, which runs from here on a quick start and from the timer of OnClickStart otherwise.
void UIPanelStart::StartGame() {
  if (_isStarted) return;
  _isStarted = true;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SOUND_ID::BGM_GAME);
  ActiveCineCam(1);
  if (CharMain* fighter = Fighter()) {
    fighter->SetFace(FACE_TYPE::DEFAULT);
    fighter->BlinkEnable(true);
    fighter->_attackEnable = true;
    fighter->_isLookAt = true;
  }
  // Lets the next panel of the same run take the quick start.
  if (UserData* user = UserData::Instance()) user->_isGameStart = true;
  if (_isQuickStart) OnAniEnd();
  if (!_trChar.empty() && _trChar.front() != nullptr) {
    engine::World::Destroy(_trChar.front());
    // Drops the pointer along with the destroyed node, so the list keeps no dangling entry. Later
    // entries stay untouched.
    _trChar.erase(_trChar.begin());
  }
}

void UIPanelStart::OnClickStart() {
  if (_isClosing || _isStarted) return;
  // Set before anything else, so a second tap during the 0.6 s closing animation neither repeats
  // the sound nor queues another OnAniEnd.
  _isClosing = true;
  _anim = "close";
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SOUND_ID::SFX_GAME_START);
  if (_btnStart != nullptr) _btnStart->interactable = false;
  Invoke(&UIPanelStart::OnAniEnd, kCloseLength);
  StartGame();
}

void UIPanelStart::OnAniEnd() {
  // Drops a timed call that is still pending, so the battle isn't started a second time when this
  // was called directly.
  CancelInvoke(&UIPanelStart::OnAniEnd);
  SetActive(_objPanelGame, true);
  SetActive(_objPanelTopBar, true);
  if (GameManager* game = GameManager::Instance()) game->StartGame();
  engine::World::Destroy(node());
}

// Retries the sign-in from the login panel. Success or not, the start panel comes back with its
// button enabled, so playing doesn't depend on an account; only a success adds the alert.
void UIPanelStart::OnClickGoogleLogin() {
  UIPopupManager::PlayClickSound();
  const std::weak_ptr<const void> alive = lifetime();
  SocialManager::SignIn([this, alive](bool i_success) {
    if (alive.expired()) return;
    SetActive(_objPanelLogin, false);
    SetActive(_objPanelStart, true);
    if (_btnStart != nullptr) _btnStart->interactable = true;
    if (!i_success) {
      engine::Log("Google Login failure");
      return;
    }
    engine::Log("Google Login success");
    if (UIPopupManager* popup = UIPopupManager::Instance()) {
      popup->ShowAlert(UIPopupManager::kAlertGeneral, UIPanelAlert::TYPE::CLOSE, "Login",
                       "Login Success - name : " + SocialManager::LocalUserName() + ", id : " +
                           SocialManager::LocalUserId() + ", age : False",
                       0.f);
    }
    _anim = "startready";
  });
}

void UIPanelStart::OpenBanner() { RequestBanner(); }

void UIPanelStart::OpenLogo() {
  _anim = "open";
  if (_logo != nullptr) {
    // Set before Open, so the callback is in place however soon the animation ends.
    _logo->onOpened = [this] { PlayLogoSound(); };
    _logo->Open();
  }
}

void UIPanelStart::PlayLogoSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SOUND_ID::VOICE_LOGO);
}

void UIPanelStart::OpenNoticePanel() { SetActive(_objPanelNotice, true); }

}  // namespace rb
