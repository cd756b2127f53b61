#pragma once
// The headless bot's use of the shop, by one rule: while it fights, it keeps a power, a
// speed and a gold potion running (cheapest first, as far as the rubies go), and rubies
// beyond a reserve of kPotionReserve are exchanged for gold ten at a time. Ruby packs cost
// real money: the bot never buys them. It presses the shop's own buttons (the panel is
// built, hidden, with the battle screen), so it reaches what a player reaches.
namespace rb {

class BotShop {
 public:
  // Rubies kept back for potions before any exchange.
  static constexpr double kPotionReserve = 8.0;

  struct Spent {
    int potions = 0;
    int exchanges = 0;
  };
  // One think's shopping; nothing without the shop panel.
  static Spent Shop();
};

}  // namespace rb
