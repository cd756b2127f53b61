/*
 * Runs the whole battle scene and checks the controller that ties areas, rocks, player, rewards
 * and saved time together. Most tests start the battle through the shared fixture, act on the
 * controller or on the current rock, let game time pass, and then read the player's data or the
 * recorded calls to sound, music, texts and alerts. Timing matters throughout: the first area, the
 * absence pay and the first rock are settled at start, so a test must prepare its state before the
 * frame that uses it. Boss tests go through an ordinary area first, because a start inside a boss
 * area steps back by one. The absence tests replace the clock, so the time away is an exact number
 * of seconds.
 */
#include "battle/game_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "battle/absence_clock.hpp"
#include "battle/char_main.hpp"
#include "battle/rage_manager.hpp"
#include "engine/device.hpp"
#include "engine/prefs_store.hpp"
#include "game_fixture.hpp"
#include "player/play_data.hpp"
#include "progression/relic_manager.hpp"
#include "services/analytics.hpp"

namespace {

using rb::BattleLinks;
using rb::GameManager;

class GameManagerTest : public rbtest::GameFixture {};

// --- start and areas ---------------------------------------------------------------------

TEST_F(GameManagerTest, FreshStartIsInAreaZeroWithNoBattle) {
  engine::LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains("CurMsn : 0"));
  EXPECT_EQ(Missions()->CurMission(), 0);
  EXPECT_FALSE(game->IsStart());
  Run(1.f);
  EXPECT_EQ(rocks->GetRock(), nullptr);  // no rock before the start panel closes
}

// Areas 0 and 1 are marked cleared before the scene starts, because the controller picks its area
// in the first frame. The saved area number in the play data has to follow as well.
TEST_F(GameManagerTest, StartMovesToTheFirstUnclearedArea) {
  Area(0)->SetClear(true);
  Area(1)->SetClear(true);
  Registry()->LoadData();
  Start();
  EXPECT_EQ(Missions()->CurMission(), 2);
  EXPECT_EQ(rb::PlayData::Instance()->MissionNum(), 2);
}

TEST_F(GameManagerTest, WithEveryAreaClearedThePlayerStaysInTheLastArea) {
  // The default table has ids 0 to 4. With no uncleared area left, the start must not run past id
  // 4, or the current area would be null.
  for (int i = 0; i < 5; ++i) Area(i)->SetClear(true);
  Registry()->LoadData();
  Start();
  EXPECT_EQ(Missions()->CurMission(), 4);
  ASSERT_NE(Missions()->GetCurMission(), nullptr);
}

// Area 2 is a boss area, so the start falls back to area 1 and an ordinary rock appears.
TEST_F(GameManagerTest, StartingInABossAreaStartsInTheAreaBefore) {
  Missions()->SetCurMission(2);
  StartBattle();
  EXPECT_EQ(Missions()->CurMission(), 1);
  ASSERT_NE(rocks->GetRock(), nullptr);
  EXPECT_FALSE(rocks->GetRock()->IsBoss());
}

TEST_F(GameManagerTest, BossAreaZeroStaysAndTheBossComes) {
  // There is no area before 0 to fall back to, so the boss has to appear right there.
  SetAreas({true, false});
  StartBattle();
  EXPECT_EQ(Missions()->CurMission(), 0);
  EXPECT_TRUE(rocks->isBossCreate());
  ASSERT_NE(rocks->GetRock(), nullptr);
  EXPECT_TRUE(rocks->GetRock()->IsBoss());
}

TEST_F(GameManagerTest, RocksBeginHalfASecondAfterStart) {
  Start();
  game->StartGame();
  // The two runs bracket the half second: nothing yet at 0.45 s, a rock by 0.55 s.
  Run(0.45f);
  EXPECT_EQ(rocks->GetRock(), nullptr);
  Run(0.1f);
  ASSERT_NE(rocks->GetRock(), nullptr);
  EXPECT_EQ(rocks->GetRock()->HP().Max(), 10.0);  // area 0
}

// --- the tap ------------------------------------------------------------------------------

TEST_F(GameManagerTest, TapWhileAttacksAreDisabledNeitherAttacksNorCounts) {
  StartBattle();
  rb::PlayData* play = rb::PlayData::Instance();
  const double touches = play->TouchCount();
  rocks->EnableAttack(false);
  game->Attack();
  EXPECT_EQ(play->TouchCount(), touches);
  // The player still being able to attack shows that no swing began, since a swing starts the
  // cooldown that is checked further down.
  EXPECT_TRUE(game->Player()->IsAttackEnable());
  rocks->EnableAttack(true);
  game->Attack();
  EXPECT_EQ(play->TouchCount(), touches + 1);
  EXPECT_FALSE(game->Player()->IsAttackEnable());
  game->Attack();  // during the cooldown: the touch still counts
  EXPECT_EQ(play->TouchCount(), touches + 2);
}

TEST_F(GameManagerTest, TapHitRaisesDamageEvent) {
  StartBattle();
  struct Listener {
    void OnDamaged(rb::Rock*, double i_damage, bool) { total += i_damage; }
    double total = 0;
  } listener;
  // The listener is registered by its address and lives on the stack, so it is removed before the
  // test returns.
  game->OnDamaged.Add<&Listener::OnDamaged>(&listener);
  game->Attack();
  Run(0.3f);
  EXPECT_DOUBLE_EQ(listener.total, 1.0);
  game->OnDamaged.Remove<&Listener::OnDamaged>(&listener);
}

// --- the smash sequence -------------------------------------------------------------------

TEST_F(GameManagerTest, SmashPaysGoldAndExperienceAndCountsTheRock) {
  StartBattle();
  game->_rates._goldRate = 2.f;
  game->_rates._expRate = 2.f;
  // The addition comes after the multiplication: 3 experience times 2 plus 1 gives 7, whereas
  // adding first would give 8.
  game->_rates._expAdd = 1.f;
  const double gold = User()->Gold();
  const int breaks = rb::PlayData::Instance()->_breakCount;
  SmashRock();
  EXPECT_DOUBLE_EQ(User()->Gold(), gold + 2.0);  // 1 gold in area 0, times 2
  EXPECT_EQ(rb::PlayData::Instance()->_breakCount, breaks + 1);
  EXPECT_FLOAT_EQ(User()->charData().Exp(), 7.f);  // 2 x 3 + 1
  EXPECT_EQ(Area(0)->ClearCount(), 1);
  // The order is fixed: the gold text is sent first and the experience text second.
  const auto texts = All(BattleLinks::KIND::FLOAT_TEXT);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->name, "+2 G");
  EXPECT_EQ(texts[0]->value, 60.0);
  EXPECT_EQ(texts[1]->name, "+7 Exp");
  EXPECT_EQ(texts[1]->value, 50.0);
  // The next rock comes once the smashed one is gone.
  ASSERT_NE(rocks->GetRock(), nullptr);
  EXPECT_FALSE(rocks->GetRock()->IsDie());
}

TEST_F(GameManagerTest, SmashStepsRunOnFollowingFrames) {
  StartBattle();
  struct Listener {
    void OnBreak(rb::Rock*) { ++breaks; }
    int breaks = 0;
  } listener;
  game->OnBreak.Add<&Listener::OnBreak>(&listener);
  rb::Rock* rock = rocks->GetRock();
  // A hit of 100 far exceeds the 10 health of an area 0 rock, so this single hit smashes it.
  rock->Hit(game->Player(), 100, false);
  Step();  // Break 0.01 s later: gold now, texts at the end of this frame
  EXPECT_EQ(All(BattleLinks::KIND::FLOAT_TEXT).size(), 2u);
  // The break event comes a frame after the payment, so a listener can rely on the gold having
  // been paid already.
  EXPECT_EQ(listener.breaks, 0);
  Step();
  EXPECT_EQ(listener.breaks, 1);
  EXPECT_EQ(Area(0)->ClearCount(), 1);
  game->OnBreak.Remove<&Listener::OnBreak>(&listener);
}

TEST_F(GameManagerTest, QuotaRockClearsTheAreaAndOpensTheNext) {
  StartBattle();
  SmashRock();
  SmashRock();
  ASSERT_NE(rocks->GetRock(), nullptr);
  // The quota is 3. After two smashes the third rock is created as the one that clears the area,
  // and the mark is on the rock before it is hit.
  EXPECT_TRUE(rocks->GetRock()->IsClearTrigger());
  SmashRock();
  EXPECT_TRUE(Area(0)->IsCleared());
  EXPECT_TRUE(Area(1)->IsActivated());
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "VOICE_MSNCLEAR"), 1);
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_MSNCLEAR"), 1);
  // A cleared area's rocks never clear it again.
  ASSERT_NE(rocks->GetRock(), nullptr);
  EXPECT_FALSE(rocks->GetRock()->IsClearTrigger());
}

TEST_F(GameManagerTest, LongFramesStillFinishTheSmash) {
  StartBattle();
  // The quota of 3 less 2 leaves 1. The rock already standing was made under the old quota, so it
  // is removed and the next frame brings one that carries the clear mark.
  game->_rates._reduceEnemyCount = 2;  // quota 1
  rocks->ClearStone();
  Step();
  rb::Rock* rock = rocks->GetRock();
  ASSERT_NE(rock, nullptr);
  rock->DPSHit(rock->HP().Value());
  // Frames of 0.5 s can jump over several steps of the smash at once. The count and the clear must
  // still be booked exactly as with short frames.
  for (int i = 0; i < 5; ++i) Step(0.5f);  // each frame longer than the rock's last 0.3 s
  EXPECT_EQ(Area(0)->ClearCount(), 1);
  EXPECT_TRUE(Area(0)->IsCleared());
}

TEST_F(GameManagerTest, SkillsLowerTheQuota) {
  StartBattle();
  game->_rates._reduceEnemyCount = 2;  // quota 1: the next rock is the clear trigger
  // The change of quota does not need to reach a rock that already exists, so the test replaces it
  // and looks at the new one.
  rocks->ClearStone();
  Step();
  ASSERT_NE(rocks->GetRock(), nullptr);
  EXPECT_TRUE(rocks->GetRock()->IsClearTrigger());
}

// --- bosses -------------------------------------------------------------------------------

class GameManagerBossTest : public GameManagerTest {
 protected:
  // In area 1 with its quota met, then into the boss area 2.
  void EnterBossArea() {
    // The area is set before the start, and the assertion below makes sure that the start kept it.
    // Going on from area 1 then leads into boss area 2.
    Missions()->SetCurMission(1);
    StartBattle();
    ASSERT_EQ(Missions()->CurMission(), 1);
    ASSERT_NE(game->GotoNextArea(), nullptr);
  }
  // The falling boss has landed.
  rb::Rock* LandBoss() {
    // The boss is created in the frame after the change of area, and the following second covers
    // its fall.
    Step();
    rb::Rock* boss = rocks->GetRock();
    // An expectation is used because the fatal form of this check returns without a value and so
    // cannot stand in a function that returns a rock. Callers that depend on the pointer check it
    // again.
    EXPECT_NE(boss, nullptr);
    Run(1.f);
    return boss;
  }
};

TEST_F(GameManagerBossTest, EncounterDisablesAttacksUntilTheBossLands) {
  engine::LogCapture log;
  EnterBossArea();
  EXPECT_TRUE(log.Contains("GameManager.BossEncounter"));
  EXPECT_FALSE(rocks->isAttackEnable());
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_BOSS_FALL"), 1);
  EXPECT_EQ(Count(BattleLinks::KIND::BGM, "BGM_BOSS"), 1);
  // Either of the two voices may be played, so the sum is checked: exactly one of them, whichever
  // it is.
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "VOICE_BOSSENCOUNTER1") +
                Count(BattleLinks::KIND::SOUND, "VOICE_BOSSENCOUNTER2"),
            1);
  rb::Rock* boss = LandBoss();
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->IsBoss());
  EXPECT_TRUE(log.Contains("GameManager.BossLand"));
  EXPECT_TRUE(rocks->isAttackEnable());
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "VOICE_BOSSLAND"), 1);
  // The exponent is the area id, 2. Health is 10 x (10 x 2.4025 + 10) = 340.25, and the gold below
  // is 2 x (10 x 2.1025 + 1) = 44.05.
  EXPECT_NEAR(boss->HP().Max(), 10 * (10 * std::pow(1.55, 2) + 10), 1e-9);
  EXPECT_DOUBLE_EQ(boss->Gold(), 2 * (10 * std::pow(1.45, 2) + 1));
}

TEST_F(GameManagerBossTest, FailureKneelsAndReturnsToThePreviousArea) {
  engine::LogCapture log;
  EnterBossArea();
  rb::Rock* boss = LandBoss();
  // The boss message starts the countdown when a screen shows one; without, the test does.
  Run(3.f);
  // The countdown is started by hand only if it is not running yet, so it is not started twice.
  if (!boss->_isBossCountStart) game->OnStartBattle();
  // One point of damage takes the boss below full health. Without it the later comparison with the
  // maximum would not show that a failure refills the health.
  boss->DPSHit(1);
  Run(boss->_timeBossCount + 0.05f);
  EXPECT_TRUE(log.Contains("BossFail !"));
  EXPECT_EQ(boss->HP().Value(), boss->HP().Max());
  EXPECT_FALSE(game->Player()->IsAttackEnable());  // kneeling
  EXPECT_EQ(Count(BattleLinks::KIND::FADE_OUT, "BGM_BOSS"), 1);
  // Failing does not change the area at once. The player kneels in area 2 first and is back in
  // area 1 within the next 5 s.
  EXPECT_EQ(Missions()->CurMission(), 2);
  Run(5.f);
  EXPECT_EQ(Missions()->CurMission(), 1);
  EXPECT_TRUE(game->Player()->IsAttackEnable());
  ASSERT_NE(rocks->GetRock(), nullptr);
  EXPECT_FALSE(rocks->GetRock()->IsBoss());
  Run(3.1f);
  EXPECT_EQ(Count(BattleLinks::KIND::BGM, "BGM_GAME"), 1);
}

TEST_F(GameManagerBossTest, BossSmashedWhileKneelingKeepsTheVictory) {
  EnterBossArea();
  rb::Rock* boss = LandBoss();
  Run(3.f);
  if (!boss->_isBossCountStart) game->OnStartBattle();
  Run(boss->_timeBossCount + 0.05f);  // out of time: kneeling, back in 5 s
  ASSERT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_BOSS_LOSE"), 1);
  // The way back is already scheduled at this point, and the smash has to cancel its effect.
  boss->DPSHit(boss->HP().Value());  // the mercenaries finish it meanwhile
  // Six seconds outlast the 5 s return, so a return that still took place would show up as area 1
  // here.
  Run(6.f);
  EXPECT_TRUE(Area(2)->IsCleared());
  EXPECT_EQ(Missions()->CurMission(), 2);
  ASSERT_NE(game->GotoNextArea(), nullptr);
  // Going on from area 2 leads to 3. Had the return won, the same call would only have led back to
  // the boss.
  EXPECT_EQ(Missions()->CurMission(), 3);
}

TEST_F(GameManagerBossTest, SmashedBossStopsRocksUntilTheNextArea) {
  EnterBossArea();
  rb::Rock* boss = LandBoss();
  ASSERT_NE(boss, nullptr);
  SmashRock();
  EXPECT_TRUE(Area(2)->IsCleared());
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_BOSS_WIN"), 1);
  EXPECT_EQ(Count(BattleLinks::KIND::EFFECT, "Prefabs\\Effect\\Eff_Victory"), 1);
  EXPECT_EQ(rb::PlayData::Instance()->_bossKillCount, 1);
  // In an ordinary area the next rock follows within the 0.7 s that SmashRock runs, so ten empty
  // seconds show that the supply has stopped.
  Run(10.f);
  EXPECT_EQ(rocks->GetRock(), nullptr);
  // The drop panel's OK goes on; the music of the cleared boss area gives way 3 s later.
  ASSERT_NE(game->GotoNextArea(), nullptr);
  EXPECT_EQ(Missions()->CurMission(), 3);
  Step();
  EXPECT_NE(rocks->GetRock(), nullptr);
  // The music is bracketed around 3 s: still silent after one frame and 2.9 s, started once
  // another 0.2 s have passed.
  Run(2.9f);
  EXPECT_EQ(Count(BattleLinks::KIND::BGM, "BGM_GAME"), 0);
  Run(0.2f);
  EXPECT_EQ(Count(BattleLinks::KIND::BGM, "BGM_GAME"), 1);
}

TEST_F(GameManagerBossTest, BossRewardRollComesFourSecondsLater) {
  EnterBossArea();
  LandBoss();
  rb::RelicManager* relics = game->GetRelicManager();
  ASSERT_NE(relics, nullptr);
  int drops = 0;
  // The callback holds a reference to the local counter and is keyed by the fixture, so it must be
  // removed before the counter goes out of scope.
  relics->_delItemDrop.Add(this, [&drops] { ++drops; });
  rocks->GetRock()->DPSHit(rocks->GetRock()->HP().Value());
  Run(0.4f);  // the smash
  // This is 4.2 s after the fatal hit, and there is no drop yet because the four seconds begin
  // only after part of the smash has played. By 4.5 s exactly one drop has been announced.
  Run(3.8f);
  EXPECT_EQ(drops, 0);
  Run(0.3f);
  EXPECT_EQ(drops, 1);
  EXPECT_GE(relics->NewDropCount(), 1);
  relics->_delItemDrop.Remove(this);
}

// Giving up skips the kneeling wait: the area is 1 and the boss flag is down within the same call,
// and the ordinary rock follows one frame later.
TEST_F(GameManagerBossTest, SurrenderGoesBackAtOnce) {
  EnterBossArea();
  LandBoss();
  rb::MissionInfo* area = game->GotoPrevArea();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->_id, 1);
  EXPECT_FALSE(rocks->isBossCreate());
  Step();
  ASSERT_NE(rocks->GetRock(), nullptr);
  EXPECT_FALSE(rocks->GetRock()->IsBoss());
}

TEST_F(GameManagerTest, NextAreaFromTheLastAreaChangesNothing) {
  SetAreas({false, false});
  Missions()->SetCurMission(1);
  StartBattle();
  // The pointer is kept to show that the refused move leaves the very same rock standing instead
  // of replacing it with an equal one.
  rb::Rock* rock = rocks->GetRock();
  EXPECT_EQ(game->GotoNextArea(), nullptr);
  EXPECT_EQ(Missions()->CurMission(), 1);
  EXPECT_EQ(rocks->GetRock(), rock);
}

TEST_F(GameManagerTest, NextOrdinaryAreaWalksOnAndGreets) {
  StartBattle();
  struct Listener {
    void OnArea(rb::MissionInfo* i_area) { id = i_area->_id; }
    // The id starts at -1, which no area uses, so a listener that was never called cannot pass.
    int id = -1;
  } listener;
  game->OnGotoNextAera.Add<&Listener::OnArea>(&listener);
  ASSERT_NE(game->GotoNextArea(), nullptr);
  EXPECT_EQ(listener.id, 1);
  EXPECT_EQ(rb::PlayData::Instance()->MissionNum(), 1);
  EXPECT_EQ(Count(BattleLinks::KIND::SCORE, "leaderboard_mission"), 1);
  const auto sounds = All(BattleLinks::KIND::SOUND);
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back()->name, "VOICE_START");
  EXPECT_FLOAT_EQ(static_cast<float>(sounds.back()->value), 0.5f);
  game->OnGotoNextAera.Remove<&Listener::OnArea>(&listener);
}

// Unlike the step beyond the last area, which returns null, a step back from area 0 returns area 0
// itself.
TEST_F(GameManagerTest, PrevAreaNeverGoesBelowZero) {
  StartBattle();
  rb::MissionInfo* area = game->GotoPrevArea();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->_id, 0);
}

// --- level up and potions -----------------------------------------------------------------

TEST_F(GameManagerTest, LevelUpSendsOneEventAndOneScore) {
  StartBattle();
  rb::CharData& data = User()->charData();
  // Experience equal to the limit is the boundary case: reaching the limit is enough, and it must
  // raise the level once, not twice.
  data.SetExp(data.LevelLimit());  // exactly one level
  EXPECT_EQ(data.Level(), 2);
  EXPECT_EQ(Count(BattleLinks::KIND::ANALYTICS, "LevelUp"), 1);
  EXPECT_EQ(Count(BattleLinks::KIND::SCORE, "leaderboard_level"), 1);
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_LEVELUP"), 1);
  EXPECT_FALSE(game->Player()->IsAttackEnable());  // saluting
  // The analytics file is read without running another frame, so the event has to be written out
  // during the level up itself.
  std::ifstream in(rb::Analytics::FilePath());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"level\":2"), std::string::npos);
}

TEST_F(GameManagerTest, ExperiencePotionAddsATenthOfTheLimit) {
  Start();
  rb::CharData& data = User()->charData();
  // The slope is solved from the limit at level 1: 885 x 1.2 - 62 = 1000. The assertion below
  // guards this setup, and a tenth of 1000 makes the potion worth 100.
  data._info._levelSlope = (1000.f + 62.f) / 1.2f;  // limit 1000 at level 1
  ASSERT_NEAR(data.LevelLimit(), 1000.f, 1e-3f);
  EXPECT_NEAR(game->ExpPotion(), 100.f, 1e-3f);
  EXPECT_NEAR(data.Exp(), 100.f, 1e-3f);
}

TEST_F(GameManagerTest, PowerRebuildAppliesCollectedRelics) {
  Start();
  ASSERT_NE(game->GetRelicManager(), nullptr);
  // One count of the relic adds 2 to the base power of 1, which gives 3. A rebuild that added to
  // its old result would reach 5 on the second call.
  ASSERT_EQ(game->GetRelicManager()->AwardRelic(0), 1);  // "Pebble Knuckle": +2 power a count
  game->InitPowerEffect();
  EXPECT_DOUBLE_EQ(game->Player()->Power(), 3.0);
  game->InitPowerEffect();  // rebuilt, never added twice
  EXPECT_DOUBLE_EQ(game->Player()->Power(), 3.0);
}

TEST_F(GameManagerTest, PowerRebuildStartsFromClearRates) {
  Start();
  // Each value is moved away from its starting point first, so the checks can see the rebuild put
  // the rates back to 1, the quota reduction to 0 and the added power to nothing.
  game->_rates._goldRate = 5.f;
  game->_rates._expRate = 3.f;
  game->_rates._reduceEnemyCount = 4;
  game->Player()->Core()._addStat._power = 50;
  game->InitPowerEffect();
  EXPECT_EQ(game->_rates._goldRate, 1.f);
  EXPECT_EQ(game->_rates._expRate, 1.f);
  EXPECT_EQ(game->ReduceEnemyCount(), 0);
  EXPECT_DOUBLE_EQ(game->Player()->Power(), 1.0);
}

// --- per frame ----------------------------------------------------------------------------

TEST_F(GameManagerTest, RewardCoolTimeRunsDownDuringBattle) {
  StartBattle();
  User()->_coolTimeReward = 1.f;
  Run(0.5f);
  // The tolerance of 0.02 leaves room for about a frame of rounding in the run.
  EXPECT_NEAR(User()->_coolTimeReward, 0.5f, 0.02f);
}

struct BatteryCase {
  float level;
  bool quits;
};

class GameManagerBatteryTest : public GameManagerTest, public ::testing::WithParamInterface<BatteryCase> {};

TEST_P(GameManagerBatteryTest, QuitsOnlyOnAnAlmostEmptyBattery) {
  StartBattle();
  engine::Device::SetBatteryLevel(GetParam().level);
  Step();
  EXPECT_EQ(engine::Device::quitRequested(), GetParam().quits);
}

// The cases surround the limit: 0 and 0.03 quit while 0.04 does not. A level of -1 must not quit
// either, although it is lower than the levels that do.
INSTANTIATE_TEST_SUITE_P(Levels, GameManagerBatteryTest,
                         ::testing::Values(BatteryCase{-1.f, false}, BatteryCase{0.f, true}, BatteryCase{0.03f, true},
                                           BatteryCase{0.04f, false}, BatteryCase{1.f, false}));

// --- absence pay --------------------------------------------------------------------------

class GameManagerAbsenceTest : public GameManagerTest {
 protected:
  static constexpr std::int64_t kNow = 638'000'000'000'000'000;  // some day in 2022

  void SetUp() override {
    GameManagerTest::SetUp();
    // The clock is replaced before the scene is started, because the pay for the time away is
    // worked out in the first frame.
    rb::AbsenceClock::SetNow([] { return kNow; });
  }
  static void LeftSecondsAgo(double i_seconds) {
    // The stored moment is the fixed now minus the given seconds in ticks, written in the same
    // text form that the controller reads back.
    const auto then = kNow - static_cast<std::int64_t>(i_seconds * rb::AbsenceClock::kTicksPerSecond);
    engine::PlayerPrefs::SetString(GameManager::kPrefSysString, rb::AbsenceClock::ToBinaryText(then));
  }
  static std::string Stored() { return engine::PlayerPrefs::GetString(GameManager::kPrefSysString); }
};

TEST_F(GameManagerAbsenceTest, TenHoursPayTwelveRocksOfGold) {
  LeftSecondsAgo(10 * 3600);
  // The 500 s left on the reward are fewer than the 36000 s away, so the timer has to stop at 0
  // and not go negative.
  User()->_coolTimeReward = 500.f;
  Start();
  // Ten hours are cut to 7200 s, and at one rock for each 600 s that makes 12 rocks of 1 gold. The
  // cut applies to the gold alone: the rage timer below receives the full 36000 s.
  EXPECT_DOUBLE_EQ(User()->Gold(), 12.0);  // area 0 rocks pay 1 each, at most 2 hours
  EXPECT_EQ(User()->_coolTimeReward, 0.f);
  EXPECT_NEAR(game->GetRageManager()->_coolTime, 36000.f, 1.f);
  // The key is emptied once it has been used, so the same absence cannot be paid a second time.
  EXPECT_EQ(Stored(), "");
  const auto alerts = All(BattleLinks::KIND::ALERT);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->value, 100.0);
  EXPECT_NE(alerts[0]->name.find("\n12 Gold"), std::string::npos);
}

TEST_F(GameManagerAbsenceTest, ShortAbsencePaysNothingButFeedsTheTimers) {
  // One second short of the 600 s interval pays nothing. The timers still move by the full 599 s:
  // the reward drops from 1000 to 401, while the rage timer counts up.
  LeftSecondsAgo(599);
  User()->_coolTimeReward = 1000.f;
  engine::LogCapture log;
  Start();
  EXPECT_EQ(User()->Gold(), 0.0);
  EXPECT_TRUE(All(BattleLinks::KIND::ALERT).empty());
  EXPECT_NEAR(User()->_coolTimeReward, 401.f, 0.01f);
  EXPECT_NEAR(game->GetRageManager()->_coolTime, 599.f, 0.5f);
  EXPECT_TRUE(log.Contains("Time Diff : 599, 1000"));
}

TEST_F(GameManagerAbsenceTest, SkillShortensThePayInterval) {
  LeftSecondsAgo(600);
  Build();
  // The interval has to be set between building the scene and its first frame, since that frame
  // pays. With 60 s a rock, 600 s give 10 rocks.
  game->_timeNotConnect = 60.0;  // as the skill leaves it
  Step();
  EXPECT_DOUBLE_EQ(User()->Gold(), 10.0);
}

struct BadMomentCase {
  const char* name;
  std::string stored;
};

class GameManagerBadMomentTest : public GameManagerAbsenceTest,
                                 public ::testing::WithParamInterface<BadMomentCase> {};

TEST_P(GameManagerBadMomentTest, PaysNothingAndEmptiesTheKey) {
  engine::PlayerPrefs::SetString(GameManager::kPrefSysString, GetParam().stored);
  Start();
  EXPECT_EQ(User()->Gold(), 0.0);
  EXPECT_TRUE(All(BattleLinks::KIND::ALERT).empty());
  EXPECT_EQ(Stored(), "");
  engine::PlayerPrefs::Reload();  // the emptied key was written through
  EXPECT_EQ(Stored(), "");
}

// Text that only begins with a number must be refused as a whole, and a moment after now or
// outside the calendar must not turn into a huge or negative absence. The case names become part
// of the test names, where only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(
    Stored, GameManagerBadMomentTest,
    ::testing::Values(BadMomentCase{"NotANumber", "yesterday"}, BadMomentCase{"TrailingText", "123abc"},
                      BadMomentCase{"Future", rb::AbsenceClock::ToBinaryText(638'000'000'000'000'000 + 36'000'000'000)},
                      BadMomentCase{"BeyondTheCalendar", "4611686018427387903"}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(GameManagerAbsenceTest, EmptyKeyIsLogged) {
  engine::LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains("Time Difference : Empty"));
}

TEST_F(GameManagerAbsenceTest, PauseRecordsTheMomentAndResumePays) {
  StartBattle();
  // The rate is set to 60 first, so the 24 read after the pause can only come from the pause.
  engine::Device::SetTargetFrameRate(60);
  world().SendApplicationPause(true);
  EXPECT_EQ(engine::Device::targetFrameRate(), 24);
  EXPECT_TRUE(game->IsPause());
  const std::string stored = Stored();
  ASSERT_FALSE(stored.empty());
  world().SendApplicationPause(true);  // already paused: the first moment stays
  EXPECT_EQ(Stored(), stored);

  // The clock moves on by 1200 s, which is two intervals of 600 s and so pays 2 gold.
  rb::AbsenceClock::SetNow([] { return kNow + 1200 * rb::AbsenceClock::kTicksPerSecond; });
  world().SendApplicationPause(false);
  EXPECT_FALSE(game->IsPause());
  EXPECT_DOUBLE_EQ(User()->Gold(), 2.0);
  EXPECT_EQ(Stored(), "");
  // On resuming, the frame rate comes from the player's own setting, not from the 60 that was
  // active before the pause.
  EXPECT_EQ(engine::Device::targetFrameRate(), User()->TargetFrameRate());
  EXPECT_EQ(Count(BattleLinks::KIND::BANNER, "banner"), 1);
}

TEST_F(GameManagerAbsenceTest, AQuitWritesTheMomentOnce) {
  StartBattle();
  world().SendApplicationQuit();  // a desktop quit: no pause before it
  const std::string stored = Stored();
  EXPECT_EQ(stored, rb::AbsenceClock::ToBinaryText(kNow));
  // The clock is moved on by a minute so that a second write would leave a different text and be
  // noticed.
  rb::AbsenceClock::SetNow([] { return kNow + 60 * rb::AbsenceClock::kTicksPerSecond; });
  world().SendApplicationPause(true);  // after the quit nothing more is written
  EXPECT_EQ(Stored(), stored);
  // It reached the file, so the next start can pay for the time away.
  engine::PlayerPrefs::Reload();
  EXPECT_EQ(Stored(), stored);
}

}  // namespace
