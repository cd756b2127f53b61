#pragma once
// UIGameTopBar: gold, rubies, level and experience, tap power, mercenary damage per second
// and rebirth coins, refreshed every half second. Gold and rubies count towards the wallet
// and their panels widen smoothly with the number.
#include "engine/behaviour.hpp"

namespace engine {
class Node;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class UIGameTopBar : public engine::Behaviour {
 public:
  static constexpr float kRefresh = 0.5f;

  void Update() override;
  // One refresh now.
  void Refresh();

  engine::ui::Text* _textGold = nullptr;
  engine::Node* _trPanelGold = nullptr;
  float _xMinGold = 0.f;
  engine::ui::Text* _textCrystal = nullptr;
  engine::Node* _trPanelCrystal = nullptr;
  float _xMinCrystal = 0.f;
  float _mulPanelPos = 1.5f;
  float _addPanelPos = -60.f;
  engine::ui::Text* _textLevel = nullptr;
  engine::ui::Text* _textExp = nullptr;
  engine::ui::Text* _textHit = nullptr;
  engine::ui::Text* _textDPS = nullptr;
  engine::ui::Text* _textRebirthCoin = nullptr;
  engine::ui::Slider* _sliderExp = nullptr;
  double _curGold = 0.0;
  double _curCrystal = 0.0;
  float _timeUpdate = 0.f;
};

// Moves a widget's lower-left corner (offset from its anchors) and keeps its upper-right.
void SetOffsetMin(engine::Node* i_node, float i_x, float i_y);

}  // namespace rb
