/*
 * Builds one costume card and handles its clicks. Create lays out the nodes, SetInfo binds a
 * ClothInfo, and Refresh repaints the card from that record and from UserData. The button has two
 * jobs, decided by _isPurchased: it puts on a costume already owned, or else checks the wallet,
 * takes the price and marks the costume as bought. A click elsewhere on the card goes to
 * OnClickTryOn, which changes the shown costume but neither the wallet nor the records.
 */
#include "ui/ui_panel_cloth_item.hpp"

#include <cstdio>

#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/cloth_data.hpp"
#include "player/cloth_info.hpp"
#include "player/user_data.hpp"
#include "ui/costume_change.hpp"
#include "ui/ui_cloth_room.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;

// Builds the number part of the localization keys: id 7 gives "007", as in "Cloth/CLOTHNAME_007".
// Three is a minimum width, so 1234 stays "1234".
std::string ThreeDigits(int32_t i_id) {
  char text[16];
  std::snprintf(text, sizeof(text), "%03d", static_cast<int>(i_id));
  return text;
}

// The fallback is used when the looked-up text is empty.
std::string TermOr(const std::string& i_term, const std::string& i_fallback) {
  const std::string& text = engine::Localization::Get(i_term);
  return text.empty() ? i_fallback : text;
}

// Crystal leaves the switch for the final return, which also covers a value outside the enum. With
// no default label, compilers can warn about an unhandled new coin. Wallet, Pay and NotEnoughTerm
// have the same shape, and a new coin needs a case in all four.
const char* CoinSprite(COINTYPE i_coin) {
  switch (i_coin) {
    case COINTYPE::GOLD: return "Image/CoinGold";
    case COINTYPE::REVIVE: return "Image/CoinRevive";
    case COINTYPE::CRYSTAL: break;
  }
  return "Image/CoinCrystal";
}

// Must read the same balance that Pay reduces for each coin, or the affordability check would look
// at the wrong wallet.
double Wallet(const UserData& i_user, COINTYPE i_coin) {
  switch (i_coin) {
    case COINTYPE::GOLD: return i_user.Gold();
    case COINTYPE::REVIVE: return i_user.RebirthCoin();
    case COINTYPE::CRYSTAL: break;
  }
  return i_user.Crystal();
}

// Does not check the balance itself: OnClickBuy compares the price with Wallet first, and without
// that the balance could go below zero.
void Pay(UserData& io_user, COINTYPE i_coin, double i_price) {
  switch (i_coin) {
    case COINTYPE::GOLD: io_user.SetGold(io_user.Gold() - i_price); return;
    case COINTYPE::REVIVE: io_user.SetRebirthCoin(io_user.RebirthCoin() - i_price); return;
    case COINTYPE::CRYSTAL: break;
  }
  io_user.SetCrystal(io_user.Crystal() - i_price);
}

const char* NotEnoughTerm(COINTYPE i_coin) {
  switch (i_coin) {
    case COINTYPE::GOLD: return "Alert/TEXT_ALERT_NOTENOUGH_GOLD";
    case COINTYPE::REVIVE: return "Alert/TEXT_ALERT_LACKOF_REVIVECOIN";
    case COINTYPE::CRYSTAL: break;
  }
  return "Alert/TEXT_ALERT_NOTENOUGH_RUBY";
}

void Alert(const char* i_term) {
  if (UIPopupManager* popup = UIPopupManager::Instance()) {
    popup->ShowAlert(UIPopupManager::kAlertGeneral, UIPanelAlert::TYPE::CLOSE, engine::Localization::Get("TEXT_COSTUME"),
                     engine::Localization::Get(i_term), 0.f);
  }
}

// i_top is the distance from the card's top edge to the text's top edge, turned into a centre
// position here. TextInfo, at 136 with height 64, is centred at -168 and ends at 200, just above
// TextInfoDetail at 202.
engine::ui::Text* CardText(engine::Node* i_card, const char* i_name, float i_top, float i_height, int i_size,
                           Color i_color) {
  engine::ui::Text* text = uiw::AddText(
      uiw::Child(i_card, i_name, {0.f, 1.f}, {1.f, 1.f}, {0.f, -i_top - i_height * 0.5f}, {-16.f, i_height}), i_size,
      i_color);
  text->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  return text;
}

}  // namespace

UIPanelClothItem* UIPanelClothItem::Create(engine::Node* i_parent) {
  engine::Node* card = uiw::Child(i_parent, "PanelClothItem", {0.f, 0.5f}, {0.f, 0.5f}, {}, kSize);
  auto* item = card->AddComponent<UIPanelClothItem>();
  item->_imageBack = uiw::AddImage(card, "UI/PanelDark", item->_colorBack[0]);
  item->_btnCard = card->AddComponent<engine::ui::Button>();
  // The background colour shows the costume's state and is set by Refresh, so the button must not
  // tint it on hover or press.
  item->_btnCard->transition = engine::ui::SelectableTransition::NONE;
  item->_btnCard->onClick.Add<&UIPanelClothItem::OnClickTryOn>(item);
  engine::Node* frame = uiw::Fill(card, "Frame");
  item->_imageFrame = uiw::AddImage(frame, "UI/Frame", {1.f, 0.82f, 0.25f, 1.f});
  // The frame fills the whole card, so it is left out of hit testing and clicks reach the card
  // beneath it.
  item->_imageFrame->raycastTarget = false;
  item->_imageIcon = uiw::AddImage(uiw::Child(card, "Icon", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -52.f}, {84.f, 84.f}),
                                   "Image/Cloth/cloth", Color::white());
  item->_imageIcon->raycastTarget = false;
  item->_textName = CardText(card, "TextName", 100.f, 34.f, 24, Color::white());
  item->_textInfo = CardText(card, "TextInfo", 136.f, 64.f, 17, {0.8f, 0.8f, 0.85f, 1.f});
  item->_textInfoDetail = CardText(card, "TextInfoDetail", 202.f, 78.f, 13, {0.9f, 0.9f, 0.9f, 1.f});
  item->_textInfoDetail->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;

  engine::Node* price = uiw::Child(card, "Price", {0.f, 0.f}, {1.f, 0.f}, {0.f, 92.f}, {-16.f, 32.f});
  item->_imageCoin = uiw::AddImage(uiw::Child(price, "Coin", {0.f, 0.5f}, {0.f, 0.5f}, {18.f, 0.f}, {28.f, 28.f}),
                                   "Image/CoinCrystal", Color::white());
  item->_imageCoin->raycastTarget = false;
  item->_textPrice = uiw::AddText(uiw::Child(price, "TextPrice", {0.f, 0.f}, {1.f, 1.f}, {18.f, 0.f}, {-36.f, 0.f}), 22,
                                  Color::white());

  engine::Node* button = uiw::Child(card, "BtnBuy", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 40.f}, {176.f, 62.f});
  // Starts with look 2, the one Refresh uses for a costume not bought yet.
  item->_btnBuy = uiw::AddButton(button, item->_sprBtn[2], item->_colorButton[2]);
  item->_imageButton = button->GetComponent<engine::ui::Image>();
  item->_textButton = uiw::AddText(uiw::Fill(button, "TextButton"), 26, Color::white());
  item->_btnBuy->onClick.Add<&UIPanelClothItem::OnClickBuy>(item);
  return item;
}

// With null the card keeps what it last showed, since Refresh returns early, and both click
// handlers do nothing.
void UIPanelClothItem::SetInfo(ClothInfo* i_info) {
  _info = i_info;
  Refresh();
}

// The empty result for NONE is a signal: DetailText leaves out a bonus whose type has no name.
std::string UIPanelClothItem::GetClothType(CLOTHTYPE i_type) {
  switch (i_type) {
    case CLOTHTYPE::HITPOWER: return engine::Localization::Get("CLOTHTYPE_HITPOWER");
    case CLOTHTYPE::MERCPOWER: return engine::Localization::Get("CLOTHTYPE_MERCPOWER");
    case CLOTHTYPE::NONE: break;
  }
  return {};
}

// Makes up to two blocks, the bonus while worn and the bonus for owning, each with a heading and
// an indented value line.
std::string UIPanelClothItem::DetailText(const ClothInfo& i_info) {
  auto line = [](const char* i_term, CLOTHTYPE i_type, double i_value) {
    const std::string kind = GetClothType(i_type);
    // A costume without this bonus says nothing rather than " : 0 %".
    if (kind.empty()) return std::string();
    // The tags are rich text that sizes and colours the number alone; the kind before it and the
    // percent sign after it keep the normal style.
    return engine::Localization::Get(i_term) + "\n    " + kind + " : <size=15><color=#00ff00>" +
           numfmt::Format(i_value, "n0") + "</color></size> %";
  };
  const std::string worn = line("TEXT_IF_EQUIPPED", i_info._equipType, i_info._equipValue);
  const std::string owned = line("TEXT_IF_COLLECTED", i_info._collectType, i_info._collectValue);
  // The line break goes in only between two filled blocks. With one or both empty, plain joining
  // gives the filled one or an empty string.
  return worn.empty() || owned.empty() ? worn + owned : worn + "\n" + owned;
}

// Can be called again at any time, as it derives each look from the current data. Widgets that are
// not set are skipped.
void UIPanelClothItem::Refresh() {
  if (_info == nullptr) return;
  const ClothInfo& info = *_info;
  UserData* user = UserData::Instance();
  const bool bought = info._isPurchased;
  // Worn means that the slot for this part type holds this id. Without user data no costume counts
  // as worn.
  const bool equipped = user != nullptr && user->clothData().GetPartsID(info._partType) == info._id;
  const std::string digits = ThreeDigits(info._id);

  if (_textName != nullptr) _textName->SetText(TermOr("Cloth/CLOTHNAME_" + digits, info.Name()));
  if (_textInfo != nullptr) _textInfo->SetText(TermOr("Cloth/CLOTHINFO_" + digits, "No Info"));
  if (_textInfoDetail != nullptr) _textInfoDetail->SetText(DetailText(info));
  if (_textPrice != nullptr) _textPrice->SetText(bought ? std::string() : numfmt::Format(info._price, "n0"));
  // The costume's own icon appears once it is bought; until then, or when it has no icon path, the
  // general picture stands in.
  if (_imageIcon != nullptr) _imageIcon->sprite = bought && !info._iconPath.empty() ? info._iconPath : "Image/Cloth/cloth";
  if (_imageFrame != nullptr) _imageFrame->node()->SetActive(equipped);
  if (_imageCoin != nullptr) {
    _imageCoin->sprite = CoinSprite(info._coinType);
    _imageCoin->node()->SetActive(!bought);
  }
  // Index into both _sprBtn and _colorButton: 0 for owned, 1 for worn, 2 for not bought, so the
  // two arrays must keep the same order.
  std::size_t look = 2;
  std::string caption = engine::Localization::Get("TEXT_BUY");
  if (bought) {
    look = equipped ? 1 : 0;
    caption = engine::Localization::Get(equipped ? "TEXT_EQUIPPED" : "TEXT_EQUIPENABLE");
  }
  if (_textButton != nullptr) _textButton->SetText(caption);
  if (_imageButton != nullptr) {
    _imageButton->sprite = _sprBtn[look];
    _imageButton->color = _colorButton[look];
  }
  // The background uses another order than look: 0 for not bought, 1 for owned, 2 for worn.
  if (_imageBack != nullptr) _imageBack->color = _colorBack[bought ? (equipped ? 2 : 1) : 0];
}

void UIPanelClothItem::OnClickBuy() {
  UserData* user = UserData::Instance();
  if (_info == nullptr || user == nullptr) return;
  UIPopupManager::PlayClickSound();
  ClothInfo& info = *_info;
  // An owned costume costs nothing to put on: its id goes into the slot for its part type and the
  // wallet code below is not reached.
  if (info._isPurchased) {
    user->clothData().SetParts(info._partType, info._id);
    user->clothData().Save();
    if (_clothRoom != nullptr) _clothRoom->OnClickBuy();
    if (_costume != nullptr) _costume->CreateCostume(info._partType, info._id);
    if (_clothRoom != nullptr) _clothRoom->ShowIndicator(false);
    return;
  }
  // A price equal to the balance is allowed: 500 with 500 in the wallet goes through and leaves 0.
  if (info._price > Wallet(*user, info._coinType)) {
    Alert(NotEnoughTerm(info._coinType));
    return;
  }
  info._isPurchased = true;
  Pay(*user, info._coinType, info._price);
  // The costume and the price paid are on disk together.
  user->SaveGoldimmediately();
  Alert("Alert/TEXT_ALERT_BUYSUCCESS");
  user->clothData().Save();
  // The card repaints itself only when it has no room; otherwise it notifies the room and does not
  // call Refresh here.
  if (_clothRoom != nullptr) {
    _clothRoom->OnClickBuy();
    _clothRoom->ShowIndicator(false);
  } else {
    Refresh();
  }
}

// Works for costumes not bought yet as well, since _isPurchased is not consulted.
void UIPanelClothItem::OnClickTryOn() {
  if (_info == nullptr || _costume == nullptr) return;
  UIPopupManager::PlayClickSound();
  _costume->CreateCostume(_info->_partType, _info->_id);
}

}  // namespace rb
