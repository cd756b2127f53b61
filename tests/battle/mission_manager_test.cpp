/*
 * Moves through a table of six areas and checks the current number, the areas found for it and the
 * report sent on advancing. The fixture writes the table first because the registry reads it on
 * creation, and the manager finds its areas through that registry. Calls to the outside are
 * collected in a list by an observer.
 */
#include "battle/mission_manager.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "area_fixture.hpp"
#include "battle/battle_links.hpp"
#include "battle/mission_info.hpp"

namespace {

class MissionManagerTest : public rbtest::AreaFixture {
 protected:
  void SetUp() override {
    AreaFixture::SetUp();
    WriteTable(Areas(6));
    CreateRegistry();
    rb::BattleLinks::SetObserver([this](const rb::BattleLinks::Call& i_call) { calls.push_back(i_call); });
    missions = rb::MissionManager::Instance();
    ASSERT_NE(missions, nullptr);
  }

  std::vector<rb::BattleLinks::Call> calls;
  rb::MissionManager* missions = nullptr;
};

TEST_F(MissionManagerTest, StartsInAreaZeroAndCannotGoBelowIt) {
  EXPECT_EQ(missions->CurMission(), 0);
  EXPECT_EQ(missions->GoPrevMission(), 0);
  EXPECT_EQ(missions->CurMission(), 0);
  // Stepping back works normally above 0; only the step from 0 is held.
  missions->SetCurMission(3);
  EXPECT_EQ(missions->GoPrevMission(), 2);
}

TEST_F(MissionManagerTest, GoingOnReportsTheNewNumberToTheMissionLeaderboard) {
  EXPECT_EQ(missions->GoNextMission(), 1);
  // One step forward makes exactly one report, and its value is the number after the step.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, rb::BattleLinks::KIND::SCORE);
  EXPECT_EQ(calls[0].name, "leaderboard_mission");
  EXPECT_EQ(calls[0].value, 1.0);
}

TEST_F(MissionManagerTest, AreasOutsideTheTableAreNone) {
  missions->SetCurMission(4);
  ASSERT_NE(missions->GetCurMission(), nullptr);
  EXPECT_EQ(missions->GetCurMission()->_id, 4);
  ASSERT_NE(missions->GetNextMission(), nullptr);
  EXPECT_EQ(missions->GetNextMission()->_id, 5);

  missions->SetCurMission(5);
  EXPECT_TRUE(missions->GetCurMission()->_isLastMission);
  EXPECT_EQ(missions->GetNextMission(), nullptr);
  // The number is stored even though the ids end at 5. Only the lookup answers null, so callers
  // have to check the result.
  missions->SetCurMission(6);
  EXPECT_EQ(missions->GetCurMission(), nullptr);
}

}  // namespace
