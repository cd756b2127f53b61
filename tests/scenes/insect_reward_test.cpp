// A tapped insect's reward bursts and floats where the player sees the insect.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/effect_coin.hpp"
#include "battle/game_manager.hpp"
#include "battle/gem_box_manager.hpp"
#include "battle/treasure_box.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "look/world_painter.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/game_setup.hpp"
#include "support/world_fixture.hpp"
#include "ui/ui_panel_damage.hpp"
#include "ui/ui_panel_start.hpp"

namespace {

class InsectRewardTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    rb::GameSetup::RegisterAll();
    engine::SceneManager::LoadScene(rb::GameScene::kName);
    Step();
    auto* start = engine::World::FindObjectOfType<rb::UIPanelStart>(true);
    ASSERT_NE(start, nullptr);
    // The click and the end of the panel's animation are called directly, so the start does not
    // depend on the animation playing through.
    start->OnClickStart();
    start->OnAniEnd();
    Run(2.f);
    box = engine::World::FindObjectOfType<rb::UITreasureBox>(true);
    ASSERT_NE(box, nullptr);
  }

  // Flies the insect to i_anchored (canvas units from the centre, y up) and taps it there.
  engine::Vec2 TapInsectAt(engine::Vec2 i_anchored) {
    box->node()->SetActive(true);
    box->SetBugType(rb::BUGTYPE::GADFLY);
    // With no speed and no amplitude the insect stays put during the step below, so the tap lands
    // at the position the test chose. The height goes into both _yPos and the anchored position so
    // that the two agree.
    box->_xSpeed = 0.f;
    box->_amplitude = 0.f;
    box->_yPos = i_anchored.y;
    box->node()->rect().anchoredPosition = i_anchored;
    Step();
    box->OnClickTreasureBox();
    // Returns the centre in the canvas coordinates of RectOf, which differ from the anchored
    // input: here y grows downwards.
    return engine::ui::RectOf(box->node()).center();
  }

  static float Distance(engine::Vec2 i_a, engine::Vec2 i_b) { return std::hypot(i_a.x - i_b.x, i_a.y - i_b.y); }

  rb::UITreasureBox* box = nullptr;
};

TEST_F(InsectRewardTest, CoinsBurstWhereTheInsectIsSeen) {
  // The two points lie about 461 units apart, so a burst at one fixed place could not be within 30
  // units of both.
  for (const engine::Vec2 at : {engine::Vec2{-200.f, 300.f}, engine::Vec2{150.f, 0.f}}) {
    const engine::Vec2 seen = TapInsectAt(at);
    int coins = 0;
    for (const rb::EffectCoin* coin : engine::World::FindObjectsOfType<rb::EffectCoin>()) {
      // Finished coins can still be found in the world; they no longer show where the burst
      // happened.
      if (coin->IsDone()) continue;
      // A coin that has a _trRoot is measured there, otherwise at its own node.
      const engine::Node* root = coin->_trRoot != nullptr ? coin->_trRoot : coin->node();
      const auto drawn = rb::look::WorldPainter::WorldToCanvas(root->position());
      ASSERT_TRUE(drawn.has_value());
      EXPECT_LT(Distance(*drawn, seen), 30.f) << "coin at " << drawn->x << ", " << drawn->y << " for the insect at "
                                              << seen.x << ", " << seen.y;
      ++coins;
    }
    // Guards against an empty search, in which the distance check above would never run.
    EXPECT_GE(coins, 4);
    // Lets the coins of this burst finish before the insect is tapped at the next point.
    Run(5.f);
  }
}

TEST_F(InsectRewardTest, TheRewardTextsFloatWhiteAtTheInsect) {
  const engine::Vec2 seen = TapInsectAt({-150.f, 250.f});
  Step();
  std::vector<const engine::ui::Text*> texts;
  for (const rb::UITextDamage* text : engine::World::FindObjectsOfType<rb::UITextDamage>()) {
    if (text->_text != nullptr) texts.push_back(text->_text);
  }
  // Exactly two texts are required, which also makes the indexing below valid.
  ASSERT_EQ(texts.size(), 2u);
  for (const engine::ui::Text* text : texts) {
    EXPECT_EQ(text->color, engine::Color::white()) << text->text();
    EXPECT_LT(Distance(engine::ui::RectOf(text->node()).center(), seen), 120.f) << text->text();
  }
  // The amount below the message.
  const engine::ui::Text* message = texts[0]->text().front() == '+' ? texts[1] : texts[0];
  // The search order is not relied on: the text starting with '+' is the amount. If that is
  // texts[0], message is texts[1] and amount becomes texts[0].
  const engine::ui::Text* amount = message == texts[0] ? texts[1] : texts[0];
  // A larger y is lower on the canvas, so the amount must sit more than 40 units below the
  // message.
  EXPECT_GT(engine::ui::RectOf(amount->node()).center().y, engine::ui::RectOf(message->node()).center().y + 40.f);
}

}  // namespace
