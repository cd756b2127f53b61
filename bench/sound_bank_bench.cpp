// How long the sound bank takes to make its sounds at the game's sample rate: each family
// on one thread, and the whole bank the way the game gets it (music on worker threads,
// effects on the calling thread). A song is streamed as it plays: its first pass (before
// it is heard the first time) and what one second of it costs the audio thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/song_stream.hpp"
#include "audio/sound_bank.hpp"
#include "audio/sound_recipes.hpp"
#include "engine/audio_clip.hpp"

namespace {

constexpr int kRate = rb::SoundBank::kDefaultSampleRate;

bool IsVoice(const rb::SoundRecipe& i_r) {
  return i_r.name.starts_with("Sound/Voice/") || i_r.name.starts_with("Sound/Narrator/");
}

template <class Pick>
void RenderFamily(benchmark::State& io_state, Pick i_pick) {
  double seconds = 0.0;
  for (auto _ : io_state) {
    seconds = 0.0;
    for (const rb::SoundRecipe& r : rb::SoundRecipes::All()) {
      if (!i_pick(r)) continue;
      std::vector<float> samples;
      rb::SoundRecipes::Render(r, kRate, samples);
      benchmark::DoNotOptimize(samples.data());
      seconds += static_cast<double>(r.seconds);
    }
  }
  io_state.counters["audio_s"] = seconds;
}

void BM_Effects(benchmark::State& io_state) {
  RenderFamily(io_state, [](const rb::SoundRecipe& r) { return !r.isMusic && !IsVoice(r); });
}
BENCHMARK(BM_Effects)->Unit(benchmark::kMillisecond);

void BM_Voices(benchmark::State& io_state) {
  RenderFamily(io_state, [](const rb::SoundRecipe& r) { return IsVoice(r); });
}
BENCHMARK(BM_Voices)->Unit(benchmark::kMillisecond);

void BM_MusicPiece(benchmark::State& io_state) {
  std::vector<const rb::SoundRecipe*> music;
  for (const rb::SoundRecipe& r : rb::SoundRecipes::All())
    if (r.isMusic) music.push_back(&r);
  const rb::SoundRecipe& piece = *music.at(static_cast<std::size_t>(io_state.range(0)));
  for (auto _ : io_state) {
    std::vector<float> samples;
    rb::SoundRecipes::Render(piece, kRate, samples);
    benchmark::DoNotOptimize(samples.data());
  }
  io_state.SetLabel(std::string(piece.name));
}
BENCHMARK(BM_MusicPiece)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

const rb::SoundRecipe& MusicRecipe(std::int64_t i_index) {
  std::vector<const rb::SoundRecipe*> music;
  for (const rb::SoundRecipe& r : rb::SoundRecipes::All())
    if (r.isMusic) music.push_back(&r);
  return *music.at(static_cast<std::size_t>(i_index));
}

// Until a song first played can start: the pass that learns its levels.
void BM_SongFirstPass(benchmark::State& io_state) {
  const rb::SoundRecipe& piece = MusicRecipe(io_state.range(0));
  const std::size_t frames = rb::SoundRecipes::FrameCount(piece, kRate);
  std::atomic<bool> never{false};
  for (auto _ : io_state) {
    auto plan = rb::SongPlan::Make(rb::MusicScore(piece)(), kRate, frames, never);
    benchmark::DoNotOptimize(plan.get());
  }
  io_state.SetLabel(std::string(piece.name));
}
BENCHMARK(BM_SongFirstPass)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One second of a playing song as the device reads it (1024 frames at a time, 16-bit):
// the time per iteration is the share of a core the song takes while it plays.
void BM_SongStreamOneSecond(benchmark::State& io_state) {
  const rb::SoundRecipe& piece = MusicRecipe(io_state.range(0));
  engine::AudioClipPtr clip = rb::MakeRecipeClip(piece.name, kRate);
  clip->Wait();
  std::unique_ptr<engine::AudioClip::Stream> stream = clip->OpenStream();
  std::vector<std::int16_t> block(2 * 1024);
  for (auto _ : io_state) {
    for (int k = 0; k < kRate / 1024; ++k) stream->Read(block);
    benchmark::DoNotOptimize(block.data());
  }
  io_state.SetLabel(std::string(piece.name));
}
BENCHMARK(BM_SongStreamOneSecond)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_WholeBankOneThread(benchmark::State& io_state) {
  RenderFamily(io_state, [](const rb::SoundRecipe&) { return true; });
}
BENCHMARK(BM_WholeBankOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);

// Until every clip is ready, as the game starts them: music in the background first.
void BM_WholeBankAsTheGameMakesIt(benchmark::State& io_state) {
  for (auto _ : io_state) {
    std::vector<engine::AudioClipPtr> clips;
    for (const rb::SoundRecipe& r : rb::SoundRecipes::All()) clips.push_back(rb::MakeRecipeClip(r.name, kRate));
    for (auto& c : clips)
      if (c->IsBackground()) c->Prepare();
    for (auto& c : clips) c->Wait();
    benchmark::DoNotOptimize(clips.data());
  }
}
BENCHMARK(BM_WholeBankAsTheGameMakesIt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
