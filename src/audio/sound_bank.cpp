#include "audio/sound_bank.hpp"

#include <chrono>

#include "audio/sound_recipes.hpp"
#include "engine/log.hpp"

namespace rb {

engine::AudioClipPtr MakeRecipeClip(std::string_view i_path, int i_rate) {
  const SoundRecipe* recipe = SoundRecipes::Find(i_path);
  if (recipe == nullptr) return nullptr;
  auto render = [recipe, i_rate](std::vector<float>& o_samples, const std::atomic<bool>& i_cancel) {
    recipe->render(*recipe, i_rate, o_samples, i_cancel);
  };
  return std::make_shared<engine::AudioClip>(
      std::string(recipe->name), i_rate, recipe->channels, SoundRecipes::FrameCount(*recipe, i_rate), render,
      recipe->isMusic ? engine::AudioClip::Render::BACKGROUND : engine::AudioClip::Render::INLINE);
}

SoundBank& SoundBank::Instance() {
  static SoundBank bank;
  return bank;
}

void SoundBank::SetSampleRate(int i_rate) {
  if (i_rate == _rate || i_rate < 1000) return;
  _rate = i_rate;
  _clips.clear();
}

bool SoundBank::HasRecipe(std::string_view i_path) { return SoundRecipes::Find(i_path) != nullptr; }

engine::AudioClipPtr SoundBank::Load(std::string_view i_path) {
  if (auto it = _clips.find(i_path); it != _clips.end()) return it->second;
  engine::AudioClipPtr clip = MakeRecipeClip(i_path, _rate);
  if (!clip) {
    if (_reported.emplace(i_path).second)
      engine::LogError("SoundBank : unknown sound recipe \"" + std::string(i_path) + "\"");
    return nullptr;
  }
  _clips.emplace(std::string(i_path), clip);
  return clip;
}

void SoundBank::InstallAsClipProvider() {
  engine::AudioClips::SetProvider([](std::string_view i_path) { return SoundBank::Instance().Load(i_path); });
}

void SoundBank::PrewarmMusic() {
  for (const SoundRecipe& r : SoundRecipes::All())
    if (r.isMusic) Load(r.name)->Prepare();
}

bool SoundBank::RenderPending(double i_budgetSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  bool renderedOne = false;
  for (const SoundRecipe& r : SoundRecipes::All()) {
    if (r.isMusic) continue;
    engine::AudioClipPtr clip = Load(r.name);
    if (clip->IsReady()) continue;
    // At least one per call, so any budget makes progress.
    if (renderedOne && std::chrono::duration<double>(Clock::now() - start).count() >= i_budgetSeconds) return false;
    clip->Prepare();
    renderedOne = true;
  }
  return true;
}

void SoundBank::Clear() {
  _clips.clear();
  _reported.clear();
}

}  // namespace rb
