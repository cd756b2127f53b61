// What a playing song costs the audio thread: each song streamed for ten seconds from its
// top, in the device's blocks of 1024 frames, as floats (the synthesiser and the reverb) and
// as the 16-bit samples the mixer reads. ns_per_frame is the time of one stereo frame,
// core_pct the per cent of one core the song takes while it plays.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/song_stream.hpp"
#include "audio/sound_bank.hpp"
#include "audio/sound_recipes.hpp"
#include "engine/audio_clip.hpp"

namespace {

constexpr int kRate = rb::SoundBank::kDefaultSampleRate;
constexpr std::size_t kBlockFrames = 1024;
constexpr std::size_t kSeconds = 10;

const rb::SoundRecipe& Song(std::int64_t i_index) {
  std::vector<const rb::SoundRecipe*> music;
  for (const rb::SoundRecipe& r : rb::SoundRecipes::All())
    if (r.isMusic) music.push_back(&r);
  return *music.at(static_cast<std::size_t>(i_index));
}

// The plan is made once per song (it is the song's first pass, timed in sound_bank_bench).
std::shared_ptr<const rb::SongPlan> PlanOf(const rb::SoundRecipe& i_song) {
  std::atomic<bool> never{false};
  return rb::SongPlan::Make(rb::MusicScore(i_song)(), kRate, rb::SoundRecipes::FrameCount(i_song, kRate), never);
}

void Report(benchmark::State& io_state, const rb::SoundRecipe& i_song, std::size_t i_frames) {
  io_state.SetLabel(std::string(i_song.name));
  const auto kPerIteration = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
  // Inverted rates: time per nanosecond-worth of frames, and per hundredth of a song second.
  io_state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(i_frames) * 1e-9, kPerIteration);
  io_state.counters["core_pct"] = benchmark::Counter(static_cast<double>(i_frames) / kRate / 100.0, kPerIteration);
}

void BM_SongStreamFloat(benchmark::State& io_state) {
  const rb::SoundRecipe& song = Song(io_state.range(0));
  std::shared_ptr<const rb::SongPlan> plan = PlanOf(song);
  std::vector<float> block(2 * kBlockFrames);
  const std::size_t reads = kSeconds * kRate / kBlockFrames;
  for (auto _ : io_state) {
    rb::SongStream stream(plan);
    for (std::size_t k = 0; k < reads; ++k) stream.Read(block);
    benchmark::DoNotOptimize(block.data());
  }
  Report(io_state, song, reads * kBlockFrames);
}
BENCHMARK(BM_SongStreamFloat)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// As the device reads it: the clip's 16-bit stream.
void BM_SongStreamPcm16(benchmark::State& io_state) {
  const rb::SoundRecipe& song = Song(io_state.range(0));
  engine::AudioClipPtr clip = rb::MakeRecipeClip(song.name, kRate);
  clip->Wait();
  std::vector<std::int16_t> block(2 * kBlockFrames);
  const std::size_t reads = kSeconds * kRate / kBlockFrames;
  for (auto _ : io_state) {
    std::unique_ptr<engine::AudioClip::Stream> stream = clip->OpenStream();
    for (std::size_t k = 0; k < reads; ++k) stream->Read(block);
    benchmark::DoNotOptimize(block.data());
  }
  Report(io_state, song, reads * kBlockFrames);
}
BENCHMARK(BM_SongStreamPcm16)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
