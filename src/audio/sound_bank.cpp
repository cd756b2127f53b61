#include "audio/sound_bank.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "audio/dsp.hpp"
#include "audio/song_stream.hpp"
#include "audio/sound_recipes.hpp"
#include "engine/log.hpp"

namespace rb {

namespace {

// A song's stream as the 16-bit samples a device plays.
class SongPcmStream final : public engine::AudioClip::Stream {
 public:
  explicit SongPcmStream(std::shared_ptr<const SongPlan> i_plan) : _song(std::move(i_plan)) {}

  void Read(std::span<std::int16_t> o_samples) override {
    for (std::size_t done = 0; done < o_samples.size();) {
      const std::size_t n = std::min(_block.size(), o_samples.size() - done) & ~std::size_t{1};
      if (n == 0) break;
      _song.Read(std::span<float>(_block.data(), n));
      for (std::size_t k = 0; k < n; ++k) o_samples[done + k] = dsp::Pcm16(_block[k]);
      done += n;
    }
  }

 private:
  SongStream _song;
  std::array<float, 2048> _block{};
};

}  // namespace

engine::AudioClipPtr MakeRecipeClip(std::string_view i_path, int i_rate) {
  const SoundRecipe* recipe = SoundRecipes::Find(i_path);
  if (recipe == nullptr) return nullptr;
  const std::size_t frames = SoundRecipes::FrameCount(*recipe, i_rate);
  if (ScoreFn score = recipe->isMusic ? MusicScore(*recipe) : nullptr) {
    // Songs are streamed: a song held whole was tens of megabytes, and a cross-fade held two.
    return engine::AudioClip::Streamed(
        std::string(recipe->name), i_rate, 2, frames,
        [score, i_rate, frames](const std::atomic<bool>& i_cancel) -> engine::AudioClip::StreamOpener {
          std::shared_ptr<const SongPlan> plan = SongPlan::Make(score(), i_rate, frames, i_cancel);
          if (!plan) return {};
          return [plan]() -> std::unique_ptr<engine::AudioClip::Stream> {
            return std::make_unique<SongPcmStream>(plan);
          };
        });
  }
  auto render = [recipe, i_rate](std::vector<float>& o_samples, const std::atomic<bool>& i_cancel) {
    recipe->render(*recipe, i_rate, o_samples, i_cancel);
  };
  return std::make_shared<engine::AudioClip>(
      std::string(recipe->name), i_rate, recipe->channels, frames, render,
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
