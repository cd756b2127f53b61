/*
 * Makes one round of purchases with the player's rubies. Potions come first, then ruby to gold
 * exchanges with what is left above the reserve. Both steps call the shop panel's own handlers and
 * then answer the popup manager's shared alert, and the ruby balance is read again before each
 * purchase because the one before may have lowered it. Without user data or a panel the result is
 * zero purchases.
 */
#include "app/bot_shop.hpp"

#include "engine/world.hpp"
#include "player/buff_data.hpp"
#include "player/user_data.hpp"
#include "ui/ui_panel_alert.hpp"
#include "ui/ui_panel_shop_main2.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

namespace {

// A null slot counts as not running, so its potion is still a candidate.
bool Running(const BuffData* i_slot) {
  return i_slot != nullptr && i_slot->_isActive && i_slot->_time > 0.f;
}

void CloseAlert() {
  UIPopupManager* popup = UIPopupManager::InstanceIfExists();
  if (popup != nullptr && popup->panelAlert() != nullptr && popup->panelAlert()->IsShow()) {
    (void)popup->panelAlert()->Answer(UIPanelAlert::RESULT::CLOSE);
  }
}

}  // namespace

BotShop::Spent BotShop::Shop() {
  Spent spent;
  UserData* user = UserData::Instance();
  if (user == nullptr) return spent;
  UIPanelShopMain2* shop = UIPanelShopMain2::Instance();
  // With no registered instance, the panel is looked up among the world's objects and the first
  // match is used.
  if (shop == nullptr) {
    const auto shops = engine::World::FindObjectsOfType<UIPanelShopMain2>(true);
    if (!shops.empty()) shop = shops.front();
  }
  if (shop == nullptr) return spent;

  struct Potion {
    BuffData* slot;
    int32_t price;
    BuffData::BUFFTYPE type;
  };
  const Potion potions[] = {
      {user->PowerBUff(), shop->_pricePotionPow, BuffData::BUFFTYPE::POWER_POTION},
      {user->SpeedBUff(), shop->_pricePotionSpd, BuffData::BUFFTYPE::SPEED_POTION},
      {user->GoldBUff(), shop->_pricePotionGold, BuffData::BUFFTYPE::GOLD_POTION},
  };
  for (const Potion& potion : potions) {
    // The comparison is strict: a balance equal to the price is enough to buy.
    if (Running(potion.slot) || user->Crystal() < static_cast<double>(potion.price)) continue;
    // The same as the potion's own button.
    shop->DrinkPotion(potion.type, potion.price);
    CloseAlert();
    ++spent.potions;
  }
  // At a price of 10 the loop needs 18 rubies: 18 leaves exactly the reserve of 8, while 17
  // exchanges nothing.
  while (user->Crystal() >= kPotionReserve + static_cast<double>(UIPanelShopMain2::kExchangePrice)) {
    shop->Update();  // the offer of this moment
    const double before = user->Crystal();
    shop->OnClickRubyChange();
    UIPopupManager* popup = UIPopupManager::InstanceIfExists();
    if (popup == nullptr || popup->panelAlert() == nullptr) break;
    (void)popup->panelAlert()->Answer(UIPanelAlert::RESULT::YES);
    CloseAlert();
    if (user->Crystal() >= before) break;  // refused: no endless loop
    ++spent.exchanges;
  }
  return spent;
}

}  // namespace rb
