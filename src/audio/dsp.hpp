#pragma once
// Small signal-processing kit for the sound bank: a seeded noise source, filters,
// envelopes and band-limited oscillators. Everything is deterministic: the same seed
// and sample rate give the same samples on every run.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rb::dsp {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;

inline float MidiToHz(float i_note) { return 440.f * std::exp2((i_note - 69.f) / 12.f); }
inline float Semitones(float i_semis) { return std::exp2(i_semis / 12.f); }
inline float DbToGain(float i_db) { return std::pow(10.f, i_db / 20.f); }

// xorshift32: cheap, seedable, identical everywhere.
class Rng {
 public:
  explicit Rng(std::uint32_t i_seed) : _state(i_seed ? i_seed : 0x9E3779B9u) {}
  std::uint32_t NextU32() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
  }
  // [0, 1)
  float Unit() { return static_cast<float>(NextU32() >> 8) * (1.f / 16777216.f); }
  // [-1, 1)
  float Bipolar() { return Unit() * 2.f - 1.f; }
  float Range(float i_lo, float i_hi) { return i_lo + (i_hi - i_lo) * Unit(); }
  // [i_lo, i_hi)
  int Range(int i_lo, int i_hi) {
    if (i_hi <= i_lo) return i_lo;
    return i_lo + static_cast<int>(NextU32() % static_cast<std::uint32_t>(i_hi - i_lo));
  }
  bool Chance(float i_p) { return Unit() < i_p; }
  // Rng(State()) carries on exactly where this one is.
  std::uint32_t State() const { return _state; }

 private:
  std::uint32_t _state;
};

// RBJ biquad, transposed direct form II.
class Biquad {
 public:
  void LowPass(float i_rate, float i_freq, float i_q = 0.707f);
  void HighPass(float i_rate, float i_freq, float i_q = 0.707f);
  // Peak gain 1 at the centre.
  void BandPass(float i_rate, float i_freq, float i_q);
  void Peak(float i_rate, float i_freq, float i_q, float i_gainDb);
  float Process(float i_x) {
    float y = _b0 * i_x + _z1;
    _z1 = _b1 * i_x - _a1 * y + _z2;
    _z2 = _b2 * i_x - _a2 * y;
    return y;
  }
  void Reset() { _z1 = _z2 = 0.f; }

 private:
  void Set(float b0, float b1, float b2, float a0, float a1, float a2);
  float _b0 = 1.f, _b1 = 0.f, _b2 = 0.f, _a1 = 0.f, _a2 = 0.f;
  float _z1 = 0.f, _z2 = 0.f;
};

// Keeps filter frequencies where the bilinear formulas stay stable.
inline float SafeFreq(float i_rate, float i_freq) { return std::clamp(i_freq, 10.f, i_rate * 0.45f); }

class OnePole {
 public:
  // Inline, so a voice's filter stays in registers while its cutoff moves.
  void LowPass(float i_rate, float i_freq) {
    _a = 1.f - std::exp(-kTwoPi * SafeFreq(i_rate, i_freq) / i_rate);
  }
  float Process(float i_x) { return _z += _a * (i_x - _z); }
  // The same filter as (1 - a) z + a x: one multiply and one add from a sample to the next
  // instead of three steps (it rounds a few units in the last place differently).
  float ProcessShort(float i_x) { return _z = (1.f - _a) * _z + _a * i_x; }
  float Value() const { return _z; }
  void Reset(float i_value = 0.f) { _z = i_value; }

 private:
  float _a = 1.f;
  float _z = 0.f;
};

// A two-pole resonator with unity gain at 0 Hz (Klatt); cascaded they shape a vowel.
class Resonator {
 public:
  void Set(float i_rate, float i_freq, float i_bandwidth);
  float Process(float i_x) {
    float y = _a * i_x + _b * _y1 + _c * _y2;
    _y2 = _y1;
    _y1 = y;
    return y;
  }

 private:
  float _a = 1.f, _b = 0.f, _c = 0.f;
  float _y1 = 0.f, _y2 = 0.f;
};

// Correction for the jump of a naive saw or square at a phase wrap (PolyBLEP).
inline float PolyBlep(float i_t, float i_dt) {
  if (i_t < i_dt) {
    float x = i_t / i_dt;
    return x + x - x * x - 1.f;
  }
  if (i_t > 1.f - i_dt) {
    float x = (i_t - 1.f) / i_dt;
    return x * x + x + x + 1.f;
  }
  return 0.f;
}

enum class Wave { SINE, TRIANGLE, SAW, SQUARE, PULSE25 };

// Phase in [0, 1), advanced by freq / rate per sample. Inline, and with the wave known at
// compile time in the song voices' loops: it runs once a sample for every note that sounds.
class Oscillator {
 public:
  explicit Oscillator(Wave i_wave = Wave::SINE, float i_phase = 0.f) : _wave(i_wave), _phase(i_phase) {}
  // The phase step of a frequency; for a steady pitch it is worked out once a block.
  static float Increment(float i_freq, float i_rate) { return std::clamp(i_freq / i_rate, 0.f, 0.5f); }
  float Next(float i_freq, float i_rate) {
    const float dt = Increment(i_freq, i_rate);
    switch (_wave) {
      case Wave::SINE:
        return Step<Wave::SINE>(dt);
      case Wave::TRIANGLE:
        return Step<Wave::TRIANGLE>(dt);
      case Wave::SAW:
        return Step<Wave::SAW>(dt);
      case Wave::SQUARE:
        return Step<Wave::SQUARE>(dt);
      case Wave::PULSE25:
        return Step<Wave::PULSE25>(dt);
    }
    return 0.f;
  }
  // The next sample for a step from Increment; kWave must be the oscillator's wave.
  template <Wave kWave>
  float Step(float i_dt) {
    const float t = _phase;
    float out = 0.f;
    if constexpr (kWave == Wave::SINE) {
      out = std::sin(kTwoPi * t);
    } else if constexpr (kWave == Wave::SAW) {
      out = 2.f * t - 1.f - PolyBlep(t, i_dt);
    } else if constexpr (kWave == Wave::SQUARE || kWave == Wave::PULSE25) {
      constexpr float width = kWave == Wave::SQUARE ? 0.5f : 0.25f;
      out = t < width ? 1.f : -1.f;
      out += PolyBlep(t, i_dt);
      float t2 = t + (1.f - width);
      if (t2 >= 1.f) t2 -= 1.f;
      out -= PolyBlep(t2, i_dt);
    } else {
      // Its harmonics fall fast enough that the naive shape does not buzz.
      out = 1.f - 4.f * std::abs(t - 0.5f);
    }
    _phase += i_dt;
    if (_phase >= 1.f) _phase -= 1.f;
    return out;
  }

 private:
  Wave _wave;
  float _phase;
};

// Attack, decay to sustain, release after i_gateEnd; all in seconds.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 1.f;
  float release = 0.05f;
  float At(float i_t, float i_gateEnd) const {
    if (i_t < 0.f) return 0.f;
    if (i_t < i_gateEnd) return Held(i_t);
    const float r = i_t - i_gateEnd;
    if (release <= 0.f || r >= release) return 0.f;
    // Curved release, landing exactly on zero.
    const float x = 1.f - r / release;
    return Held(i_gateEnd) * x * x;
  }

 private:
  float Held(float i_t) const {
    if (i_t < attack) return attack > 0.f ? i_t / attack : 1.f;
    i_t -= attack;
    if (i_t < decay) return 1.f + (sustain - 1.f) * (i_t / decay);
    return sustain;
  }
};

// 1 at t=0 falling to 1/e at tau, with a short linear attack so nothing starts with a click.
inline float Strike(float i_t, float i_tau, float i_attack = 0.0015f) {
  if (i_t < 0.f) return 0.f;
  float a = i_t < i_attack ? i_t / i_attack : 1.f;
  return a * std::exp(-i_t / i_tau);
}

// sin(2 pi x) for x in turns, any size: a polynomial within 2e-7 of std::sin, with no call
// and no table, for the voices that take one or two a sample.
inline float SinTurns(float i_x) {
  // Into [-0.5, 0.5] turns, then folded into [-0.25, 0.25] (sin(pi - a) = sin(a)).
  float r = i_x - std::floor(i_x + 0.5f);
  if (r > 0.25f) r = 0.5f - r;
  if (r < -0.25f) r = -0.5f - r;
  const float a = r * kTwoPi;
  const float a2 = a * a;
  // Taylor to the 11th power: its first missing term is below 6e-8 at a = pi / 2.
  float p = -2.5052108e-8f;
  p = p * a2 + 2.7557319e-6f;
  p = p * a2 - 1.9841270e-4f;
  p = p * a2 + 8.3333333e-3f;
  p = p * a2 - 1.6666667e-1f;
  return a + a * a2 * p;
}

// exp(-t / tau) for t = sample / rate, one sample after another: exact on every
// kExactEvery-th sample and on the first one, a constant factor in between (the error of at
// most 63 steps stays below 1e-5 of the value). Sync before a run of samples, Next for each;
// the exact values need a call to exp, so they are made outside the run's loop.
class Decay {
 public:
  static constexpr std::size_t kExactEvery = 64;
  Decay(float i_tau, float i_rate) : _tau(i_tau), _rate(i_rate), _step(std::exp(-1.f / (i_tau * i_rate))) {}
  // Before sample i_sample: exact there if it is the first or a kExactEvery-th one.
  void Sync(std::size_t i_sample) {
    if (_started && i_sample % kExactEvery != 0) return;
    _value = std::exp(-(static_cast<float>(i_sample) / _rate) / _tau);
    _started = true;
  }
  // The value at the next sample.
  float Next() {
    const float v = _value;
    _value *= _step;
    return v;
  }

 private:
  float _tau, _rate, _step;
  float _value = 1.f;
  bool _started = false;
};

// A float sample as 16-bit PCM: engine::ToPcm16's clamp and rounding (half away from zero)
// without a call to lround, for every sample of a playing song.
inline std::int16_t Pcm16(float i_sample) {
  const float x = std::clamp(i_sample, -1.f, 1.f) * 32767.f;
  if (!(x == x)) return 0;
  const int whole = static_cast<int>(x);  // towards zero, exact
  const float rest = x - static_cast<float>(whole);
  // Without branches: which way a sample rounds is a coin toss a branch would miss.
  return static_cast<std::int16_t>(whole + static_cast<int>(rest >= 0.5f) - static_cast<int>(rest <= -0.5f));
}

// Scales so the largest magnitude is i_peak (a silent buffer stays silent).
void Normalize(std::vector<float>& io_samples, float i_peak);
float Peak(const std::vector<float>& i_samples);
// Short ramps at both ends so a clip starts and ends at zero.
void FadeEdges(std::vector<float>& io_samples, int i_channels, int i_fadeInFrames, int i_fadeOutFrames);

}  // namespace rb::dsp
