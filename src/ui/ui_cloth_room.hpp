#pragma once
// The costume room "Cloth2": UIClothRoom lists the open costumes of one slot per tab (body,
// hair, accessory) as cards in a list that scrolls sideways, shows the fighter wearing what
// she tries on, and saves the costumes on leaving; UIClothTopBar shows the wallet.
#include <array>
#include <functional>
#include <vector>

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

class CostumeChange;
class UIIndicator;
class UIPanelClothItem;
enum class PARTTYPE : int32_t;

class UIClothTopBar : public engine::Behaviour {
 public:
  void Update() override;

  engine::ui::Text* _textGold = nullptr;
  engine::ui::Text* _textCrystal = nullptr;
};

class UIClothRoom : public engine::Behaviour {
 public:
  static constexpr float kBackDelay = 0.5f;
  static constexpr float kItemWidth = 210.f;
  static constexpr float kListHeight = 400.f;
  static constexpr float kFirstListDelay = 0.1f;
  static constexpr int kTabs = 4;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The open costumes of a slot, in table order, one card each.
  void InitScrollView(PARTTYPE i_partType);
  void InitBodyView();
  // Tabs 0, 1, 2: body, hair, accessory; 3: nothing yet (the "ready" text).
  void OnClickSelectTap(int i_index);
  // A costume was bought or worn: every card redrawn, the busy indicator on.
  void OnClickBuy();
  void OnEventCostumeEnd();
  void OnClickExit();
  void ShowIndicator(bool i_isActive);

  bool IsLeaving() const { return _isLeaving; }
  PARTTYPE CurrentPart() const { return _partType; }

  CostumeChange* _costume = nullptr;
  std::function<UIPanelClothItem*(engine::Node* i_parent)> _prefPanelCloth;
  engine::Node* _rtContent = nullptr;
  std::array<engine::ui::Image*, kTabs> _imageBack{};
  std::array<engine::Color, 2> _colorButton{engine::Color{1.f, 0.75f, 0.2f, 1.f}, engine::Color{0.45f, 0.45f, 0.5f, 1.f}};
  // Vertical place of the cards in the list (the list's middle).
  float _yPos = 0.f;
  engine::Node* _objReadyText = nullptr;
  UIIndicator* _indicator = nullptr;
  engine::Node* _objCamNormal = nullptr;
  std::vector<UIPanelClothItem*> _listItem;

 private:
  PARTTYPE _partType{1};
  bool _isLeaving = false;
};

}  // namespace rb
