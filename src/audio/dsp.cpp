/*
 * Works out filter coefficients and finishes whole sample buffers. The filter setters change
 * coefficients only and leave the delay values alone, so a filter can be retuned while samples run
 * through it.
 */
#include "audio/dsp.hpp"

#include <algorithm>

namespace rb::dsp {

// Dividing by a0 here spares Process that division on every sample.
void Biquad::Set(float b0, float b1, float b2, float a0, float a1, float a2) {
  _b0 = b0 / a0;
  _b1 = b1 / a0;
  _b2 = b2 / a0;
  _a1 = a1 / a0;
  _a2 = a2 / a0;
}

void Biquad::LowPass(float i_rate, float i_freq, float i_q) {
  // SafeFreq holds w to at most 0.9 pi, so sin(w) stays above 0 and, for a positive Q, a0 stays
  // above 1.
  float w = kTwoPi * SafeFreq(i_rate, i_freq) / i_rate;
  float c = std::cos(w), alpha = std::sin(w) / (2.f * i_q);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(float i_rate, float i_freq, float i_q) {
  float w = kTwoPi * SafeFreq(i_rate, i_freq) / i_rate;
  float c = std::cos(w), alpha = std::sin(w) / (2.f * i_q);
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(float i_rate, float i_freq, float i_q) {
  float w = kTwoPi * SafeFreq(i_rate, i_freq) / i_rate;
  float c = std::cos(w), alpha = std::sin(w) / (2.f * i_q);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::Peak(float i_rate, float i_freq, float i_q, float i_gainDb) {
  // Divides by 40, not 20, because the centre gain is a * a: 6 dB gives a = 1.41 and a gain of
  // about 2.
  float a = std::pow(10.f, i_gainDb / 40.f);
  float w = kTwoPi * SafeFreq(i_rate, i_freq) / i_rate;
  float c = std::cos(w), alpha = std::sin(w) / (2.f * i_q);
  Set(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

void Resonator::Set(float i_rate, float i_freq, float i_bandwidth) {
  float f = SafeFreq(i_rate, i_freq);
  // The pole radius: the narrower the band, the closer to 1 and the longer the ringing.
  float r = std::exp(-kPi * i_bandwidth / i_rate);
  _c = -r * r;
  _b = 2.f * r * std::cos(kTwoPi * f / i_rate);
  _a = 1.f - _b - _c;
}

float Peak(const std::vector<float>& i_samples) {
  float peak = 0.f;
  for (float s : i_samples) peak = std::max(peak, std::abs(s));
  return peak;
}

void Normalize(std::vector<float>& io_samples, float i_peak) {
  float peak = Peak(io_samples);
  // Dividing by a peak this small would blow rounding residue up to full level.
  if (peak <= 1e-9f) return;
  float gain = i_peak / peak;
  for (float& s : io_samples) s *= gain;
}

void FadeEdges(std::vector<float>& io_samples, int i_channels, int i_fadeInFrames, int i_fadeOutFrames) {
  std::size_t ch = static_cast<std::size_t>(std::max(1, i_channels));
  std::size_t frames = io_samples.size() / ch;
  std::size_t in = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, i_fadeInFrames)), frames);
  std::size_t out = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, i_fadeOutFrames)), frames);
  for (std::size_t f = 0; f < in; ++f) {
    float g = static_cast<float>(f) / static_cast<float>(in);
    for (std::size_t c = 0; c < ch; ++c) io_samples[f * ch + c] *= g;
  }
  // Counts back from the last frame: with 4 fade frames the last gets gain 0, the one before it
  // 0.25, then 0.5 and 0.75.
  for (std::size_t k = 0; k < out; ++k) {
    std::size_t f = frames - 1 - k;
    float g = static_cast<float>(k) / static_cast<float>(out);
    for (std::size_t c = 0; c < ch; ++c) io_samples[f * ch + c] *= g;
  }
}

}  // namespace rb::dsp
