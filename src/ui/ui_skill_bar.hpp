#pragma once
// The bar of active-skill buttons on the battle screen. Each button shows its skill once
// learned, with the remaining active time (a fill and a number) and then the cool-down;
// pressing it switches the skill on through SkillManager.
#include <vector>

#include "engine/behaviour.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class Skill;
class SkillInfo;

class UIActiveSkillButton : public engine::Behaviour {
 public:
  void Update() override;

  // Looks the skill up; shown exactly when it is learned. False when not shown (a button
  // without a skill keeps its visibility).
  bool Refresh();
  void OnClickSkill();

  int _idSkill = -1;
  Skill* _skill = nullptr;
  int _idVoice = -1;
  engine::ui::Button* _btn = nullptr;
  engine::ui::Text* _textName = nullptr;
  engine::ui::Image* _imageIcon = nullptr;
  engine::ui::Image* _imageActiveTime = nullptr;
  engine::ui::Image* _imageCoolTime = nullptr;
  engine::ui::Text* _textTime = nullptr;
};

class UIActiveSkillBar : public engine::Behaviour {
 public:
  static constexpr float kRefreshDelay = 0.05f;

  // A bar under i_parent with one button per skill id (anchored at its top-left corner).
  static UIActiveSkillBar* Build(engine::Node* i_parent, const std::vector<int>& i_idSkill);
  // The ACTIVE skills of the definitions, in file order.
  static std::vector<int> ActiveSkillIds();

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void Refresh();
  // A level was bought: a newly learned skill joins the bar.
  void OnSkillBought(const SkillInfo& i_info);

  std::vector<UIActiveSkillButton*> _button;
  engine::Node* _objTitle = nullptr;
  std::vector<int> _idSkill;

 private:
  bool _isStarted = false;
  bool _isListening = false;
};

}  // namespace rb
