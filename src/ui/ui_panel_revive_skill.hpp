#pragma once
// The revive-skill list of the revive scene: six pages (RELIC, BUG, POWER, MERC, TIME,
// MISSION), each listing the revive skills of its type the fighter is close enough to buy,
// as skill rows bought with rebirth coins. UIPanelReviveHeader names the page.
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "ui/ui_skill_item.hpp"

namespace engine {
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class UIPanelReviveHeader : public engine::Behaviour {
 public:
  // Name ("TEXT_<key>"), description ("TEXT_RTDESC_<key>") and icon of page i_index.
  void UpdatePageHeader(int i_index);
  // The icon of the page's first revive skill; empty outside the six pages.
  static std::string IconOf(int i_index);

  engine::ui::Text* _textName = nullptr;
  engine::ui::Text* _textDesc = nullptr;
  engine::ui::Image* _imageIcon = nullptr;
};

class UIPanelReviveSkill : public engine::Behaviour, public ISkillPanelOwner {
 public:
  static constexpr float kRowHeight = 130.f;
  static constexpr float kRowX = 320.f;
  static constexpr float kContentWidth = 640.f;
  static constexpr float kRefreshDelay = 0.1f;
  static constexpr float kCheckTime = 1.f;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  // Lists the skills of a revive type (1 .. 6: page type - 1).
  void InitPanel(int i_type);
  // The header and the page text of the current page.
  void UpdatePageInfo();
  void OnClickPrev();
  void OnClickNext();
  // Rows redrawn 0.1 s later (a level was bought).
  void Refresh() override;

  bool GetDefMaterial(engine::ui::Image* i_icon) override;
  bool GetGrayMaterial(engine::ui::Image* i_icon) override;

  static float RowY(int i_index) { return -kRowHeight * static_cast<float>(i_index) - kRowHeight * 0.5f; }

  std::function<UIPanelSkill*(engine::Node* i_parent)> _prefSkillPanel = &UIPanelSkill::Create;
  engine::Node* _trRoot = nullptr;
  engine::ui::Text* _textPage = nullptr;
  UIPanelReviveHeader* _header = nullptr;
  std::vector<UIPanelSkill*> _listSkillPanel;
  int _curPage = 0;
  int _maxPage = 6;
  // The animator's last trigger ("openLeft", "openRight").
  std::string _anim;
  float _time = 0.f;

 private:
  void RefreshRows();
  bool _isStarted = false;
};

}  // namespace rb
