// The greedy bot through a whole rebirth: it claims what it earned, rebirths by its rule,
// spends coins on revive skills in the revive scene and plays on in the new run.
#include "app/bot.hpp"

#include <gtest/gtest.h>

#include "battle/game_manager.hpp"
#include "battle/mission_manager.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "player/play_data.hpp"
#include "progression/merc_manager.hpp"
#include "player/user_data.hpp"
#include "progression/achieve_info_manager.hpp"
#include "scenes/game_setup.hpp"
#include "support/world_fixture.hpp"

namespace {

class GreedyBotTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    rb::GameSetup::RegisterAll();
    engine::SceneManager::LoadScene("Game10");
    Step();
    ASSERT_NE(rb::GameManager::Instance(), nullptr);
    bot = world().CreateNode("GreedyBot")->AddComponent<rb::GreedyBot>();
    rb::GameManager::Instance()->StartGame();
    Run(1.f);
  }
  void TearDown() override {
    WorldFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
  rb::GreedyBot* bot = nullptr;
};

TEST_F(GreedyBotTest, RebirthRuleWantsAStallAndEnoughGain) {
  const struct {
    double held, gained, stalled;
    bool pastLastBest;
    double walkBack;
    bool wanted;
  } cases[] = {
      {0.0, 0.0, 1e6, true, 0.0, false},      // nothing to gain
      {0.0, 74.0, 1e6, true, 0.0, false},     // 1.74 times
      {0.0, 75.0, 1e6, true, 0.0, true},      // 1.75 times
      {0.0, 75.0, 899.0, true, 0.0, false},   // still moving on
      {100.0, 149.0, 1e6, true, 0.0, false},
      {100.0, 150.0, 900.0, true, 0.0, true},
      // Stuck short of the last run's best: the next run would stop there again.
      {100.0, 150.0, 1e6, false, 0.0, false},
      {100.0, 250.0, 1e6, false, 0.0, true},  // 2.25 times
      // An hour's walk back to the last best: as long without a new best first.
      {100.0, 150.0, 3599.0, true, 3600.0, false},
      {100.0, 150.0, 3600.0, true, 3600.0, true},
      {100.0, 150.0, 900.0, true, 600.0, true},  // a short walk keeps the usual stall
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bot->WantsRebirth(c.held, c.gained, c.stalled, c.pastLastBest, c.walkBack), c.wanted)
        << c.held << " " << c.gained << " " << c.stalled << " " << c.pastLastBest << " " << c.walkBack;
  }
}

TEST_F(GreedyBotTest, PressesTheBulkButtonsOnlyWhenSinglePressesLeaveGoldOver) {
  rb::MercManager* mercs = rb::MercManager::Instance();
  ASSERT_NE(mercs, nullptr);
  const struct {
    double gold;
    bool bulk;
  } cases[] = {
      {1e4, false},  // a few levels: one press each
      {1e60, true},  // far more than two hundred presses can spend
  };
  for (const auto& c : cases) {
    mercs->ClearLevel();
    mercs->UpdateDps();
    rb::UserData::Instance()->SetGold(c.gold);
    const int presses = bot->GetStats().mercBuys;
    Run(1.f);
    const int pressed = bot->GetStats().mercBuys - presses;
    const int levels = mercs->TotalLevel();
    EXPECT_GT(pressed, 0) << c.gold;
    if (c.bulk) {
      EXPECT_LE(pressed, rb::GreedyBot::kMaxBuysPerThink + rb::GreedyBot::kMaxBulkBuysPerThink);
      EXPECT_GE(levels, pressed + 99) << "no x100 press";
    } else {
      EXPECT_EQ(levels, pressed) << c.gold;
    }
  }
}

TEST_F(GreedyBotTest, ClaimsAchievementsItHasEarned) {
  rb::AchieveInfo* crusher = rb::AchieveInfoManager::Get()->Get(0);  // rocks smashed: 100, 500 ...
  rb::PlayData::Instance()->_breakCount = 150;
  const double rubies = rb::UserData::Instance()->Crystal();
  Run(1.1f);
  EXPECT_GE(crusher->Level(), 1);
  EXPECT_GT(rb::UserData::Instance()->Crystal(), rubies);
  EXPECT_GE(bot->GetStats().achieveClaims, 1);
}

TEST_F(GreedyBotTest, RebirthsBuysReviveSkillsAndPlaysTheNewRun) {
  bot->_stallTime = 0.0;
  rb::PlayData::Instance()->_totalGold = 5.2e17;  // 80 coins
  // The rebirth waits for a rewarded video to be ready and watched.
  for (int i = 0; i < 90 && engine::SceneManager::ActiveSceneName() != "Revive2"; ++i) Run(1.f);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Revive2");
  Run(4.f);
  EXPECT_EQ(bot->GetStats().rebirths, 1);
  EXPECT_GT(bot->GetStats().reviveBuys, 0);
  // A tenth of the coins at most went to revive skills.
  EXPECT_GE(rb::UserData::Instance()->RebirthCoin(), 72.0);
  EXPECT_LT(rb::UserData::Instance()->RebirthCoin(), 80.0);
  Run(4.f);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Game10");
  Run(3.f);
  rb::GameManager* game = rb::GameManager::Instance();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->IsStart());
  // The new run is played: the bot buys again and the rocks fall.
  const int buys = bot->GetStats().mercBuys;
  for (int i = 0; i < 60 * 20; ++i) {
    game->Attack();
    Step();
  }
  EXPECT_GT(bot->GetStats().mercBuys, buys);
  EXPECT_GT(rb::PlayData::Instance()->_totalGold, 0.0);
}

}  // namespace
