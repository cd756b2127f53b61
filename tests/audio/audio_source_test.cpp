// The engine's audio source on the silent device: it must keep time exactly like a real
// one, since the sound rules (idle clean-up, fades) wait on it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio_clip.hpp"
#include "engine/audio_device.hpp"
#include "engine/audio_source.hpp"
#include "engine/node.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// A clip of i_seconds whose renderer counts how often it ran.
engine::AudioClipPtr CountingClip(float i_seconds, int* o_renders) {
  // At 1000 frames a second in one channel, a frame is a millisecond: a 0.5 s clip has 500 of
  // them.
  constexpr int kRate = 1000;
  // The renderer keeps the pointer, so the counter must outlive the clip.
  return std::make_shared<AudioClip>(
      "test", kRate, 1, static_cast<std::size_t>(i_seconds * kRate),
      [o_renders](std::vector<float>& o_samples, const std::atomic<bool>&) {
        ++*o_renders;
        for (float& s : o_samples) s = 0.5f;
      });
}

class AudioSourceTest : public rbtest::WorldFixture {
 protected:
  // Each source gets a node of its own, so a test can switch off or destroy one without touching
  // another.
  AudioSource* MakeSource(float i_seconds) {
    engine::Node* node = world().CreateNode("player");
    auto* source = node->AddComponent<AudioSource>();
    source->SetClip(CountingClip(i_seconds, &_renders));
    return source;
  }
  // Shared by the clips of one test: it counts the renders of all its sources together.
  int _renders = 0;
};

TEST_F(AudioSourceTest, OneShotStopsAtTheEndOfItsClipOnTheFrameClock) {
  AudioSource* source = MakeSource(1.f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Run(0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 0.02f);
  // 0.5 + 0.52 is 1.02 s, just past the end of the clip, which leaves room for whole frames.
  Run(0.52f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.f);
}

TEST_F(AudioSourceTest, LoopWrapsAndTurningLoopOffEndsTheCurrentPass) {
  AudioSource* source = MakeSource(1.f);
  source->SetLoop(true);
  source->Play();
  // Two full passes and half of the third, so the time reads 0.5 and not 2.5.
  Run(2.5f);
  ASSERT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 0.02f);
  source->SetLoop(false);
  // From 0.5 this reaches 0.9, still inside the pass; the 0.15 that follows crosses its end at
  // 1.05.
  Run(0.4f);
  EXPECT_TRUE(source->isPlaying()) << "the pass under way is played out";
  Run(0.15f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheTop) {
  AudioSource* source = MakeSource(1.f);
  source->Play();
  Run(0.8f);
  // Without the restart the clip would have ended: 0.8 + 0.5 is 1.3 s of a 1 s clip.
  source->Play();
  Run(0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 0.02f);
}

TEST_F(AudioSourceTest, VolumeIsClampedToTheDeviceRange) {
  AudioSource* source = MakeSource(1.f);
  // NaN needs its own case: it compares false with both limits, so a plain clamp would hand it on.
  struct Case {
    float in;
    float out;
  } cases[] = {{0.5f, 0.5f}, {0.f, 0.f}, {-1.f, 0.f}, {3.f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
  for (const Case& c : cases) {
    source->SetVolume(c.in);
    EXPECT_EQ(source->volume(), c.out) << c.in;
  }
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrOnAnInactiveNode) {
  engine::Node* node = world().CreateNode("empty");
  auto* empty = node->AddComponent<AudioSource>();
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());

  AudioSource* source = MakeSource(5.f);
  source->node()->SetActive(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheNodeSilencesIt) {
  // Five-second clips cannot run out during the test, so silence can only come from the node.
  AudioSource* a = MakeSource(5.f);
  AudioSource* b = MakeSource(5.f);
  a->Play();
  b->Play();
  a->node()->SetActive(false);
  EXPECT_FALSE(a->isPlaying());
  // The cast holds only while the null device is the current one; VoiceCount is asked of that
  // type.
  auto& device = static_cast<engine::NullAudioDevice&>(engine::AudioDevice::Current());
  // Counted after the first source fell silent, so the drop of one belongs to the second.
  std::size_t before = device.VoiceCount();
  engine::World::Destroy(b->node());
  Step();
  EXPECT_EQ(device.VoiceCount(), before - 1) << "a destroyed source frees its voice";
}

TEST_F(AudioSourceTest, TheSilentDeviceNeverRendersSamples) {
  AudioSource* source = MakeSource(1.f);
  source->Play();
  // Twice the clip's length: even playing to the end must not call the renderer.
  Run(2.f);
  EXPECT_EQ(_renders, 0);
  EXPECT_FALSE(source->clip()->IsReady());
}

// A device that is not the null one: lets the test swap devices under a playing source.
class SilentFake final : public engine::AudioDevice {
 public:
  Voice Play(const engine::AudioClipPtr&, bool, float) override { return 7; }
  void Stop(Voice) override {}
  void SetVolume(Voice, float) override {}
  void SetLoop(Voice, bool) override {}
  // Claims that any voice is playing, even one it never started, which the test below relies on.
  bool IsPlaying(Voice) override { return true; }
  float Position(Voice) override { return 0.f; }
  bool WantsSamples() const override { return false; }
  std::string_view Name() const override { return "fake"; }
};

TEST_F(AudioSourceTest, VoicesOfAReplacedDeviceCountAsStopped) {
  AudioSource* source = MakeSource(5.f);
  source->Play();
  ASSERT_TRUE(source->isPlaying());
  engine::AudioDevice::Install(std::make_unique<SilentFake>());
  // The new device would answer true for the old voice, so false shows that the source noticed the
  // swap.
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Installing null brings back the null device, as the name check at the end confirms.
  engine::AudioDevice::Install(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(engine::AudioDevice::Current().Name(), "null");
}

TEST(AudioClipTest, BackgroundRenderDeliversTheSamplesAndKeepsTheAgreedLength) {
  // 50 frames of 2 channels make 100 samples, and at 100 frames a second they last half a second.
  auto clip = std::make_shared<AudioClip>(
      "bg", 100, 2, 50,
      [](std::vector<float>& o_samples, const std::atomic<bool>&) {
        o_samples.assign(7, 2.f);  // wrong size and out of range: the clip mends both
      },
      AudioClip::Render::BACKGROUND);
  EXPECT_EQ(clip->Samples(), nullptr);
  clip->Wait();
  ASSERT_NE(clip->Samples(), nullptr);
  EXPECT_EQ(clip->Samples()->size(), 100u);
  EXPECT_EQ((*clip->Samples())[0], 32767) << "clamped to full scale";
  // The renderer left only 7 samples, so the last one can come only from the padding.
  EXPECT_EQ((*clip->Samples())[99], 0) << "padded with silence";
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
}

TEST(AudioClipTest, DroppingAClipMidRenderCancelsIt) {
  // Declared outside the block, so it outlives the clip and the worker that writes to it.
  std::atomic<bool> started{false};
  {
    auto clip = std::make_shared<AudioClip>(
        "slow", 100, 1, 10,
        [&started](std::vector<float>&, const std::atomic<bool>& i_cancel) {
          started = true;
          while (!i_cancel.load()) std::this_thread::yield();
        },
        AudioClip::Render::BACKGROUND);
    // Waiting for the flag makes sure that the clip is dropped while its renderer runs, not before
    // it began.
    clip->Prepare();
    while (!started.load()) std::this_thread::yield();
  }  // would hang here if the worker were not told to stop
  SUCCEED();
}

}  // namespace
