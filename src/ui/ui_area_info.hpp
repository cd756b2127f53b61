#pragma once
// The area pieces of the battle screen: the area banner ("start", "CLEAR!", "LOSE"), the
// next-area button with its automatic advance, the boss message before a boss fight and
// the boss countdown.
#include <string>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine {
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class MissionInfo;
class RockManager;
class UIGame;

// "Area {n / 100 + 1}-{n mod 100}" with n = area id + 1.
std::string AreaNumberText(int i_idArea);

class UIAreaInfo : public engine::Behaviour {
 public:
  // Length of the banner's animation; it hides itself at the end.
  static constexpr float kShowTime = 2.5f;
  static constexpr float kStartY = 150.f;
  static constexpr float kResultY = -50.f;

  void SetInfo(const MissionInfo* i_msnInfo, bool i_isStart, bool i_isWin);
  void OnEnable() override;
  void OnAniEnd();

  const MissionInfo* _msnInfo = nullptr;
  engine::ui::Text* _textAreaNumber = nullptr;
  engine::ui::Text* _textAreaName = nullptr;
  engine::ui::Text* _textStart = nullptr;
  engine::ui::Text* _textClear = nullptr;
  engine::Node* _rtAnchor = nullptr;
  engine::Node* _objShadow = nullptr;
};

class UINextAreaButton : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;
  // The button's appearing animation.
  void OnEnable() override;

  float _curTime = 0.f;
  float _nextGoTime = 5.f;
  UIGame* _uiGame = nullptr;
};

class UIBossMessage : public engine::Behaviour {
 public:
  // Length of the message's animation.
  static constexpr float kShowTime = 2.5f;

  void OnEnable() override;
  // The animation stops with the message: a hidden message never starts the countdown.
  void OnDisable() override;
  void OnAniEnd();

  UIGame* _uiGame = nullptr;
};

class UIPanelBossCount : public engine::Behaviour {
 public:
  void Update() override;
  void OnEnable() override;

  RockManager* _rockManager = nullptr;
  engine::ui::Image* _imageGauge = nullptr;
  engine::ui::Text* _textCount = nullptr;
  engine::Color _colorStart{0.2f, 0.9f, 0.3f, 1.f};
  engine::Color _colorEnd{1.f, 0.1f, 0.1f, 1.f};
  int _count = -1;
  // The last trigger given to the animator ("second1", "second2", "second3").
  std::string _anim;
};

}  // namespace rb
