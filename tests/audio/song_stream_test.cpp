// Songs are streamed a block at a time and kept as 16-bit samples; what a player hears
// must be the whole-loop float render, within one 16-bit step, on every pass of the loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <span>
#include <thread>
#include <vector>

#include "audio/sound_bank.hpp"
#include "audio/sound_recipes.hpp"
#include "audio/song_stream.hpp"
#include "engine/audio_clip.hpp"

namespace rb {
namespace {

// Low enough to keep the suite fast, high enough for every instrument.
constexpr int kRate = 8000;

std::vector<const SoundRecipe*> Recipes(bool i_music) {
  std::vector<const SoundRecipe*> out;
  for (const SoundRecipe& r : SoundRecipes::All())
    if (r.isMusic == i_music) out.push_back(&r);
  return out;
}

// The largest gap, in 16-bit steps, between a stream and the float render from frame i_from on.
int WorstStep(std::span<const std::int16_t> i_pcm, const std::vector<float>& i_reference, std::size_t i_from) {
  int worst = 0;
  for (std::size_t k = 0; k < i_pcm.size(); ++k) {
    const float want = i_reference[(2 * i_from + k) % i_reference.size()] * 32767.f;
    worst = std::max(worst, static_cast<int>(std::lround(std::abs(static_cast<float>(i_pcm[k]) - want))));
  }
  return worst;
}

TEST(SongStreamTest, EverySongStreamsItsWholeRenderWithinOneStepOnEveryPass) {
  for (const SoundRecipe* recipe : Recipes(true)) {
    std::vector<float> reference;
    SoundRecipes::Render(*recipe, kRate, reference);
    engine::AudioClipPtr clip = MakeRecipeClip(recipe->name, kRate);
    ASSERT_TRUE(clip->IsStreamed()) << recipe->name;
    clip->Wait();
    std::unique_ptr<engine::AudioClip::Stream> stream = clip->OpenStream();
    ASSERT_NE(stream, nullptr) << recipe->name;

    // Odd reads, so block edges fall anywhere; on past the loop point into the second pass.
    const std::size_t frames = clip->Frames();
    constexpr std::size_t kReads[] = {1, 777, 1024, 3001, 5};
    std::vector<std::int16_t> pcm;
    std::size_t at = 0;
    for (std::size_t k = 0; at < frames + frames / 3; ++k) {
      pcm.resize(kReads[k % std::size(kReads)] * 2);
      stream->Read(pcm);
      ASSERT_LE(WorstStep(pcm, reference, at % frames), 1) << recipe->name << " at frame " << at;
      at += pcm.size() / 2;
    }
    EXPECT_GT(at, frames) << recipe->name << ": the read went round the loop";
  }
}

// How loud each song is over each eight seconds of its loop, as the synthesiser played them
// before its inner loops were made faster (polynomial sines, stepped decays): any change to
// what the instruments play moves these. A change to a song on purpose needs new figures:
// print them from this test's failure messages.
TEST(SongStreamTest, EverySongSoundsAsItDidOverItsWholeLoop) {
  struct Fingerprint {
    std::string_view song;
    std::vector<double> rms;  // left and right together, eight seconds at a time
  };
  const Fingerprint kSongs[] = {
      {"Sound/Music/Lobby",
       {0.118204, 0.161784, 0.180670, 0.185546, 0.181328, 0.184629, 0.178350, 0.118709, 0.111473}},
      {"Sound/Music/Game", {0.158497, 0.160657, 0.159470, 0.166565, 0.163351, 0.165694, 0.143635, 0.130227, 0.163145}},
      {"Sound/Music/Boss", {0.149107, 0.149182, 0.159406, 0.163874, 0.159340, 0.161157, 0.164732, 0.158876, 0.159814}},
      {"Sound/Music/Revive",
       {0.127168, 0.132089, 0.144573, 0.126584, 0.137402, 0.130400, 0.128888, 0.127756, 0.133750}},
  };
  std::atomic<bool> never{false};
  for (const Fingerprint& f : kSongs) {
    const SoundRecipe* recipe = SoundRecipes::Find(f.song);
    ASSERT_NE(recipe, nullptr) << f.song;
    const std::size_t frames = SoundRecipes::FrameCount(*recipe, kRate);
    SongStream stream(SongPlan::Make(MusicScore(*recipe)(), kRate, frames, never));
    std::vector<float> loop(frames * 2);
    stream.Read(loop);
    const std::size_t window = 8 * kRate * 2;
    ASSERT_EQ((loop.size() + window - 1) / window, f.rms.size()) << f.song;
    for (std::size_t w = 0; w < f.rms.size(); ++w) {
      const std::size_t from = w * window, to = std::min(loop.size(), from + window);
      double sum = 0.0;
      for (std::size_t k = from; k < to; ++k) sum += static_cast<double>(loop[k]) * static_cast<double>(loop[k]);
      EXPECT_NEAR(std::sqrt(sum / static_cast<double>(to - from)), f.rms[w], 5e-6) << f.song << ", window " << w;
    }
  }
}

TEST(SongStreamTest, StreamsOfOneSongAreIndependent) {
  engine::AudioClipPtr clip = MakeRecipeClip("Sound/Music/Game", kRate);
  clip->Wait();
  auto first = clip->OpenStream();
  auto second = clip->OpenStream();
  std::vector<std::int16_t> a(4000), b(4000), skip(6000);
  first->Read(skip);  // one voice ahead must not move the other
  first->Read(a);
  second->Read(skip);
  second->Read(b);
  EXPECT_EQ(a, b);
}

TEST(SongStreamTest, EffectsKeepTheirFloatRenderAs16BitWithinOneStep) {
  for (const SoundRecipe* recipe : Recipes(false)) {
    std::vector<float> reference;
    SoundRecipes::Render(*recipe, kRate, reference);
    engine::AudioClipPtr clip = MakeRecipeClip(recipe->name, kRate);
    clip->Wait();
    ASSERT_NE(clip->Samples(), nullptr) << recipe->name;
    ASSERT_EQ(clip->Samples()->size(), reference.size()) << recipe->name;
    EXPECT_LE(WorstStep(*clip->Samples(), reference, 0), 1) << recipe->name;
  }
}

TEST(SongStreamTest, ACancelledFirstPassGivesNoPlanAndAClipDroppedMidPassDoesNotHang) {
  Song song;
  song.notes.push_back({0.0, 1.0, 60.f, 1.f, Inst::PAD, 0.f});
  std::atomic<bool> cancel{true};
  EXPECT_EQ(SongPlan::Make(song, kRate, 1000, cancel), nullptr);

  std::atomic<bool> started{false};
  {
    auto clip = engine::AudioClip::Streamed("slow", kRate, 2, 100,
                                            [&started](const std::atomic<bool>& i_cancel) {
                                              started = true;
                                              while (!i_cancel.load()) std::this_thread::yield();
                                              return engine::AudioClip::StreamOpener{};
                                            });
    clip->Prepare();
    while (!started.load()) std::this_thread::yield();
  }  // would hang here if the worker were not told to stop
  SUCCEED();
}

TEST(SongStreamTest, AnEmptySongIsSilence) {
  Song song;
  std::atomic<bool> never{false};
  auto plan = SongPlan::Make(song, kRate, 500, never);
  ASSERT_NE(plan, nullptr);
  SongStream stream(plan);
  std::vector<float> out(1200, 1.f);
  stream.Read(out);
  for (float s : out) ASSERT_EQ(s, 0.f);
}

}  // namespace
}  // namespace rb
