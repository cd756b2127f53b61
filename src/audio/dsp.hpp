#pragma once
// Small signal-processing kit for the sound bank: a seeded noise source, filters,
// envelopes and band-limited oscillators. Everything is deterministic: the same seed
// and sample rate give the same samples on every run.
#include <cmath>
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

class OnePole {
 public:
  void LowPass(float i_rate, float i_freq);
  float Process(float i_x) { return _z += _a * (i_x - _z); }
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

// Phase in [0, 1), advanced by freq / rate per sample.
class Oscillator {
 public:
  explicit Oscillator(Wave i_wave = Wave::SINE, float i_phase = 0.f) : _wave(i_wave), _phase(i_phase) {}
  float Next(float i_freq, float i_rate);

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
  float At(float i_t, float i_gateEnd) const;
};

// 1 at t=0 falling to 1/e at tau, with a short linear attack so nothing starts with a click.
inline float Strike(float i_t, float i_tau, float i_attack = 0.0015f) {
  if (i_t < 0.f) return 0.f;
  float a = i_t < i_attack ? i_t / i_attack : 1.f;
  return a * std::exp(-i_t / i_tau);
}

// Scales so the largest magnitude is i_peak (a silent buffer stays silent).
void Normalize(std::vector<float>& io_samples, float i_peak);
float Peak(const std::vector<float>& i_samples);
// Short ramps at both ends so a clip starts and ends at zero.
void FadeEdges(std::vector<float>& io_samples, int i_channels, int i_fadeInFrames, int i_fadeOutFrames);

}  // namespace rb::dsp
