#pragma once
// UIPanelDropItem: the reward panel after a smashed boss. It lists the drops of the relic
// manager's last roll two to a row; OK appears after a second and, unless the roll was a
// test drop, moves on to the next area.
#include <array>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "progression/drop_item.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class RelicManager;

class UIPanelItem : public engine::Behaviour {
 public:
  void SetDropItem(const DropItem& i_item);

  DropItem _item;
  engine::ui::Image* _imageBack = nullptr;
  engine::ui::Image* _imageIcon = nullptr;
  engine::ui::Text* _textName = nullptr;
};

class UIPanelDropItem : public engine::Behaviour {
 public:
  static constexpr int kSlots = 10;
  static constexpr float kOkDelay = 1.f;

  // Size of the back panel for a number of drops: two to a row.
  static engine::Vec2 BackSize(int i_count);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void ShowOK();
  void OnClickOK();

  int _countItem = 0;
  engine::Node* _rtBack = nullptr;
  std::array<UIPanelItem*, kSlots> _panelItem{};
  engine::ui::Button* _btnOK = nullptr;
  // The last trigger of the OK button's animator ("start").
  std::string _animOK;
  std::array<engine::Node*, 2> _trLight{};
  std::array<float, 2> _lightSpeed{0.6f, -0.4f};
  // The roll to show; the controller's when not set.
  RelicManager* _relicManager = nullptr;

 private:
  RelicManager* Relics() const;
};

}  // namespace rb
