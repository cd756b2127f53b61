/*
 * Follows the scene changes between title, intro, battle, costume room and revive by running
 * simulated time and reading the active scene's name. A test asks SceneChanger for a scene or
 * clicks the button a player would use, then runs the world past the wait. The run lengths are
 * therefore part of the checks: a longer delay in a scene makes the next name check fail. Flags in
 * the user data decide whether play has already begun.
 */
#include "ui/scene_changer.hpp"

#include <gtest/gtest.h>

#include "battle/game_manager.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "player/user_data.hpp"
#include "ui/screens_fixture.hpp"
#include "ui/ui_intro.hpp"
#include "ui/ui_panel_start.hpp"
#include "ui/ui_rebirth.hpp"

namespace {

using rb::SceneChanger;
using Tag = SceneChanger::SCENETAG;

class SceneFlowTest : public rbtest::ScreensFixture {
 protected:
  // Asked for anew at each use, so no test keeps a pointer to it across a scene change.
  SceneChanger* Changer() { return SceneChanger::Instance(); }
};

TEST_F(SceneFlowTest, TagsNameTheirScenes) {
  const struct {
    Tag tag;
    const char* scene;
  } cases[] = {{Tag::NONE, ""}, {Tag::INTRO, "Intro"}, {Tag::TITLE, "Title"},
               {Tag::GAME, "Game10"}, {Tag::REVIVE, "Revive2"}, {Tag::CLOTH, "Cloth2"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SceneChanger::SceneName(c.tag), c.scene);
    // The text made from a tag must parse back to the same tag, NONE included.
    EXPECT_EQ(rb::ParseSceneTag(rb::ToString(c.tag)), c.tag);
  }
}

TEST_F(SceneFlowTest, TitleIntroBattle) {
  EXPECT_TRUE(Changer()->IsStartScene());
  // Only the title is loaded by hand; it moves on to the intro by itself within the 1.7 seconds.
  engine::SceneManager::LoadScene("Title");
  Run(1.7f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Intro");
  auto* intro = engine::World::FindObjectOfType<rb::UIIntro>();
  ASSERT_NE(intro, nullptr);
  EXPECT_TRUE(intro->_btnSkip->Click());
  // The first click locks the button, so a second tap cannot ask for the change again while the
  // first is under way.
  EXPECT_FALSE(intro->_btnSkip->interactable);
  Run(0.6f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game10");
  EXPECT_EQ(Changer()->_curScene, Tag::GAME);
  EXPECT_EQ(Changer()->_prevScene, Tag::INTRO);
  EXPECT_NE(rb::UIGame::Instance(), nullptr);
}

TEST_F(SceneFlowTest, ChangeToTheCurrentSceneDoesNothing) {
  Changer()->ChangeScene(Tag::GAME, 0.f);
  Run(0.1f);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Game10");
  auto* before = rb::UIGame::Instance();
  Changer()->ChangeScene(Tag::GAME, 0.f);
  Run(0.1f);
  // A reload would have built the screens again; the same UIGame shows that the scene was left
  // alone.
  EXPECT_EQ(rb::UIGame::Instance(), before);
}

TEST_F(SceneFlowTest, CostumeRoomAndBackSkipsTheStartShow) {
  Changer()->ChangeScene(Tag::GAME, 0.f);
  Run(0.1f);
  auto* start = engine::World::FindObjectOfType<rb::UIPanelStart>();
  ASSERT_NE(start, nullptr);
  // Play has to begin before the trip. The flag it sets sits in the user data and not in the
  // battle scene, so it is there on the way back.
  ASSERT_TRUE(start->_btnStart->Click());
  Run(1.f);
  ASSERT_TRUE(User()->_isGameStart);
  rb::UIGame::Instance()->OnClickToolBar(rb::UIGame::kPanelCloth);
  Run(0.7f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Cloth2");
  Changer()->BackScene(0.f);
  Run(0.2f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game10");
  // Play starts at once: no start panel, the battle runs.
  EXPECT_EQ(engine::World::FindObjectOfType<rb::UIPanelStart>(), nullptr);
  ASSERT_NE(rb::GameManager::Instance(), nullptr);
  EXPECT_TRUE(rb::GameManager::Instance()->IsStart());
}

TEST_F(SceneFlowTest, ReviveReturnsToBattleThreeSecondsAfterItsButton) {
  Changer()->ChangeScene(Tag::REVIVE, 0.f);
  Run(0.1f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Revive2");
  // The revive skills wait for the player: no way back without the button.
  Run(5.f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Revive2");
  auto* revive = engine::World::FindObjectOfType<rb::UIRebirth>();
  ASSERT_NE(revive, nullptr);
  ASSERT_TRUE(revive->_btnRevive->Click());
  // 2.9 seconds after the click is still too early and 3.2 in all is enough, which holds the wait
  // close to three seconds.
  Run(2.9f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Revive2");
  Run(0.3f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game10");
  EXPECT_EQ(Changer()->_prevScene, Tag::REVIVE);
}

TEST_F(SceneFlowTest, StartPanelIdlesUntilStart) {
  // Unlike StartScreens, this leaves the start button untapped, so the panel is still up and the
  // battle waits behind it.
  BuildScreens();
  Step();
  auto* start = engine::World::FindObjectOfType<rb::UIPanelStart>();
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(ui->node()->activeSelf());
  EXPECT_FALSE(game->IsStart());
  Run(1.f);
  EXPECT_FALSE(game->IsStart());
  start->CharacterRandomDance();
  // The dance is an index from 0 to _danceMax - 1; a value below 0 would mean that none was
  // picked.
  EXPECT_GE(start->LastDance(), 0);
  EXPECT_LT(start->LastDance(), start->_danceMax);
  ASSERT_TRUE(start->_btnStart->Click());
  Run(1.f);
  EXPECT_TRUE(game->IsStart());
  EXPECT_TRUE(ui->node()->activeSelf());
  EXPECT_EQ(engine::World::FindObjectOfType<rb::UIPanelStart>(), nullptr);
}

}  // namespace
