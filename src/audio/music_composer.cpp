#include "audio/music_composer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "audio/dsp.hpp"

namespace rb {

using dsp::kPi;
using dsp::kTwoPi;

// ---- writing notes ----

void Composer::Note(double i_beat, double i_len, float i_midi, float i_vel, Inst i_inst, float i_pan) {
  _song.notes.push_back({i_beat, i_len, i_midi, i_vel, i_inst, i_pan});
}

void Composer::Chord(double i_beat, double i_len, float i_root, const std::vector<int>& i_intervals, float i_vel,
                     Inst i_inst, float i_spread) {
  const std::size_t n = i_intervals.size();
  for (std::size_t k = 0; k < n; ++k) {
    float pan = n > 1 ? i_spread * (2.f * static_cast<float>(k) / static_cast<float>(n - 1) - 1.f) : 0.f;
    Note(i_beat, i_len, i_root + static_cast<float>(i_intervals[k]), i_vel, i_inst, pan);
  }
}

void Composer::Steps(int i_bar, std::string_view i_steps, Inst i_inst, float i_vel, float i_midi, float i_pan) {
  const double step = static_cast<double>(_song.beatsPerBar) / 16.0;
  for (std::size_t k = 0; k < i_steps.size() && k < 16; ++k) {
    float accent = i_steps[k] == 'X' ? 1.25f : i_steps[k] == 'x' ? 1.f : i_steps[k] == 'o' ? 0.55f : 0.f;
    if (accent > 0.f)
      Note(BarBeat(i_bar) + step * static_cast<double>(k), step, i_midi, std::min(1.f, i_vel * accent), i_inst, i_pan);
  }
}

float NoteNumber(std::string_view i_name) {
  if (i_name.empty()) return -1.f;
  static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = i_name[0];
  if (letter < 'A' || letter > 'G') return -1.f;
  int pitch = kLetters[letter - 'A'];
  std::size_t pos = 1;
  if (pos < i_name.size() && i_name[pos] == '#') {
    ++pitch;
    ++pos;
  } else if (pos < i_name.size() && i_name[pos] == 'b') {
    --pitch;
    ++pos;
  }
  int octave = 0;
  auto [end, ec] = std::from_chars(i_name.data() + pos, i_name.data() + i_name.size(), octave);
  if (ec != std::errc{} || end != i_name.data() + i_name.size()) return -1.f;
  return static_cast<float>((octave + 1) * 12 + pitch);
}

double Composer::Melody(double i_beat, std::string_view i_text, float i_vel, Inst i_inst, float i_pan,
                        float i_transpose, double i_legato) {
  double beat = i_beat;
  std::size_t pos = 0;
  while (pos < i_text.size()) {
    while (pos < i_text.size() && i_text[pos] == ' ') ++pos;
    std::size_t end = i_text.find(' ', pos);
    if (end == std::string_view::npos) end = i_text.size();
    std::string_view token = i_text.substr(pos, end - pos);
    pos = end;
    std::size_t colon = token.find(':');
    if (token.empty() || colon == std::string_view::npos) continue;
    std::string lenText(token.substr(colon + 1));
    double len = std::strtod(lenText.c_str(), nullptr);
    std::string_view name = token.substr(0, colon);
    if (name != "r") {
      float midi = NoteNumber(name);
      if (midi >= 0.f) Note(beat, len * i_legato, midi + i_transpose, i_vel, i_inst, i_pan);
    }
    beat += len;
  }
  return beat;
}

// ---- rendering ----

namespace {

// The song's stereo bus plus a mono reverb send, addressed modulo the loop length.
struct Mix {
  std::size_t frames;
  float rate;
  std::vector<float> left, right, send;

  void Add(std::size_t i_frame, float i_value, float i_gl, float i_gr, float i_send) {
    left[i_frame] += i_value * i_gl;
    right[i_frame] += i_value * i_gr;
    send[i_frame] += i_value * i_send;
  }
};

struct Voicing {
  float tail;  // seconds rung out after the held length
  float gain;
  float send;
};

Voicing VoicingOf(Inst i_inst) {
  switch (i_inst) {
    case Inst::PAD: return {1.0f, 0.16f, 0.5f};
    case Inst::WARMPAD: return {1.5f, 0.2f, 0.6f};
    case Inst::PLUCK: return {1.5f, 0.35f, 0.35f};
    case Inst::EPIANO: return {0.4f, 0.3f, 0.35f};
    case Inst::BELL: return {2.5f, 0.2f, 0.5f};
    case Inst::BASS: return {0.06f, 0.3f, 0.05f};
    case Inst::SUBBASS: return {0.2f, 0.45f, 0.02f};
    case Inst::LEAD: return {0.12f, 0.15f, 0.35f};
    case Inst::STRINGS: return {0.1f, 0.13f, 0.3f};
    case Inst::STAB: return {0.15f, 0.1f, 0.3f};
    case Inst::KICK: return {0.5f, 0.9f, 0.03f};
    case Inst::SNARE: return {0.35f, 0.45f, 0.2f};
    case Inst::HAT: return {0.1f, 0.18f, 0.05f};
    case Inst::OPENHAT: return {0.45f, 0.14f, 0.08f};
    case Inst::SHAKER: return {0.12f, 0.14f, 0.1f};
    case Inst::TOM: return {0.6f, 0.5f, 0.2f};
    case Inst::CRASH: return {2.5f, 0.14f, 0.3f};
  }
  return {0.1f, 0.f, 0.f};
}

bool IsDrum(Inst i_inst) { return i_inst >= Inst::KICK; }

// Level of a held note: attack, decay to sustain, then a curved release to zero.
float Gate(float i_t, float i_held, float i_attack, float i_decay, float i_sustain, float i_release) {
  dsp::Adsr env{i_attack, i_decay, i_sustain, i_release};
  return env.At(i_t, i_held);
}

void RenderNote(const MusicNote& i_note, const Song& i_song, Mix& io_mix, dsp::Rng& io_rng) {
  const float rate = io_mix.rate;
  const float secondsPerBeat = 60.f / i_song.bpm;
  const float held = static_cast<float>(i_note.len) * secondsPerBeat;
  const Voicing v = VoicingOf(i_note.inst);
  const bool drum = IsDrum(i_note.inst);
  const float total = (drum ? 0.f : held) + v.tail;
  const std::size_t start = static_cast<std::size_t>(
      std::llround(i_note.beat * static_cast<double>(secondsPerBeat) * static_cast<double>(rate)));
  // Never longer than the loop itself, or a note would overlap its own start.
  const std::size_t count = std::min(io_mix.frames, static_cast<std::size_t>(total * rate));
  const float f = dsp::MidiToHz(i_note.midi);
  const float vel = i_note.vel * v.gain * (1.f + 0.06f * io_rng.Bipolar());
  const float panAngle = (std::clamp(i_note.pan, -1.f, 1.f) + 1.f) * kPi * 0.25f;
  const float gl = std::cos(panAngle) * 1.41421f, gr = std::sin(panAngle) * 1.41421f;
  const float nyquist = rate * 0.45f;

  dsp::Oscillator o1(dsp::Wave::SAW, io_rng.Unit()), o2(dsp::Wave::SAW, io_rng.Unit()),
      o3(dsp::Wave::SAW, io_rng.Unit());
  dsp::Oscillator sq(dsp::Wave::SQUARE), tri(dsp::Wave::TRIANGLE);
  dsp::OnePole lp1, lp2;
  dsp::Biquad bq;
  float phase = 0.f, modPhase = 0.f;
  std::size_t frame = start % io_mix.frames;  // walks round the circle

  // Plucked string (Karplus-Strong): a delay line of one period excited by a noise burst;
  // an allpass in the loop supplies the fraction of a sample that keeps high notes in tune.
  std::vector<float> string;
  std::size_t stringPos = 0;
  float apCoef = 0.f, apX1 = 0.f, apY1 = 0.f;
  if (i_note.inst == Inst::PLUCK) {
    float period = rate / f;
    std::size_t len = static_cast<std::size_t>(std::max(2.f, std::floor(period - 0.6f)));
    float frac = std::clamp(period - 0.5f - static_cast<float>(len), 0.1f, 1.1f);
    apCoef = (1.f - frac) / (1.f + frac);
    string.resize(len);
    dsp::OnePole soft;
    soft.LowPass(rate, std::min(f * 6.f, nyquist));
    for (float& s : string) s = soft.Process(io_rng.Bipolar());
  }
  switch (i_note.inst) {
    case Inst::HAT:
    case Inst::OPENHAT: bq.HighPass(rate, 7000.f, 0.8f); break;
    case Inst::SHAKER: bq.BandPass(rate, 6500.f, 1.2f); break;
    case Inst::SNARE: bq.HighPass(rate, 1500.f, 0.7f); break;
    case Inst::CRASH: bq.HighPass(rate, 5000.f, 0.6f); break;
    case Inst::TOM: bq.LowPass(rate, 900.f, 0.7f); break;
    default: break;
  }

  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    float s = 0.f;
    switch (i_note.inst) {
      case Inst::PAD:
      case Inst::WARMPAD: {
        bool warm = i_note.inst == Inst::WARMPAD;
        float a = std::min(warm ? 1.0f : 0.6f, held * 0.35f);
        float env = Gate(t, held, a, 0.5f, 0.8f, v.tail);
        float cutoff = (warm ? 900.f : 1500.f) + 350.f * std::sin(kTwoPi * 0.2f * t);
        if ((i & 31) == 0) {
          lp1.LowPass(rate, cutoff);
          lp2.LowPass(rate, cutoff);
        }
        float x = o1.Next(f * 0.9954f, rate) + o2.Next(f * 1.0046f, rate);
        if (warm) x += 0.8f * tri.Next(f * 0.5f, rate);
        s = lp2.Process(lp1.Process(x)) * env;
        break;
      }
      case Inst::PLUCK: {
        std::size_t n = string.size();
        float cur = string[stringPos];
        float avg = 0.5f * (cur + string[(stringPos + 1) % n]) * 0.996f;
        float ap = apCoef * avg + apX1 - apCoef * apY1;
        apX1 = avg;
        apY1 = ap;
        string[stringPos] = ap;
        stringPos = (stringPos + 1) % n;
        float fade = t > total - 0.1f ? std::max(0.f, (total - t) / 0.1f) : 1.f;
        s = cur * fade * (t < 0.002f ? t / 0.002f : 1.f);
        break;
      }
      case Inst::EPIANO: {
        float index = 1.8f * std::exp(-t / 0.4f);
        modPhase += f / rate;
        phase += f / rate;
        modPhase -= std::floor(modPhase);
        phase -= std::floor(phase);
        float x = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase));
        if (t < 0.4f && f * 14.f < nyquist) x += 0.05f * std::exp(-t / 0.05f) * std::sin(kTwoPi * phase * 14.f);
        float rel = t > held ? std::max(0.f, 1.f - (t - held) / v.tail) : 1.f;
        s = x * dsp::Strike(t, 1.0f, 0.002f) * rel * rel;
        break;
      }
      case Inst::BELL: {
        float index = 2.f * std::exp(-t / 0.8f);
        modPhase += f * 3.5f / rate;
        phase += f / rate;
        modPhase -= std::floor(modPhase);
        phase -= std::floor(phase);
        float fade = t > total - 0.2f ? std::max(0.f, (total - t) / 0.2f) : 1.f;
        s = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase)) * dsp::Strike(t, 1.5f, 0.002f) * fade;
        break;
      }
      case Inst::BASS: {
        float env = Gate(t, held, 0.003f, 0.15f, 0.7f, v.tail);
        float cutoff = 250.f + 1800.f * std::exp(-t / 0.08f);
        if ((i & 15) == 0) {
          lp1.LowPass(rate, cutoff);
          lp2.LowPass(rate, cutoff);
        }
        float x = o1.Next(f, rate) + 0.5f * sq.Next(f * 0.5f, rate);
        s = lp2.Process(lp1.Process(x)) * env;
        break;
      }
      case Inst::SUBBASS: {
        phase += f / rate;
        phase -= std::floor(phase);
        float env = Gate(t, held, 0.01f, 0.3f, 0.8f, v.tail);
        s = (std::sin(kTwoPi * phase) + 0.2f * tri.Next(f, rate)) * env;
        break;
      }
      case Inst::LEAD: {
        float env = Gate(t, held, 0.01f, 0.2f, 0.7f, v.tail);
        float vib = t > 0.25f ? 0.2f * std::min((t - 0.25f) / 0.3f, 1.f) * std::sin(kTwoPi * 5.5f * t) : 0.f;
        if (i == 0) {
          lp1.LowPass(rate, 3500.f);
          lp2.LowPass(rate, 3500.f);
        }
        s = lp2.Process(lp1.Process(sq.Next(f * dsp::Semitones(vib), rate))) * env;
        break;
      }
      case Inst::STRINGS: {
        float env = Gate(t, held, std::min(0.15f, held * 0.2f + 0.005f), 0.1f, 0.7f, v.tail);
        if (i == 0) {
          lp1.LowPass(rate, 1800.f);
          lp2.LowPass(rate, 1800.f);
        }
        float x = o1.Next(f * 0.997f, rate) + o2.Next(f * 1.003f, rate);
        s = lp2.Process(lp1.Process(x)) * env;
        break;
      }
      case Inst::STAB: {
        float env = Gate(t, held, 0.005f, 0.2f, 0.3f, v.tail);
        float cutoff = 800.f + 2200.f * std::exp(-t / 0.15f);
        if ((i & 15) == 0) {
          lp1.LowPass(rate, cutoff);
          lp2.LowPass(rate, cutoff);
        }
        float x = o1.Next(f * 0.995f, rate) + o2.Next(f, rate) + o3.Next(f * 1.005f, rate);
        s = lp2.Process(lp1.Process(x)) * env;
        break;
      }
      case Inst::KICK: {
        float kf = 45.f + 115.f * std::exp(-t / 0.035f);
        phase += kf / rate;
        phase -= std::floor(phase);
        float click = t < 0.02f ? io_rng.Bipolar() * std::exp(-t / 0.002f) * 0.3f : 0.f;
        s = (std::sin(kTwoPi * phase) * std::exp(-t / 0.28f) + click) * dsp::Strike(t, 1e9f, 0.001f);
        break;
      }
      case Inst::SNARE: {
        phase += 185.f / rate;
        phase -= std::floor(phase);
        float tone = std::sin(kTwoPi * phase) * std::exp(-t / 0.06f) * 0.5f;
        float noise = bq.Process(io_rng.Bipolar()) * std::exp(-t / 0.12f);
        s = (tone + noise) * dsp::Strike(t, 1e9f, 0.001f);
        break;
      }
      case Inst::HAT:
      case Inst::OPENHAT: {
        float tau = i_note.inst == Inst::HAT ? 0.025f : 0.18f;
        s = bq.Process(io_rng.Bipolar()) * dsp::Strike(t, tau, 0.0005f);
        break;
      }
      case Inst::SHAKER:
        s = bq.Process(io_rng.Bipolar()) * dsp::Strike(t, 0.04f, 0.01f);
        break;
      case Inst::TOM: {
        float tf = f * (1.f + 0.5f * std::exp(-t / 0.05f));
        phase += tf / rate;
        phase -= std::floor(phase);
        float noise = bq.Process(io_rng.Bipolar()) * std::exp(-t / 0.02f) * 0.3f;
        s = (std::sin(kTwoPi * phase) + noise) * dsp::Strike(t, 0.22f, 0.001f);
        break;
      }
      case Inst::CRASH: {
        float fade = t > total - 0.2f ? std::max(0.f, (total - t) / 0.2f) : 1.f;
        s = bq.Process(io_rng.Bipolar()) * dsp::Strike(t, 0.9f, 0.001f) * fade;
        break;
      }
    }
    io_mix.Add(frame, s * vel, gl, gr, v.send);
    if (++frame == io_mix.frames) frame = 0;
  }
}

// A compact Schroeder-Moorer reverb (four damped combs, two allpasses per side).
class Reverb {
 public:
  Reverb(float i_rate, float i_room) {
    static constexpr int kComb[4] = {1116, 1188, 1277, 1356};
    static constexpr int kAllpass[2] = {556, 441};
    const float scale = i_rate / 44100.f;
    for (int side = 0; side < 2; ++side) {
      for (int k = 0; k < 4; ++k)
        _comb[side][k].resize(std::max<std::size_t>(
            1, static_cast<std::size_t>(static_cast<float>(kComb[k] + 23 * side) * scale)));
      for (int k = 0; k < 2; ++k)
        _all[side][k].resize(std::max<std::size_t>(
            1, static_cast<std::size_t>(static_cast<float>(kAllpass[k] + 23 * side) * scale)));
    }
    _feedback = 0.7f + 0.27f * std::clamp(i_room, 0.f, 1.f);
  }

  void Process(float i_in, float& o_left, float& o_right) {
    float out[2];
    for (int side = 0; side < 2; ++side) {
      float acc = 0.f;
      for (int k = 0; k < 4; ++k) {
        auto& line = _comb[side][k];
        std::size_t& p = _combPos[side][k];
        float y = line[p];
        _damp[side][k] = y * 0.7f + _damp[side][k] * 0.3f;
        line[p] = i_in + _damp[side][k] * _feedback;
        if (++p == line.size()) p = 0;
        acc += y;
      }
      for (int k = 0; k < 2; ++k) {
        auto& line = _all[side][k];
        std::size_t& p = _allPos[side][k];
        float b = line[p];
        line[p] = acc + b * 0.5f;
        if (++p == line.size()) p = 0;
        acc = b - acc;
      }
      out[side] = acc;
    }
    o_left = out[0];
    o_right = out[1];
  }

 private:
  std::vector<float> _comb[2][4];
  std::vector<float> _all[2][2];
  std::size_t _combPos[2][4] = {};
  std::size_t _allPos[2][2] = {};
  float _damp[2][4] = {};
  float _feedback;
};

}  // namespace

void RenderSong(const Song& i_song, int i_rate, std::vector<float>& o_samples, const std::atomic<bool>& i_cancel) {
  Mix mix;
  mix.frames = o_samples.size() / 2;
  mix.rate = static_cast<float>(i_rate);
  if (mix.frames == 0) return;
  mix.left.assign(mix.frames, 0.f);
  mix.right.assign(mix.frames, 0.f);
  mix.send.assign(mix.frames, 0.f);

  dsp::Rng rng(i_song.seed);
  for (const MusicNote& note : i_song.notes) {
    if (i_cancel.load(std::memory_order_relaxed)) return;
    RenderNote(note, i_song, mix, rng);
  }

  // The reverb runs round the circle: a warm-up pass over the end of the song first, so
  // the tail heard at the top is the one the end leaves behind.
  Reverb reverb(mix.rate, i_song.room);
  const std::size_t warm = std::min(mix.frames, static_cast<std::size_t>(4.f * mix.rate));
  float wl = 0.f, wr = 0.f;
  for (std::size_t f = mix.frames - warm; f < mix.frames; ++f) reverb.Process(mix.send[f] * 0.3f, wl, wr);
  for (std::size_t f = 0; f < mix.frames; ++f) {
    reverb.Process(mix.send[f] * 0.3f, wl, wr);
    mix.left[f] += wl * i_song.reverb;
    mix.right[f] += wr * i_song.reverb;
  }
  if (i_cancel.load(std::memory_order_relaxed)) return;

  // No DC, peak a little under full scale.
  double meanL = 0.0, meanR = 0.0;
  for (std::size_t f = 0; f < mix.frames; ++f) {
    meanL += static_cast<double>(mix.left[f]);
    meanR += static_cast<double>(mix.right[f]);
  }
  meanL /= static_cast<double>(mix.frames);
  meanR /= static_cast<double>(mix.frames);
  float peak = 0.f;
  for (std::size_t f = 0; f < mix.frames; ++f) {
    mix.left[f] -= static_cast<float>(meanL);
    mix.right[f] -= static_cast<float>(meanR);
    peak = std::max({peak, std::abs(mix.left[f]), std::abs(mix.right[f])});
  }
  const float gain = peak > 1e-9f ? 0.8f / peak : 0.f;
  for (std::size_t f = 0; f < mix.frames; ++f) {
    o_samples[2 * f] = mix.left[f] * gain;
    o_samples[2 * f + 1] = mix.right[f] * gain;
  }
}

}  // namespace rb
