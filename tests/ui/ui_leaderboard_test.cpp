/*
 * Checks the leaderboard panel against the local game services. Scores are reported through
 * SocialManager, time is run so they arrive, and the panel then shows the best value, rank and
 * time for each board. OpenBoard goes through the menu as a player would. The services are static,
 * so a test that changes their state has to put it back.
 */
#include "ui/ui_leaderboard.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/ui/text.hpp"
#include "player/social_manager.hpp"
#include "services/game_services.hpp"
#include "ui/panels_fixture.hpp"

namespace {

class UILeaderboardTest : public uitest::PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    // The log hub is static too, so TearDown switches the output on again for the tests that
    // follow.
    engine::LogHub::SetStderrEnabled(false);
  }
  void TearDown() override {
    PanelsTest::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
  // The ranking entry of the menu, after the start panel signed in.
  rb::UILeaderboard* OpenBoard() {
    ui->OnClickToolBar(rb::UIGame::kPanelLeaderboard);
    Step();
    engine::Node* panel = ui->_objPanel[rb::UIGame::kPanelLeaderboard];
    // Null stands for both a missing panel and one that did not open, so callers assert on it
    // before reading rows.
    return panel != nullptr && panel->activeSelf() ? panel->GetComponent<rb::UILeaderboard>() : nullptr;
  }
  static std::string Best(rb::UILeaderboard* i_board, int i_row) {
    return i_board->_rows[static_cast<std::size_t>(i_row)].best->text();
  }
};

TEST_F(UILeaderboardTest, ShowsThePlayersBestOnEachBoardWithItsRank) {
  StartScreens();
  ASSERT_TRUE(rb::GameServices::IsAuthenticated());
  rb::SocialManager::ReportLevel(12);
  rb::SocialManager::ReportLevel(9);  // lower: the best stays
  rb::SocialManager::ReportMission(14);
  Run(0.2f);
  rb::UILeaderboard* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(Best(board, 0), "12");
  // Only the local player has a score, so the rank is first of one.
  EXPECT_EQ(board->_rows[0].rank->text(), "#1 / 1");
  EXPECT_FALSE(board->_rows[0].when->text().empty());
  EXPECT_EQ(Best(board, 2), "15");  // the area's number, counted from 1
  // Nothing reported: nothing made up.
  EXPECT_EQ(Best(board, 1), engine::Localization::Get("TEXT_RANK_NONE"));
  EXPECT_TRUE(board->_rows[1].rank->text().empty());
  EXPECT_TRUE(board->_rows[1].when->text().empty());
  EXPECT_NE(board->_textNotice->text().find(rb::GameServices::LocalUserName()), std::string::npos);
}

TEST_F(UILeaderboardTest, ADamagedServicesFileShowsNoScoresAndIsSetAside) {
  {
    // The file must be in place before StartScreens. The inner scope closes the stream, so the
    // text is on disk by then.
    std::ofstream junk(dataDir() / rb::GameServices::kFileName, std::ios::binary);
    junk << "this is no database, only text where the tables should be";
  }
  StartScreens();
  rb::UILeaderboard* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  for (int i = 0; i < rb::UILeaderboard::kBoards; ++i) {
    EXPECT_EQ(Best(board, i), engine::Localization::Get("TEXT_RANK_NONE")) << i;
  }
  bool setAside = false;  // "game_services.db.corrupt-N"
  for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
    // The name is matched by its beginning because the number at its end can vary, and one match
    // is enough.
    setAside = setAside || entry.path().filename().string().rfind(std::string(rb::GameServices::kFileName) + ".corrupt", 0) == 0;
  }
  EXPECT_TRUE(setAside);
  // The fresh file takes the next report.
  rb::SocialManager::ReportLevel(3);
  Run(0.2f);
  // The board is already open, so it is refreshed by hand to pick up the new report.
  board->Refresh();
  EXPECT_EQ(Best(board, 0), "3");
}

TEST_F(UILeaderboardTest, SignedOutAsksToSignIn) {
  StartScreens();
  rb::GameServices::SignOut();
  // Going offline after signing out keeps the player from being signed in again when the panel
  // opens.
  rb::GameServices::SetOffline(true);
  // The panel is switched on directly here, without the menu click that OpenBoard uses.
  ui->_objPanel[rb::UIGame::kPanelLeaderboard]->SetActive(true);
  Step();
  auto* board = ui->_objPanel[rb::UIGame::kPanelLeaderboard]->GetComponent<rb::UILeaderboard>();
  EXPECT_EQ(board->_textNotice->text(), engine::Localization::Get("TEXT_RANK_SIGNIN"));
  EXPECT_EQ(Best(board, 0), engine::Localization::Get("TEXT_RANK_NONE"));
  // The offline switch outlives the test, so it is turned back.
  rb::GameServices::SetOffline(false);
}

}  // namespace
