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
#include "ui/ui_panel_merc.hpp"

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
