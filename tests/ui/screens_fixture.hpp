#pragma once
// The battle scene with its screens, on the small area chain of GameFixture.
#include "battle/game_fixture.hpp"
#include "engine/node.hpp"
#include "engine/world.hpp"
#include "scenes/screens_setup.hpp"
#include "engine/ui/button.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_panel_start.hpp"

namespace rbtest {

class ScreensFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    rb::ScreensSetup::Register();
  }
  void BuildScreens() {
    Build();
    ui = rb::UIGame::Instance();
    ASSERT_NE(ui, nullptr);
  }
  // The screens are up, the start button tapped, the start panel closed and the first rock in place.
  void StartScreens() {
    BuildScreens();
    Step();
    auto* start = engine::World::FindObjectOfType<rb::UIPanelStart>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->_btnStart->Click());
    Run(1.2f);
  }
  static engine::Node* Find(const char* i_path) { return engine::World::Find(i_path); }

  rb::UIGame* ui = nullptr;
};

}  // namespace rbtest
