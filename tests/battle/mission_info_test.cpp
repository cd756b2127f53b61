/*
 * Checks the rules of a single area without any table or save file: when its quota is met, what
 * marks it as changed, and how a rock kind is drawn. Areas are built by hand, and the game
 * controller is added only where skills must lower the quota.
 */
#include "battle/mission_info.hpp"

#include <gtest/gtest.h>

#include <set>

#include "battle/game_manager.hpp"
#include "engine/node.hpp"
#include "support/world_fixture.hpp"

namespace {

class MissionInfoTest : public rbtest::WorldFixture {};

TEST_F(MissionInfoTest, TheQuotaIsMetAndTheTriggerRockComesOneRockEarlier) {
  rb::MissionInfo area;
  area._enemyMax = 10;
  // With 8 of 10 smashed, the next rock is only the ninth. At 9 the next one completes the quota,
  // so the trigger check turns true, while the boss check waits for the full 10.
  for (int i = 0; i < 8; ++i) area.AddClearCount();
  EXPECT_FALSE(area.IsClearTriggerEnable());
  area.AddClearCount();
  EXPECT_TRUE(area.IsClearTriggerEnable());
  EXPECT_FALSE(area.IsBossEnable());
  EXPECT_EQ(area.AddClearCount(), 10);
  EXPECT_TRUE(area.IsBossEnable());
}

TEST_F(MissionInfoTest, SkillsLowerTheQuotaThroughTheController) {
  rb::GameManager* game = world().CreateNode("GameManager")->AddComponent<rb::GameManager>();
  ASSERT_EQ(rb::GameManager::Instance(), game);
  // The controller's reduction is subtracted from the area's own quota: 10 - 2 = 8.
  game->_rates._reduceEnemyCount = 2;

  rb::MissionInfo area;
  area._enemyMax = 10;
  EXPECT_EQ(area.EnemyMax(), 8);
  // After the seventh rock, the next one completes the quota of 8.
  for (int i = 0; i < 7; ++i) area.AddClearCount();
  EXPECT_TRUE(area.IsClearTriggerEnable());
  EXPECT_FALSE(area.IsBossEnable());
}

TEST_F(MissionInfoTest, ChangesMarkTheAreaDirtyAndResetForgetsProgress) {
  rb::MissionInfo area;
  EXPECT_FALSE(area.IsDirty());
  area.SetActivate(true);
  EXPECT_TRUE(area.IsDirty());
  // The mark is cleared by hand so that the next check sees the effect of SetClear() alone.
  area._isDirty = false;
  area.SetClear(true);
  EXPECT_TRUE(area.IsDirty());
  area.AddClearCount();

  area._isDirty = false;
  area.Reset();
  EXPECT_TRUE(area.IsDirty());
  EXPECT_EQ(area.ProgressText(), "0,False,False");
}

TEST_F(MissionInfoTest, RandomEnemyComesFromTheListOrIsZero) {
  rb::MissionInfo area;
  EXPECT_EQ(area.GetRandomEnemy(), 0);
  area._idEnemy = {3, 7, 12};
  std::set<int> seen;
  // With 200 draws from three kinds, missing one is practically impossible, so the set can be
  // compared exactly.
  for (int i = 0; i < 200; ++i) seen.insert(area.GetRandomEnemy());
  EXPECT_EQ(seen, (std::set<int>{3, 7, 12}));
}

}  // namespace

TEST_F(MissionInfoTest, TheQuotaNeverFallsBelowOneRock) {
  rb::GameManager* game = world().CreateNode("GameManager")->AddComponent<rb::GameManager>();
  game->_rates._reduceEnemyCount = 2;
  rb::MissionInfo boss;
  // 1 - 2 would give -1, and an untouched area would already count as done. The floor of 1 keeps
  // the boss check false at 0 rocks, while the trigger is true because the next rock is the last.
  boss._enemyMax = 1;
  boss._idBoss = 67;
  // A boss area is not done before its boss is smashed, however short the way.
  EXPECT_EQ(boss.EnemyMax(), 1);
  EXPECT_FALSE(boss.IsBossEnable());
  EXPECT_TRUE(boss.IsClearTriggerEnable());
}
