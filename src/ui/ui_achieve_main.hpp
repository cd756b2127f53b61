#pragma once
// The achievement screen: UIAchieveMain lists every achievement of the table, in table
// order, one UIPanelAchieve row each; a row shows the step numeral, the progress towards the
// current target, the reward of the step and the button that claims it.
#include <functional>
#include <vector>

#include "engine/math.hpp"
#include "ui/ui_panel.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class AchieveInfo;
class UIAchieveMain;

class UIPanelAchieve : public engine::Behaviour {
 public:
  static constexpr engine::Color kButtonOn{90.f / 255.f, 234.f / 255.f, 241.f / 255.f, 1.f};
  static constexpr engine::Color kButtonOff{35.f / 255.f, 75.f / 255.f, 77.f / 255.f, 1.f};

  // The row of the default layout under i_parent (608 x 108).
  static UIPanelAchieve* Create(engine::Node* i_parent);

  void SetInfo(AchieveInfo* i_info, UIAchieveMain* i_main);
  void Refresh();
  // Claims the current step; the whole screen is redrawn (the badge counts too).
  void OnClickReward();

  AchieveInfo* _info = nullptr;
  UIAchieveMain* _main = nullptr;
  engine::ui::Text* _textName = nullptr;
  engine::ui::Image* _imageIcon = nullptr;
  engine::ui::Image* _imageReward = nullptr;
  engine::ui::Text* _textReward = nullptr;
  engine::ui::Slider* _slider = nullptr;
  engine::ui::Text* _textProgress = nullptr;
  engine::ui::Image* _imageBack = nullptr;
  engine::ui::Button* _btnReward = nullptr;
  engine::ui::Image* _imageButton = nullptr;
};

class UIAchieveMain : public UIPanel {
 public:
  static constexpr float kRowHeight = 114.f;
  static constexpr float kContentWidth = 608.f;
  // The rows follow the counters while the screen is open.
  static constexpr float kRefreshTime = 1.f;

  static engine::Node* Build(engine::Node* i_parent);

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void PanelClose() override;

  // One row per achievement (on start).
  void InitPanel();
  // Every row redrawn.
  void Refresh();

  static float RowY(int i_index) { return -kRowHeight * static_cast<float>(i_index) - kRowHeight * 0.5f; }

  std::function<UIPanelAchieve*(engine::Node* i_parent)> _prefPanel = &UIPanelAchieve::Create;
  engine::Node* _trRoot = nullptr;
  engine::ui::Text* _textCount = nullptr;
  std::vector<UIPanelAchieve*> _listPanel;
  engine::Color _colComplete{0.18f, 0.32f, 0.3f, 0.96f};
  engine::Color _colNormal{0.16f, 0.15f, 0.21f, 0.96f};
  // The animator's last trigger ("close").
  std::string _anim;
  float _time = 0.f;

 private:
  bool _isBuilt = false;
};

}  // namespace rb
