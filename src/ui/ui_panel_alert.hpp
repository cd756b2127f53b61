#pragma once
// UIPanelAlert: the one modal alert box. It shows a title, a message and, by its type,
// one close button (CLOSE), a yes and a no button (YESNO) or none (TIME: it closes itself
// after the delay). Closing reports (id, result) to the popup host, which raises its alert
// event. An alert shown while another is open replaces it; the earlier one never reports.
//
// Buttons, in order: 0 close (reports CLOSE), 1 yes (YES), 2 no (NO).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/behaviour.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class UIPopupManager;

class UIPanelAlert : public engine::Behaviour {
 public:
  enum class TYPE : int32_t { CLOSE = 0, YESNO = 1, TIME = 2 };
  enum class RESULT : int32_t { CLOSE = 0, YES = 1, NO = 2, TIME = 3 };
  static constexpr int kButtonCount = 3;

  // The alert box's widgets under i_parent (a full-screen node that blocks the taps behind
  // it); the returned node carries the UIPanelAlert, hidden.
  static engine::Node* Build(engine::Node* i_parent);

  void ShowAlert(int32_t i_idAlert, TYPE i_type, std::string i_strTitle, std::string i_strInfo,
                 float i_delay);
  void CloseAlert(RESULT i_result);
  void OnClickClose();
  void OnClickCancel();
  void OnClickOK();
  // The back key: CLOSE for a close alert, NO for a question, TIME (early) for a timed one.
  void OnBackKey();

  // Presses the button that reports i_result, as a player would (tests, bots, the front
  // end's keys). False when the alert is not shown or that button is not on it.
  bool Answer(RESULT i_result);
  // The button that reports i_result (TIME has none).
  engine::ui::Button* ButtonFor(RESULT i_result) const;
  // Shown buttons, as results, in button order.
  bool IsButtonShown(int i_index) const;

  bool IsShow() const { return _isShow; }
  int32_t IdAlert() const { return _idAlert; }
  TYPE Type() const { return _type; }
  RESULT Result() const { return _result; }
  float Delay() const { return _delay; }
  std::string Title() const;
  std::string Info() const;

  // Connects the three buttons to their handlers; Build calls it.
  void BindButtons();
  void Update() override;
  void OnDisable() override;

  int32_t _idAlert = 0;
  TYPE _type = TYPE::CLOSE;
  RESULT _result = RESULT::CLOSE;
  float _delay = 0.f;
  bool _isShow = false;
  engine::Node* _trBack = nullptr;
  engine::ui::Text* _textTitle = nullptr;
  engine::ui::Text* _textInfo = nullptr;
  std::array<engine::ui::Button*, kButtonCount> _btn{};
  std::array<engine::ui::Text*, kButtonCount> _textBtn{};
  // Where a close is reported; the static host when not set.
  UIPopupManager* _host = nullptr;

 private:
  bool _bound = false;
};

std::string_view ToString(UIPanelAlert::TYPE i_type);
bool Parse(std::string_view i_name, UIPanelAlert::TYPE& o_type);
std::string_view ToString(UIPanelAlert::RESULT i_result);
bool Parse(std::string_view i_name, UIPanelAlert::RESULT& o_result);

}  // namespace rb
