#pragma once
// UIPanelSkill: one row of a skill list (the skill screen and the revive-skill pages). It
// shows the owned level, the effect of the next level, the milestone multiplier or the
// fighter level still needed, and the price in the skill's currency, and buys the next
// level through SkillManager. The list that owns it answers ISkillPanelOwner.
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

class SkillInfo;

// What a skill row asks of its list. A list that does not look after the icon's material
// keeps the defaults, and the icon stays as it is.
class ISkillPanelOwner {
 public:
  virtual ~ISkillPanelOwner() = default;
  // A level was bought: the list redraws its rows.
  virtual void Refresh() = 0;
  // The icon of a row that can (or cannot) be bought now; false when not answered.
  virtual bool GetDefMaterial(engine::ui::Image* /*i_icon*/) { return false; }
  virtual bool GetGrayMaterial(engine::ui::Image* /*i_icon*/) { return false; }
};

class UIPanelSkill : public engine::Behaviour {
 public:
  static constexpr std::string_view kBuyAnim = "buy";
  static constexpr std::string_view kNotBuyable = "TEXT_SKILL_NOT_BUYABLE";

  // The row of a default layout under i_parent (640 x 130 slot).
  static UIPanelSkill* Create(engine::Node* i_parent);

  void SetInfo(const SkillInfo* i_info);
  void Refresh();
  // The next level can be bought now; with i_showAlert the reason it cannot is shown.
  bool IsEnableBuy() const { return IsEnableBuy(false); }
  bool IsEnableBuy(bool i_showAlert) const;
  void OnClickBuyButton();
  // One line per effect column, from owning i_level levels to one more.
  std::string GetInfoText2(int i_level) const;
  // Money notation for the format "m", else the numeric format ("n0" when empty).
  static std::string GetInfoValue(double i_value, std::string_view i_format = "n0");
  double GetNextSkillPrice() const;

  const SkillInfo* _info = nullptr;
  engine::ui::Image* _imageIcon = nullptr;
  engine::ui::Image* _imageCoin = nullptr;
  engine::ui::Image* _imageButton = nullptr;
  engine::Node* _trCoin = nullptr;
  engine::ui::Button* _btnBuy = nullptr;
  ISkillPanelOwner* _objMainPanel = nullptr;
  float _length = 0.f;
  engine::ui::Text* _textName = nullptr;
  engine::ui::Text* _textInfo1 = nullptr;
  engine::ui::Text* _textInfo2 = nullptr;
  engine::ui::Text* _textLevel = nullptr;
  engine::ui::Text* _textPrice = nullptr;
  engine::ui::Text* _textButton = nullptr;
  engine::ui::Text* _textActiveLevel = nullptr;
  engine::ui::Slider* _sliderLevel = nullptr;
  // The animator's last trigger ("buy").
  std::string _anim;
  int _skillLevel = 0;
  int _minLevel = 0;
  int _maxLevel = 0;
};

}  // namespace rb
