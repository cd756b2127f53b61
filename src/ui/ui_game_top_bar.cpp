/*
 * Copies the wallet, character and fighting numbers into the bar's texts on a timer. Gold and
 * rubies move only a fraction of the remaining way on each Refresh, so extra calls make them count
 * faster. The width of the new text then sets a target for the panel's left edge, which
 * SetOffsetMin applies without moving the right one.
 */
#include "ui/ui_game_top_bar.hpp"

#include <cmath>
#include <cstdio>

#include "battle/char_main.hpp"
#include "battle/game_manager.hpp"
#include "data/util.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/char_data.hpp"
#include "player/user_data.hpp"
#include "progression/merc_manager.hpp"

namespace rb {

namespace {

// "n0": whole number with thousands separators.
std::string FormatN0(double i_value) {
  const long long whole = std::llround(i_value);
  // The sign is taken off so that the grouping below counts digits only.
  std::string digits = std::to_string(whole < 0 ? -whole : whole);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: 1234567 gets one with 6 left and
    // one with 3 left, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return whole < 0 ? "-" + out : out;
}

}  // namespace

void SetOffsetMin(engine::Node* i_node, float i_x, float i_y) {
  engine::RectData& r = i_node->rect();
  // The upper-right corner must be worked out before the size changes. With pivot 0.5, width 200
  // and position 0 it lies at 100; moving the left edge to -140 gives width 240 and position -20,
  // which still ends at 100.
  const engine::Vec2 offsetMax{r.anchoredPosition.x + r.sizeDelta.x * (1.f - r.pivot.x),
                               r.anchoredPosition.y + r.sizeDelta.y * (1.f - r.pivot.y)};
  r.sizeDelta = {offsetMax.x - i_x, offsetMax.y - i_y};
  r.anchoredPosition = {i_x + r.sizeDelta.x * r.pivot.x, i_y + r.sizeDelta.y * r.pivot.y};
}

void UIGameTopBar::Update() {
  _timeUpdate += engine::Time::deltaTime();
  if (_timeUpdate < kRefresh) return;
  _timeUpdate = 0.f;
  Refresh();
}

void UIGameTopBar::Refresh() {
  UserData* user = UserData::Instance();
  if (user == nullptr) return;

  // A tenth of the gap is closed each time: from 0 towards 1000 the text shows 100, 190, 271.
  // Spending counts down the same way.
  const double d = user->Gold() - _curGold;
  if (std::fabs(d) >= 0.001) _curGold += d * 0.1;
  if (_textGold != nullptr) {
    _textGold->SetText(" " + Util::GetMoneyString(_curGold));
    // Measured after SetText so that it fits the new number. A width of 100 puts the target at 510
    // and 120 at 480, so longer numbers push the edge left.
    const float target = _addPanelPos + (720.f - _mulPanelPos * _textGold->preferredWidth());
    _xMinGold += (target - _xMinGold) * 0.05f;
    if (_trPanelGold != nullptr) SetOffsetMin(_trPanelGold, _xMinGold, -39.f);
  }

  // Rubies close a twentieth of the gap, half the pace of gold, though their panel edge follows
  // faster.
  _curCrystal += (user->Crystal() - _curCrystal) * 0.05;
  if (_textCrystal != nullptr) {
    _textCrystal->SetText(" " + Util::GetMoneyString(_curCrystal));
    const float target = _addPanelPos + (720.f - _mulPanelPos * _textCrystal->preferredWidth());
    _xMinCrystal += (target - _xMinCrystal) * 0.1f;
    if (_trPanelCrystal != nullptr) SetOffsetMin(_trPanelCrystal, _xMinCrystal, -78.f);
  }

  const CharData& character = user->charData();
  if (_textLevel != nullptr) _textLevel->SetText("Lv. " + std::to_string(character.Level()));
  if (_textExp != nullptr) {
    _textExp->SetText(FormatN0(static_cast<double>(character.Exp())) + "/" +
                      FormatN0(static_cast<double>(character.LevelLimit())));
  }
  if (_sliderExp != nullptr) {
    _sliderExp->SetMaxValue(character.LevelLimit());
    _sliderExp->SetValue(character.Exp());
  }

  GameManager* game = GameManager::Instance();
  if (_textHit != nullptr && game != nullptr && game->Player() != nullptr) {
    const CharMain* fighter = game->Player();
    _textHit->SetText(Util::GetMoneyString(fighter->Power()) + "<size=10> (" +
                      Util::GetMoneyString(fighter->HitDPS()) + ")</size>");
  }
  if (_textDPS != nullptr) {
    const MercManager* mercs = MercManager::Instance();
    _textDPS->SetText(Util::GetMoneyString(mercs != nullptr ? mercs->DPS() : 0.0) + "<size=11> /s</size>");
  }
  if (_textRebirthCoin != nullptr) {
    const bool shown = user->RebirthCoin() > 0.0;
    _textRebirthCoin->node()->SetActive(shown);
    if (shown) _textRebirthCoin->SetText(Util::GetMoneyString(user->RebirthCoin()));
  }
}

}  // namespace rb
