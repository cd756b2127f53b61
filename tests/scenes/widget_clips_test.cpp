#include "scenes/widget_clips.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/game_manager.hpp"
#include "battle/rage_bar.hpp"
#include "battle/rage_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "engine/animator.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/game_setup.hpp"
#include "support/world_fixture.hpp"
#include "ui/ui_area_info.hpp"
#include "engine/ui/button.hpp"
#include "ui/ui_map.hpp"
#include "ui/ui_panel_drop_item.hpp"
#include "engine/device.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/widget_tree.hpp"
#include "ui/ui_close_button.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_panel.hpp"
#include "ui/ui_panel_merc.hpp"
#include "ui/ui_panel_start.hpp"
#include "ui/ui_popup_manager.hpp"

namespace {

class WidgetClipsTest : public rbtest::WorldFixture {
 protected:
  // Largest scale the node reaches over i_seconds.
  float PeakScale(const engine::Node* i_node, float i_seconds) {
    float peak = 0.f;
    for (float t = 0.f; t < i_seconds; t += 1.f / 60.f) {
      Step();
      peak = std::max(peak, i_node->localScale().x);
    }
    return peak;
  }
};

// The countdown pulses harder as the boss's time runs out, and rests between pulses.
TEST_F(WidgetClipsTest, BossCountPulsesByTheTriggerItGets) {
  struct Case {
    const char* trigger;
    float low;
    float high;
  };
  for (const Case& c : {Case{"second1", 1.03f, 1.1f}, Case{"second2", 1.1f, 1.2f}, Case{"second3", 1.2f, 1.4f}}) {
    engine::Node* node = world().CreateNode("Count");
    rb::WidgetClips::AddBossCountMotion(node);
    Step();
    node->GetComponent<engine::Animator>()->SetTrigger(c.trigger);
    const float peak = PeakScale(node, 0.3f);
    EXPECT_GT(peak, c.low) << c.trigger;
    EXPECT_LT(peak, c.high) << c.trigger;
    Run(0.5f);
    EXPECT_FLOAT_EQ(node->localScale().x, 1.f) << c.trigger;
    engine::World::Destroy(node);
    Step();
  }
}

// In the battle scene the countdown's own triggers drive the pulse.
TEST_F(WidgetClipsTest, TheBattleScenesBossCountdownPulses) {
  rb::GameSetup::RegisterAll();
  engine::SceneManager::LoadScene(rb::GameScene::kName);
  Step();
  rb::GameManager* game = rb::GameManager::Instance();
  ASSERT_NE(game, nullptr);
  game->StartGame();
  rb::Rock* rock = nullptr;
  for (int frame = 0; frame < 600 && rock == nullptr; ++frame) {
    Step();
    rock = game->GetRockManager()->GetRock();
  }
  ASSERT_NE(rock, nullptr);
  rock->_isBoss = true;
  rock->_timeBossCount = 5.5f;
  auto* counter = engine::World::FindObjectOfType<rb::UIPanelBossCount>(true);
  ASSERT_NE(counter, nullptr);
  counter->node()->SetActive(true);
  for (engine::Node* n = counter->node(); n != nullptr; n = n->parent()) n->SetActive(true);
  EXPECT_GT(PeakScale(counter->node(), 0.3f), 1.2f);
  EXPECT_EQ(counter->_anim, "second3");
}

// A menu panel's plate springs up every time the panel opens, and then rests at its size.
TEST_F(WidgetClipsTest, MenuPanelsSpringOpenEachTime) {
  rb::GameSetup::RegisterAll();
  engine::SceneManager::LoadScene(rb::GameScene::kName);
  Step();
  auto* merc = engine::World::FindObjectOfType<rb::UIPanelMercMain>(true);
  ASSERT_NE(merc, nullptr);
  engine::Node* plate = merc->node()->Find("Back");
  ASSERT_NE(plate, nullptr);
  for (engine::Node* n = merc->node(); n != nullptr; n = n->parent()) n->SetActive(true);
  for (int opening = 0; opening < 2; ++opening) {
    Step();
    EXPECT_LT(plate->localScale().x, 0.95f) << opening;
    EXPECT_GT(PeakScale(plate, 0.3f), 1.f) << opening;
    Run(0.2f);
    EXPECT_FLOAT_EQ(plate->localScale().x, 1.f) << opening;
    merc->node()->SetActive(false);
    Step();
    merc->node()->SetActive(true);
  }
}

// The battle scene with one menu panel shown (as its menu button shows it).
class PanelCloseTest : public WidgetClipsTest {
 protected:
  void SetUp() override {
    WidgetClipsTest::SetUp();
    rb::GameSetup::RegisterAll();
    engine::SceneManager::LoadScene(rb::GameScene::kName);
    Step();
    // Past the start panel, on the battle screen.
    auto* start = engine::World::FindObjectOfType<rb::UIPanelStart>(true);
    ASSERT_NE(start, nullptr);
    start->OnClickStart();
    start->OnAniEnd();
    Run(1.f);
    auto* merc = engine::World::FindObjectOfType<rb::UIPanelMercMain>(true);
    ASSERT_NE(merc, nullptr);
    panel = merc->node();
    plate = panel->Find("Back");
    ASSERT_NE(plate, nullptr);
    close = panel->GetComponentInChildren<rb::UICloseButton>(true);
    ASSERT_NE(close, nullptr);
    for (engine::Node* n = panel->parent(); n != nullptr; n = n->parent()) n->SetActive(true);
    rb::UIPanel::Open(panel);
    Run(0.5f);
  }
  float Alpha() const { return engine::ui::CanvasGroup::AlphaOf(plate); }
  // What a tap in the middle of the screen lands on is part of the panel.
  bool TapReachesPanel() const {
    const engine::Node* hit = engine::ui::RaycastWidgets({360.f, 640.f});

    for (const engine::Node* n = hit; n != nullptr; n = n->parent()) {
      if (n == panel) return true;
    }
    return false;
  }
  engine::Node* panel = nullptr;
  engine::Node* plate = nullptr;
  rb::UICloseButton* close = nullptr;
};

// The close plays out (the plate sinks, the panel fades) and only then hides the panel.
TEST_F(PanelCloseTest, ClosingPlaysItsClipAndThenHides) {
  ASSERT_TRUE(TapReachesPanel());
  close->OnClickClose();
  Run(0.15f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_LT(plate->localScale().x, 0.99f);
  EXPECT_LT(Alpha(), 0.9f);
  EXPECT_GT(Alpha(), 0.1f);
  Run(0.2f);
  EXPECT_FALSE(panel->activeSelf());
}

// While it closes, its buttons are off and taps go to what lies behind it.
TEST_F(PanelCloseTest, AClosingPanelTakesNoInput) {
  std::vector<engine::ui::Button*> buttons = panel->GetComponentsInChildren<engine::ui::Button>();
  ASSERT_FALSE(buttons.empty());
  close->OnClickClose();
  Step();
  EXPECT_FALSE(TapReachesPanel());
  for (const engine::ui::Button* button : buttons) EXPECT_FALSE(button->IsInteractable()) << button->node()->name();
}

// Shown again halfway through its close, the panel opens as from hidden and stays open.
TEST_F(PanelCloseTest, APanelReopenedWhileClosingOpensCleanly) {
  close->OnClickClose();
  Run(0.15f);
  rb::UIPanel::Open(panel);
  Step();
  EXPECT_LT(plate->localScale().x, 0.95f);  // the opening plays from its start
  Run(1.f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(plate->localScale().x, 1.f);
  EXPECT_FLOAT_EQ(Alpha(), 1.f);
  EXPECT_TRUE(TapReachesPanel());
  // And its close still works the next time.
  close->OnClickClose();
  Run(0.5f);
  EXPECT_FALSE(panel->activeSelf());
}

// One back press closes the panel (with its clip) and nothing else; the quit question waits
// for the next press.
TEST_F(PanelCloseTest, OneBackPressClosesThePanelOnly) {
  rb::UIPanelAlert* alert = rb::UIPopupManager::Instance()->panelAlert();
  ASSERT_NE(alert, nullptr);
  engine::Device::SetBackKeyDown(true);
  Step();
  engine::Device::SetBackKeyDown(false);
  Step();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_LT(Alpha(), 1.f);
  Run(0.5f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(alert->IsShow());
  engine::Device::SetBackKeyDown(true);
  Step();
  EXPECT_TRUE(alert->IsShow());
}

// The map panels close with the same clip.
TEST_F(WidgetClipsTest, MapPanelsCloseWithTheirClip) {
  rb::GameSetup::RegisterAll();
  engine::SceneManager::LoadScene(rb::GameScene::kName);
  Step();
  for (engine::Node* map : {engine::World::FindObjectOfType<rb::UIPanelMapMain>(true)->node(),
                            engine::World::FindObjectOfType<rb::UIPanelMapMain2>(true)->node()}) {
    for (engine::Node* n = map->parent(); n != nullptr; n = n->parent()) n->SetActive(true);
    rb::UIPanel::Open(map);
    Run(0.5f);
    auto* close = map->GetComponentInChildren<rb::UICloseButton>();
    ASSERT_NE(close, nullptr) << map->name();
    close->OnClickClose();
    Run(0.15f);
    EXPECT_TRUE(map->activeSelf()) << map->name();
    EXPECT_LT(engine::ui::CanvasGroup::AlphaOf(map), 0.9f) << map->name();
    EXPECT_EQ(map->GetComponent<engine::Animator>()->CurrentStateName(), "close") << map->name();
    Run(0.2f);
    EXPECT_FALSE(map->activeSelf()) << map->name();
  }
}

// A full rage gauge keeps bouncing until rage is used.
TEST_F(WidgetClipsTest, AFullRageGaugeBounces) {
  rb::GameSetup::RegisterAll();
  engine::SceneManager::LoadScene(rb::GameScene::kName);
  Step();
  rb::GameManager* game = rb::GameManager::Instance();
  ASSERT_NE(game, nullptr);
  auto* bar = engine::World::FindObjectOfType<rb::UIRageBar>(true);
  ASSERT_NE(bar, nullptr);
  for (engine::Node* n = bar->node(); n != nullptr; n = n->parent()) n->SetActive(true);
  const float restY = bar->node()->rect().anchoredPosition.y;
  EXPECT_LT(PeakScale(bar->node(), 1.f), 1.01f);
  game->GetRageManager()->SetCoolMax();
  Step();
  ASSERT_TRUE(bar->IsBouncing());
  for (int second = 0; second < 3; ++second) EXPECT_GT(PeakScale(bar->node(), 1.f), 1.05f) << second;
  EXPECT_NEAR(bar->node()->rect().anchoredPosition.y, restY, 20.f);
}

// On both maps the current area's pin or button swells and breathes; the others rest.
template <typename Main, typename Button>
void ExpectSelectedSwells(const char* i_what) {
  auto* main = engine::World::FindObjectOfType<Main>(true);
  ASSERT_NE(main, nullptr) << i_what;
  for (engine::Node* n = main->node(); n != nullptr; n = n->parent()) n->SetActive(true);
  engine::World::Current().Run(1.f, 1.f / 60.f);
  int selected = 0;
  int resting = 0;
  for (Button* button : main->node()->template GetComponentsInChildren<Button>(false)) {
    const float scale = button->node()->localScale().x;
    if (button->_isSelected) {
      ++selected;
      EXPECT_GT(scale, 1.1f) << i_what;
    } else {
      ++resting;
      EXPECT_FLOAT_EQ(scale, 1.f) << i_what;
    }
  }
  EXPECT_EQ(selected, 1) << i_what;
  EXPECT_GT(resting, 0) << i_what;
}

TEST_F(WidgetClipsTest, TheCurrentAreaStandsOutOnTheMaps) {
  rb::GameSetup::RegisterAll();
  engine::SceneManager::LoadScene(rb::GameScene::kName);
  Step();
  ExpectSelectedSwells<rb::UIPanelMapMain, rb::UIPanelMap>("pins");
  ExpectSelectedSwells<rb::UIPanelMapMain2, rb::UIPanelArea>("areas");
}

// The title's logo grows in as it fades in, then breathes.
TEST_F(WidgetClipsTest, TheTitleLogoOpensAndBreathes) {
  rb::GameSetup::RegisterAll();
  engine::SceneManager::LoadScene("Title");
  Step();
  engine::Node* logo = engine::World::Find("TitleCanvas/Logo");
  ASSERT_NE(logo, nullptr);
  Step();
  EXPECT_LT(logo->localScale().x, 0.5f);
  EXPECT_LT(engine::ui::CanvasGroup::AlphaOf(logo), 0.3f);
  EXPECT_GT(PeakScale(logo, 0.6f), 1.05f);
  Run(0.3f);
  EXPECT_FLOAT_EQ(engine::ui::CanvasGroup::AlphaOf(logo), 1.f);
  EXPECT_GT(PeakScale(logo, 0.4f), 1.01f);
}

// The drop panel's OK pops in when it shows, a second after the panel.
TEST_F(WidgetClipsTest, TheDropPanelsOkPopsIn) {
  rb::GameSetup::RegisterAll();
  engine::SceneManager::LoadScene(rb::GameScene::kName);
  Step();
  auto* drop = engine::World::FindObjectOfType<rb::UIPanelDropItem>(true);
  ASSERT_NE(drop, nullptr);
  ASSERT_NE(drop->_btnOK, nullptr);
  for (engine::Node* n = drop->node(); n != nullptr; n = n->parent()) n->SetActive(true);
  engine::Node* ok = drop->_btnOK->node();
  Run(rb::UIPanelDropItem::kOkDelay);
  for (int frame = 0; frame < 120 && !ok->activeSelf(); ++frame) Step();
  ASSERT_TRUE(ok->activeSelf());
  Step();
  EXPECT_LT(ok->localScale().x, 0.8f);
  EXPECT_GT(PeakScale(ok, 0.3f), 1.1f);
  Run(0.3f);
  EXPECT_FLOAT_EQ(ok->localScale().x, 1.f);
}

}  // namespace
