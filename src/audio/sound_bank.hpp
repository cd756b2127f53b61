#pragma once
// The sound bank: makes every sound of the game from its recipe, so the game ships no audio
// files. A clip is made on first request with its length known at once; its samples are
// only rendered when a device that plays them asks (the silent device never does, so tests
// and headless runs cost nothing). With a real device the effects are rendered ahead on a
// worker thread, so the first frame is never held up; an effect asked for before its turn
// renders at once on the caller's thread (a few milliseconds). Effects are kept as 16-bit
// samples; songs are streamed, a block at a time as they play, after a pass on their own
// worker at their first play that learns their levels.
#include <atomic>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "engine/audio_clip.hpp"

namespace rb {

class SoundBank {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  static SoundBank& Instance();

  int SampleRate() const { return _rate; }
  // Drops every clip made so far (sources keep the ones they hold).
  void SetSampleRate(int i_rate);

  static bool HasRecipe(std::string_view i_path);
  // The clip of a recipe (the same object on every call), or null with one error line per
  // unknown name.
  engine::AudioClipPtr Load(std::string_view i_path);
  // Makes Load the engine's source of clips.
  void InstallAsClipProvider();

  // Starts rendering every effect in the background (music waits for its first play);
  // does nothing once started.
  void Prewarm();
  // Blocks until every sound is ready (tools and benchmarks).
  void WaitAll();

  void Clear();

 private:
  SoundBank() = default;
  ~SoundBank();
  void StopWorker();

  int _rate = kDefaultSampleRate;
  std::thread _effectsWorker;
  std::atomic<bool> _stopWorker{false};
  std::map<std::string, engine::AudioClipPtr, std::less<>> _clips;
  std::set<std::string, std::less<>> _reported;
};

// The clip of a recipe at a rate, not cached; INLINE or BACKGROUND as the recipe suits.
engine::AudioClipPtr MakeRecipeClip(std::string_view i_path, int i_rate);

}  // namespace rb
