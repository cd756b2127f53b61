/*
 * Checks how keyed motion moves a widget while an animator plays. Sampling is tested alone on a
 * list of keys, then on a live node, where the animator's current state selects the motion and its
 * offset is added to the laid-out position.
 */
#include "look/widget_motion.hpp"

#include <gtest/gtest.h>

#include "engine/animator.hpp"
#include "engine/node.hpp"
#include "support/world_fixture.hpp"

namespace {

using rb::look::MotionKey;
using rb::look::WidgetMotion;

TEST(WidgetMotionSample, InterpolatesBetweenKeysAndHoldsPastTheEnds) {
  const std::vector<MotionKey> keys{{0.1f, 1.f, {0.f, 0.f}}, {0.3f, 2.f, {10.f, -20.f}}};
  struct Case {
    float time;
    float scale;
    float x;
  };
  // Time 0.2 is halfway between the keys, giving scale 1.5 and x 5; 0 and 9 lie outside and take
  // the nearest key.
  for (const Case& c : {Case{0.f, 1.f, 0.f}, Case{0.2f, 1.5f, 5.f}, Case{0.3f, 2.f, 10.f}, Case{9.f, 2.f, 10.f}}) {
    const MotionKey k = WidgetMotion::Sample(keys, c.time);
    EXPECT_NEAR(k.scale, c.scale, 1e-5f) << c.time;
    EXPECT_NEAR(k.offset.x, c.x, 1e-5f) << c.time;
  }
  // With no keys the scale is 1, which leaves the widget's size alone.
  EXPECT_FLOAT_EQ(WidgetMotion::Sample({}, 1.f).scale, 1.f);
}

class WidgetMotionTest : public rbtest::WorldFixture {};

// The offset moves the widget from where it was laid out, and a state without motion puts
// it back there.
TEST_F(WidgetMotionTest, OffsetIsFromTheRestPositionAndStatesWithoutMotionRest) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("idle", {"idle", 1.f, true});
  controller->AddState("jump", {"jump", 1.f, false});
  controller->AddAnyStateTransition("jump").Trigger("jump");
  controller->AddTransition("jump", "idle").ExitTime(1.f);
  engine::Node* node = world().CreateNode("W");
  node->rect().anchoredPosition = {30.f, 40.f};
  node->AddComponent<engine::Animator>()->SetController(controller);
  node->AddComponent<WidgetMotion>()->SetMotion("jump", {{0.f, 1.f, {0.f, 0.f}}, {0.5f, 1.f, {0.f, 100.f}}});
  Step();
  node->GetComponent<engine::Animator>()->SetTrigger("jump");
  Run(0.5f);
  // The rest height of 40 plus the key's 100. The tolerance allows for steps that do not land
  // exactly on the key.
  EXPECT_NEAR(node->rect().anchoredPosition.y, 140.f, 5.f);
  EXPECT_FLOAT_EQ(node->rect().anchoredPosition.x, 30.f);
  // 1.2 seconds after the trigger the jump has passed its exit time, and idle has no motion.
  Run(0.7f);
  EXPECT_FLOAT_EQ(node->rect().anchoredPosition.y, 40.f);
}

}  // namespace
