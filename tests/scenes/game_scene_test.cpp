/*
 * Loads the battle scene into a test world and checks its templates, its parts and a minute of
 * play. SetUp registers the core scene but does not load it; a test calls Load() when it is ready,
 * because screens and extra build steps have to be registered before the scene is built. Load()
 * steps one frame and keeps the GameManager singleton in game, through which the tests reach the
 * player, rocks, cameras and coins. A test that skips Load() leaves game null.
 */
#include "scenes/game_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/cam_manager.hpp"
#include "battle/char_main.hpp"
#include "battle/effect_coin.hpp"
#include "battle/game_manager.hpp"
#include "battle/mission_info_manager.hpp"
#include "battle/mission_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "data/obj_info_manager.hpp"
#include "engine/animator.hpp"
#include "engine/camera_rig.hpp"
#include "engine/object_pool.hpp"
#include "engine/prefabs.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/text.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"
#include "scenes/game_setup.hpp"
#include "scenes/screens_setup.hpp"
#include "support/world_fixture.hpp"
#include "engine/ui/button.hpp"
#include "ui/ui_panel_damage.hpp"
#include "ui/ui_panel_start.hpp"

namespace {

using rb::GameScene;

class GameSceneTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    rb::GameSetup::RegisterCore();
  }
  void Load() {
    engine::SceneManager::LoadScene(GameScene::kName);
    Step();  // the load, then the controller's start
    game = rb::GameManager::Instance();
    ASSERT_NE(game, nullptr);
  }
  rb::GameManager* game = nullptr;
};

TEST_F(GameSceneTest, EveryRockModelAndEffectHasATemplate) {
  // No scene is loaded in this test, so the table component is created by hand before its
  // singleton is asked for.
  world().CreateNode("Tables")->AddComponent<rb::ObjInfoManager>();
  const auto* kinds = rb::ObjInfoManager::Instance();
  ASSERT_NE(kinds, nullptr);
  // Without this lower bound an empty table would let the loop below pass without checking a
  // single template.
  ASSERT_GT(kinds->Count(), 52);
  for (const auto& [id, kind] : kinds->GetDictionary()) {
    EXPECT_TRUE(engine::Prefabs::Has("Prefabs\\Obj\\" + kind._prefPath)) << id << " " << kind._prefPath;
  }
  for (const char* path :
       {"Prefabs/Effect/EffPunchHit", "Prefabs/Effect/CFX2_RockHit", "Prefabs/Effect/EffBossDown",
        "Prefabs/Effect/EffKickSlash", "Prefabs/Effect/EffPunchSlash", "Prefabs/Effect/EffMagicHit",
        "Prefabs\\Effect\\Eff_Victory", "Prefabs\\Effect\\Eff_LevelUP", GameScene::kRockHolderPrefab,
        GameScene::kCoinPrefab}) {
    EXPECT_TRUE(engine::Prefabs::Has(path)) << path;
  }
}

TEST_F(GameSceneTest, SceneHoldsTheBattle) {
  Load();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game10");
  ASSERT_NE(game->Player(), nullptr);
  ASSERT_NE(game->GetRockManager(), nullptr);
  EXPECT_NE(game->GetRageManager(), nullptr);
  EXPECT_NE(game->GetGemBoxManager(), nullptr);
  EXPECT_NE(game->GetCamManager(), nullptr);
  EXPECT_NE(game->GetFloorManager(), nullptr);
  EXPECT_EQ(game->Player()->_rockManager, game->GetRockManager());
  EXPECT_EQ(game->Player()->_anim->CurrentStateName(), "idle");
  EXPECT_DOUBLE_EQ(game->Player()->Power(), 1.0);
  // The battle camera is checked after StartGame() and one more step, not straight after the load.
  game->StartGame();
  Step();
  EXPECT_TRUE(game->GetCamManager()->IsLive(rb::CamManager::kCamBattle));
  EXPECT_EQ(engine::CameraRig::FindLive(), game->GetCamManager()->_cineCam[0]);
}

TEST_F(GameSceneTest, CoinsComeFromThePoolAtScaleOne) {
  Load();
  rb::EffectCoin* coin = game->CreateCoin();
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->node()->localScale(), engine::Vec3::one());
  // Exactly one active coin means that loading the scene left none in use and that CreateCoin()
  // took its coin through the pool under this prefab key.
  EXPECT_EQ(engine::ObjectPool::CountActive(GameScene::kCoinPrefab), 1);
}

TEST_F(GameSceneTest, SmashTextsFloatOnTheBattleScreen) {
  rb::ScreensSetup::Register();  // the whole game: the battle with its screen
  Load();
  ASSERT_NE(rb::UIPanelDamage::Instance(), nullptr);
  // Started the way a player starts it, so the battle screen is up.
  Step();
  auto* start = engine::World::FindObjectOfType<rb::UIPanelStart>();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->_btnStart->Click());
  // Gives the start panel time to hand over to the battle before a rock is asked for.
  Run(1.2f);
  rb::Rock* rock = game->GetRockManager()->GetRock();
  ASSERT_NE(rock, nullptr);
  // The damage equals the rock's whole HP, so a single hit breaks it and pays its reward.
  rock->DPSHit(rock->HP().Value());
  Run(0.4f);
  std::vector<std::string> shown;
  for (const rb::UITextDamage* text : engine::World::FindObjectsOfType<rb::UITextDamage>(true)) {
    shown.push_back(text->_text->text());
  }
  // The texts are searched by content, so neither their order nor other floating texts matter.
  EXPECT_NE(std::find(shown.begin(), shown.end(), "+1 G"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "+3 Exp"), shown.end());
}

TEST_F(GameSceneTest, StepsAddedByTheFrontEndRunWithTheScene) {
  int built = 0;
  // The step is added before Load() because it runs while the scene is built. The player must
  // already exist at that point, and one load must run the step exactly once.
  GameScene::AddStep([&built](engine::World&, rb::GameManager& i_game) {
    EXPECT_NE(i_game.Player(), nullptr);
    ++built;
  });
  Load();
  EXPECT_EQ(built, 1);
}

// The whole loop without a window: taps through the controller smash rocks and earn gold
// and experience, and the areas move on.
TEST_F(GameSceneTest, TappingWithoutAWindowPlaysTheGame) {
  Load();
  game->StartGame();
  const double touches = rb::PlayData::Instance()->TouchCount();
  // 3600 steps with an attack on every sixth make 600 taps.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    if (frame % 6 == 0) game->Attack();  // ten taps a second
    // Once in 60 frames, and only while the rocks are running, the test moves on if the boss of
    // the current area is enabled. The last area is excluded, so the loop stays there to the end.
    if (frame % 60 == 0 && game->GetRockManager()->isStart()) {
      const auto* area = rb::MissionManager::Instance()->GetCurMission();
      if (area != nullptr && area->IsBossEnable() && !area->_isLastMission) game->GotoNextArea();
    }
    Step();
  }
  // Of the 600 taps at least 501 must be counted, which leaves room for up to 99 that do not
  // register, for instance between rocks or areas.
  EXPECT_GT(rb::PlayData::Instance()->TouchCount(), touches + 500);
  EXPECT_GE(rb::PlayData::Instance()->_breakCount, 6);
  EXPECT_GE(rb::MissionManager::Instance()->CurMission(), 1);
  EXPECT_GT(rb::UserData::Instance()->Gold(), 0.0);
  EXPECT_GT(rb::UserData::Instance()->charData().Level(), 1);
}

}  // namespace
