#pragma once
// UIClothRoom: the costume room. Every open costume of the table is listed with its price;
// a tap buys it (rubies) or, once bought, wears it. The back button returns to battle.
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

class ClothInfo;

class UIClothRoom : public engine::Behaviour {
 public:
  static constexpr float kBackDelay = 0.5f;

  struct Row {
    ClothInfo* info = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Text* state = nullptr;
  };

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Buys the costume of the row or, when bought, wears it.
  void OnClickCloth(int i_row);
  void OnClickBack();
  void Refresh();

  engine::Node* _trList = nullptr;
  engine::ui::Text* _textCrystal = nullptr;
  std::vector<Row> _rows;

 private:
  void BuildRows();
};

// UIRevive: the short scene after a rebirth; back to battle after _delay seconds.
class UIRevive : public engine::Behaviour {
 public:
  void Start() override;
  void GoGame();

  float _delay = 3.f;
};

}  // namespace rb
