/*
 * Builds a panel with one row per leaderboard and fills the rows from the game service's scores.
 * Build creates the texts and keeps pointers to them in the component; enabling the panel then
 * runs Refresh, which looks for the local player in each score list. Rows and boards are matched
 * by index alone, so their order and number must agree.
 */
#include "ui/ui_leaderboard.hpp"

#include <ctime>
#include <vector>

#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/social_manager.hpp"
#include "services/game_services.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;

// One leaderboard's title term, identifier and display correction. The identifier is kept as a
// function, so it is asked for when scores are loaded and not when the table is built.
struct Board {
  const char* term;
  const std::string& (*id)();
  // The mission board holds the area's index; the screens count areas from 1.
  int64_t shownOffset;
};

const std::array<Board, UILeaderboard::kBoards>& Boards() {
  // The order here is the order of the rows on screen. Fewer entries than kBoards would still
  // compile but leave null terms and functions behind.
  static const std::array<Board, UILeaderboard::kBoards> s_boards{{
      {"TEXT_RANK_LEVEL", &GPGSIds::leaderboard_level, 0},
      {"TEXT_RANK_REBIRTH_COIN", &GPGSIds::leaderboard_rebirth_coin, 0},
      {"TEXT_RANK_MISSION", &GPGSIds::leaderboard_mission, 1},
      {"TEXT_RANK_RELIC_LEVEL", &GPGSIds::leaderboard_relic_level, 0},
  }};
  return s_boards;
}

engine::ui::Text* CellText(engine::Node* i_parent, const char* i_name, engine::Vec2 i_pos, engine::Vec2 i_size,
                           int i_fontSize, Color i_color, engine::ui::TextAnchor i_align) {
  engine::ui::Text* text =
      uiw::AddText(uiw::Child(i_parent, i_name, {0.f, 1.f}, {0.f, 1.f}, i_pos, i_size), i_fontSize, i_color);
  text->alignment = i_align;
  return text;
}

}  // namespace

engine::Node* UILeaderboard::Build(engine::Node* i_parent) {
  panelui::Frame frame = panelui::MakeFrame(i_parent, "PanelLeaderboard", engine::Localization::Get("MENU_RANK"));
  auto* board = frame.panel->AddComponent<UILeaderboard>();
  board->_textNotice = uiw::AddText(uiw::Child(frame.back, "TextNotice", {0.f, 1.f}, {1.f, 1.f}, {0.f, -120.f}, {-60.f, 60.f}),
                                    24, {0.85f, 0.85f, 0.9f, 1.f});
  board->_textNotice->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  using engine::ui::TextAnchor;
  for (int i = 0; i < kBoards; ++i) {
    // Rows are 150 high and 170 apart, which leaves a gap of 20; the fourth one is placed at -740.
    engine::Node* row = uiw::Child(frame.back, "Board" + std::to_string(i), {0.5f, 1.f}, {0.5f, 1.f},
                                   {0.f, -230.f - 170.f * static_cast<float>(i)}, {620.f, 150.f});
    uiw::AddImage(row, "UI/PanelDark", panelui::kRowBack)->raycastTarget = false;
    Row& r = board->_rows[static_cast<std::size_t>(i)];
    r.name = CellText(row, "TextName", {310.f, -30.f}, {580.f, 40.f}, 30, panelui::kTitle, TextAnchor::MIDDLE_LEFT);
    r.best = CellText(row, "TextBest", {170.f, -90.f}, {300.f, 56.f}, 44, Color::white(), TextAnchor::MIDDLE_LEFT);
    // A long "no score yet" shrinks to its box; a score keeps its large size.
    r.best->resizeTextForBestFit = true;
    r.best->resizeTextMinSize = 18;
    r.best->resizeTextMaxSize = 44;
    r.rank = CellText(row, "TextRank", {470.f, -78.f}, {260.f, 40.f}, 28, {0.4f, 1.f, 0.6f, 1.f}, TextAnchor::MIDDLE_RIGHT);
    r.when = CellText(row, "TextWhen", {470.f, -118.f}, {260.f, 30.f}, 20, {0.75f, 0.75f, 0.8f, 1.f},
                      TextAnchor::MIDDLE_RIGHT);
    r.name->SetText(engine::Localization::Get(Boards()[static_cast<std::size_t>(i)].term));
  }
  return frame.panel;
}

// Scores are read again each time the panel is enabled, so a new best or a changed sign-in shows
// on the next opening.
void UILeaderboard::OnEnable() {
  Init_UIPanel();
  Refresh();
}

void UILeaderboard::PanelClose() {
  UIPanel::PanelClose();
  _anim = std::string(kCloseTrigger);
}

// Gives the time in the device's own time zone, or an empty text for a zero or negative stamp or a
// failed conversion. Milliseconds are cut off, not rounded: 1999 becomes second 1.
std::string UILeaderboard::WhenText(int64_t i_unixMs) {
  if (i_unixMs <= 0) return {};
  const std::time_t seconds = static_cast<std::time_t>(i_unixMs / 1000);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return {};
  char text[32];
  if (std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M", &local) == 0) return {};
  return text;
}

void UILeaderboard::Refresh() {
  const bool signedIn = GameServices::IsAuthenticated();
  const std::string me = GameServices::LocalUserId();
  if (_textNotice != nullptr) {
    _textNotice->SetText(signedIn ? engine::Localization::Get("TEXT_RANK_LOCAL") + " " + GameServices::LocalUserName()
                                  : engine::Localization::Get("TEXT_RANK_SIGNIN"));
  }
  for (std::size_t i = 0; i < _rows.size(); ++i) {
    Row& row = _rows[i];
    const Board& board = Boards()[i];
    // These defaults stay when nobody is signed in or the player has no score. They are written to
    // the row too, which wipes an earlier player's result.
    std::string best = engine::Localization::Get("TEXT_RANK_NONE");
    std::string when;
    std::string rank;
    if (signedIn) {
      // Every profile's best on the board, highest first; the service caps nothing here.
      const std::vector<LeaderboardScore> scores = GameServices::LoadScores(board.id(), 1000);
      for (std::size_t k = 0; k < scores.size(); ++k) {
        // The place comes from the position in the list, so it relies on the highest-first order.
        // Index 2 of 15 scores reads "#3 / 15", and equal scores still get different places.
        if (scores[k].playerId != me) continue;
        // The offset changes only the shown text: a stored mission index of 4 appears as 5.
        best = numfmt::Format(static_cast<double>(scores[k].value + board.shownOffset), "n0");
        when = WhenText(scores[k].timestampUnixMs);
        rank = "#" + std::to_string(k + 1) + " / " + std::to_string(scores.size());
        break;
      }
    }
    // The row pointers are null until Build has set them, so each is checked before use.
    if (row.best != nullptr) row.best->SetText(best);
    if (row.when != nullptr) row.when->SetText(when);
    if (row.rank != nullptr) row.rank->SetText(rank);
  }
}

}  // namespace rb
