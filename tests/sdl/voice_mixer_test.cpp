// The mixer behind the sound card, sample by sample: clips play from their 16-bit samples,
// songs from their streams, one-shots end, loops wrap, and a full house gives way to the
// newest sound without cutting the music.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio_clip.hpp"
#include "sdl/voice_mixer.hpp"

namespace rb::sdl {
namespace {

// Samples are interleaved: with two channels, {1, 0} is a single frame, left 1 and right 0.
engine::AudioClipPtr Clip(std::vector<float> i_samples, int i_channels = 1) {
  return engine::AudioClip::FromSamples("clip", 1000, i_channels, std::move(i_samples));
}

// Counts up from 1 (in 16-bit steps) and round again, as a song's stream does.
class CountingStream final : public engine::AudioClip::Stream {
 public:
  // i_loop counts frames, while _at counts samples, two to a frame. A loop of 3 reads 1 1 2 2 3 3
  // and then 1 1 again, however the reads are split up.
  explicit CountingStream(std::size_t i_loop) : _loop(i_loop) {}
  void Read(std::span<std::int16_t> o_samples) override {
    for (std::int16_t& s : o_samples) {
      s = static_cast<std::int16_t>(1 + _at / 2);
      _at = (_at + 1) % (2 * _loop);
    }
  }

 private:
  std::size_t _loop;
  std::size_t _at = 0;
};

// i_channels must match the count the mixer was built with. Mix is told only the number of frames,
// so a smaller value here would leave it a buffer that is too short.
std::vector<float> Mix(VoiceMixer& io_mixer, std::size_t i_frames, int i_channels = 2) {
  std::vector<float> out(i_frames * static_cast<std::size_t>(i_channels), 0.f);
  io_mixer.Mix(out.data(), i_frames);
  return out;
}

TEST(VoiceMixerTest, AOneShotPlaysItsSamplesAtItsVolumeThenEnds) {
  VoiceMixer mixer(2);
  ASSERT_TRUE(mixer.Start(1, Clip({0.5f, -1.f, 1.f}), nullptr, false, 0.5f));
  EXPECT_TRUE(mixer.IsPlaying(1));
  // Five frames from a clip of three: each mono sample goes to both sides at half volume, and the
  // last two frames are silence. The tolerance is one 16-bit step. Once ended, the voice reports
  // frame 0.
  std::vector<float> out = Mix(mixer, 5);
  const float expect[] = {0.25f, 0.25f, -0.5f, -0.5f, 0.5f, 0.5f, 0.f, 0.f, 0.f, 0.f};
  for (std::size_t k = 0; k < out.size(); ++k) EXPECT_NEAR(out[k], expect[k], 1.f / 32767.f) << k;
  EXPECT_FALSE(mixer.IsPlaying(1));
  EXPECT_EQ(mixer.Frame(1), 0u);
}

TEST(VoiceMixerTest, LoopsWrapAndTurningTheLoopOffEndsThePass) {
  VoiceMixer mixer(1);
  ASSERT_TRUE(mixer.Start(7, Clip({0.f, 0.5f}, 1), nullptr, true, 1.f));
  // Two frames looped over five give 0, 0.5, 0, 0.5, 0, so the next to play is frame 1. Turning
  // the loop off does not cut the voice; it still plays that frame and then ends.
  std::vector<float> out = Mix(mixer, 5, 1);
  EXPECT_NEAR(out[4], 0.f, 1e-4f);
  EXPECT_NEAR(out[3], 0.5f, 1e-4f);
  EXPECT_EQ(mixer.Frame(7), 1u);
  mixer.SetLoop(7, false);
  Mix(mixer, 1, 1);  // the last frame of this pass
  EXPECT_FALSE(mixer.IsPlaying(7));
}

TEST(VoiceMixerTest, StereoClipsKeepTheirSidesAndAMonoOutputHearsBoth) {
  VoiceMixer stereo(2), mono(1);
  auto clip = Clip({1.f, 0.f}, 2);
  stereo.Start(1, clip, nullptr, false, 1.f);
  mono.Start(1, clip, nullptr, false, 1.f);
  std::vector<float> s = Mix(stereo, 1), m = Mix(mono, 1, 1);
  EXPECT_NEAR(s[0], 1.f, 1e-4f);
  EXPECT_NEAR(s[1], 0.f, 1e-4f);
  // One output channel gets the average of the two sides, (1 + 0) / 2.
  EXPECT_NEAR(m[0], 0.5f, 1e-4f);
}

TEST(VoiceMixerTest, AStreamedClipPlaysFromItsStreamRoundItsLoop) {
  VoiceMixer mixer(2);
  auto song = engine::AudioClip::Streamed("song", 1000, 2, 3, [](const std::atomic<bool>&) {
    return engine::AudioClip::StreamOpener{[] { return std::make_unique<CountingStream>(3); }};
  });
  // The stream opener comes out of the clip's loader, so the test waits for the load before it
  // opens a stream.
  song->Wait();
  ASSERT_TRUE(mixer.Start(2, song, song->OpenStream(), true, 1.f));
  // Four frames from a song of three read 1, 2, 3, 1, one step past the wrap, so the position is
  // frame 1. Multiplying by 32767 turns the output back into the stream's own numbers.
  std::vector<float> out = Mix(mixer, 4);
  for (std::size_t f = 0; f < 4; ++f)
    EXPECT_FLOAT_EQ(out[2 * f] * 32767.f, static_cast<float>(1 + f % 3)) << "frame " << f;
  EXPECT_EQ(mixer.Frame(2), 1u);
}

TEST(VoiceMixerTest, AFullHouseGivesTheOldestOneShotAwayButNeverALoop) {
  VoiceMixer mixer(2);
  auto clip = Clip(std::vector<float>(100, 0.1f));
  ASSERT_TRUE(mixer.Start(1, clip, nullptr, true, 1.f));  // the music
  // Together with the loop this fills all kVoices places. Nothing is mixed in between, so no voice
  // has ended and the extra Start has to take a place from one that still plays. Voice 2 is the
  // oldest that does not loop.
  for (VoiceMixer::Voice v = 2; v <= VoiceMixer::kVoices; ++v) ASSERT_TRUE(mixer.Start(v, clip, nullptr, false, 1.f));
  ASSERT_TRUE(mixer.Start(100, clip, nullptr, false, 1.f));
  EXPECT_TRUE(mixer.IsPlaying(1)) << "loops are never cut";
  EXPECT_FALSE(mixer.IsPlaying(2)) << "the oldest one-shot gave way";
  EXPECT_TRUE(mixer.IsPlaying(3));
  EXPECT_TRUE(mixer.IsPlaying(100));
}

TEST(VoiceMixerTest, StoppedVoicesAndClipsWithNothingToPlayAreSilent) {
  VoiceMixer mixer(2);
  EXPECT_FALSE(mixer.Start(1, Clip({}), nullptr, false, 1.f));
  auto unready = std::make_shared<engine::AudioClip>("later", 1000, 1, 10, nullptr);
  EXPECT_FALSE(mixer.Start(2, unready, nullptr, false, 1.f)) << "no samples yet";
  // Looped, so the silence below can come only from Stop and not from the clip running out.
  ASSERT_TRUE(mixer.Start(3, Clip({1.f, 1.f}), nullptr, true, 1.f));
  mixer.Stop(3);
  for (float s : Mix(mixer, 4)) EXPECT_EQ(s, 0.f);
  EXPECT_FALSE(mixer.IsPlaying(3));
}

}  // namespace
}  // namespace rb::sdl
