/*
 * Checks what SettingsSetup adds to the game's screens: one hidden settings panel tied to the game
 * menu, one debug console, and a cheat panel only where cheats are enabled. The fixture registers
 * the setup before a test calls StartScreens, so the added objects exist when the test looks for
 * them. The counts of exactly one also cover the double registration, since a repeated setup would
 * leave two panels or consoles.
 */
#include "scenes/settings_setup.hpp"

#include <gtest/gtest.h>

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect.hpp"
#include "engine/world.hpp"
#include "ui/screens_fixture.hpp"
#include "ui/ui_debug_console.hpp"
#include "ui/ui_panel_cheat.hpp"
#include "ui/ui_panel_setting.hpp"

namespace rb {
namespace {

class SettingsSetupTest : public rbtest::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    SettingsSetup::Register();
    SettingsSetup::Register();  // a second call adds nothing
  }
  void TearDown() override {
    ScreensFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
};

TEST_F(SettingsSetupTest, GearOnTheTopBarOpensTheSettings) {
  StartScreens();
  auto* setting = engine::World::FindObjectOfType<UIPanelSetting>(true);
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(engine::World::FindObjectsOfType<UIPanelSetting>(true).size(), 1u);
  EXPECT_FALSE(setting->node()->activeSelf());
  EXPECT_EQ(setting->_panelGameMenu, ui->_gameMenu);

  engine::Node* gear = Find("GameCanvas/PanelTopBar/BtnSetting");
  ASSERT_NE(gear, nullptr);
  // A real tap on it, through the widget tree.
  const engine::Vec2 centre = engine::ui::RectOf(gear).center();
  // The widget rect counts y down from the top and input counts it up from the bottom, hence the
  // flip within the 1280-unit height.
  engine::Input::Tap({centre.x, 1280.f - centre.y});
  Step();
  EXPECT_TRUE(setting->node()->activeSelf());
}

TEST_F(SettingsSetupTest, OneKeptConsoleForTheRun) {
  StartScreens();
  EXPECT_EQ(engine::World::FindObjectsOfType<UIDebugConsole>(true).size(), 1u);
  EXPECT_NE(engine::World::Find("DebugConsoleCanvas"), nullptr);
  // The cheat panel sits behind the console in builds with cheats.
  EXPECT_EQ(engine::World::FindObjectsOfType<UIPanelCheat>(true).size(), SettingsSetup::CheatsEnabled() ? 1u : 0u);
}

}  // namespace
}  // namespace rb
