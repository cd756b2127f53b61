// The small screen parts: the scene-start fade, the busy indicator, the notice and the
// dialog panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/initialize_manager.hpp"
#include "engine/device.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/social_manager.hpp"
#include "popup_fixture.hpp"
#include "services/game_services.hpp"
#include "ui/ui_indicator.hpp"
#include "ui/ui_notice.hpp"
#include "ui/ui_panel_dialog.hpp"
#include "ui/ui_panel_fade_start.hpp"

namespace rb {
namespace {

// Most tests here build a part by hand on a bare node and wire its fields after AddComponent. What
// they check is therefore what the part does from its next frame or call on, not what it does
// while being added.
class ScreenPartsTest : public uitest::PopupTest {
 protected:
  UIPanelFadeStart* MakeFade() {
    engine::Node* node = world().CreateNode("FadeStart");
    auto* image = node->AddComponent<engine::ui::Image>();
    auto* fade = node->AddComponent<UIPanelFadeStart>();
    fade->_imageFade = image;
    // The alpha of 0.9 is there to be ignored. If the fade multiplied by it, half a second would
    // leave 0.45, outside the 0.5 ± 0.02 the tests accept.
    fade->_color = {0.2f, 0.4f, 0.6f, 0.9f};
    return fade;
  }
};

TEST_F(ScreenPartsTest, SceneStartFadeClearsInOneSecondAndHidesItself) {
  UIPanelFadeStart* fade = MakeFade();
  // Nothing calls FadeStart here: the fade starts by itself, opaque, and has lost half its alpha
  // after half of its one second.
  Run(0.5f);
  const engine::Color mid = fade->_imageFade->color;
  EXPECT_NEAR(mid.a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(mid.r, 0.2f);  // the colour's own alpha is not used
  EXPECT_TRUE(fade->node()->activeSelf());
  // This brings the total to 1.05 s, just past the end, so the node must have been switched off by
  // the fade itself.
  Run(0.55f);
  EXPECT_FALSE(fade->node()->activeSelf());
}

TEST_F(ScreenPartsTest, SceneFadeInStopsAtOpaque) {
  UIPanelFadeStart* fade = MakeFade();
  // False reverses the direction, so alpha climbs from 0 towards 1.
  fade->FadeStart(false);
  Run(0.5f);
  EXPECT_NEAR(fade->_imageFade->color.a, 0.5f, 0.02f);
  // After 2.5 s in total an unclamped alpha would be 2.5. The exact comparison with 1 shows that
  // it stops there, and unlike the fade-out this direction leaves the node active.
  Run(2.f);
  EXPECT_FLOAT_EQ(fade->_alpha, 1.f);
  EXPECT_FLOAT_EQ(fade->_imageFade->color.a, 1.f);
  EXPECT_TRUE(fade->node()->activeSelf());
}

TEST_F(ScreenPartsTest, SceneFadeRestartsAfterItHid) {
  UIPanelFadeStart* fade = MakeFade();
  Run(1.2f);
  ASSERT_FALSE(fade->node()->activeSelf());
  // The node is inactive by now, so FadeStart has to switch it on again and reset alpha to 1
  // within the call; no frame runs before the checks.
  fade->FadeStart(true);
  EXPECT_TRUE(fade->node()->activeSelf());
  EXPECT_FLOAT_EQ(fade->_alpha, 1.f);
}

TEST_F(ScreenPartsTest, IndicatorTurnsClockwiseEachFrameAndHides) {
  engine::Node* node = world().CreateNode("Indicator");
  engine::Node* picture = world().CreateNode("Spinner", node);
  auto* indicator = node->AddComponent<UIIndicator>();
  indicator->_trIndicator = picture;
  for (int i = 0; i < 10; ++i) Step();
  // Ten frames turn the picture by -1.5 degrees each, -15 in all. Euler angles read back in the
  // range 0 to 360, so that appears as 345.
  EXPECT_NEAR(picture->localRotation().EulerAngles().z, 360.f - 15.f, 0.05f);
  indicator->Activate(false);
  EXPECT_FALSE(indicator->IsActive());
  EXPECT_FALSE(picture->activeSelf());
  indicator->Activate(true);
  EXPECT_TRUE(picture->activeSelf());
}

TEST_F(ScreenPartsTest, IndicatorWithoutPictureDoesNothing) {
  // With _trIndicator left unset, both the frame update and Activate must cope with a null
  // picture, and IsActive stays false even after Activate(true).
  auto* indicator = world().CreateNode("Indicator")->AddComponent<UIIndicator>();
  Step();
  indicator->Activate(true);
  EXPECT_FALSE(indicator->IsActive());
}

TEST_F(ScreenPartsTest, NoticeShowsTheVersionAndHidesOnOk) {
  engine::Device::SetApplicationVersion("2.3.4");
  engine::Node* node = world().CreateNode("Notice");
  auto* text = world().CreateNode("Ver", node)->AddComponent<engine::ui::Text>();
  auto* notice = node->AddComponent<UINotice>();
  notice->_textVer = text;
  // The label is filled by the first frame, not by AddComponent, which is why _textVer can still
  // be assigned beforehand.
  Step();
  EXPECT_EQ(text->text(), "Ver. 2.3.4");
  notice->OnClickOK();
  EXPECT_FALSE(node->activeSelf());
}

class DialogTest : public ScreenPartsTest {
 protected:
  void SetUp() override {
    ScreenPartsTest::SetUp();
    // Start-up progress is static, so a run completed by an earlier test has to be forgotten
    // before the dialog can trigger a new one.
    InitializeManager::ResetForTests();
    // A bare node stands for the prefab. It is created in whichever world is current when the
    // prefab is instantiated, not when it is registered.
    engine::Prefabs::Register("Prefabs/SkillManager", [](engine::Node* i_parent) {
      return engine::World::Current().CreateNode("SkillManager(Clone)", i_parent);
    });
    SocialManager::RegisterStartup();
  }
  void TearDown() override {
    // An empty step replaces the social one registered in SetUp, so it does not stay behind in the
    // static table for later tests.
    InitializeManager::SetStep(INIT_STEP::SOCIAL_MANAGER, {});
    InitializeManager::ResetForTests();
    engine::Prefabs::Clear();
    ScreenPartsTest::TearDown();
  }
};

TEST_F(DialogTest, DialogRunsTheStartUpThenDressesItsCharacterOnce) {
  int dressed = 0;
  auto* dialog = world().CreateNode("Dialog")->AddComponent<UIPanelDialog>();
  // No frame has run yet: adding the dialog component is enough to complete the start-up.
  EXPECT_TRUE(InitializeManager::IsInit());
  EXPECT_TRUE(GameServices::IsConfigured());  // the start-up's social step ran
  // The callback is set after AddComponent and still gets counted, so dressing happens in a later
  // frame. Running half a second, many frames, shows that it is not repeated.
  dialog->_costume = [&dressed] { ++dressed; };
  Run(0.5f);
  EXPECT_EQ(dressed, 1);
}

}  // namespace
}  // namespace rb
