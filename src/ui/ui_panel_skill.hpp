#pragma once
// The skill screen: UIPanelSkillMain lists the skills of one type per tab (stat ups,
// on-attack, active, utility) that the fighter is close enough to buy, with a badge per tab
// counting what can be bought now; UIPanelStat sums up the fighter's numbers above the list;
// UISkillTapButton is one tab's badge.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "ui/ui_panel.hpp"
#include "ui/ui_skill_item.hpp"

namespace engine {
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class UISkillTapButton : public engine::Behaviour {
 public:
  // The badge shows above 0, with the number.
  void SetCount(int i_count);

  engine::Node* _objNotice = nullptr;
  engine::ui::Text* _textCount = nullptr;
};

class UIPanelStat : public engine::Behaviour {
 public:
  static constexpr float kRefreshTime = 0.5f;
  static constexpr int kStats = 8;

  void Start() override;
  void Update() override;
  // Power, attack speed, critical rate and power, gold rate, absence seconds per payout,
  // experience rate and insect chance.
  void Refresh();

  std::array<engine::ui::Text*, kStats> _textStat{};
  float _time = 0.f;
};

class UIPanelSkillMain : public UIPanel, public ISkillPanelOwner {
 public:
  static constexpr int kTabs = 4;
  static constexpr float kRowHeight = 130.f;
  static constexpr float kRowX = 320.f;
  static constexpr float kContentWidth = 640.f;
  static constexpr float kRefreshDelay = 0.1f;
  static constexpr float kCheckTime = 1.f;

  static engine::Node* Build(engine::Node* i_parent);

  void Start() override;
  void OnEnable() override;
  void Update() override;

  // Lists the skills of a type (1 .. 4).
  void InitPanel(int i_type);
  // Rows and summary 0.1 s later.
  void Refresh() override;
  void OnClickType(int i_type);
  // Per tab, how many skills can be bought now; the badges show them.
  void CheckPowerUp();
  void PanelClose() override;

  bool GetDefMaterial(engine::ui::Image* i_icon) override;
  bool GetGrayMaterial(engine::ui::Image* i_icon) override;

  static float RowY(int i_index) { return -kRowHeight * static_cast<float>(i_index) - kRowHeight * 0.5f; }

  std::function<UIPanelSkill*(engine::Node* i_parent)> _prefSkillPanel = &UIPanelSkill::Create;
  engine::Node* _trRoot = nullptr;
  engine::Node* _trCursor = nullptr;
  std::array<engine::Node*, kTabs> _trButton{};
  std::array<UISkillTapButton*, kTabs> _tapButton{};
  std::array<engine::ui::Image*, kTabs> _imageType{};
  engine::Color _colTypePress{1.f, 0.75f, 0.2f, 1.f};
  engine::Color _colTypeNormal{0.45f, 0.45f, 0.5f, 1.f};
  UIPanelStat* _panelStat = nullptr;
  std::vector<UIPanelSkill*> _listSkillPanel;
  // The animator's last trigger ("close").
  std::string _anim;
  std::array<int, kTabs> _countActivated{};
  float _time = 0.f;
  int _curType = 1;

 private:
  void RefreshRows();
  void PaintTabs();
  bool _isStarted = false;
};

}  // namespace rb
