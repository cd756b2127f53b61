#pragma once
// Builds a mono effect out of layers: tones with pitch glides, filtered noise, struck
// resonant bodies (sums of decaying partials) and scattered fragments. The recipes in
// sfx_recipes_*.cpp describe each game sound with these.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/dsp.hpp"
#include "audio/sound_recipes.hpp"

namespace rb {

enum class NoiseFilter { NONE, LOW, HIGH, BAND };

struct ToneLayer {
  float at = 0.f;      // start, seconds
  float dur = 0.1f;    // held length before the release
  float f0 = 440.f;    // start frequency
  float f1 = 0.f;      // end frequency of an exponential glide; 0 keeps f0
  float glide = 0.f;   // glide time; 0 glides over the whole held length
  dsp::Wave wave = dsp::Wave::SINE;
  float amp = 1.f;
  float attack = 0.003f;
  float decay = 0.f;   // exponential decay time constant while held; 0 holds the level
  float release = 0.02f;
  float vibRate = 0.f;   // Hz
  float vibDepth = 0.f;  // semitones
  float cutoff = 0.f;    // low-pass, Hz; 0 leaves the wave as it is
};

struct NoiseLayer {
  float at = 0.f;
  float dur = 0.1f;
  float amp = 1.f;
  float attack = 0.002f;
  float decay = 0.f;
  float release = 0.02f;
  NoiseFilter filter = NoiseFilter::NONE;
  float f0 = 1000.f;  // filter frequency at the start
  float f1 = 0.f;     // at the end (exponential sweep); 0 keeps f0
  float q = 0.7f;
  float density = 1.f;  // below 1: sparse crackle instead of hiss
};

struct Mode {
  float ratio;  // of the fundamental
  float gain;
  float tau;    // decay time constant, seconds
};

struct ModalLayer {
  float at = 0.f;
  float freq = 200.f;
  float amp = 1.f;
  std::vector<Mode> modes{};
  float click = 0.f;      // amount of a short noise transient
  float clickTone = 4000.f;
  float pitchDrop = 0.f;  // semitones the body sinks over its first 50 ms (soft materials)
};

// Many small impacts scattered over a span: splinters, shards, rubble, coins.
struct DebrisLayer {
  float at = 0.f;
  float span = 0.5f;     // impacts start within this many seconds
  int count = 10;
  float density = 2.f;   // >1 crowds the impacts towards the start
  float freqLo = 500.f;  // each impact's body frequency is drawn in [lo, hi]
  float freqHi = 2000.f;
  float amp = 0.5f;
  float ampFall = 0.6f;  // the last impact is this much quieter than the first
  std::vector<Mode> modes{};
  float click = 0.3f;
};

class SfxBuilder {
 public:
  SfxBuilder(int i_rate, float i_seconds, std::uint32_t i_seed);

  int Rate() const { return _rate; }
  float Seconds() const { return _seconds; }
  dsp::Rng& Random() { return _rng; }

  SfxBuilder& Tone(const ToneLayer& i_layer);
  SfxBuilder& Noise(const NoiseLayer& i_layer);
  SfxBuilder& Modal(const ModalLayer& i_layer);
  SfxBuilder& Debris(const DebrisLayer& i_layer);
  // A chord or arpeggio: the same tone on several semitone offsets, each i_step later.
  SfxBuilder& Notes(ToneLayer i_layer, const std::vector<float>& i_semitones, float i_step);

  // Whole-buffer passes.
  SfxBuilder& LowPass(float i_freq, float i_q = 0.707f);
  SfxBuilder& HighPass(float i_freq, float i_q = 0.707f);
  SfxBuilder& Echo(float i_delay, float i_feedback, float i_mix);
  SfxBuilder& Drive(float i_amount);

  // Normalized to i_peak, with click-free ends.
  std::vector<float> Finish(float i_peak);
  std::vector<float>& Samples() { return _out; }

 private:
  std::size_t Frame(float i_seconds) const;

  int _rate;
  float _seconds;
  dsp::Rng _rng;
  std::vector<float> _out;
};

// Seed of a recipe's noise: its name, so each sound is stable and differs from the others.
std::uint32_t SeedOf(std::string_view i_name);

// Adapts "build the effect on a builder of the recipe's length" to a recipe's render function.
template <std::vector<float> (*Build)(SfxBuilder&)>
void RenderSfx(const SoundRecipe& i_self, int i_rate, std::vector<float>& o_samples, const std::atomic<bool>&) {
  SfxBuilder builder(i_rate, i_self.seconds, SeedOf(i_self.name));
  std::vector<float> samples = Build(builder);
  std::copy_n(samples.begin(), std::min(samples.size(), o_samples.size()), o_samples.begin());
}

}  // namespace rb
