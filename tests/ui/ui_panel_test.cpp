/*
 * Checks that an open panel lowers the game's frame rate after a delay and that closing it brings
 * the user's own rate and vertical sync back. Activating the node runs OnEnable, which starts the
 * delay; PanelClose ends the slow mode and fires the animator's close trigger. The rate and sync
 * are global device state, so each timing test sets the user's rate before it opens the panel.
 */
#include "ui/ui_panel.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animator.hpp"
#include "engine/device.hpp"
#include "engine/node.hpp"
#include "player/user_data.hpp"
#include "popup_fixture.hpp"

namespace rb {
namespace {

// A menu panel as the screens write them: slow frames once open.
class TestPanel : public UIPanel {
 public:
  void OnEnable() override { Init_UIPanel(); }
};

class PanelTest : public uitest::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    _panelNode = world().CreateNode("Panel");
    // Inactive before the components are added, so OnEnable does not run during set-up and each
    // test chooses when the delay starts.
    _panelNode->SetActive(false);
    _anim = _panelNode->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("open", {"open", 0.5f, true});
    controller->AddState("closed", {"closed", 0.5f, false});
    controller->AddAnyStateTransition("closed").Trigger("close");
    _anim->SetController(controller);
    _panel = _panelNode->AddComponent<TestPanel>();
  }

  // The user's frame-rate setting, applied as the settings screen does.
  void SetUserFrameRate(int i_rate) { UserData::Instance()->SetTargetFrameRate(i_rate); }

  engine::Node* _panelNode = nullptr;
  engine::Animator* _anim = nullptr;
  TestPanel* _panel = nullptr;
};

TEST_F(PanelTest, OpenPanelSlowsTheGameAfterItsDelay) {
  SetUserFrameRate(60);
  // Sync is turned on first, so the 0 expected at the end can only come from the slowdown.
  engine::Device::SetVSyncCount(1);
  _panelNode->SetActive(true);
  // The two runs bracket the delay: still the user's rate at 1.5 seconds, slow by 1.7.
  Run(1.5f);
  EXPECT_EQ(engine::Device::targetFrameRate(), 60);
  Run(0.2f);
  EXPECT_EQ(engine::Device::targetFrameRate(), UIPanel::kSlowFrameRate);
  EXPECT_EQ(engine::Device::vSyncCount(), 0);
}

TEST_F(PanelTest, PanelClosedQuicklyNeverSlowsTheGame) {
  SetUserFrameRate(60);
  _panelNode->SetActive(true);
  Run(1.f);
  _panel->PanelClose();
  // The test leaves the node active, so PanelClose alone has to cancel the pending slowdown.
  // Checking after every step catches even a dip of one frame.
  for (int frame = 0; frame < 180; ++frame) {
    Step();
    ASSERT_EQ(engine::Device::targetFrameRate(), 60) << "frame " << frame;
  }
}

struct RestoreCase {
  const char* name;
  int userRate;
  int vSync;
};

class PanelRestore : public PanelTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(PanelRestore, ClosingRestoresTheUsersFrameRateAndVSync) {
  const RestoreCase& c = GetParam();
  SetUserFrameRate(c.userRate);
  _panelNode->SetActive(true);
  Run(2.f);
  // Without this the test could pass on a panel that never slowed anything.
  ASSERT_EQ(engine::Device::targetFrameRate(), UIPanel::kSlowFrameRate);
  _panel->PanelClose();
  // Read with no step in between: the restore happens inside PanelClose, not on a later frame.
  EXPECT_EQ(engine::Device::targetFrameRate(), c.userRate);
  EXPECT_EQ(engine::Device::vSyncCount(), c.vSync);
}

// 59 and 60 sit on either side of the switch: in these cases sync comes back on at 60 and 120 and
// stays off at 30 and 59.
INSTANTIATE_TEST_SUITE_P(Rates, PanelRestore,
                         ::testing::Values(RestoreCase{"Sixty", 60, 1}, RestoreCase{"FiftyNine", 59, 0},
                                           RestoreCase{"Thirty", 30, 0}, RestoreCase{"OneTwenty", 120, 1}),
                         [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(PanelTest, PanelCloseFiresTheCloseTrigger) {
  _panelNode->SetActive(true);
  Step();
  EXPECT_TRUE(_anim->IsInState("open"));
  _panel->PanelClose();
  Step();
  EXPECT_TRUE(_anim->IsInState("closed"));
}

TEST_F(PanelTest, ReopeningStartsTheDelayAgain) {
  SetUserFrameRate(60);
  _panelNode->SetActive(true);
  Run(1.f);
  _panel->PanelClose();
  _panelNode->SetActive(false);
  _panelNode->SetActive(true);
  // The two open spells add up to 2 seconds, more than the delay, so a timer that carried on from
  // the first opening would already have slowed the game here.
  Run(1.f);
  EXPECT_EQ(engine::Device::targetFrameRate(), 60);
  Run(0.7f);
  EXPECT_EQ(engine::Device::targetFrameRate(), UIPanel::kSlowFrameRate);
}

}  // namespace
}  // namespace rb
