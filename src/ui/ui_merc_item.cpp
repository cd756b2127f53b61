/*
 * Shows one merc as a list row and buys levels for it. Create lays out the row, SetInfo binds it
 * to a MercInfo, and Refresh works out price, lock, damage and progress from the managers and the
 * player's data. The results are cached in the row's fields and do not follow later changes by
 * themselves, so Refresh has to run after anything that alters gold, levels or damage. A tap goes
 * through OnClickBuy, which asks MercManager again before buying and then refreshes the whole list
 * or just this row.
 */
#include "ui/ui_merc_item.hpp"

#include <array>

#include "data/util.hpp"
#include "engine/enum_names.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/user_data.hpp"
#include "progression/merc.hpp"
#include "progression/merc_info.hpp"
#include "progression/merc_manager.hpp"
#include "progression/skill.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_panel_merc.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;

// ToString and the parsers all read this one table, so a new bundle needs an entry here and a
// larger count in the type.
constexpr engine::EnumNames<BUNDLE_TYPE, 4> kBundleNames{{
    {BUNDLE_TYPE::ONE, "ONE"},
    {BUNDLE_TYPE::TEN, "TEN"},
    {BUNDLE_TYPE::HUNDRED, "HUNDRED"},
    {BUNDLE_TYPE::MAX, "MAX"},
}};
static_assert(engine::enums::Unique(kBundleNames));

constexpr Color kInfo2On{0.f, 253.f / 255.f, 30.f / 255.f, 1.f};
constexpr Color kInfo2Off{0.f, 166.f / 255.f, 0.f, 1.f};

// Null when there is no manager or no info, and for a merc the manager does not return; Refresh
// then works with level -1 and a rate of 1.
const Merc* MercOf(const MercInfo* i_info) {
  const MercManager* mercs = MercManager::Instance();
  return mercs != nullptr && i_info != nullptr ? mercs->Get(i_info->_id) : nullptr;
}

int FighterLevel() {
  const UserData* user = UserData::Instance();
  return user != nullptr ? user->charData().Level() : 1;
}

// Positions count from the parent's top left corner, so y is negative going down.
engine::ui::Text* LeftText(engine::Node* i_parent, const char* i_name, engine::Vec2 i_pos, engine::Vec2 i_size,
                           int i_fontSize, Color i_color) {
  engine::ui::Text* text = uiw::AddText(uiw::Child(i_parent, i_name, {0.f, 1.f}, {0.f, 1.f}, i_pos, i_size),
                                        i_fontSize, i_color);
  text->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  return text;
}

// Shrinks the text (down to i_min) when it would be wider than its rect.
void FitDown(engine::ui::Text* i_text, int i_min) {
  i_text->resizeTextForBestFit = true;
  i_text->resizeTextMinSize = i_min;
  // The present font size is the upper limit, so the text never grows, and the size must be set
  // before this call.
  i_text->resizeTextMaxSize = i_text->fontSize;
}

}  // namespace

std::string_view ToString(BUNDLE_TYPE i_value) { return engine::enums::Name(kBundleNames, i_value); }
std::optional<BUNDLE_TYPE> ParseBundleType(std::string_view i_name) {
  return engine::enums::Parse(kBundleNames, i_name);
}
bool Parse(std::string_view i_name, BUNDLE_TYPE& o_value) {
  return engine::enums::Parse(kBundleNames, i_name, o_value);
}

// A bundle without a case of its own, ONE among them, counts as one level.
int BundleCount(BUNDLE_TYPE i_bundle) {
  switch (i_bundle) {
    case BUNDLE_TYPE::HUNDRED: return 100;
    case BUNDLE_TYPE::TEN: return 10;
    default: return 1;
  }
}

// The row has no merc yet: names, price and picture stay empty until SetInfo is called.
UIPanelMerc* UIPanelMerc::Create(engine::Node* i_parent) {
  engine::Node* row = uiw::Child(i_parent, "PanelMerc", {0.f, 1.f}, {0.f, 1.f}, {}, {600.f, 132.f});
  uiw::AddImage(row, "UI/PanelDark", panelui::kRowBack)->raycastTarget = false;
  auto* panel = row->AddComponent<UIPanelMerc>();
  panel->_rtRoot = row;
  panel->_objRoot = row;

  engine::Node* icon = uiw::Child(row, "Icon", {0.f, 1.f}, {0.f, 1.f}, {62.f, -56.f}, {96.f, 96.f});
  panel->_imageIcon = uiw::AddImage(icon, {}, Color::white());
  panel->_imageIcon->raycastTarget = false;
  panel->_textCount = uiw::AddText(uiw::Child(row, "TextCount", {0.f, 1.f}, {0.f, 1.f}, {62.f, -116.f}, {110.f, 26.f}),
                                   24, Color::white());

  // The text column runs from the icon to the buy button (125 to 425); the name and the level
  // note share its first line, and each shrinks to its part rather than run into the other.
  panel->_textName = LeftText(row, "TextName", {215.f, -22.f}, {180.f, 34.f}, 28, numfmt::kGreen);
  FitDown(panel->_textName, 16);
  panel->_textLevelLimit = LeftText(row, "TextLevelLimit", {366.f, -22.f}, {0.f, 34.f}, 24, numfmt::kCyan);
  // 118 wide around 366 covers 307 to 425, just clear of the name, which ends at 305.
  panel->_textLevelLimit->node()->rect().sizeDelta.x = 118.f;
  panel->_textLevelLimit->alignment = engine::ui::TextAnchor::MIDDLE_RIGHT;
  FitDown(panel->_textLevelLimit, 14);
  panel->_textInfo1 = LeftText(row, "TextInfo1", {275.f, -56.f}, {300.f, 30.f}, 24, numfmt::kYellow);
  FitDown(panel->_textInfo1, 14);
  panel->_textInfo2 = LeftText(row, "TextInfo2", {250.f, -88.f}, {250.f, 30.f}, 24, kInfo2On);
  panel->_textDmgRate = LeftText(row, "TextDmgRate", {250.f, -116.f}, {250.f, 26.f}, 24, numfmt::kGreen);

  engine::Node* bar = uiw::Child(row, "SliderLevel", {0.f, 0.f}, {0.f, 0.f}, {250.f, 8.f}, {250.f, 8.f});
  panel->_sliderLevel = uiw::AddBar(bar, {0.1f, 0.1f, 0.12f, 1.f}, {0.3f, 0.8f, 1.f, 1.f});

  engine::Node* buy = uiw::Child(row, "BtnBuy", {1.f, 0.5f}, {1.f, 0.5f}, {-88.f, 0.f}, {160.f, 112.f});
  panel->_btnBuy = uiw::AddButton(buy, "UI/Button", Color::white());
  panel->_imageButton = buy->GetComponent<engine::ui::Image>();
  panel->_textButton = uiw::AddText(uiw::Child(buy, "TextButton", {0.f, 1.f}, {1.f, 1.f}, {0.f, -28.f}, {0.f, 36.f}),
                                    26, Color::white(), engine::Localization::Get("TEXT_LEVELUP"));
  engine::Node* coin = uiw::Child(buy, "Coin", {0.f, 0.f}, {0.f, 0.f}, {24.f, 34.f}, {30.f, 30.f});
  uiw::AddImage(coin, "Image/CoinGold", Color::white())->raycastTarget = false;
  panel->_textPrice = uiw::AddText(uiw::Child(buy, "TextPrice", {0.f, 0.f}, {1.f, 0.f}, {16.f, 34.f}, {-40.f, 34.f}),
                                   26, Color::white());
  panel->_btnBuy->onClick.Add<&UIPanelMerc::OnClickBuy>(panel);
  return panel;
}

// Keeps the pointer, so i_info must outlive the row. With null only the bundle is stored and the
// row keeps its old contents.
void UIPanelMerc::SetInfo(const MercInfo* i_info, BUNDLE_TYPE i_bundle) {
  _info = i_info;
  Refresh(i_bundle);
}

// Asks the manager afresh instead of using _isBuyEnable, which is only as recent as the last
// Refresh and serves the colours.
bool UIPanelMerc::IsEnableBuy(bool i_showAlert) const {
  const MercManager* mercs = MercManager::Instance();
  if (mercs == nullptr || _info == nullptr) return false;
  return mercs->IsEnableBuy(*_info, BundleCount(_bundle), i_showAlert);
}

void UIPanelMerc::Refresh(BUNDLE_TYPE i_bundle) {
  _bundle = i_bundle;
  if (_info == nullptr) return;
  const Merc* merc = MercOf(_info);
  // Levels count from 0 and -1 stands for a merc not held, so the row shows "Lv.0" for it and
  // "Lv.1" for level 0.
  const int level = merc != nullptr ? merc->Level() : -1;
  const int count = BundleCount(i_bundle);
  const double rate = merc != nullptr ? merc->TotalDPSRate() : 1.0;
  _mercLevel = level;

  if (_textName != nullptr) _textName->SetText(_info->Name());
  if (_textInfo1 != nullptr) _textInfo1->SetText(_info->_info);
  if (_imageIcon != nullptr) _imageIcon->sprite = _info->_iconPath;
  if (_textCount != nullptr) _textCount->SetText("Lv." + std::to_string(level + 1));

  // The limit is on the fighter's level, not the merc's. While it holds, its note takes the place
  // of the DPS factor, which itself shows only above 1.
  const bool locked = FighterLevel() < _info->_levelLimit;
  if (_textLevelLimit != nullptr) {
    if (locked) {
      _textLevelLimit->SetText(std::to_string(_info->_levelLimit) + " " + engine::Localization::Get("TEXT_LEVELLIMIT"));
      _textLevelLimit->color = numfmt::kRed;
    } else {
      _textLevelLimit->SetText(rate > 1.0 ? "x <size=28>" + Util::GetMoneyString(rate) +
                                                "</size> <color=#1DA6A6ff><size=20>DPS</size></color>"
                                          : std::string{});
      _textLevelLimit->color = numfmt::kCyan;
    }
  }

  // The price covers the whole bundle counted from the present level, so it changes with the
  // bundle as well as with the level.
  _price = _info->GetPrice(level, count);
  if (_textPrice != nullptr) _textPrice->SetText(Util::GetMoneyString(_price));
  const UserData* user = UserData::Instance();
  const double gold = user != nullptr ? user->Gold() : 0.0;
  // Gold equal to the price is enough.
  _isBuyEnable = _price <= gold && !locked;

  const double damageNow = rate * _info->GetDamage(level);
  if (_textInfo2 != nullptr) {
    // Shows the damage now and after the purchase: level 4 with a bundle of ten compares levels 4
    // and 14, both times the same rate.
    _textInfo2->SetText(Util::GetMoneyString(damageNow) + " -> " +
                        Util::GetMoneyString(rate * _info->GetDamage(level + count)));
  }

  const MercManager* mercs = MercManager::Instance();
  const double total = mercs != nullptr ? mercs->DPS() : 0.0;
  // This merc's part of the total in percent: 30 of 240 gives 12.5, shown in green as it is at
  // least 10. A total of 0 gives 0 instead of a division by zero.
  _dmgShare = total > 0.0 ? damageNow * 100.0 / total : 0.0;
  if (_textDmgRate != nullptr) {
    _textDmgRate->SetText(total > 0.0 && _dmgShare > 0.0 ? "(" + numfmt::Format(_dmgShare, "n1") + " %)" : std::string{});
    _textDmgRate->color = _dmgShare >= 10.0 ? numfmt::kGreen : numfmt::kRed;
  }

  // A button that cannot buy is dark with light grey writing: grey on grey could not be read.
  const Color buttonColor = _isBuyEnable ? Color::white() : numfmt::kButtonTextOff;
  if (_textName != nullptr) _textName->color = _isBuyEnable ? numfmt::kGreen : numfmt::kGrey;
  if (_textPrice != nullptr) _textPrice->color = _isBuyEnable ? Color::white() : numfmt::kButtonTextOff;
  if (_textInfo1 != nullptr) _textInfo1->color = _isBuyEnable ? numfmt::kYellow : numfmt::kGrey;
  if (_textInfo2 != nullptr) _textInfo2->color = _isBuyEnable ? kInfo2On : kInfo2Off;
  if (_textButton != nullptr) _textButton->color = buttonColor;
  if (_imageButton != nullptr) _imageButton->color = _isBuyEnable ? Color::white() : numfmt::kButtonOff;
  if (_imageIcon != nullptr) {
    _imageIcon->material = _isBuyEnable ? engine::ui::UIMaterial::DEFAULT : engine::ui::UIMaterial::GREY;
  }

  _minLevel = Skill::CheckDPSMinLevel(level);
  _maxLevel = Skill::CheckDPSMaxLevel(level);
  if (_sliderLevel != nullptr) {
    // An empty range hides the bar, which also keeps the division below from having a zero
    // divisor.
    const bool shown = _maxLevel - _minLevel >= 1;
    _sliderLevel->node()->SetActive(shown);
    if (shown) {
      // Level 14 between 10 and 20 gives (15 - 10) / 10 = 0.5.
      _sliderLevel->SetValue(static_cast<float>(level + 1 - _minLevel) / static_cast<float>(_maxLevel - _minLevel));
    }
  }
}

void UIPanelMerc::OnClickBuy() {
  UIPopupManager::PlayClickSound();
  // Passing true lets the manager tell the player why a purchase is refused.
  if (_info == nullptr || !IsEnableBuy(true)) return;
  MercManager* mercs = MercManager::Instance();
  if (mercs == nullptr) return;
  const int count = BundleCount(_bundle);
  // Logged before the purchase, so _mercLevel is still the level from the last Refresh.
  engine::Log("UIPanelMerc.OnClickBuy : MercInfo id " + std::to_string(_info->_id) + " level " +
              std::to_string(_mercLevel) + " +" + std::to_string(count));
  mercs->BuyLevel(*_info, count);
  // The other rows depend on the same gold and total DPS, so the whole list is refreshed when
  // there is one; a row on its own updates just itself.
  if (_mercMain != nullptr) {
    _mercMain->Refresh();
  } else {
    Refresh(_bundle);
  }
  _anim = kBuyAnim;
}

}  // namespace rb
