/*
 * Drives a CameraRig through world steps and reads back which virtual camera is live and what pose
 * results. Cameras are nodes carrying a VirtualCamera; the rig picks one by priority, then by the
 * latest enabling, and either cuts or blends to it. The noise tests add a CameraNoise to the
 * camera's node and sample the pose frame by frame to compare shakes.
 */
#include "engine/camera_rig.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/node.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::CameraNoise;
using engine::CameraRig;
using engine::Vec3;
using engine::VirtualCamera;

class CameraRigTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    _rig = world().CreateNode("Main Camera")->AddComponent<CameraRig>();
    // With no blend time the rig cuts at once, so a test can check the new pose after a single
    // step.
    _rig->blendTime = 0.f;
  }

  VirtualCamera* MakeCamera(const char* i_name, Vec3 i_position, int i_priority = 10) {
    engine::Node* n = world().CreateNode(i_name);
    n->SetLocalPosition(i_position);
    auto* cam = n->AddComponent<VirtualCamera>();
    cam->priority = i_priority;
    return cam;
  }

  CameraRig* _rig = nullptr;
};

TEST_F(CameraRigTest, HighestPriorityIsLiveAndTiesGoToTheLatest) {
  VirtualCamera* battle = MakeCamera("Battle", {0.f, 5.f, -10.f}, 10);
  VirtualCamera* boss = MakeCamera("Boss", {0.f, 8.f, -16.f}, 10);
  Step();
  EXPECT_EQ(_rig->liveCamera(), boss);  // equal priority: enabled last
  EXPECT_EQ(_rig->pose().position, (Vec3{0.f, 8.f, -16.f}));

  battle->SetEnabled(false);
  battle->SetEnabled(true);  // enabling again makes it the latest
  Step();
  EXPECT_EQ(_rig->liveCamera(), battle);

  // Priority is a plain field read again on the next step; the camera need not be enabled anew.
  boss->priority = 20;
  Step();
  EXPECT_EQ(_rig->liveCamera(), boss);

  // One live camera at a time: deactivating the others leaves the chosen one.
  boss->node()->SetActive(false);
  // Boss still has priority 20, but a camera on an inactive node does not compete, so Battle wins
  // with 10.
  Step();
  EXPECT_EQ(_rig->liveCamera(), battle);
}

TEST_F(CameraRigTest, BlendEasesFromTheOldPoseToTheNew) {
  _rig->blendTime = 1.f;
  VirtualCamera* a = MakeCamera("A", {0.f, 0.f, 0.f});
  Step(0.1f);
  VirtualCamera* b = MakeCamera("B", {10.f, 0.f, 0.f});
  Step(0.1f);  // the blend starts where the camera was
  EXPECT_EQ(_rig->liveCamera(), b);
  EXPECT_TRUE(_rig->IsBlending());
  EXPECT_FLOAT_EQ(_rig->pose().position.x, 0.f);
  // Five frames of 0.1 s reach weight 0.5 of the one-second blend, where a symmetric ease gives x
  // = 5.
  Run(0.5f, 0.1f);
  EXPECT_NEAR(_rig->pose().position.x, 5.f, 1e-3f);  // halfway through an ease in-out
  // Brings the total to 1.1 s, past the end of the blend even if the summed frame times round
  // slightly low.
  Run(0.6f, 0.1f);
  EXPECT_FALSE(_rig->IsBlending());
  EXPECT_FLOAT_EQ(_rig->pose().position.x, 10.f);
  (void)a;
}

TEST_F(CameraRigTest, LookAtTurnsTheCameraToTheTarget) {
  VirtualCamera* cam = MakeCamera("Cam", {0.f, 0.f, -10.f});
  engine::Node* rock = world().CreateNode("Rock");
  // The rock shares the camera's z and lies 10 units along x, so the view must turn to +x.
  rock->SetLocalPosition({10.f, 0.f, -10.f});
  cam->lookAt = rock;
  Step();
  const Vec3 forward = _rig->pose().rotation * Vec3::forward();
  EXPECT_NEAR(forward.x, 1.f, 1e-4f);
  EXPECT_NEAR(forward.z, 0.f, 1e-4f);
}


class CameraNoiseTest : public CameraRigTest {
 protected:
  // Each call rebuilds the world, so runs start from the same state and can be compared frame by
  // frame. _rig must be fetched anew because the old one belonged to the world that was reset. The
  // camera sits at the origin, so the sampled position is the shake offset itself.
  std::vector<Vec3> Samples(std::uint32_t i_seed, float i_amplitude, float i_frequency, int i_frames) {
    world().Reset();
    _rig = world().CreateNode("Main Camera")->AddComponent<CameraRig>();
    _rig->blendTime = 0.f;
    VirtualCamera* cam = MakeCamera("Shaky", {});
    auto* noise = cam->node()->AddComponent<CameraNoise>();
    noise->seed = i_seed;
    noise->amplitudeGain = i_amplitude;
    noise->frequencyGain = i_frequency;
    std::vector<Vec3> out;
    for (int i = 0; i < i_frames; ++i) {
      Step(1.f / 30.f);
      out.push_back(_rig->pose().position);
    }
    return out;
  }
};

TEST_F(CameraNoiseTest, SameSeedShakesTheSameWay) {
  const auto first = Samples(7, 0.5f, 4.f, 40);
  const auto second = Samples(7, 0.5f, 4.f, 40);
  EXPECT_EQ(first, second);
  const auto other = Samples(8, 0.5f, 4.f, 40);
  EXPECT_NE(first, other);
}

TEST_F(CameraNoiseTest, ZeroAmplitudeStandsStillAndGainScalesTheShake) {
  for (const Vec3& p : Samples(7, 0.f, 4.f, 20)) EXPECT_EQ(p, Vec3{});
  const auto small = Samples(7, 0.5f, 4.f, 40);
  const auto large = Samples(7, 1.f, 4.f, 40);
  float maxSmall = 0.f;
  for (std::size_t i = 0; i < small.size(); ++i) {
    // Doubling the gain from 0.5 to 1 must double every offset, so gain scales the shake without
    // changing its course.
    EXPECT_NEAR(large[i].x, small[i].x * 2.f, 1e-5f);
    maxSmall = std::fmax(maxSmall, std::fabs(small[i].x));
  }
  // Without this the ratio check above would also pass for a shake that is always zero.
  EXPECT_GT(maxSmall, 0.f);
  // The profile bounds the shake: 0.1 units on x at gain 1.
  for (const Vec3& p : large) EXPECT_LE(std::fabs(p.x), 0.1f + 1e-5f);
}

TEST_F(CameraNoiseTest, FrequencyGainSpeedsTheShakeUp) {
  engine::Node* n = world().CreateNode("Noise");
  auto* slow = n->AddComponent<CameraNoise>();
  auto* fast = n->AddComponent<CameraNoise>();
  slow->amplitudeGain = fast->amplitudeGain = 1.f;
  slow->frequencyGain = 1.f;
  fast->frequencyGain = 4.f;
  // Both reach the same noise time, 1 * 1 and 0.25 * 4. These factors are exact in binary, which
  // allows an exact comparison. The seeds are left at their common default.
  slow->Advance(1.f);
  fast->Advance(0.25f);
  EXPECT_EQ(slow->PositionOffset(), fast->PositionOffset());
}

}  // namespace
