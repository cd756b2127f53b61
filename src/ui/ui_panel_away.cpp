/*
 * Builds the small panel that reports an absence pay on a canvas of its own, and takes it down
 * again. Install hooks Show into BattleLinks, and Show turns the pay's numbers into text through
 * DurationText and RageText while it lays out the rows in code. The texts are written once during
 * that build and are not refreshed later. The OK button and the back key both end in OnClickOk.
 */
#include "ui/ui_panel_away.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/util.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "ui/ui_back_key.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

std::string Term(const char* i_term) { return engine::Localization::Get(i_term); }

// Pads the minutes left over after whole hours, so 5 becomes "05". The buffer has room for the
// longest long long with its sign and the terminator.
std::string TwoDigits(long long i_value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02lld", i_value);
  return buffer;
}

}  // namespace

// The lambda captures nothing, so the handler stays valid however many panels are shown and
// destroyed after it.
void UIPanelAway::Install() {
  BattleLinks::SetAbsencePayHandler(
      [](const BattleLinks::AbsencePay& i_pay, const std::string& i_title, const std::string& i_message) {
        Show(i_pay, i_title, i_message);
      });
}

// Rounds down to whole minutes, then splits them: 11100 seconds are 185 minutes, so the hours text
// receives "3" and "05", while 3599 seconds still read as 59 minutes.
std::string UIPanelAway::DurationText(double i_seconds) {
  // Written as a negated comparison so that NaN lands here too, along with negative times. A plain
  // "less than 60" would let NaN through to the integer cast below.
  if (!(i_seconds >= 60.0)) return Term("TEXT_AWAY_UNDER_MINUTE");
  // Infinity is cut down here as well; casting a double beyond the range of long long is undefined
  // behaviour.
  const double capped = std::min(i_seconds, 1e12);  // a clock far off still prints a number
  const auto minutes = static_cast<long long>(std::floor(capped / 60.0));
  if (minutes < 60) return numfmt::Substitute(Term("TEXT_AWAY_MINUTES"), {std::to_string(minutes)});
  return numfmt::Substitute(Term("TEXT_AWAY_HOURS"), {std::to_string(minutes / 60), TwoDigits(minutes % 60)});
}

// Gives the gain as a share of the whole gauge, rounded down: from 50 to 100 on a gauge of 200 is
// "+25%".
std::string UIPanelAway::RageText(const BattleLinks::AbsencePay& i_pay) {
  // Must come first: a gauge of size zero would pass the full test below or end in a division by
  // zero.
  if (i_pay.rageMax <= 0.f) return "+0%";
  // Only the end state counts, so a gauge that was full before the absence gets this text too
  // instead of "+0%".
  if (i_pay.rageAfter >= i_pay.rageMax) return Term("TEXT_AWAY_RAGE_FULL");
  // A negative starting charge counts as empty, and a charge that fell gives 0, so the text never
  // reads "+-5%".
  const float gained = std::max(0.f, i_pay.rageAfter - std::max(0.f, i_pay.rageBefore));
  const double percent = std::floor(static_cast<double>(gained / i_pay.rageMax) * 100.0);
  return "+" + numfmt::Format(percent, "n0") + "%";
}

// The returned pointer is good only until OK, the back key or the next Show destroys the panel.
UIPanelAway* UIPanelAway::Show(const BattleLinks::AbsencePay& i_pay, const std::string& i_title,
                               const std::string& i_message) {
  using engine::Color;
  // One panel at a time: a second pay (a second return) replaces the first.
  for (UIPanelAway* old : engine::World::FindObjectsOfType<UIPanelAway>(false)) engine::World::Destroy(old->node());
  uiw::EnsureEventSystem();
  engine::Node* canvas = uiw::NewCanvas("AwayCanvas", kSortOrder);
  uiw::AddImage(uiw::Fill(canvas, "Veil"), {}, {0.f, 0.f, 0.f, 0.6f});
  engine::Node* back = uiw::Centred(canvas, "PanelAway", {0.f, 40.f}, {620.f, 640.f});
  uiw::AddImage(back, "UI/Panel", {0.11f, 0.1f, 0.15f, 0.98f});
  // The component sits on the canvas and not on PanelAway, because OnClickOk destroys the
  // component's own node and the veil has to go with it.
  auto* panel = canvas->AddComponent<UIPanelAway>();
  const Color label{0.75f, 0.75f, 0.82f, 1.f};
  const Color value{1.f, 0.85f, 0.3f, 1.f};
  panel->_textTitle = uiw::AddText(uiw::Child(back, "TextTitle", {0.f, 1.f}, {1.f, 1.f}, {0.f, -50.f}, {-40.f, 60.f}),
                                   38, {1.f, 0.82f, 0.25f, 1.f}, Term("TEXT_AWAY_TITLE"));
  panel->_textMessage = uiw::AddText(
      uiw::Child(back, "TextMessage", {0.f, 1.f}, {1.f, 1.f}, {0.f, -150.f}, {-60.f, 110.f}), 24, Color::white(), i_message);
  panel->_textMessage->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  struct Line {
    const char* name;
    const char* term;
    std::string text;
    // Address of the panel field that receives the value text, which lets one loop fill three
    // different members.
    engine::ui::Text** out;
  };
  const Line lines[3] = {
      {"Time", "TEXT_AWAY_TIME", DurationText(i_pay.seconds), &panel->_textTime},
      {"Gold", "TEXT_GOLD", "+" + Util::GetMoneyString(i_pay.gold), &panel->_textGold},
      {"Rage", "TEXT_AWAY_RAGE", RageText(i_pay), &panel->_textRage},
  };
  for (int i = 0; i < 3; ++i) {
    // Rows are 70 apart at -250, -320 and -390, which leaves the cap note its place at -470.
    const float y = -250.f - 70.f * static_cast<float>(i);
    engine::Node* row = uiw::Child(back, std::string("Row") + lines[i].name, {0.f, 1.f}, {1.f, 1.f}, {0.f, y}, {-60.f, 56.f});
    engine::ui::Text* name =
        uiw::AddText(uiw::Child(row, "Label", {0.f, 0.f}, {0.5f, 1.f}, {}, {}), 28, label, Term(lines[i].term));
    name->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
    *lines[i].out = uiw::AddText(uiw::Child(row, "Value", {0.5f, 0.f}, {1.f, 1.f}, {}, {}), 30, value, lines[i].text);
    (*lines[i].out)->alignment = engine::ui::TextAnchor::MIDDLE_RIGHT;
  }
  // The note appears when the time away exceeds the paid time by more than a second: 30000 against
  // 28800 shows it, 28800.5 against 28800 does not.
  if (i_pay.seconds > i_pay.paidSeconds + 1.0) {
    engine::ui::Text* cap = uiw::AddText(uiw::Child(back, "TextCap", {0.f, 1.f}, {1.f, 1.f}, {0.f, -470.f}, {-60.f, 40.f}),
                                         22, label, Term("TEXT_AWAY_CAP"));
    cap->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  }
  engine::Node* ok = uiw::Child(back, "BtnOk", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 80.f}, {240.f, 96.f});
  uiw::AddButton(ok, "UI/Button", {0.3f, 0.72f, 0.35f, 1.f}, Term("Popup/TEXT_BTN_OK"), 32)
      ->onClick.Add<&UIPanelAway::OnClickOk>(panel);
  (void)i_title;
  return panel;
}

void UIPanelAway::OnEnable() {
  // The callback holds this panel's pointer, so the registration must not outlive the panel;
  // OnDisable ends it.
  UIBackKey::Register(this, UIBackKey::LAYER::PANEL, [this] { OnClickOk(); });
}

void UIPanelAway::OnDisable() { UIBackKey::Unregister(this); }

// The dispatch may run the callback above, which destroys this node, so code that uses the members
// should not be put after it.
void UIPanelAway::Update() { UIBackKey::Dispatch(); }

void UIPanelAway::OnClickOk() {
  UIPopupManager::PlayClickSound();
  engine::World::Destroy(node());
}

}  // namespace rb
