/*
 * Speaks a script of phones by formant synthesis. Each segment names a row of kPhones, which sets
 * targets for voicing, breath, hiss and tract shape; the running values glide towards those
 * targets. A glottal pulse and noise pass through four resonators in series, and hiss is added
 * beside them. Echo, high-pass, normalising and fades then work on the finished buffer.
 */
#include "audio/formant_voice.hpp"

#include <algorithm>
#include <cmath>

#include "audio/dsp.hpp"

namespace rb {

namespace {

// RenderVoice treats only STOP specially; the other kinds differ through their numbers in kPhones.
enum class Kind { VOWEL, GLIDE, NASAL, FLAP, BREATH, HISS, STOP, SILENCE };

struct Phone {
  std::string_view name;
  Kind kind;
  float f[4];   // formants of a man's voice, Hz (0: borrowed from the neighbouring vowel)
  float bw[4];  // bandwidths, Hz
  float voice;  // voicing level
  float asp;    // breath through the tract
  float fric;   // hiss beside the tract
  float fricFreq;
  float fricQ;
};

// The silence row must stay last, because Lookup falls back on the last row. A first formant of 0
// marks a row that borrows its tract shape.
const Phone kPhones[] = {
    {"a", Kind::VOWEL, {730, 1090, 2440, 3400}, {90, 110, 160, 250}, 1.f, 0.f, 0.f, 0.f, 1.f},
    {"i", Kind::VOWEL, {270, 2290, 3010, 3700}, {60, 100, 170, 250}, 1.f, 0.f, 0.f, 0.f, 1.f},
    {"u", Kind::VOWEL, {300, 870, 2240, 3300}, {70, 100, 150, 250}, 1.f, 0.f, 0.f, 0.f, 1.f},
    {"e", Kind::VOWEL, {530, 1840, 2480, 3500}, {70, 100, 160, 250}, 1.f, 0.f, 0.f, 0.f, 1.f},
    {"o", Kind::VOWEL, {570, 840, 2410, 3300}, {80, 100, 160, 250}, 1.f, 0.f, 0.f, 0.f, 1.f},
    {"y", Kind::GLIDE, {260, 2350, 3050, 3700}, {60, 100, 170, 250}, 0.75f, 0.f, 0.f, 0.f, 1.f},
    {"w", Kind::GLIDE, {290, 700, 2200, 3300}, {70, 100, 150, 250}, 0.75f, 0.f, 0.f, 0.f, 1.f},
    {"n", Kind::NASAL, {250, 1600, 2600, 3400}, {120, 300, 300, 400}, 0.45f, 0.f, 0.f, 0.f, 1.f},
    {"m", Kind::NASAL, {250, 1100, 2400, 3300}, {120, 300, 300, 400}, 0.45f, 0.f, 0.f, 0.f, 1.f},
    {"r", Kind::FLAP, {400, 1500, 2000, 3300}, {100, 150, 200, 300}, 0.55f, 0.f, 0.f, 0.f, 1.f},
    {"h", Kind::BREATH, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.f, 0.7f, 0.f, 0.f, 1.f},
    {"s", Kind::HISS, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.f, 0.f, 0.5f, 6500.f, 2.5f},
    {"sh", Kind::HISS, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.f, 0.f, 0.55f, 3200.f, 1.5f},
    {"f", Kind::HISS, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.f, 0.1f, 0.25f, 1800.f, 0.5f},
    {"t", Kind::STOP, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.f, 0.3f, 0.9f, 4500.f, 1.2f},
    {"k", Kind::STOP, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.f, 0.35f, 0.8f, 2000.f, 1.5f},
    {"p", Kind::STOP, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.f, 0.3f, 0.7f, 900.f, 0.7f},
    {"d", Kind::STOP, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.15f, 0.f, 0.5f, 3500.f, 1.2f},
    {"b", Kind::STOP, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.15f, 0.f, 0.4f, 800.f, 0.7f},
    {"g", Kind::STOP, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.15f, 0.f, 0.5f, 1800.f, 1.5f},
    {"_", Kind::SILENCE, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.f, 0.f, 0.f, 0.f, 1.f},
};

const Phone& Lookup(std::string_view i_name) {
  for (const Phone& p : kPhones)
    if (p.name == i_name) return p;
  return kPhones[std::size(kPhones) - 1];  // unknown: silence
}

bool HasOwnFormants(const Phone& i_p) { return i_p.f[0] > 0.f; }

// Close vowels come out of the tract much weaker than an open "a"; even them out a little.
float VowelGain(const Phone& i_p) {
  // Goes by the first letter alone, so a new phone whose name starts with one of these letters
  // gets the boost too.
  switch (i_p.name[0]) {
    case 'i': case 'y': return 2.f;
    case 'u': case 'w': return 1.7f;
    case 'e': return 1.3f;
    case 'o': return 1.15f;
    default: return 1.f;
  }
}

// The formants a consonant without its own borrow: the next vowel's, else the last one's.
const Phone* FormantSource(const std::vector<const Phone*>& i_phones, std::size_t i_index) {
  // Looks ahead first, so the tract already moves towards the coming vowel: in "k", "a" the k
  // takes the shape of a. A closing "s" after "a" finds nothing ahead and keeps that of a.
  for (std::size_t k = i_index; k < i_phones.size(); ++k)
    if (HasOwnFormants(*i_phones[k])) return i_phones[k];
  // Testing before the decrement lets the unsigned index run from i_index - 1 down to 0.
  for (std::size_t k = i_index; k-- > 0;)
    if (HasOwnFormants(*i_phones[k])) return i_phones[k];
  return &Lookup("a");
}

constexpr float kStopBurst = 0.015f;
constexpr float kTail = 0.12f;

// Smooth glottal flow (Rosenberg): a rise, then a quicker closing fall; shorter when tense.
float GlottalFlow(float i_phase, float i_tension) {
  // At tension 0 the flow rises until phase 0.468, falls until 0.72 and is then closed; at tension
  // 1 it closes at 0.42. Both curves are 1 where they meet, so the flow has no jump there.
  float open = 0.72f - 0.3f * i_tension;
  float rise = open * 0.65f, fall = open - rise;
  if (i_phase < rise) return 0.5f * (1.f - std::cos(dsp::kPi * i_phase / rise));
  if (i_phase < open) return std::cos(0.5f * dsp::kPi * (i_phase - rise) / fall);
  return 0.f;
}

}  // namespace

float VoiceLength(const VoiceScript& i_script) {
  // Segments of 0.1 s and 0.2 s with echo 0.5 give 0.3 + 0.12 + 0.3 = 0.72 s. Negative durations
  // count as 0, as they do in RenderVoice.
  float total = 0.f;
  for (const VoiceSeg& s : i_script.segs) total += std::max(0.f, s.dur);
  return total + kTail + i_script.echo * 0.6f;
}

// The caller sizes o_samples, which is mono; speech past its end is cut off. The voice is added to
// what the buffer holds, but the closing steps filter, scale and fade the whole buffer, earlier
// content included. The seed fixes the noise and jitter, so the same input gives the same samples.
void RenderVoice(const VoiceScript& i_script, int i_rate, std::uint32_t i_seed, std::vector<float>& o_samples) {
  const float rate = static_cast<float>(i_rate);
  dsp::Rng rng(i_seed);

  std::vector<const Phone*> phones;
  std::vector<float> starts;
  float clock = 0.f;
  // phones, starts and the script's segs share one index, so every segment needs an entry, even
  // one of no length.
  for (const VoiceSeg& s : i_script.segs) {
    phones.push_back(&Lookup(s.ph));
    starts.push_back(clock);
    clock += std::max(0.f, s.dur);
  }
  const float speechEnd = clock;

  dsp::Resonator tract[4];
  dsp::Biquad fricFilter, fricFilter2;
  float prevTract = 0.f;
  float formant[4], bandwidth[4];
  {
    // Starting at the first shape avoids an audible glide into it.
    const Phone* first = phones.empty() ? &Lookup("a") : FormantSource(phones, 0);
    for (int k = 0; k < 4; ++k) {
      formant[k] = first->f[k] * i_script.formantScale;
      bandwidth[k] = first->bw[k];
    }
  }
  float voiceLevel = 0.f, aspLevel = 0.f, fricLevel = 0.f, pitchSemis = 0.f;
  float phase = 0.f, prevFlow = 0.f, jitter = 0.f;
  float lastFric = -1.f;
  // Each factor is the share of the remaining distance covered in one step, with time constants of
  // 4 ms for levels and 20 ms for pitch. At 44100 Hz the level factor is about 0.0057.
  const float ampSmooth = 1.f - std::exp(-1.f / (0.004f * rate));
  const float pitchSmooth = 1.f - std::exp(-1.f / (0.02f * rate));
  const float formantSmooth = 1.f - std::exp(-8.f / (0.015f * rate));  // per 8-sample block

  std::size_t seg = 0;
  const std::size_t frames = std::min(o_samples.size(), static_cast<std::size_t>((speechEnd + kTail) * rate));
  for (std::size_t i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / rate;
    while (seg + 1 < phones.size() && t >= starts[seg + 1]) ++seg;

    // Targets of the phoneme under way.
    float tVoice = 0.f, tAsp = 0.f, tFric = 0.f, tPitch = pitchSemis;
    float fricFreq = 0.f, fricQ = 1.f, inSeg = 0.f;
    const Phone* tractShape = nullptr;
    // After the last segment the level targets stay 0 while pitch and tract keep their values, so
    // the voice dies away within the tail.
    if (!phones.empty() && t < speechEnd) {
      const Phone& p = *phones[seg];
      const VoiceSeg& s = i_script.segs[seg];
      inSeg = t - starts[seg];
      float dur = std::max(s.dur, 1e-4f);
      float p1 = s.p1 == kSamePitch ? s.p0 : s.p1;
      // A straight glide over the segment: from 0 to 4 semitones it stands at 2 halfway through.
      tPitch = s.p0 + (p1 - s.p0) * std::clamp(inSeg / dur, 0.f, 1.f);
      tVoice = p.voice * s.amp * VowelGain(p);
      tAsp = (p.asp + i_script.breath * p.voice) * s.amp;
      fricFreq = p.fricFreq;
      fricQ = p.fricQ;
      // A stop of 0.08 s holds back hiss and breath for 0.065 s, then lets them out. One shorter
      // than 15 ms is all burst.
      if (p.kind == Kind::STOP) {
        // Closure, then the release burst at its very end.
        bool burst = inSeg > dur - kStopBurst;
        tFric = burst ? p.fric * s.amp : 0.f;
        tAsp = burst ? p.asp * s.amp : 0.f;
      } else {
        tFric = p.fric * s.amp;
      }
      tractShape = HasOwnFormants(p) ? &p : FormantSource(phones, seg);
    }

    // Retuning costs several exp and cos calls, so it is done on every 8th sample. formantSmooth
    // is worked out for that step; change the two together.
    if ((i & 7) == 0) {
      if (tractShape) {
        for (int k = 0; k < 4; ++k) {
          formant[k] += (tractShape->f[k] * i_script.formantScale - formant[k]) * formantSmooth;
          bandwidth[k] += (tractShape->bw[k] - bandwidth[k]) * formantSmooth;
        }
      }
      for (int k = 0; k < 4; ++k) tract[k].Set(rate, formant[k], bandwidth[k]);
      // A phone without hiss leaves the filters tuned as they were, so a hiss that is still fading
      // keeps its colour.
      if (fricFreq > 0.f && fricFreq != lastFric) {
        // The square root moves the hiss less than the formants: a formantScale of 1.44 raises its
        // centre by 1.2.
        fricFilter.BandPass(rate, fricFreq * std::sqrt(i_script.formantScale), fricQ);
        fricFilter2.BandPass(rate, fricFreq * std::sqrt(i_script.formantScale), fricQ);
        lastFric = fricFreq;
      }
    }
    voiceLevel += (tVoice - voiceLevel) * ampSmooth;
    aspLevel += (tAsp - aspLevel) * ampSmooth;
    fricLevel += (tFric - fricLevel) * ampSmooth;
    pitchSemis += (tPitch - pitchSemis) * pitchSmooth;

    // Pitch: the line's contour, a vibrato that grows on held vowels, a little jitter.
    jitter = jitter * 0.999f + rng.Bipolar() * 0.004f;
    float vib = i_script.vibDepth * std::min(inSeg / 0.25f, 1.f) * std::sin(dsp::kTwoPi * i_script.vibRate * t);
    float f0 = i_script.pitch * dsp::Semitones(pitchSemis + vib + jitter);
    // The lower bound keeps the division by dphase below finite; the upper one keeps phase under
    // 1.25, so one subtraction is enough to wrap it.
    float dphase = std::clamp(f0 / rate, 1e-5f, 0.25f);
    phase += dphase;
    if (phase >= 1.f) phase -= 1.f;
    float flow = GlottalFlow(phase, i_script.tension);
    // The flow's derivative excites the tract; its scale keeps pitch from changing loudness.
    float source = (flow - prevFlow) / dphase * 0.12f;
    prevFlow = flow;

    float noise = rng.Bipolar();
    // Breath pulses with the glottis: its factor goes from 0.4 when closed to 1 at full flow.
    float excitation = source * voiceLevel + noise * aspLevel * (0.4f + 0.6f * flow) * 0.6f;
    float y = excitation;
    for (auto& r : tract) y = r.Process(y);
    // Lift the highs the cascade rolls off, so the upper formants (and the voice) stay clear.
    float bright = y - 0.92f * prevTract;
    prevTract = y;
    float hiss = 0.f;
    // Two passes through the same band give steeper sides than one.
    if (fricLevel > 1e-4f) hiss = fricFilter2.Process(fricFilter.Process(noise)) * fricLevel * 0.45f;
    o_samples[i] += bright * 0.5f + hiss;
  }

  if (i_script.echo > 0.f) {
    // A small room: two short reflections.
    std::vector<float> dry(o_samples.begin(), o_samples.end());
    // Both reflections read the dry copy, so an echo is not echoed again. At 44100 Hz the first
    // comes 1984 samples late, and with echo 0.5 its gain is 0.25.
    for (auto [delay, gain] : {std::pair{0.045f, 0.5f}, std::pair{0.11f, 0.3f}}) {
      std::size_t d = static_cast<std::size_t>(delay * rate);
      for (std::size_t i = d; i < o_samples.size(); ++i) o_samples[i] += dry[i - d] * gain * i_script.echo;
    }
  }

  // The high-pass comes before Normalize because filtering changes the peak; the fades come last
  // and can only lower it.
  dsp::Biquad hp;
  hp.HighPass(rate, 90.f);
  for (float& s : o_samples) s = hp.Process(s);
  dsp::Normalize(o_samples, 0.85f);
  // At 44100 Hz this is 88 samples in and 882 out, or about 2 ms and 20 ms.
  dsp::FadeEdges(o_samples, 1, i_rate / 500, i_rate / 50);
}

}  // namespace rb
