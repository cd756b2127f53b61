/*
 * Checks the wiring that RuleLinks::Install sets up between the game rules and the screens. The
 * rules ask through BattleLinks, ProgressionLinks and Rebirth without naming a screen, and the
 * tests look at the result in the popup host or the scene manager. SetUp registers the popup
 * prefabs and installs the links before a request is made.
 */
#include "scenes/rule_links.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/battle_links.hpp"
#include "engine/log.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "progression/progression_links.hpp"
#include "progression/rebirth.hpp"
#include "support/world_fixture.hpp"
#include "ui/ui_panel_alert.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {
namespace {

class RuleLinksTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    UIPopupManager::RegisterPrefabs();
    RuleLinks::Install();
  }
  void TearDown() override {
    WorldFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
};

// The rules below the screens ask for an alert; the wiring shows it on the popup host.
TEST_F(RuleLinksTest, EveryRulesAlertOpensTheCloseTypeAlertPopup) {
  struct Case {
    const char* who;
    std::function<void()> ask;
    int id;
  };
  // Both cases use the same title and text but different ids, so the second check cannot be
  // satisfied by the alert left showing from the first.
  const Case cases[] = {
      {"battle", [] { BattleLinks::ShowAlert(7, "Boss", "Too slow."); }, 7},
      {"progression", [] { ProgressionLinks::ShowAlert(100, "Boss", "Too slow."); }, 100},
  };
  for (const Case& c : cases) {
    c.ask();
    const UIPanelAlert* alert = UIPopupManager::Instance()->panelAlert();
    ASSERT_NE(alert, nullptr) << c.who;
    EXPECT_TRUE(alert->IsShow()) << c.who;
    EXPECT_EQ(alert->IdAlert(), c.id) << c.who;
    EXPECT_EQ(alert->Type(), UIPanelAlert::TYPE::CLOSE) << c.who;
    EXPECT_EQ(alert->Title(), "Boss") << c.who;
    EXPECT_EQ(alert->Info(), "Too slow.") << c.who;
  }
}

TEST_F(RuleLinksTest, TheRebirthEndsInTheReviveScene) {
  // An empty scene under the revive name gives the change somewhere to arrive.
  engine::SceneManager::Register(std::string(Rebirth::kReviveScene), [](engine::World&) {});
  Rebirth::ChangeToReviveScene();
  // The scene change is not immediate; two steps let it complete before the active name is read.
  Step();
  Step();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), Rebirth::kReviveScene);
}

}  // namespace
}  // namespace rb
