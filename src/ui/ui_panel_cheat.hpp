#pragma once
// UIPanelCheat: the development panel behind the debug console. It wipes every saved
// record of the player, or adds the gold typed on its keypad.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/behaviour.hpp"

namespace engine {
class Node;
namespace ui {
class Text;
}
}  // namespace engine

namespace rb {

// A number field typed with on-screen digit keys (there is no text entry on every device).
class UIDigitInput : public engine::Behaviour {
 public:
  static constexpr std::size_t kMaxLength = 18;

  const std::string& text() const { return _value; }
  void SetText(std::string i_text);
  void Append(char i_digit);
  void Backspace();

  engine::ui::Text* _textValue = nullptr;

 private:
  void Show();
  std::string _value;
};

class UIPanelCheat : public engine::Behaviour {
 public:
  static constexpr int32_t kAlertId = 100;
  static constexpr std::string_view kClearedMessage = "Alert/TEXT_ALERT_CHEAT_CLEARED";
  // "{0}" is the amount with thousands separators.
  static constexpr std::string_view kGoldMessage = "Alert/TEXT_ALERT_CHEAT_GOLD";

  // The panel under i_parent, hidden.
  static engine::Node* Build(engine::Node* i_parent);

  void OnClickDataClear();
  void OnClickGold();

  // A whole number written in full ("1000000", "-5"); none for anything else.
  static std::optional<int64_t> ParseWholeNumber(std::string_view i_text);
  // 1000000 -> "1,000,000".
  static std::string GroupThousands(int64_t i_value);

  UIDigitInput* _inputGold = nullptr;
};

}  // namespace rb
