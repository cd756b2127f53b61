/*
 * Runs the rage bar against a real rage manager and checks what the player sees through one whole
 * cycle: charging, full, raging and empty again. The manager holds the state, and the bar reads it
 * on each update and sets its sliders, outline and views from it. A click goes the other way, from
 * the button through the bar to the manager. The order in a frame matters, so the helper runs the
 * manager before the bar.
 */
#include "battle/rage_bar.hpp"

#include <gtest/gtest.h>

#include "battle/rage_manager.hpp"
#include "battle_fixture.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace {

class RageBarTest : public rbtest::BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    engine::Node* root = world().CreateNode("RageBar");
    bar = root->AddComponent<rb::UIRageBar>();
    bar->_sliderRagePt = world().CreateNode("Charge", root)->AddComponent<engine::ui::Slider>();
    bar->_sliderRageOn = world().CreateNode("Rage", root)->AddComponent<engine::ui::Slider>();
    bar->_buttonRage = world().CreateNode("Button", root)->AddComponent<engine::ui::Button>();
    bar->_textRage = world().CreateNode("Text", root)->AddComponent<engine::ui::Text>();
    bar->_outline = world().CreateNode("Outline", root)->AddComponent<engine::ui::Graphic>();
    bar->_objFire = world().CreateNode("Fire", root);
    bar->_objRagePt = world().CreateNode("ChargeView", root);
    bar->_objRageOn = world().CreateNode("RageView", root);
    // Records each call with its argument, so that a test can tell how often the bounce was
    // switched and in which direction.
    bar->_actBounce = [this](bool i_isStart) { bounces.push_back(i_isStart); };
    bar->_objFire->SetActive(false);
    bar->_rageManager = &rage;
    // Gives the bar a first frame with everything connected before a test changes the charge.
    Step();
  }

  // Frames of the battle: the controller runs the rage manager, then the bar updates.
  void Frames(float i_seconds) {
    // Adding 0.5 rounds to the nearest frame, so that a product just below a whole number does not
    // lose one: 4.5 s give 270 frames.
    for (int i = 0; i < static_cast<int>(i_seconds * 60.f + 0.5f); ++i) {
      rage.Process(1.f / 60.f);
      Step();
    }
  }

  // Made without a fighter, which the bar does not need; rage can still be started.
  rb::RageManager rage{nullptr};
  rb::UIRageBar* bar = nullptr;
  std::vector<bool> bounces;
};

TEST_F(RageBarTest, WhileChargingTheGaugeShowsTheCharge) {
  // A full charge is 1800 s, so 450 s give 0.25 on the slider, and the red of the outline takes
  // the same share.
  rage._coolTime = 450.f;
  Step();
  EXPECT_FLOAT_EQ(bar->_sliderRagePt->value(), 0.25f);
  EXPECT_EQ(bar->_outline->color, (engine::Color{0.25f, 0.f, 0.f, 0.5f}));
  EXPECT_TRUE(bar->_objRagePt->activeSelf());
  EXPECT_FALSE(bar->_objRageOn->activeSelf());
  EXPECT_FALSE(bar->_objFire->activeSelf());
  EXPECT_FALSE(bar->IsReady());
  EXPECT_TRUE(bounces.empty());
}

TEST_F(RageBarTest, AFullGaugeShowsTheFireAndBouncesUntilRageStarts) {
  rage._coolTime = 2400.f;  // a long absence: more than full
  Frames(1.f / 60.f);
  EXPECT_TRUE(bar->IsReady());
  EXPECT_EQ(bar->_textRage->fontSize, 60);
  EXPECT_TRUE(bar->_objFire->activeSelf());
  EXPECT_EQ(bounces, std::vector<bool>{true});
  // The charge is 2400 / 1800, about 1.33, but the red stops at 1.
  EXPECT_EQ(bar->_outline->color, (engine::Color{1.f, 0.f, 0.f, 0.5f}));
  Frames(1.f / 60.f);
  EXPECT_EQ(bounces.size(), 1u);  // only on a change

  engine::LogCapture log;
  ASSERT_TRUE(bar->_buttonRage->Click());
  EXPECT_TRUE(rage.IsRageOn());
  EXPECT_TRUE(log.Contains("OnclickRage success"));
  EXPECT_EQ(Count(rb::BattleLinks::KIND::SOUND, "SFX_GEM_PICKUP"), 1);
  EXPECT_EQ(Count(rb::BattleLinks::KIND::SOUND, "VOICE_HANDBLADE1"), 1);
  EXPECT_EQ(bounces.back(), false);

  Frames(1.f);
  EXPECT_FALSE(bar->_objRagePt->activeSelf());
  EXPECT_TRUE(bar->_objRageOn->activeSelf());
  // During rage the slider runs down: after one of the five seconds it stands near 0.8.
  EXPECT_NEAR(bar->_sliderRageOn->value(), 1.f - rage._rageTime / rage._rageTimeMax, 1e-6f);
  EXPECT_LT(bar->_sliderRageOn->value(), 0.85f);

  // Together with the second before, this makes 5.5 s, past the end of the rage.
  Frames(4.5f);
  EXPECT_FALSE(rage.IsRageOn());
  EXPECT_TRUE(bar->_objRagePt->activeSelf());
  EXPECT_FALSE(bar->_objRageOn->activeSelf());
  EXPECT_FALSE(bar->IsReady());
  EXPECT_EQ(bar->_textRage->fontSize, 40);
  EXPECT_FALSE(bar->_objFire->activeSelf());
}

TEST_F(RageBarTest, TheButtonOnAnEmptyGaugeOnlyLogsTheFailure) {
  engine::LogCapture log;
  // Calls the handler directly, so the result does not depend on whether the button takes a click.
  bar->OnClickRage();
  EXPECT_TRUE(log.Contains("OnclickRage : fail"));
  EXPECT_FALSE(rage.IsRageOn());
  EXPECT_EQ(Count(rb::BattleLinks::KIND::SOUND, "SFX_GEM_PICKUP"), 0);
}

}  // namespace
