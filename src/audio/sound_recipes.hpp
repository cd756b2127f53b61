#pragma once
// The catalogue of sounds the bank can make, by resource name ("Sound/Hit/WoodNormal").
// Every sound of the game is made here from code; the table "Tables/SoundInfo" names the
// recipe each sound id plays.
#include <atomic>
#include <span>
#include <string_view>
#include <vector>

namespace rb {

struct Song;
struct SoundRecipe;
// Fills o_samples (already sized frames x channels, silent); long renders give up early
// when i_cancel turns true.
using RecipeRenderFn = void (*)(const SoundRecipe& i_self, int i_rate, std::vector<float>& o_samples,
                                const std::atomic<bool>& i_cancel);

struct SoundRecipe {

  std::string_view name;
  float seconds;  // exact length; loops repeat after this
  int channels;   // 1 for effects and voices, 2 for music
  bool isMusic;   // long to render and seamless at the loop point
  RecipeRenderFn render;
};

class SoundRecipes {
 public:
  static const SoundRecipe* Find(std::string_view i_name);
  static std::span<const SoundRecipe> All();
  // Frames the recipe fills at a rate.
  static std::size_t FrameCount(const SoundRecipe& i_recipe, int i_rate);
  // Renders the whole sound (o_samples is resized to frames x channels).
  static void Render(const SoundRecipe& i_recipe, int i_rate, std::vector<float>& o_samples);
};

// The families, each in its own file.
std::span<const SoundRecipe> MaterialRecipes();
std::span<const SoundRecipe> GameSfxRecipes();
std::span<const SoundRecipe> VoiceRecipes();
std::span<const SoundRecipe> MusicRecipes();

// The score of a music recipe (what a stream plays); null for every other recipe.
using ScoreFn = Song (*)();
ScoreFn MusicScore(const SoundRecipe& i_recipe);

}  // namespace rb
