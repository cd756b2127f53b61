#pragma once
// UIPanelStart: the start panel of the battle scene. Before the first battle of a run the
// fighter idles and dances to the lobby music until the player taps start; coming back
// from another scene the battle starts at once.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class CharMain;
class SoundObject;
class UILogo;

// The banner request of the start panel; the ad layer installs it.
struct StartBanner {
  static inline std::function<void()> show;
};

class UIPanelStart : public engine::Behaviour {
 public:
  // Length of the "close" animation.
  static constexpr float kCloseLength = 0.6f;

  void Awake() override;
  void Start() override;
  void Update() override;

  void StartGame();
  void OnClickStart();
  void OnAniEnd();
  void OnClickGoogleLogin();
  void OpenBanner();
  void OpenLogo();
  void PlayLogoSound();
  void OpenNoticePanel();
  void OpenEye();
  void CloseEye();
  void CharacterRandomDance();
  void ActiveCineCam(int i_idxCam);

  engine::Node* _objPanelGame = nullptr;
  engine::Node* _objPanelTopBar = nullptr;
  engine::Node* _objPanelFade = nullptr;
  engine::Node* _objPanelStart = nullptr;
  engine::Node* _objPanelLogin = nullptr;
  engine::Node* _objPanelNotice = nullptr;
  // The last animation asked for ("open", "close", "startready").
  std::string _anim;
  engine::ui::Button* _btnStart = nullptr;
  engine::ui::Text* _textVersion = nullptr;
  // The title's "open" animation; it calls PlayLogoSound at its end.
  UILogo* _logo = nullptr;
  bool _isQuickStart = false;
  float _timeDanceChange = 10.f;
  float _timeOpenEye = 10.f;
  float _timeCloseEye = 30.f;
  bool _isOpenEye = false;
  int32_t _danceMax = 4;
  SoundObject* _objBGM = nullptr;
  std::vector<engine::Node*> _trChar;
  // The panel's camera rigs as the battle's virtual cameras: 0 the lobby view, 1 the battle.
  std::array<int, 2> _cineCam{2, 0};
  // The fighter; the controller's when not set.
  CharMain* _fighter = nullptr;

  bool IsGameStarted() const { return _isStarted; }
  int LastDance() const { return _lastDance; }

 private:
  CharMain* Fighter() const;
  SoundObject* LobbyMusic() const;
  std::weak_ptr<const void> _bgmAlive;
  bool _isStarted = false;
  bool _isClosing = false;
  int _lastDance = -1;
};

}  // namespace rb
