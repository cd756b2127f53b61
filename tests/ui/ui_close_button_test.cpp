/*
 * Drives the close button through taps, back-key presses and direct calls, and checks when its
 * panel is told to close and when it goes inactive. MakePanel builds a panel with its own canvas,
 * an optional receiver and a child button, and returns pointers to the parts. Every test steps
 * once after building and before any input. The receiver is called at the press while the panel
 * goes inactive only after a delay, so the tests read the close count and the active state at
 * different times.
 */
#include "ui/ui_close_button.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animator.hpp"
#include "engine/device.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "popup_fixture.hpp"
#include "ui/ui_panel.hpp"

namespace rb {
namespace {

// Counts the calls instead of setting a flag, so one press that closes the panel twice fails the
// test.
class CountingPanel : public engine::Behaviour, public IPanelCloseReceiver {
 public:
  void PanelClose() override { ++closes; }
  int closes = 0;
};

class CloseButtonTest : public uitest::PopupTest {
 protected:
  // Holds plain pointers into the test world and owns nothing. The receiver and the animator are
  // null when MakePanel was told to leave them out.
  struct Panel {
    engine::Node* node;
    CountingPanel* receiver;
    UICloseButton* close;
    engine::Node* buttonNode;
    engine::Animator* press;
  };

  // A full-screen panel on its own canvas with a close button in its top right corner and
  // a press animation that ends with "OnAniEnd" after 0.2 s.
  Panel MakePanel(const char* i_name, bool i_withReceiver = true, bool i_withAnim = true) {
    engine::Node* node = world().CreateNode(i_name);
    node->AddComponent<engine::ui::Canvas>();
    CountingPanel* receiver = i_withReceiver ? node->AddComponent<CountingPanel>() : nullptr;
    engine::Node* buttonNode = world().CreateNode("BtnClose", node);
    // Both anchors sit at (1, 1), so the offset of -60 on each axis moves the button inward from
    // the corner.
    buttonNode->rect().anchorMin = buttonNode->rect().anchorMax = {1.f, 1.f};
    buttonNode->rect().anchoredPosition = {-60.f, -60.f};
    buttonNode->AddComponent<engine::ui::Image>();
    buttonNode->AddComponent<engine::ui::Button>();
    engine::Animator* press = nullptr;
    if (i_withAnim) {
      press = buttonNode->AddComponent<engine::Animator>();
      auto controller = std::make_shared<engine::AnimatorController>();
      controller->AddState("press", {"press", 0.2f, false, {{0.2f, "OnAniEnd"}}});
      press->SetController(controller);
    }
    auto* close = buttonNode->AddComponent<UICloseButton>();
    close->Setup(press, node);
    return {node, receiver, close, buttonNode, press};
  }
};

TEST_F(CloseButtonTest, TapClosesThePanelAfterItsDelay) {
  Panel panel = MakePanel("Panel");
  Step();
  TapOn(panel.buttonNode);
  EXPECT_EQ(panel.receiver->closes, 1);
  // At 0.25 s the 0.2 s press animation is over, yet the panel must still be active; 0.1 s later
  // it must be gone. The two checks bracket the delay.
  Run(0.25f);
  EXPECT_TRUE(panel.node->activeSelf());
  Run(0.1f);
  EXPECT_FALSE(panel.node->activeSelf());
}

TEST_F(CloseButtonTest, PressAnimationRunsOnlyWhilePressed) {
  Panel panel = MakePanel("Panel");
  // This is read before the first step, so Setup alone must already have left the animator
  // switched off.
  EXPECT_FALSE(panel.press->enabled());
  Step();
  panel.close->OnClickClose();
  EXPECT_TRUE(panel.press->enabled());
  Run(0.25f);
  EXPECT_FALSE(panel.press->enabled());
}

TEST_F(CloseButtonTest, BackKeyClosesOnlyTheFrontPanelThenTheOneBehind) {
  Panel first = MakePanel("First");
  Panel second = MakePanel("Second");
  Panel hidden = MakePanel("Hidden");
  // The hidden panel is created last, so it would be the front one by creation order. Being
  // inactive, it must not take the key.
  hidden.node->SetActive(false);
  Step();
  engine::Device::SetBackKeyDown(true);
  Step();
  EXPECT_EQ(first.receiver->closes, 0);
  EXPECT_EQ(second.receiver->closes, 1);
  EXPECT_EQ(hidden.receiver->closes, 0);
  // The wait outlasts the close delay, so the second panel is inactive and the first one is in
  // front for the next key press.
  Run(0.4f);
  EXPECT_TRUE(first.node->activeSelf());
  EXPECT_FALSE(second.node->activeSelf());
  engine::Device::SetBackKeyDown(true);
  Step();
  EXPECT_EQ(first.receiver->closes, 1);
  EXPECT_EQ(second.receiver->closes, 1);
}

TEST_F(CloseButtonTest, SecondPressWhileClosingGoesToThePanelBehind) {
  Panel first = MakePanel("First");
  Panel second = MakePanel("Second");
  Step();
  engine::Device::SetBackKeyDown(true);
  Step();
  // No time is run between the two presses, so the second panel is still closing when this key
  // arrives. It must let the key pass instead of counting another close.
  engine::Device::SetBackKeyDown(true);
  Step();
  EXPECT_EQ(second.receiver->closes, 1);
  EXPECT_EQ(first.receiver->closes, 1);
}

TEST_F(CloseButtonTest, TapOnCloseButtonNeverReachesTheButtonUnderIt) {
  // A screen button exactly under the panel's close button, on a canvas behind the panel.
  engine::Node* screen = world().CreateNode("Screen");
  screen->AddComponent<engine::ui::Canvas>()->sortOrder = -1;
  engine::Node* under = world().CreateNode("BtnUnder", screen);
  under->rect().anchorMin = under->rect().anchorMax = {1.f, 1.f};
  under->rect().anchoredPosition = {-60.f, -60.f};
  under->AddComponent<engine::ui::Image>();
  int underClicks = 0;
  under->AddComponent<engine::ui::Button>()->onClick.Add(&underClicks, [&underClicks] { ++underClicks; });
  Panel panel = MakePanel("Panel");
  Step();
  TapOn(panel.buttonNode);
  // The wait must outlast the close delay, because the later tap gets through only once the panel
  // is inactive.
  Run(0.4f);
  EXPECT_EQ(panel.receiver->closes, 1);
  EXPECT_EQ(underClicks, 0);
  // With the panel gone the same tap reaches the screen's button.
  TapOn(under);
  EXPECT_EQ(underClicks, 1);
}

TEST_F(CloseButtonTest, PanelWithoutReceiverOrAnimationStillCloses) {
  // Without a receiver or an animation event, the node going inactive is the one result left to
  // check.
  Panel panel = MakePanel("Plain", false, false);
  Step();
  TapOn(panel.buttonNode);
  Run(0.4f);
  EXPECT_FALSE(panel.node->activeSelf());
}

TEST_F(CloseButtonTest, ButtonWithoutPanelOnlyPlaysItsPress) {
  engine::Node* node = world().CreateNode("Loose");
  // Setup is not called, so the click finds no panel and no animation. It must not hide the
  // button's own node instead.
  auto* close = node->AddComponent<UICloseButton>();
  Step();
  close->OnClickClose();
  Run(0.4f);
  EXPECT_TRUE(node->activeSelf());
}

TEST_F(CloseButtonTest, FieldsSetAfterCreationAreWiredAtStart) {
  // Scene data is set after the component exists; the button and animation still work.
  engine::Node* panel = world().CreateNode("Panel");
  engine::Node* buttonNode = world().CreateNode("BtnClose", panel);
  // The close button is added before the button and the animator, so it cannot find them at the
  // moment it is created.
  auto* close = buttonNode->AddComponent<UICloseButton>();
  auto* button = buttonNode->AddComponent<engine::ui::Button>();
  auto* press = buttonNode->AddComponent<engine::Animator>();
  close->_anim = press;
  close->_objPanel = panel;
  Step();
  EXPECT_FALSE(press->enabled());
  ASSERT_TRUE(button->Click());
  Run(0.4f);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace rb
