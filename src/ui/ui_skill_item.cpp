/*
 * Draws one skill row and buys its next level. SetInfo binds the row to a skill definition and
 * calls Refresh, which reads the owned level from SkillManager, stores it in _skillLevel and
 * derives the texts, price, colours and milestone bar from it. A click buys through SkillManager
 * and then redraws, through the owning list when there is one. The row holds no purchase state of
 * its own, so it shows the state of the last Refresh.
 */
#include "ui/ui_skill_item.hpp"

#include "battle/game_manager.hpp"
#include "data/skill_info.hpp"
#include "data/util.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/user_data.hpp"
#include "progression/skill.hpp"
#include "progression/skill_manager.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;

constexpr Color kInfo1On{243.f / 255.f, 228.f / 255.f, 0.f, 1.f};
constexpr Color kInfo1Off{176.f / 255.f, 166.f / 255.f, 0.f, 1.f};
constexpr Color kInfo2On{0.f, 253.f / 255.f, 30.f / 255.f, 1.f};
constexpr Color kInfo2Off{0.f, 166.f / 255.f, 0.f, 1.f};

int FighterLevel() {
  // Without user data the fighter counts as level 1.
  const UserData* user = UserData::Instance();
  return user != nullptr ? user->charData().Level() : 1;
}

const char* CoinSprite(COINTYPE i_coin) {
  switch (i_coin) {
    case COINTYPE::CRYSTAL: return "Image/CoinCrystal";
    case COINTYPE::REVIVE: return "Image/CoinRevive";
    case COINTYPE::GOLD: break;
  }
  // GOLD and any value without a case of its own end up here.
  return "Image/CoinGold";
}

// Shrinks the text (down to i_min) when it would be wider than its rect.
void FitDown(engine::ui::Text* i_text, int i_min) {
  i_text->resizeTextForBestFit = true;
  i_text->resizeTextMinSize = i_min;
  // The ceiling is the font size at the moment of the call, so set the size first; a later change
  // to it is not followed.
  i_text->resizeTextMaxSize = i_text->fontSize;
}

engine::ui::Text* LeftText(engine::Node* i_parent, const char* i_name, engine::Vec2 i_pos, engine::Vec2 i_size,
                           int i_fontSize, Color i_color) {
  engine::ui::Text* text = uiw::AddText(uiw::Child(i_parent, i_name, {0.f, 1.f}, {0.f, 1.f}, i_pos, i_size),
                                        i_fontSize, i_color);
  text->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  return text;
}

}  // namespace

UIPanelSkill* UIPanelSkill::Create(engine::Node* i_parent) {
  engine::Node* row = uiw::Child(i_parent, "PanelSkill", {0.f, 1.f}, {0.f, 1.f}, {}, {630.f, 122.f});
  uiw::AddImage(row, "UI/PanelDark", panelui::kRowBack)->raycastTarget = false;
  auto* panel = row->AddComponent<UIPanelSkill>();
  // The row is 122 high in a slot of 130, which leaves 8 free.
  panel->_length = 130.f;

  engine::Node* icon = uiw::Child(row, "Icon", {0.f, 1.f}, {0.f, 1.f}, {62.f, -52.f}, {92.f, 92.f});
  panel->_imageIcon = uiw::AddImage(icon, {}, Color::white());
  panel->_imageIcon->raycastTarget = false;
  panel->_textLevel = uiw::AddText(uiw::Child(row, "TextLevel", {0.f, 1.f}, {0.f, 1.f}, {62.f, -108.f}, {110.f, 26.f}),
                                   24, Color::white());
  // The text column runs from the icon to the buy button (125 to 455); the name and the level
  // note share its first line. Each shrinks to its part rather than run on.
  panel->_textName = LeftText(row, "TextName", {225.f, -22.f}, {200.f, 34.f}, 28, Color::white());
  FitDown(panel->_textName, 16);
  // Centred at 391 and 128 wide, this runs from 327 to 455; the name runs from 125 to 325, so the
  // two stay 2 apart.
  panel->_textActiveLevel = LeftText(row, "TextActiveLevel", {391.f, -22.f}, {128.f, 34.f}, 24, numfmt::kCyan);
  panel->_textActiveLevel->alignment = engine::ui::TextAnchor::MIDDLE_RIGHT;
  FitDown(panel->_textActiveLevel, 14);
  panel->_textInfo1 = LeftText(row, "TextInfo1", {290.f, -54.f}, {330.f, 30.f}, 24, kInfo1On);
  FitDown(panel->_textInfo1, 14);
  panel->_textInfo2 = LeftText(row, "TextInfo2", {250.f, -90.f}, {250.f, 44.f}, 24, kInfo2On);
  // A skill with several effects prints one line for each, which can outgrow the 44-high rect, so
  // the text may run past it.
  panel->_textInfo2->verticalOverflow = engine::ui::VerticalWrapMode::OVERFLOW;

  engine::Node* bar = uiw::Child(row, "SliderLevel", {0.f, 0.f}, {0.f, 0.f}, {250.f, 8.f}, {250.f, 8.f});
  panel->_sliderLevel = uiw::AddBar(bar, {0.1f, 0.1f, 0.12f, 1.f}, {0.3f, 0.8f, 1.f, 1.f});

  engine::Node* buy = uiw::Child(row, "BtnBuy", {1.f, 0.5f}, {1.f, 0.5f}, {-88.f, 0.f}, {160.f, 106.f});
  panel->_btnBuy = uiw::AddButton(buy, "UI/Button", Color::white());
  panel->_imageButton = buy->GetComponent<engine::ui::Image>();
  panel->_textButton = uiw::AddText(uiw::Child(buy, "TextButton", {0.f, 1.f}, {1.f, 1.f}, {0.f, -26.f}, {0.f, 34.f}),
                                    26, Color::white(), engine::Localization::Get("TEXT_LEVELUP"));
  panel->_trCoin = uiw::Child(buy, "Coin", {0.f, 0.f}, {0.f, 0.f}, {24.f, 32.f}, {30.f, 30.f});
  panel->_imageCoin = uiw::AddImage(panel->_trCoin, "Image/CoinGold", Color::white());
  panel->_imageCoin->raycastTarget = false;
  panel->_textPrice = uiw::AddText(uiw::Child(buy, "TextPrice", {0.f, 0.f}, {1.f, 0.f}, {16.f, 32.f}, {-40.f, 34.f}),
                                   26, Color::white());
  panel->_btnBuy->onClick.Add<&UIPanelSkill::OnClickBuyButton>(panel);
  return panel;
}

void UIPanelSkill::SetInfo(const SkillInfo* i_info) {
  _info = i_info;
  // The sprite is set here because Refresh only changes the icon's material. A null skill leaves
  // the old contents on the row, since Refresh then returns at once.
  if (_info != nullptr && _imageIcon != nullptr) _imageIcon->sprite = _info->_iconPath;
  Refresh();
}

bool UIPanelSkill::IsEnableBuy(bool i_showAlert) const {
  return _info != nullptr && SkillManager::IsEnableBuy(*_info, i_showAlert);
}

// Uses the level stored by the last Refresh, so the price is current only after one.
double UIPanelSkill::GetNextSkillPrice() const { return _info != nullptr ? _info->GetPrice(_skillLevel) : 0.0; }

std::string UIPanelSkill::GetInfoValue(double i_value, std::string_view i_format) {
  if (i_format == "m") return Util::GetMoneyString(i_value);
  return numfmt::Format(i_value, i_format.empty() ? std::string_view("n0") : i_format);
}

std::string UIPanelSkill::GetInfoText2(int i_level) const {
  if (_info == nullptr) return {};
  const SkillLevel& levels = _info->_level;
  std::string out;
  for (int i = 0; i < levels.TypeCount(); ++i) {
    // Level values are indexed from zero: with 3 levels owned, index 2 is the present effect and
    // index 3 the one after buying.
    double v = levels.GetValue(i_level - 1, i);
    double w = levels.GetValue(i_level, i);
    // Each side is scaled by the milestone rate of its own level, so a milestone reached by this
    // purchase shows up on the right. Values 10 and 11 with rates 1 and 2 read as 10 -> 22.
    if (levels._enchant == SKILLENCHANT::DEFAULT) {
      v *= Skill::CheckDPSRate(i_level - 1);
      w *= Skill::CheckDPSRate(i_level);
    } else if (levels._enchant == SKILLENCHANT::HIT && GameManager::Instance() != nullptr) {
      v *= Skill::CheckHitRate(i_level - 1);
      w *= Skill::CheckHitRate(i_level);
    }
    std::string line;
    // These buffs print fixed texts with their percentages written here; v and w are used only by
    // the default case.
    switch (levels.GetType(i)) {
      case SKILLEFFTYPE::BUF_AUTOATK: line = engine::Localization::Get("TEXT_AUTOATTACK"); break;
      case SKILLEFFTYPE::BUF_ADD_DMGRATE: line = engine::Localization::Get("TEXT_DAMAGE") + " 150%"; break;
      case SKILLEFFTYPE::BUF_ADD_CRIRATE: line = engine::Localization::Get("TEXT_CRITICAL") + " 30%"; break;
      case SKILLEFFTYPE::BUF_ADD_GOLDRATE: line = engine::Localization::Get("TEXT_EARNGOLD") + " 200%"; break;
      default:
        // The stored value is turned into display units first: 0.05 with a unit rate of 100 and
        // the unit "%" prints as +5%.
        line = " +" + GetInfoValue(v * static_cast<double>(_info->_unitRate), _info->_unitChange) +
               _info->_unit + " -> +" +
               GetInfoValue(w * static_cast<double>(_info->_unitRate), _info->_unitChange) + _info->_unit;
        break;
    }
    if (i > 0) out += "\n";
    out += line;
  }
  return out;
}

void UIPanelSkill::Refresh() {
  if (_info == nullptr) return;
  // The number serves twice: as the count of levels owned and as the zero-based index of the next
  // one. That is why k - 1 below means the last level owned.
  _skillLevel = SkillManager::NextLevel(*_info);
  const int k = _skillLevel;
  const SkillLevel& levels = _info->_level;
  // Asked once without an alert, so redrawing does not open a popup, and the same answer drives
  // all the colours below.
  const bool buyable = IsEnableBuy(false);

  if (_textName != nullptr) _textName->SetText(_info->Name());
  if (_textInfo1 != nullptr) _textInfo1->SetText(_info->_isBuyEnable ? _info->_info : engine::Localization::Get(kNotBuyable));
  if (_textLevel != nullptr) {
    _textLevel->SetText(levels._isInfinity ? std::to_string(k) : std::to_string(k) + "/" + std::to_string(levels._maxLevel));
  }

  if (_textActiveLevel != nullptr) {
    std::string text;
    // The limit is stored one below the level shown: a stored 9 opens the skill at fighter level
    // 10, and the red note prints 10.
    if (_info->_activeLevel < FighterLevel()) {
      double factor = 1.0;
      if (levels._enchant == SKILLENCHANT::DEFAULT) factor = Skill::CheckDPSRate(k - 1);
      if (levels._enchant == SKILLENCHANT::HIT) factor = Skill::CheckHitRate(k - 1);
      // A factor of 1 changes nothing and gets no note. The text is then empty, which also clears
      // a note left from an earlier refresh.
      if (levels._enchant != SKILLENCHANT::NONE && factor > 1.0) {
        text = "x <size=32>" + Util::DoubleToString(factor) + "</size> <color=#1DA6A6ff><size=22>DPS</size></color>";
      }
      _textActiveLevel->color = numfmt::kCyan;
    } else if (_info->_activeLevel > 0) {
      text = std::to_string(_info->_activeLevel + 1) + " " + engine::Localization::Get("TEXT_LEVELLIMIT");
      _textActiveLevel->color = numfmt::kRed;
    }
    _textActiveLevel->SetText(text);
  }

  if (_imageCoin != nullptr) _imageCoin->sprite = CoinSprite(_info->_coinType);
  if (_textInfo2 != nullptr) _textInfo2->SetText(GetInfoText2(k));
  if (_textPrice != nullptr) _textPrice->SetText(" " + Util::GetMoneyString(GetNextSkillPrice()));

  if (_btnBuy != nullptr) _btnBuy->interactable = buyable;
  const Color main = buyable ? Color::white() : numfmt::kGrey;
  // The writing on a dark disabled button is a lighter grey, so it can be read.
  const Color onButton = buyable ? Color::white() : numfmt::kButtonTextOff;
  if (_textButton != nullptr) _textButton->color = onButton;
  if (_textName != nullptr) _textName->color = main;
  if (_textPrice != nullptr) _textPrice->color = onButton;
  if (_textInfo1 != nullptr) _textInfo1->color = buyable ? kInfo1On : kInfo1Off;
  if (_textInfo2 != nullptr) _textInfo2->color = buyable ? kInfo2On : kInfo2Off;
  if (_imageButton != nullptr) _imageButton->color = buyable ? Color::white() : numfmt::kButtonOff;
  // The icon's material belongs to the owning list; without an owner the icon keeps the one it
  // has.
  if (_objMainPanel != nullptr && _imageIcon != nullptr) {
    if (buyable) {
      _objMainPanel->GetDefMaterial(_imageIcon);
    } else {
      _objMainPanel->GetGrayMaterial(_imageIcon);
    }
  }

  if (_sliderLevel != nullptr) {
    bool shown = false;
    if (levels._isInfinity) {
      // The bar shows progress between two milestones. With a minimum of 10, a maximum of 25 and
      // 16 levels owned it stands at 6 / 15 = 0.4. A span below 1 hides the bar and avoids
      // dividing by zero, and skills with a level cap do not show it.
      _minLevel = Skill::CheckDPSMinLevel(k - 1);
      _maxLevel = Skill::CheckDPSMaxLevel(k - 1);
      shown = _maxLevel - _minLevel >= 1;
      if (shown) _sliderLevel->SetValue(static_cast<float>(k - _minLevel) / static_cast<float>(_maxLevel - _minLevel));
    }
    _sliderLevel->node()->SetActive(shown);
  }
}

void UIPanelSkill::OnClickBuyButton() {
  if (_info == nullptr) return;
  SkillManager::BuyLevel(*_info);
  _anim = kBuyAnim;
  if (_objMainPanel != nullptr) {
    // The owner redraws its whole list, because the coins spent may change what other rows can
    // afford.
    _objMainPanel->Refresh();
  } else {
    Refresh();
  }
}

}  // namespace rb
