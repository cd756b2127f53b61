#pragma once
// The sound bank: makes every sound of the game from its recipe, so the game ships no audio
// files. A clip is made on first request with its length known at once; its samples are
// only rendered when a device that plays them asks (the silent device never does, so tests
// and headless runs cost nothing). With a real device, the music renders on worker threads
// from the start and the effects a few per frame within a time budget, so the first frame
// is never held up.
#include <map>
#include <set>
#include <string>
#include <string_view>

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

  // Starts rendering every music piece in the background.
  void PrewarmMusic();
  // Renders effects that are not ready yet until i_budgetSeconds of wall time are spent;
  // true once every effect is ready.
  bool RenderPending(double i_budgetSeconds);

  void Clear();

 private:
  SoundBank() = default;

  int _rate = kDefaultSampleRate;
  std::map<std::string, engine::AudioClipPtr, std::less<>> _clips;
  std::set<std::string, std::less<>> _reported;
};

// The clip of a recipe at a rate, not cached; INLINE or BACKGROUND as the recipe suits.
engine::AudioClipPtr MakeRecipeClip(std::string_view i_path, int i_rate);

}  // namespace rb
