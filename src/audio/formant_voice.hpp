#pragma once
// A small formant voice: a glottal pulse train with breath noise, shaped by four cascaded
// vocal-tract resonances that glide from phoneme to phoneme, plus noise bursts for the
// consonants. Enough for shouts, laughs, sighs and short announcer lines.
#include <cstdint>
#include <string_view>
#include <vector>

namespace rb {

inline constexpr float kSamePitch = -1000.f;

// One phoneme: "a" "i" "u" "e" "o" vowels, "y" "w" glides, "n" "m" nasals, "r" flap,
// "h" breath, "s" "sh" hiss, "t" "k" "p" "d" "b" "g" stops, "_" silence.
struct VoiceSeg {
  std::string_view ph;
  float dur;               // seconds
  float p0 = 0.f;          // pitch at the start, semitones from the voice's base pitch
  float p1 = kSamePitch;   // pitch at the end (default: p0)
  float amp = 1.f;
};

struct VoiceScript {
  float pitch = 300.f;          // base pitch, Hz
  float formantScale = 1.17f;   // 1 for a man's vocal tract, about 1.17 for a young woman's
  float tension = 0.5f;         // 0 soft and breathy .. 1 pressed and bright (shouting)
  float breath = 0.06f;         // aspiration mixed into voicing
  float vibRate = 5.5f;
  float vibDepth = 0.2f;        // semitones, on held vowels
  float echo = 0.f;             // a touch of room for the announcer
  std::vector<VoiceSeg> segs{};
};

// Seconds the line lasts, including a short tail for the last phoneme to ring out.
float VoiceLength(const VoiceScript& i_script);
// Mono samples at i_rate; o_samples keeps its size (the line is cut or padded with silence).
void RenderVoice(const VoiceScript& i_script, int i_rate, std::uint32_t i_seed, std::vector<float>& o_samples);

}  // namespace rb
