/*
 * Checks that PanelsSetup adds the menu panels and the skill bar to the battle screen.
 * Registration comes first and Start() then builds the screens, so the tests vary the
 * registrations before Start(): one repeats PanelsSetup, the other puts it ahead of ScreensSetup.
 */
#include "scenes/panels_setup.hpp"

#include <gtest/gtest.h>

#include "battle/game_fixture.hpp"
#include "engine/world.hpp"
#include "scenes/game_screens.hpp"
#include "scenes/screens_setup.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_game_menu.hpp"
#include "ui/ui_skill_bar.hpp"

namespace {

class PanelsSetupTest : public rbtest::GameFixture {};

TEST_F(PanelsSetupTest, PlugsTheMenuPanelsOnce) {
  rb::ScreensSetup::Register();
  rb::PanelsSetup::Register();
  rb::PanelsSetup::Register();
  for (int i : {1, 2, 3, 4, 7}) EXPECT_TRUE(rb::GameScreens::HasPanel(i)) << i;
  Start();
  // Equal counts show that the repeated registration did not give a screen a second skill bar.
  EXPECT_EQ(engine::World::FindObjectsOfType<rb::UIActiveSkillBar>(true).size(),
            engine::World::FindObjectsOfType<rb::UIGame>(true).size());
  rb::UIGame* ui = rb::UIGame::Instance();
  ASSERT_NE(ui, nullptr);
  for (int i : {1, 2, 3, 4, 7}) {
    EXPECT_NE(ui->_objPanel[static_cast<std::size_t>(i)], nullptr) << i;
    EXPECT_TRUE(ui->_gameMenu->_objMenuButton[static_cast<std::size_t>(i)]._isAvailable) << i;
  }
}

TEST_F(PanelsSetupTest, ScreensBuiltAfterItsStepStillGetTheSkillBar) {
  // The reverse of the order used above: the panels are registered before the screens they attach
  // to.
  rb::PanelsSetup::Register();
  rb::ScreensSetup::Register();
  Start();
  const auto screens = engine::World::FindObjectsOfType<rb::UIGame>(true);
  ASSERT_FALSE(screens.empty());
  for (rb::UIGame* ui : screens) {
    ASSERT_NE(ui->_skillBar, nullptr);
    EXPECT_TRUE(ui->_skillBar->node()->IsChildOf(ui->node()));
  }
}

}  // namespace
