#pragma once
// The game menu of the battle screen: a column of entries shown from a player level,
// folded while a boss fight runs, with red badges counting what the player could do now.
// Also the generic tab bar and the bottom bar that makes room for a banner.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class CharData;

class UIGameMenuButton : public engine::Behaviour {
 public:
  static constexpr const char* kOpenTrigger = "MenuButtonOpen";
  static constexpr const char* kCloseTrigger = "MenuButtonClose";
  // Length of the fold and unfold animations.
  static constexpr float kAnimLength = 0.25f;

  void Awake() override;
  void Update() override;

  void OpenButton(float i_delay);
  void CloseButton(float i_delay);
  void OpenButtonTrigger();
  void CloseButtonTrigger();
  void OnAniEnd();
  void SetNoticeCount(int i_count);

  // The animation: enabled only while it plays; the last trigger it was given.
  bool IsAnimEnabled() const { return _animEnabled; }
  const std::string& LastTrigger() const { return _lastTrigger; }
  bool IsFolded() const { return _folded; }

  engine::Node* _objNotice = nullptr;
  engine::ui::Text* _textCount = nullptr;
  engine::ui::Button* _btn = nullptr;
  // What folds away (the picture and caption); this node when not set.
  engine::Node* _trBody = nullptr;

 private:
  void Play(const char* i_trigger, bool i_fold);
  bool _animEnabled = false;
  bool _folded = false;
  float _animTime = 0.f;
  std::string _lastTrigger;
};

class MenuCheck {
 public:
  void CheckLevel(int i_userLevel);

  int32_t _level = 1;
  UIGameMenuButton* _btn = nullptr;
  // Entries whose panel is not in the game yet stay hidden.
  bool _isAvailable = true;
};

class UIPanelGameMenu : public engine::Behaviour {
 public:
  static constexpr int kEntrySkill = 1;
  static constexpr int kEntryMerc = 2;
  static constexpr int kEntryArtifact = 3;
  static constexpr int kEntryAchieve = 4;
  static constexpr int kEntryLeaderboard = 6;
  static constexpr int kEntryRebirth = 7;
  static constexpr int kEntryDungeon = 8;
  static constexpr int kEntryCloth = 9;
  static constexpr float kCheckFirst = 0.5f;
  static constexpr float kCheckRepeat = 3.f;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void OpenMenu();
  void CloseMenu();
  void OnEventLevelUp(CharData& i_charData);

  int CheckPowerUp();
  int CheckMerc();
  int CheckAritfact();
  int CheckAchieve();
  void CheckRevive();
  void CheckAllMenu();

  std::vector<MenuCheck> _objMenuButton;
  bool _isOpen = true;
  int32_t _skillCount = -1;
  int32_t _mercCount = -1;
  int32_t _relicCount = -1;
  int32_t _achieveCount = -1;
  int32_t _artifactCount = -1;

 private:
  engine::Routine CheckLoop();
  void SendCount(int i_entry, int i_count);
  void ApplyLevel();
  bool _subscribed = false;
};

class UIToolBar : public engine::Behaviour {
 public:
  void OnClickButton(int i_index);

  std::vector<engine::ui::Image*> _imgButton;
  std::vector<engine::Node*> _objPanel;
  engine::Color _colPressed{1.f, 1.f, 1.f, 1.f};
  engine::Color _colReleased{0.6f, 0.6f, 0.6f, 1.f};
};

class UIBottomBarPosition : public engine::Behaviour {
 public:
  void Awake() override;
  void Refresh();

  engine::Node* _rt = nullptr;
  float _ay = 20.f;
  float _dy = 150.f;
};

}  // namespace rb
