/*
 * Joins the four recipe families into one list, built on first use, which both the name lookup and
 * the full listing read. Rendering sizes a silent buffer from length, rate and channels, then
 * hands it to the recipe's own function.
 */
#include "audio/sound_recipes.hpp"

#include <cmath>

namespace rb {

namespace {

const std::vector<SoundRecipe>& Catalogue() {
  static const std::vector<SoundRecipe> all = [] {
    std::vector<SoundRecipe> v;
    for (auto family : {MaterialRecipes(), GameSfxRecipes(), VoiceRecipes(), MusicRecipes()})
      v.insert(v.end(), family.begin(), family.end());
    return v;
  }();
  return all;
}

}  // namespace

const SoundRecipe* SoundRecipes::Find(std::string_view i_name) {
  for (const SoundRecipe& r : Catalogue())
    if (r.name == i_name) return &r;
  return nullptr;
}

std::span<const SoundRecipe> SoundRecipes::All() { return Catalogue(); }

std::size_t SoundRecipes::FrameCount(const SoundRecipe& i_recipe, int i_rate) {
  return static_cast<std::size_t>(std::lround(static_cast<double>(i_recipe.seconds) * i_rate));
}

void SoundRecipes::Render(const SoundRecipe& i_recipe, int i_rate, std::vector<float>& o_samples) {
  // The render function takes a cancel flag; this one stays false, so the render is never told to
  // stop.
  std::atomic<bool> never{false};
  o_samples.assign(FrameCount(i_recipe, i_rate) * static_cast<std::size_t>(i_recipe.channels), 0.f);
  i_recipe.render(i_recipe, i_rate, o_samples, never);
}

}  // namespace rb
