#pragma once
// UIPanelAway: "while you were away". When the game pays gold for the time it was closed,
// this small panel says so (the pay's own message first), how long the game was closed,
// the gold paid and the rage charge the time added. OK or the back key closes it.
#include <string>

#include "battle/battle_links.hpp"
#include "engine/behaviour.hpp"

namespace engine::ui {
class Text;
}

namespace rb {

class UIPanelAway : public engine::Behaviour {
 public:
  static constexpr int kSortOrder = 990;  // under the alerts

  // The battle's absence pay is shown by this panel from now on.
  static void Install();
  static UIPanelAway* Show(const BattleLinks::AbsencePay& i_pay, const std::string& i_title,
                           const std::string& i_message);
  // "3 h 05 min", "12 min", "less than a minute" in the player's language.
  static std::string DurationText(double i_seconds);
  // The rage line: "+25%", or the full-gauge text when the time filled it.
  static std::string RageText(const BattleLinks::AbsencePay& i_pay);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnClickOk();

  engine::ui::Text* _textTitle = nullptr;
  engine::ui::Text* _textMessage = nullptr;
  engine::ui::Text* _textTime = nullptr;
  engine::ui::Text* _textGold = nullptr;
  engine::ui::Text* _textRage = nullptr;
};

}  // namespace rb
