/*
 * Launches a flying insect on the battle screen, advances it frame by frame and checks its path,
 * its tap and its log output. The fixture wires the insect's node by hand, and the tests start a
 * flight through Show, then read the canvas position, the gem box manager's flag and the button
 * state. A flight ends either past the far edge or by a tap, and both endings clear the manager's
 * flag. Crossing speed is checked from a table of insect kinds.
 */
#include "battle/treasure_box.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animator.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "game_fixture.hpp"
#include "player/play_data.hpp"

namespace {

using rb::BUGTYPE;

class TreasureBoxTest : public rbtest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Start();
    gems = game->GetGemBoxManager();
    engine::Node* node = world().CreateNode("TreasureBox");
    picture = world().CreateNode("Picture", node);
    box = node->AddComponent<rb::UITreasureBox>();
    box->_btn = node->AddComponent<engine::ui::Button>();
    box->_rt = picture;
    // The screen point itself as the world point, so the test reads the screen mapping.
    box->_cam = [](engine::Vec3 i_screenPoint) { return i_screenPoint; };
    // The node starts hidden, so an insect that is visible later in a test was shown by
    // SetBugType.
    node->SetActive(false);
    Step();
  }

  // The insect flies (as the battle screen shows it).
  void Show(BUGTYPE i_kind) {
    // Raised by hand so that the later checks for a cleared flag prove that the escape or the tap
    // cleared it.
    gems->_isGemBox = true;
    box->SetBugType(i_kind);
  }

  // Frames until the insect is hidden; its flight time in seconds (capped).
  float FlightTime() {
    float t = 0.f;
    // The cap keeps a test from hanging when the insect never hides. The slowest case needs 1043 /
    // 60 = about 17.4 seconds, well below 60.
    while (box->node()->activeSelf() && t < 60.f) {
      Step();
      t += 1.f / 60.f;
    }
    return t;
  }

  rb::GemBoxManager* gems = nullptr;
  rb::UITreasureBox* box = nullptr;
  engine::Node* picture = nullptr;
};

// Speeds are in canvas units per second, without a sign; the direction follows from the starting
// side.
struct FlightCase {
  BUGTYPE kind;
  float speed;
};

class TreasureBoxFlightTest : public TreasureBoxTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(TreasureBoxFlightTest, TheInsectCrossesAtItsSpeedAndEscapesPastTheEdge) {
  const FlightCase& c = GetParam();
  EXPECT_FLOAT_EQ(rb::UITreasureBox::SpeedOf(c.kind), c.speed);
  Show(c.kind);
  // The starting side varies between flights, so the expected mirroring and the sign of the speed
  // are worked out from where this one began.
  const float startX = box->CanvasPosition().x;
  ASSERT_FLOAT_EQ(std::fabs(startX), 503.f);
  // Flying right unmirrored from the left edge, left mirrored from the right edge.
  EXPECT_FLOAT_EQ(picture->localScale().x, startX < 0.f ? 1.f : -1.f);
  EXPECT_FLOAT_EQ(box->_xSpeed, startX < 0.f ? c.speed : -c.speed);

  // The path runs from 503 on one side to 540 on the other, 1043 units: about 13.04 seconds at
  // speed 80 and 4.17 at 250. Hiding happens on a frame boundary, hence the tolerance of one
  // frame.
  const float expected = (540.f + 503.f) / c.speed;
  const float t = FlightTime();
  EXPECT_NEAR(t, expected, 1.f / 60.f + 1e-3f);
  EXPECT_FALSE(gems->IsGemBox());
  EXPECT_GE(std::fabs(box->CanvasPosition().x), 540.f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TreasureBoxFlightTest,
                         ::testing::Values(FlightCase{BUGTYPE::MOSQUITO, 80.f}, FlightCase{BUGTYPE::BUMBLEBEE, 150.f},
                                           FlightCase{BUGTYPE::LADYBUG, 250.f}, FlightCase{BUGTYPE::GADFLY, 60.f}));

TEST_F(TreasureBoxTest, BothStartingSidesOccur) {
  bool left = false;
  bool right = false;
  // Show is called again while the insect is still flying, so SetBugType has to restart a running
  // flight. If both sides are equally likely, 40 starts on the same side are practically
  // impossible.
  for (int i = 0; i < 40 && !(left && right); ++i) {
    Show(BUGTYPE::MOSQUITO);
    (box->CanvasPosition().x < 0.f ? left : right) = true;
  }
  EXPECT_TRUE(left);
  EXPECT_TRUE(right);
}

TEST_F(TreasureBoxTest, ItWavesAroundItsHeightAndHandsItsPointToTheManager) {
  // Twice a 720 x 1280 canvas whose origin is its centre. Canvas point (0, 0) therefore maps to 2
  // * (0 + 360) = 720 and 2 * (0 + 640) = 1280 on the screen.
  engine::Device::SetScreen(1440, 2560, 320.f);
  Show(BUGTYPE::BUMBLEBEE);
  EXPECT_GE(box->_yPos, -100.f);
  EXPECT_LE(box->_yPos, 400.f);
  for (int i = 0; i < 30; ++i) {
    Step();
    const engine::Vec2 pos = box->CanvasPosition();
    // The wave depends on x and not on time: 10 units up and down, repeating about every 63 units
    // of travel.
    EXPECT_NEAR(pos.y, box->_yPos + 10.f * std::sin(pos.x * 0.1f), 1e-3f);
    EXPECT_NEAR(gems->_vGemBoxPos.x, 2.f * (pos.x + 360.f), 1e-2f);
    EXPECT_NEAR(gems->_vGemBoxPos.y, 2.f * (pos.y + 640.f), 1e-2f);
    EXPECT_FLOAT_EQ(gems->_vGemBoxPos.z, 7.f);
  }
}

TEST_F(TreasureBoxTest, TappingTwicePaysOnceAndTheInsectHidesSoonAfter) {
  Show(BUGTYPE::GADFLY);
  EXPECT_TRUE(box->_btn->interactable);
  Run(1.f);
  // Taken before the tap, so the check measures the increase and does not rely on a zero start.
  const int counted = rb::PlayData::Instance()->_gemboxCount;
  const engine::Vec2 tappedAt = box->CanvasPosition();

  engine::LogCapture log;
  box->OnClickTreasureBox();
  box->OnClickTreasureBox();
  EXPECT_EQ(rb::PlayData::Instance()->_gemboxCount, counted + 1);
  EXPECT_EQ(Count(rb::BattleLinks::KIND::SOUND, "SFX_GEM_PICKUP"), 1);
  EXPECT_TRUE(log.Contains("UITreasureBox.OnClickTreasureBox"));
  EXPECT_TRUE(box->IsDie());
  EXPECT_FALSE(box->_btn->interactable);
  EXPECT_FALSE(gems->IsGemBox());

  // The two waits bracket the delay before hiding: still shown after 0.25 seconds, gone after
  // 0.35.
  Run(0.25f);
  EXPECT_TRUE(box->node()->activeSelf());
  EXPECT_EQ(box->CanvasPosition(), tappedAt);  // a tapped insect stops
  Run(0.1f);
  EXPECT_FALSE(box->node()->activeSelf());
}

TEST_F(TreasureBoxTest, ItsButtonTapsIt) {
  Show(BUGTYPE::MOSQUITO);
  Step();
  // Goes through the button's own Click rather than calling the handler, which covers the wiring
  // between the two.
  ASSERT_TRUE(box->_btn->Click());
  EXPECT_TRUE(box->IsDie());
  EXPECT_FALSE(gems->IsGemBox());
}

TEST_F(TreasureBoxTest, TheFlightIsLoggedWithItsKindAndStartsTheAnimation) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("fly", {"fly", 1.f, true});
  controller->AddParameter("type", engine::AnimatorParameterType::INT);
  controller->AddParameter("start", engine::AnimatorParameterType::TRIGGER);
  controller->AddParameter("die", engine::AnimatorParameterType::TRIGGER);
  // The fixture adds no animator, so the other tests also show that a flight works without one.
  box->_anim = box->node()->AddComponent<engine::Animator>();
  box->_anim->SetController(controller);

  engine::LogCapture log;
  Show(BUGTYPE::LADYBUG);
  EXPECT_TRUE(log.Contains("UITreasureBox.SetBugType  : LADYBUG"));
  // The kind reaches the animator as an integer, which is 2 for the ladybug.
  EXPECT_EQ(box->_anim->GetInteger("type"), 2);
  EXPECT_TRUE(box->_anim->IsTriggerSet("start"));
}

}  // namespace
