/*
 * Synthesizes a mono clip by adding layers into one fixed-length buffer and then processing that
 * buffer as a whole. Tone, Noise and Modal write samples directly, while Notes repeats Tone and
 * Debris scatters Modal hits. Random draws come from one shared generator, so adding or reordering
 * noisy layers changes the ones after them. Filters, echo and drive affect just what is already in
 * the buffer, so their place in the call chain matters. Finish comes last because it moves the
 * buffer out.
 */
#include "audio/sfx_builder.hpp"

#include <algorithm>
#include <cmath>

namespace rb {

using dsp::kTwoPi;

std::uint32_t SeedOf(std::string_view i_name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : i_name) {
    // The cast keeps characters above 127 from sign-extending and flipping the upper bits of the
    // hash.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// The buffer size is computed from the clamped _rate and _seconds, so those members must stay
// declared before _out. The minimums guarantee at least 10 samples.
SfxBuilder::SfxBuilder(int i_rate, float i_seconds, std::uint32_t i_seed)
    : _rate(std::max(1000, i_rate)),
      _seconds(std::max(0.01f, i_seconds)),
      _rng(i_seed),
      _out(static_cast<std::size_t>(std::lround(_seconds * static_cast<float>(_rate))), 0.f) {}

// Clamping to the buffer lets layers run past the end of the clip: they are cut off instead of
// writing out of bounds.
std::size_t SfxBuilder::Frame(float i_seconds) const {
  if (i_seconds <= 0.f) return 0;
  return std::min(_out.size(), static_cast<std::size_t>(i_seconds * static_cast<float>(_rate)));
}

SfxBuilder& SfxBuilder::Tone(const ToneLayer& i_l) {
  const float rate = static_cast<float>(_rate);
  const float f1 = i_l.f1 > 0.f ? i_l.f1 : i_l.f0;
  const float glide = i_l.glide > 0.f ? i_l.glide : std::max(i_l.dur, 1e-3f);
  // The glide is even in pitch, not in Hz: 440 to 880 passes about 622 halfway. f0 must be above
  // zero; with no f1 the ratio is 0 and the pitch holds.
  const float ratio = std::log(f1 / i_l.f0);
  dsp::Oscillator osc(i_l.wave);
  dsp::OnePole lp1, lp2;
  if (i_l.cutoff > 0.f) {
    lp1.LowPass(rate, i_l.cutoff);
    lp2.LowPass(rate, i_l.cutoff);
  }
  const std::size_t begin = Frame(i_l.at);
  const std::size_t end = Frame(i_l.at + i_l.dur + i_l.release);
  for (std::size_t i = begin; i < end; ++i) {
    float t = static_cast<float>(i - begin) / rate;
    float env = t < i_l.attack ? t / i_l.attack : 1.f;
    if (i_l.decay > 0.f) env *= std::exp(-t / i_l.decay);
    if (t > i_l.dur) {
      float r = 1.f - (t - i_l.dur) / std::max(i_l.release, 1e-4f);
      // The squared ramp eases into silence, and any decay carries on underneath it.
      env *= r * r;
    }
    float freq = i_l.f0 * std::exp(ratio * std::min(t / glide, 1.f));
    if (i_l.vibDepth > 0.f) freq *= dsp::Semitones(i_l.vibDepth * std::sin(kTwoPi * i_l.vibRate * t));
    float s = osc.Next(freq, rate);
    if (i_l.cutoff > 0.f) s = lp2.Process(lp1.Process(s));
    _out[i] += s * env * i_l.amp;
  }
  return *this;
}

SfxBuilder& SfxBuilder::Noise(const NoiseLayer& i_l) {
  const float rate = static_cast<float>(_rate);
  const float f1 = i_l.f1 > 0.f ? i_l.f1 : i_l.f0;
  const float ratio = std::log(f1 / i_l.f0);
  dsp::Biquad filter;
  const std::size_t begin = Frame(i_l.at);
  const std::size_t end = Frame(i_l.at + i_l.dur + i_l.release);
  const float total = std::max(i_l.dur + i_l.release, 1e-3f);
  for (std::size_t i = begin; i < end; ++i) {
    float t = static_cast<float>(i - begin) / rate;
    // The filter is retuned every 16 samples to save work. The first sample is included, so the
    // filter is set up before it is used.
    if (((i - begin) & 15) == 0 && i_l.filter != NoiseFilter::NONE) {
      float f = i_l.f0 * std::exp(ratio * std::min(t / total, 1.f));
      switch (i_l.filter) {
        case NoiseFilter::LOW: filter.LowPass(rate, f, i_l.q); break;
        case NoiseFilter::HIGH: filter.HighPass(rate, f, i_l.q); break;
        case NoiseFilter::BAND: filter.BandPass(rate, f, i_l.q); break;
        case NoiseFilter::NONE: break;
      }
    }
    float n = _rng.Bipolar();
    // Density is the chance that a sample survives; survivors are tripled to make up for some of
    // the lost level.
    if (i_l.density < 1.f) n = _rng.Chance(i_l.density) ? n * 3.f : 0.f;
    float env = t < i_l.attack ? t / i_l.attack : 1.f;
    if (i_l.decay > 0.f) env *= std::exp(-t / i_l.decay);
    if (t > i_l.dur) {
      float r = 1.f - (t - i_l.dur) / std::max(i_l.release, 1e-4f);
      env *= r * r;
    }
    float s = i_l.filter == NoiseFilter::NONE ? n : filter.Process(n);
    _out[i] += s * env * i_l.amp;
  }
  return *this;
}

SfxBuilder& SfxBuilder::Modal(const ModalLayer& i_l) {
  const float rate = static_cast<float>(_rate);
  const std::size_t begin = Frame(i_l.at);
  float longest = 0.f;
  for (const Mode& m : i_l.modes) longest = std::max(longest, m.tau);
  // After seven time constants a partial has decayed to about 0.1 percent, so the slowest one sets
  // where the loop stops.
  const std::size_t end = std::min(_out.size(), begin + static_cast<std::size_t>(longest * 7.f * rate) + 1);
  const float nyquist = rate * 0.45f;
  for (const Mode& m : i_l.modes) {
    float f = i_l.freq * m.ratio;
    // Partials near or above half the sample rate would fold back as false lower tones, so they
    // are dropped.
    if (f >= nyquist) continue;
    float phase = 0.f;
    for (std::size_t i = begin; i < end; ++i) {
      float t = static_cast<float>(i - begin) / rate;
      float drop = i_l.pitchDrop > 0.f ? dsp::Semitones(-i_l.pitchDrop * std::min(t / 0.05f, 1.f)) : 1.f;
      phase += f * drop / rate;
      if (phase >= 1.f) phase -= 1.f;
      _out[i] += std::sin(kTwoPi * phase) * dsp::Strike(t, m.tau, 0.0008f) * m.gain * i_l.amp;
    }
  }
  if (i_l.click > 0.f) {
    Noise({.at = i_l.at, .dur = 0.004f, .amp = i_l.click * i_l.amp, .attack = 0.0005f, .decay = 0.004f,
           .release = 0.006f, .filter = NoiseFilter::BAND, .f0 = i_l.clickTone, .q = 0.8f});
  }
  return *this;
}

SfxBuilder& SfxBuilder::Debris(const DebrisLayer& i_l) {
  for (int k = 0; k < i_l.count; ++k) {
    float u = _rng.Unit();
    // With density 2, a draw of 0.5 lands a quarter of the way through the span.
    float when = i_l.at + i_l.span * std::pow(u, i_l.density);
    float order = i_l.span > 0.f ? (when - i_l.at) / i_l.span : 0.f;
    // ampFall is the level left at the end of the span: 0.6 scales an impact there to 0.6 before
    // the random variation.
    float amp = i_l.amp * (1.f - (1.f - i_l.ampFall) * order) * _rng.Range(0.6f, 1.f);
    // Drawing on a log scale spreads impacts evenly by pitch: 500 to 2000 puts half of them below
    // 1000.
    float freq = std::exp(_rng.Range(std::log(i_l.freqLo), std::log(i_l.freqHi)));
    Modal({.at = when, .freq = freq, .amp = amp, .modes = i_l.modes, .click = i_l.click,
           .clickTone = std::min(freq * 3.f, static_cast<float>(_rate) * 0.4f)});
  }
  return *this;
}

SfxBuilder& SfxBuilder::Notes(ToneLayer i_layer, const std::vector<float>& i_semitones, float i_step) {
  // The starting values are saved because i_layer is overwritten each round; otherwise the offsets
  // would pile up. A step of 0 gives a chord.
  float f0 = i_layer.f0, f1 = i_layer.f1, at = i_layer.at;
  for (std::size_t k = 0; k < i_semitones.size(); ++k) {
    float ratio = dsp::Semitones(i_semitones[k]);
    i_layer.f0 = f0 * ratio;
    // Zero is passed on as it is, since it tells Tone to hold f0.
    i_layer.f1 = f1 > 0.f ? f1 * ratio : 0.f;
    i_layer.at = at + i_step * static_cast<float>(k);
    Tone(i_layer);
  }
  return *this;
}

SfxBuilder& SfxBuilder::LowPass(float i_freq, float i_q) {
  dsp::Biquad f;
  f.LowPass(static_cast<float>(_rate), i_freq, i_q);
  for (float& s : _out) s = f.Process(s);
  return *this;
}

SfxBuilder& SfxBuilder::HighPass(float i_freq, float i_q) {
  dsp::Biquad f;
  f.HighPass(static_cast<float>(_rate), i_freq, i_q);
  for (float& s : _out) s = f.Process(s);
  return *this;
}

SfxBuilder& SfxBuilder::Echo(float i_delay, float i_feedback, float i_mix) {
  std::size_t d = std::max<std::size_t>(1, static_cast<std::size_t>(i_delay * static_cast<float>(_rate)));
  std::vector<float> line(d, 0.f);
  std::size_t pos = 0;
  for (float& s : _out) {
    // The slot is read before it is overwritten, so it holds the input from exactly d samples ago.
    // With feedback 0.5 and mix 0.3, a single 1 repeats as 0.3, 0.15, 0.075.
    float delayed = line[pos];
    line[pos] = s + delayed * i_feedback;
    pos = (pos + 1) % d;
    s += delayed * i_mix;
  }
  return *this;
}

SfxBuilder& SfxBuilder::Drive(float i_amount) {
  float norm = std::tanh(i_amount);
  float peak = dsp::Peak(_out);
  if (peak <= 1e-9f) return *this;
  // Scaling by the peak makes the distortion independent of loudness and leaves the peak
  // unchanged. At amount 2, a sample at half the peak rises to about 0.79 of it. The amount must
  // not be zero, as norm would be too.
  for (float& s : _out) s = std::tanh(s / peak * i_amount) / norm * peak;
  return *this;
}

std::vector<float> SfxBuilder::Finish(float i_peak) {
  // DC from asymmetric layers would thump at the start and end of the clip.
  HighPass(25.f);
  // Normalizing has to follow the high-pass, which changes the peak.
  dsp::Normalize(_out, i_peak);
  dsp::FadeEdges(_out, 1, _rate / 1000, _rate / 100);
  return std::move(_out);
}

}  // namespace rb
