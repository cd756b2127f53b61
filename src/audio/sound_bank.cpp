#include "audio/sound_bank.hpp"

#include <mutex>
#include <vector>

#include "audio/sound_recipes.hpp"
#include "engine/log.hpp"

namespace rb {

engine::AudioClipPtr MakeRecipeClip(std::string_view i_path, int i_rate) {
  const SoundRecipe* recipe = SoundRecipes::Find(i_path);
  if (recipe == nullptr) return nullptr;
  auto render = [recipe, i_rate](std::vector<float>& o_samples, const std::atomic<bool>& i_cancel) {
    if (!recipe->isMusic) {
      recipe->render(*recipe, i_rate, o_samples, i_cancel);
      return;
    }
    // One song at a time: a song's scratch buffers are tens of megabytes, and two songs
    // asked for together (a cross-fade) would hold both.
    static std::mutex s_oneSong;
    std::lock_guard lock(s_oneSong);
    if (!i_cancel.load()) recipe->render(*recipe, i_rate, o_samples, i_cancel);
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
  StopWorker();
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

SoundBank::~SoundBank() { StopWorker(); }

void SoundBank::StopWorker() {
  _stopWorker = true;
  if (_effectsWorker.joinable()) _effectsWorker.join();
  _stopWorker = false;
}

void SoundBank::Prewarm() {
  if (_effectsWorker.joinable()) return;
  // Music is rendered when a song is first played (on the clip's own worker): rendering all
  // the songs at once held them all in memory, most of them never heard in a session.
  std::vector<engine::AudioClipPtr> effects;
  for (const SoundRecipe& r : SoundRecipes::All()) {
    if (!r.isMusic) effects.push_back(Load(r.name));
  }
  // Short clips render inline in Prepare: on this worker, unless a Play got there first.
  _effectsWorker = std::thread([this, effects = std::move(effects)] {
    for (const engine::AudioClipPtr& clip : effects) {
      if (_stopWorker.load()) return;
      clip->Prepare();
    }
  });
}

void SoundBank::WaitAll() {
  for (const SoundRecipe& r : SoundRecipes::All()) Load(r.name)->Wait();
}

void SoundBank::Clear() {
  StopWorker();
  _clips.clear();
  _reported.clear();
}

}  // namespace rb
