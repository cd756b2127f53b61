/*
 * Checks the fighter's poses through the skeleton solved from them, so the assertions speak of
 * hands, feet and head height and not of joint angles. A state's name selects the pose sequence,
 * and the hit events of its clip decide when a blow lands. A shared helper compares the striking
 * limb's reach at the event with the rest of the clip, both for the scene's own clips and for
 * retimed ones. Other tests cover how clips end, hold or loop, and that her lowest joint stays at
 * floor height.
 */
#include "look/fighter_clips.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/animator.hpp"
#include "scenes/game_scene.hpp"
#include "support/world_fixture.hpp"

namespace rb::look {
namespace {

// Her poses and costumes come from the shipped look tables.
class FighterClipsTest : public rbtest::WorldFixture {};
class FighterSkeletonTest : public rbtest::WorldFixture {};

// How far forward (toward the rock) the striking limb reaches; a butt strike turns her
// round, so her hips lead.
float Reach(const FighterPose& i_pose, FighterClips::STRIKER i_striker) {
  const FighterSkeleton s = FighterSkeleton::Solve(i_pose);
  // Only the sign of facing counts, so a pose halfway through a turn, say at 0.3, is measured at
  // full scale. Zero counts as facing forward.
  const float facing = i_pose.facing < 0.f ? -1.f : 1.f;
  switch (i_striker) {
    case FighterClips::STRIKER::NEAR_FIST: return s.nearHand.x * facing;
    case FighterClips::STRIKER::FAR_FIST: return s.farHand.x * facing;
    case FighterClips::STRIKER::NEAR_FOOT: return s.nearAnkle.x * facing;
    case FighterClips::STRIKER::HIP: return s.hip.x * facing;
    case FighterClips::STRIKER::NONE: break;
  }
  // Reached for NONE, which has no limb to measure.
  return 0.f;
}

// Needs a state with at least one hit event, and reads only its name and clip. A failing ASSERT
// leaves just this helper, so the calling test goes on with its next state.
void ExpectBlowsLandOnTheirEvents(const engine::AnimatorState& i_state) {
  const auto hits = FighterClips::HitTimes(i_state.clip);
  ASSERT_FALSE(hits.empty()) << i_state.name;
  for (std::size_t h = 0; h < hits.size(); ++h) {
    // The striker is looked up per blow, since one state can strike more than once and with
    // different limbs.
    const auto striker = FighterClips::StrikerOf(i_state.name, static_cast<int>(h));
    ASSERT_NE(striker, FighterClips::STRIKER::NONE) << i_state.name;
    const float atHit = Reach(FighterClips::PoseAt(i_state.name, &i_state.clip, hits[h]), striker);
    const float atRest = Reach(FighterClips::Guard(0.f), striker);
    // The limb has to be more than 8 units further out than in the guard, so a blow that barely
    // moves does not pass.
    EXPECT_GT(atHit, atRest + 8.f) << i_state.name << " blow " << h << " does not reach out";
    // Nowhere in the clip does that limb reach further than at its event.
    for (float t = 0.f; t <= i_state.clip.length; t += 0.01f) {
      // The scan covers the whole clip for each blow. If two blows of a clip share a limb, their
      // reaches must therefore lie within 0.5 of each other.
      EXPECT_LE(Reach(FighterClips::PoseAt(i_state.name, &i_state.clip, t), striker), atHit + 0.5f)
          << i_state.name << " blow " << h << " peaks at " << t << ", not at its event " << hits[h];
    }
  }
}

TEST_F(FighterClipsTest, BlowsLandOnTheScenesHitEvents) {
  const auto controller = GameScene::FighterController();
  int strikes = 0;
  for (const engine::AnimatorState& state : controller->states()) {
    if (FighterClips::HitTimes(state.clip).empty()) continue;
    ExpectBlowsLandOnTheirEvents(state);
    ++strikes;
  }
  // Fixes the number of states that were tested. Without it the loop would pass even if no clip
  // had a hit event.
  EXPECT_EQ(strikes, 4);  // punch, double punch, kick, butt strike
}

TEST_F(FighterClipsTest, MovedEventsMoveTheBlow) {
  // The look keys its poses to the clip's events, so a retimed clip still lands on time.
  for (const char* name : {"punchNormal", "kick", "buttStrike"}) {
    engine::AnimatorState state;
    state.name = name;
    // The event sits at 0.5 of 0.8 seconds, a timing made up for the test. Poses keyed to fixed
    // times would peak elsewhere and fail.
    state.clip = engine::AnimationClip(name, 0.8f, false, {{0.5f, std::string(FighterClips::kHitEvent)}});
    ExpectBlowsLandOnTheirEvents(state);
  }
  engine::AnimatorState twice;
  twice.name = "punchDouble";
  // The two blows are spaced unevenly, at 0.2 and 0.7 of one second, so each has to follow its own
  // event.
  twice.clip = engine::AnimationClip("punchDouble", 1.f, false,
                                     {{0.2f, std::string(FighterClips::kHitEvent)}, {0.7f, std::string(FighterClips::kHitEvent)}});
  ExpectBlowsLandOnTheirEvents(twice);
}

TEST_F(FighterClipsTest, StrikesEndBackInTheGuard) {
  const auto controller = GameScene::FighterController();
  const FighterSkeleton guard = FighterSkeleton::Solve(FighterClips::Guard(0.f));
  for (const char* name : {"punchNormal", "punchDouble", "kick", "buttStrike"}) {
    const engine::AnimatorState* state = controller->FindState(name);
    ASSERT_NE(state, nullptr) << name;
    // The pose at exactly the clip's length is compared with the guard at time 0. A difference
    // would show as a jump when she goes back to the guard.
    const FighterSkeleton end = FighterSkeleton::Solve(FighterClips::PoseAt(name, &state->clip, state->clip.length));
    EXPECT_NEAR(end.nearHand.x, guard.nearHand.x, 0.5f) << name;
    EXPECT_NEAR(end.headCenter.y, guard.headCenter.y, 0.5f) << name;
  }
}

TEST_F(FighterClipsTest, KneelingHoldsUntilSheStandsUp) {
  const auto controller = GameScene::FighterController();
  const engine::AnimatorState* down = controller->FindState("kneeldown");
  const engine::AnimatorState* up = controller->FindState("kneeldowntoup");
  ASSERT_NE(down, nullptr);
  ASSERT_NE(up, nullptr);
  const float standing = FighterSkeleton::Solve(FighterClips::Guard(0.f)).headCenter.y;
  const float kneeling = FighterSkeleton::Solve(FighterClips::PoseAt("kneeldown", &down->clip, down->clip.length)).headCenter.y;
  // Heights grow upward in the skeleton, unlike on the canvas, so a lower head has the smaller y.
  EXPECT_LT(kneeling, standing - 15.f);
  // The boss failure keeps her down for seconds: the clip's end pose holds.
  EXPECT_FLOAT_EQ(FighterSkeleton::Solve(FighterClips::PoseAt("kneeldown", &down->clip, 5.f)).headCenter.y, kneeling);
  const float stood = FighterSkeleton::Solve(FighterClips::PoseAt("kneeldowntoup", &up->clip, up->clip.length)).headCenter.y;
  EXPECT_NEAR(stood, standing, 1.f);
}

TEST_F(FighterClipsTest, SaluteRaisesHerHandToHerBrow) {
  const auto controller = GameScene::FighterController();
  const engine::AnimatorState* salute = controller->FindState("salute");
  ASSERT_NE(salute, nullptr);
  const FighterSkeleton s = FighterSkeleton::Solve(FighterClips::PoseAt("salute", &salute->clip, salute->clip.length * 0.5f));
  // The brow is taken as 2 forward of and 5 above the head's centre, and the hand must be within 9
  // units of it halfway through the clip.
  EXPECT_LT(engine::Vec2::Distance(s.nearHand, s.headCenter + engine::Vec2{2.f, 5.f}), 9.f);
}

TEST_F(FighterClipsTest, DancesDifferAndLoop) {
  const auto controller = GameScene::FighterController();
  const engine::AnimatorState* dance = controller->FindState("dance");
  ASSERT_NE(dance, nullptr);
  for (int a = 0; a < 4; ++a) {
    // Starting b at a + 1 compares each pair of the four dances once, six pairs in all. The last
    // argument of PoseAt picks the dance.
    for (int b = a + 1; b < 4; ++b) {
      const FighterSkeleton sa = FighterSkeleton::Solve(FighterClips::PoseAt("dance", &dance->clip, 0.3f, a));
      const FighterSkeleton sb = FighterSkeleton::Solve(FighterClips::PoseAt("dance", &dance->clip, 0.3f, b));
      // The distances of both hands are added, so two dances may share one hand's position as long
      // as the other differs enough.
      EXPECT_GT(engine::Vec2::Distance(sa.nearHand, sb.nearHand) + engine::Vec2::Distance(sa.farHand, sb.farHand), 3.f)
          << "dances " << a << " and " << b;
    }
  }
  const FighterSkeleton first = FighterSkeleton::Solve(FighterClips::PoseAt("dance", &dance->clip, 0.25f, 1));
  // One clip length later the hands must be back in place, where kneeldown would hold its end pose
  // instead.
  const FighterSkeleton looped = FighterSkeleton::Solve(FighterClips::PoseAt("dance", &dance->clip, 0.25f + dance->clip.length, 1));
  EXPECT_NEAR(first.nearHand.x, looped.nearHand.x, 0.01f);
  EXPECT_NEAR(first.nearHand.y, looped.nearHand.y, 0.01f);
}

TEST_F(FighterSkeletonTest, SheStandsOnTheFloorUnlessSheJumps) {
  for (const char* name : {"idle", "punchNormal", "punchDouble", "kick", "kneeldown", "kneeldowntoup", "salute"}) {
    for (float t = 0.f; t < 1.f; t += 0.05f) {
      // The clip pointer is null here, so PoseAt has to give a pose from the name and the time
      // alone, without events.
      const FighterSkeleton s = FighterSkeleton::Solve(FighterClips::PoseAt(name, nullptr, t));
      // The knees are included because a knee can be the lowest joint when she kneels; with the
      // ankles alone the floor test would fail there.
      const float lowest = std::min({s.nearAnkle.y, s.farAnkle.y, s.nearKnee.y, s.farKnee.y});
      ASSERT_NEAR(lowest, 3.f, 0.01f) << name << " at " << t;
    }
  }
  FighterPose hop;
  hop.root = {0.f, 6.f};
  const FighterSkeleton s = FighterSkeleton::Solve(hop);
  // Solving puts the lowest joint at 3 and the root's height comes on top: 3 + 6 = 9.
  EXPECT_NEAR(std::min(s.nearAnkle.y, s.farAnkle.y), 9.f, 0.01f);
}

}  // namespace
}  // namespace rb::look
