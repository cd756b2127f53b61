#pragma once
// UIPanelClothItem: one costume card of the costume room: its name, description, bonus
// details, price in its own currency and the button that buys it or, once bought, wears it.
// Tapping the card itself tries the costume on the room's figure.
#include <array>
#include <string>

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

class ClothInfo;
class CostumeChange;
class UIClothRoom;
enum class CLOTHTYPE : int32_t;

class UIPanelClothItem : public engine::Behaviour {
 public:
  static constexpr engine::Vec2 kSize{200.f, 390.f};

  // A card of the default layout under i_parent.
  static UIPanelClothItem* Create(engine::Node* i_parent);

  void SetInfo(ClothInfo* i_info);
  void Refresh();
  // The term text of a bonus kind; empty for NONE.
  static std::string GetClothType(CLOTHTYPE i_type);
  // The equip and collect bonuses as the card shows them.
  static std::string DetailText(const ClothInfo& i_info);
  // Bought: wear it. Not bought: buy it when the wallet holds its price in its currency.
  void OnClickBuy();
  // The card: the room's figure shows this costume.
  void OnClickTryOn();

  UIClothRoom* _clothRoom = nullptr;
  ClothInfo* _info = nullptr;
  CostumeChange* _costume = nullptr;
  engine::ui::Text* _textName = nullptr;
  engine::ui::Text* _textInfo = nullptr;
  engine::ui::Text* _textInfoDetail = nullptr;
  engine::ui::Text* _textPrice = nullptr;
  engine::ui::Text* _textButton = nullptr;
  engine::ui::Image* _imageIcon = nullptr;
  engine::ui::Image* _imageCoin = nullptr;
  engine::ui::Image* _imageButton = nullptr;
  engine::ui::Image* _imageBack = nullptr;
  engine::ui::Image* _imageFrame = nullptr;
  engine::ui::Button* _btnBuy = nullptr;
  engine::ui::Button* _btnCard = nullptr;
  // Button pictures: wear, worn, buy.
  std::array<std::string, 3> _sprBtn{"UI/ButtonEquip", "UI/ButtonEquipped", "UI/ButtonBuy"};
  std::array<engine::Color, 3> _colorButton{engine::Color{0.3f, 0.7f, 1.f, 1.f}, engine::Color{0.45f, 0.45f, 0.5f, 1.f},
                                            engine::Color{0.95f, 0.62f, 0.15f, 1.f}};
  // Card backgrounds: not bought, bought, worn.
  std::array<engine::Color, 3> _colorBack{engine::Color{0.16f, 0.15f, 0.21f, 0.96f},
                                          engine::Color{0.16f, 0.22f, 0.3f, 0.96f},
                                          engine::Color{0.2f, 0.34f, 0.26f, 0.96f}};
};

}  // namespace rb
