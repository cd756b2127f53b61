/*
 * Checks the play statistics in memory and across a restart. Counters change at once, but reach
 * the preferences only when the thirty-second write comes round, so the tests advance time with
 * Run and then use Crash to see what survived. After a Crash the old reference is dead and Play()
 * must be called again.
 */
#include "player/play_data.hpp"

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/prefs_store.hpp"
#include "player_fixture.hpp"

namespace rb {
namespace {

class PlayDataTest : public rbtest::PlayerTest {
 protected:
  PlayData& Play() { return *PlayData::Instance(); }
};

TEST_F(PlayDataTest, RaiseOnlyCountersIgnoreLowerValues) {
  PlayData& play = Play();
  play.SetMissionNum(3);
  play.SetMissionNum(2);
  play.SetTotalMercLevel(40);
  play.SetTotalMercLevel(10);
  play.SetTotalMercCount(5);
  play.SetTotalMercCount(4);
  play.SetTotalMercDPS(1e9);
  play.SetTotalMercDPS(1.0);
  EXPECT_EQ(play.MissionNum(), 3);
  EXPECT_EQ(play.TotalMercLevel(), 40);
  EXPECT_EQ(play.TotalMercCount(), 5);
  EXPECT_EQ(play.TotalMercDPS(), 1e9);
}

TEST_F(PlayDataTest, BreaksCountBossesSeparately) {
  PlayData& play = Play();
  play.AddBreak(false);
  play.AddBreak(true);
  play.AddTouchCount();
  play.AddAdsClick();
  // A boss break counts in both totals: two breaks, one of them a boss, give 2 and 1.
  EXPECT_EQ(play._breakCount, 2);
  EXPECT_EQ(play._bossKillCount, 1);
  EXPECT_EQ(play.TouchCount(), 1.0);
  EXPECT_EQ(play._clickAD, 1);
}

TEST_F(PlayDataTest, CountersAreWrittenEveryThirtySecondsAndReadAtTheNextStart) {
  PlayData& play = Play();
  play.AddGold(1.25e40);
  play.AddBreak(true);
  play._criHitCount = 7;
  // 29 seconds stay short of the interval; 1.5 more make 30.5 and cross it.
  Run(29.f);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("pd_breakCount"));
  Run(1.5f);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("pd_breakCount"), 1);

  Crash();
  engine::LogCapture log;
  PlayData& again = Play();
  EXPECT_EQ(again._alltimeGold, 1.25e40);
  EXPECT_EQ(again._totalGold, 1.25e40);
  EXPECT_EQ(again._bossKillCount, 1);
  EXPECT_EQ(again._criHitCount, 7);
  EXPECT_TRUE(log.Contains("PlayData.Load : 0"));
}

TEST_F(PlayDataTest, ACrashLosesOnlyTheCountingSinceTheLastWrite) {
  PlayData& play = Play();
  play.AddBreak(false);
  Run(30.5f);  // written
  play.AddBreak(false);
  play.AddBreak(false);
  Run(29.f);
  Crash();
  // Only the break before the write at 30 seconds remains; the two later ones had waited 29
  // seconds at most.
  EXPECT_EQ(Play()._breakCount, 1);
}

TEST_F(PlayDataTest, RebirthClearsOnlyTheRunGold) {
  UserData& user = User();
  user.AddGold(500);
  user.Rebirth(1);
  EXPECT_EQ(Play()._alltimeGold, 500.0);
  EXPECT_EQ(Play()._totalGold, 0.0);
}

}  // namespace
}  // namespace rb
