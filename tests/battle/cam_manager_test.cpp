/*
 * Wires three cameras to a manager and checks which one is live and how shakes start, run out and
 * are cut short. The manager is a plain object here, so time passes for it only when a test calls
 * Process through Frames. The shake's remaining time is held in the manager, its strength in the
 * noise component of the live camera.
 */
#include "battle/cam_manager.hpp"

#include <gtest/gtest.h>

#include "engine/animator.hpp"
#include "engine/camera_rig.hpp"
#include "engine/node.hpp"
#include "support/world_fixture.hpp"

namespace {

using Gains = rb::CamManager::NoiseGains;

class CamManagerTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    for (int i = 0; i < rb::CamManager::kCamCount; ++i) {
      engine::Node* node = world().CreateNode("Cam" + std::to_string(i));
      cams.cam[i] = node->AddComponent<engine::VirtualCamera>();
      // The first two cameras get a noise component and the third has none, which the idle camera
      // test relies on.
      if (i < rb::CamManager::kNoiseCount) cams.noise[i] = node->AddComponent<engine::CameraNoise>();
      manager._cineCam[static_cast<std::size_t>(i)] = cams.cam[i];
    }
    // Init comes after the cameras are assigned, and camera 0 is made live as the start of every
    // test.
    manager.Init();
    manager.ActiveCineCam(0);
  }

  // Shake time left after i_seconds of frames.
  void Frames(float i_seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.15 s is 9 frames even if the product falls just
    // below 9.
    for (int i = 0; i < static_cast<int>(i_seconds * 60.f + 0.5f); ++i) manager.Process(1.f / 60.f);
  }

  struct {
    engine::VirtualCamera* cam[3]{};
    engine::CameraNoise* noise[2]{};
  } cams;
  rb::CamManager manager;
};

TEST_F(CamManagerTest, OneCameraIsLiveAtATime) {
  manager.ActiveCineCam(2);
  EXPECT_EQ(manager.CurCineCam(), 2);
  EXPECT_FALSE(cams.cam[0]->enabled());
  EXPECT_FALSE(cams.cam[1]->enabled());
  EXPECT_TRUE(cams.cam[2]->enabled());
  EXPECT_TRUE(manager.IsLive(2));
  EXPECT_FALSE(manager.IsLive(0));
  manager.ActiveDefCineCam();
  EXPECT_TRUE(cams.cam[0]->enabled());
  EXPECT_FALSE(cams.cam[2]->enabled());

  // Index 5 is past the last camera, so the call is ignored and camera 0 stays current.
  manager.ActiveCineCam(5);
  EXPECT_EQ(manager.CurCineCam(), 0);
}

TEST_F(CamManagerTest, AHitShakesForAFifthOfASecondAndAnotherHitRestartsIt) {
  manager.OnDamage();
  EXPECT_FLOAT_EQ(cams.noise[0]->amplitudeGain, 0.5f);
  EXPECT_FLOAT_EQ(cams.noise[0]->frequencyGain, 4.f);
  Frames(0.1f);
  // At the next check 0.25 s have passed since the first hit, but only 0.15 s since this one, so
  // the shake is still on.
  manager.OnDamage();
  Frames(0.15f);
  EXPECT_FLOAT_EQ(cams.noise[0]->amplitudeGain, 0.5f);
  Frames(0.1f);
  // A shake that runs out zeroes both gains, and its time ends at exactly 0, not below.
  EXPECT_EQ(manager.GetNoise(0), (Gains{0.f, 0.f}));
  EXPECT_FLOAT_EQ(cams.noise[0]->amplitudeGain, 0.f);
  EXPECT_FLOAT_EQ(manager._quakeTime, 0.f);
}

TEST_F(CamManagerTest, ChangingTheCameraStopsAShake) {
  manager.Quake(3.f, 0.8f);
  manager.ActiveCineCam(1);
  EXPECT_FLOAT_EQ(manager._quakeTime, 0.f);
  // Unlike a shake that runs out, a change of camera zeroes the amplitude but leaves the frequency
  // at 4. A quake of no length and no power gives the same pair.
  EXPECT_EQ(manager.GetNoise(1), (Gains{0.f, 4.f}));
  manager.Quake(0.f, 0.f);
  EXPECT_EQ(manager.GetNoise(1), (Gains{0.f, 4.f}));
}

TEST_F(CamManagerTest, SmashesShakeOnlyWhenAskedTo) {
  manager.OnBreak();
  EXPECT_FLOAT_EQ(manager._quakeTime, 0.f);
  manager._isQuakeBreak = true;
  manager.OnBreak();
  EXPECT_FLOAT_EQ(manager._quakeTime, 0.5f);
  EXPECT_FLOAT_EQ(cams.noise[0]->amplitudeGain, 0.5f);
}

TEST_F(CamManagerTest, TheBossLandingCutsToTheBossViewAndShakesItForASecond) {
  // 0.9 differs from the 0.5 of hits and smashes, so the check shows that the boss setting is the
  // one used.
  manager._quakePowerBossStart = 0.9f;
  manager.OnBossLand();
  EXPECT_TRUE(cams.cam[1]->enabled());
  EXPECT_FALSE(cams.cam[0]->enabled());
  EXPECT_FLOAT_EQ(cams.noise[1]->amplitudeGain, 0.9f);
  Frames(0.95f);
  EXPECT_FLOAT_EQ(cams.noise[1]->amplitudeGain, 0.9f);
  Frames(0.1f);
  EXPECT_FLOAT_EQ(cams.noise[1]->amplitudeGain, 0.f);
}

TEST_F(CamManagerTest, TheIdleCameraDoesNotShake) {
  manager.ActiveCineCam(2);
  manager.Quake(1.f, 0.5f);
  // Camera 2 has no noise to drive. The 4 on camera 0 is left from the fixture's activation, and
  // camera 1 was never live.
  EXPECT_EQ(manager.GetNoise(0), (Gains{0.f, 4.f}));
  EXPECT_EQ(manager.GetNoise(1), (Gains{0.f, 0.f}));
}

TEST_F(CamManagerTest, TheWalkToTheNextAreaIsTheRigsTrigger) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("stay", {"stay", 1.f, true});
  controller->AddParameter("GoNextScene", engine::AnimatorParameterType::TRIGGER);
  manager._animGameCam = world().CreateNode("Rig")->AddComponent<engine::Animator>();
  manager._animGameCam->SetController(controller);
  manager.PlayNextScene();
  // No frame runs after the call, so the trigger has not yet been consumed by a transition.
  EXPECT_TRUE(manager._animGameCam->IsTriggerSet("GoNextScene"));
}

}  // namespace
