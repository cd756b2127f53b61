#pragma once
// UIPanelMerc: one row of the mercenary list. It shows the mercenary's name, description,
// level, its DPS now and after the bundle, its share of the total DPS, the milestone bar and
// the price of the bundle, and buys the bundle through MercManager.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/behaviour.hpp"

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

class MercInfo;
class UIPanelMercMain;

// How many levels one press of a buy button buys.
enum class BUNDLE_TYPE : int32_t { ONE = 0, TEN = 1, HUNDRED = 2, MAX = 3 };

std::string_view ToString(BUNDLE_TYPE i_value);
std::optional<BUNDLE_TYPE> ParseBundleType(std::string_view i_name);
bool Parse(std::string_view i_name, BUNDLE_TYPE& o_value);
// 100 for HUNDRED, 10 for TEN, 1 for anything else (MAX included).
int BundleCount(BUNDLE_TYPE i_bundle);

class UIPanelMerc : public engine::Behaviour {
 public:
  static constexpr std::string_view kBuyAnim = "buy";

  // The row of a default layout under i_parent (608 x 140 slot).
  static UIPanelMerc* Create(engine::Node* i_parent);

  void SetInfo(const MercInfo* i_info, BUNDLE_TYPE i_bundle);
  void Refresh(BUNDLE_TYPE i_bundle);
  // The bundle can be bought now; with i_showAlert short gold says so.
  bool IsEnableBuy() const { return IsEnableBuy(false); }
  bool IsEnableBuy(bool i_showAlert) const;
  void OnClickBuy();

  const MercInfo* _info = nullptr;
  BUNDLE_TYPE _bundle = BUNDLE_TYPE::ONE;
  bool _isBuyEnable = false;
  engine::Node* _rtRoot = nullptr;
  engine::Node* _objRoot = nullptr;
  UIPanelMercMain* _mercMain = nullptr;
  engine::ui::Text* _textName = nullptr;
  engine::ui::Text* _textInfo1 = nullptr;
  engine::ui::Text* _textInfo2 = nullptr;
  engine::ui::Text* _textDmgRate = nullptr;
  engine::ui::Text* _textCount = nullptr;
  engine::ui::Text* _textPrice = nullptr;
  engine::ui::Text* _textLevelLimit = nullptr;
  engine::ui::Text* _textButton = nullptr;
  engine::ui::Image* _imageIcon = nullptr;
  engine::ui::Image* _imageButton = nullptr;
  engine::ui::Button* _btnBuy = nullptr;
  engine::ui::Slider* _sliderLevel = nullptr;
  // The animator's last trigger ("buy").
  std::string _anim;
  int _mercLevel = -1;
  int _minLevel = 0;
  int _maxLevel = 0;
  // Share of the total mercenary DPS in percent, as last shown.
  double _dmgShare = 0.0;
  double _price = 0.0;
};

}  // namespace rb
