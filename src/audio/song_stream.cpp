#include "audio/song_stream.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "audio/dsp.hpp"

namespace rb {

using dsp::kPi;
using dsp::kTwoPi;

namespace song_detail {

namespace {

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

constexpr float kTurnsPerRadian = 1.f / kTwoPi;

// The time constants of the exponential decays in an instrument's shape, in the order its
// loop uses them (0 for one it does not use).
constexpr std::array<float, 3> DecayTimes(Inst i_inst) {
  switch (i_inst) {
    case Inst::EPIANO: return {0.4f, 0.05f, 1.0f};    // FM index, shimmer, strike
    case Inst::BELL: return {0.8f, 0.f, 1.5f};        // FM index, -, strike
    case Inst::KICK: return {0.035f, 0.002f, 0.28f};  // pitch drop, click, body
    case Inst::SNARE: return {0.06f, 0.12f, 0.f};     // tone, noise
    case Inst::HAT: return {0.025f, 0.f, 0.f};
    case Inst::OPENHAT: return {0.18f, 0.f, 0.f};
    case Inst::SHAKER: return {0.04f, 0.f, 0.f};
    case Inst::TOM: return {0.05f, 0.02f, 0.22f};  // pitch drop, noise, strike
    case Inst::CRASH: return {0.f, 0.f, 0.9f};
    default: return {0.f, 0.f, 0.f};
  }
}

// The short linear attack of a strike, so nothing starts with a click (dsp::Strike without
// its decay; the drums' strikes with a decay of 1e9 s are exactly this).
float Ramp(float i_t, float i_attack) { return i_t < i_attack ? i_t / i_attack : 1.f; }

// Level of a held note: attack, decay to sustain, then a curved release to zero.
float Gate(float i_t, float i_held, float i_attack, float i_decay, float i_sustain, float i_release) {
  dsp::Adsr env{i_attack, i_decay, i_sustain, i_release};
  return env.At(i_t, i_held);
}

}  // namespace

// One note of a song, rendered a stretch at a time: whatever the stretches, the samples are
// those of one run from its first sample to its last. Its noise comes from its own copy of
// the song's random sequence, taken where the note begins.
class NoteVoice {
 public:
  NoteVoice(const MusicNote& i_note, const Song& i_song, float i_rate, std::size_t i_loopFrames,
            std::uint32_t i_rng)
      : _inst(i_note.inst), _rate(i_rate), _rng(i_rng) {
    const float secondsPerBeat = 60.f / i_song.bpm;
    _held = static_cast<float>(i_note.len) * secondsPerBeat;
    const Voicing v = VoicingOf(i_note.inst);
    _tail = v.tail;
    _send = v.send;
    const bool drum = IsDrum(i_note.inst);
    _total = (drum ? 0.f : _held) + v.tail;
    const std::size_t start = static_cast<std::size_t>(
        std::llround(i_note.beat * static_cast<double>(secondsPerBeat) * static_cast<double>(_rate)));
    _first = start % i_loopFrames;
    // Never longer than the loop itself, or a note would overlap its own start.
    _count = std::min(i_loopFrames, static_cast<std::size_t>(_total * _rate));
    _freq = dsp::MidiToHz(i_note.midi);
    _vel = i_note.vel * v.gain * (1.f + 0.06f * _rng.Bipolar());
    const float panAngle = (std::clamp(i_note.pan, -1.f, 1.f) + 1.f) * kPi * 0.25f;
    _gl = std::cos(panAngle) * 1.41421f;
    _gr = std::sin(panAngle) * 1.41421f;
    _nyquist = _rate * 0.45f;
    _o1 = dsp::Oscillator(dsp::Wave::SAW, _rng.Unit());
    _o2 = dsp::Oscillator(dsp::Wave::SAW, _rng.Unit());
    _o3 = dsp::Oscillator(dsp::Wave::SAW, _rng.Unit());

    // Plucked string (Karplus-Strong): a delay line of one period excited by a noise burst;
    // an allpass in the loop supplies the fraction of a sample that keeps high notes in tune.
    if (_inst == Inst::PLUCK) {
      float period = _rate / _freq;
      std::size_t len = static_cast<std::size_t>(std::max(2.f, std::floor(period - 0.6f)));
      float frac = std::clamp(period - 0.5f - static_cast<float>(len), 0.1f, 1.1f);
      _apCoef = (1.f - frac) / (1.f + frac);
      _string.resize(len);
      dsp::OnePole soft;
      soft.LowPass(_rate, std::min(_freq * 6.f, _nyquist));
      for (float& s : _string) s = soft.Process(_rng.Bipolar());
    }
    switch (_inst) {
      case Inst::HAT:
      case Inst::OPENHAT: _bq.HighPass(_rate, 7000.f, 0.8f); break;
      case Inst::SHAKER: _bq.BandPass(_rate, 6500.f, 1.2f); break;
      case Inst::SNARE: _bq.HighPass(_rate, 1500.f, 0.7f); break;
      case Inst::CRASH: _bq.HighPass(_rate, 5000.f, 0.6f); break;
      case Inst::TOM: _bq.LowPass(_rate, 900.f, 0.7f); break;
      default: break;
    }
  }

  std::size_t First() const { return _first; }
  std::size_t Count() const { return _count; }
  std::size_t Done() const { return _done; }
  std::size_t Left() const { return _count - _done; }
  std::uint32_t RngState() const { return _rng.State(); }

  // The random numbers the note's samples take (those of the set-up are taken already).
  std::size_t SampleDraws() const {
    switch (_inst) {
      case Inst::SNARE:
      case Inst::HAT:
      case Inst::OPENHAT:
      case Inst::SHAKER:
      case Inst::TOM:
      case Inst::CRASH: return _count;
      case Inst::KICK: {
        // Only the click of the first 20 ms is noise.
        std::size_t n = 0;
        while (n < _count && static_cast<float>(n) / _rate < 0.02f) ++n;
        return n;
      }
      default: return 0;
    }
  }

  // The next i_frames samples (at most Left()) added into the bus and the reverb send.
  void Run(std::size_t i_frames, float* io_left, float* io_right, float* io_send) {
    // One loop per instrument: the choice is made once a block, not once a sample.
    switch (_inst) {
      case Inst::PAD: RunAs<Inst::PAD>(i_frames, io_left, io_right, io_send); break;
      case Inst::WARMPAD: RunAs<Inst::WARMPAD>(i_frames, io_left, io_right, io_send); break;
      case Inst::PLUCK: RunAs<Inst::PLUCK>(i_frames, io_left, io_right, io_send); break;
      case Inst::EPIANO: RunAs<Inst::EPIANO>(i_frames, io_left, io_right, io_send); break;
      case Inst::BELL: RunAs<Inst::BELL>(i_frames, io_left, io_right, io_send); break;
      case Inst::BASS: RunAs<Inst::BASS>(i_frames, io_left, io_right, io_send); break;
      case Inst::SUBBASS: RunAs<Inst::SUBBASS>(i_frames, io_left, io_right, io_send); break;
      case Inst::LEAD: RunAs<Inst::LEAD>(i_frames, io_left, io_right, io_send); break;
      case Inst::STRINGS: RunAs<Inst::STRINGS>(i_frames, io_left, io_right, io_send); break;
      case Inst::STAB: RunAs<Inst::STAB>(i_frames, io_left, io_right, io_send); break;
      case Inst::KICK: RunAs<Inst::KICK>(i_frames, io_left, io_right, io_send); break;
      case Inst::SNARE: RunAs<Inst::SNARE>(i_frames, io_left, io_right, io_send); break;
      case Inst::HAT: RunAs<Inst::HAT>(i_frames, io_left, io_right, io_send); break;
      case Inst::OPENHAT: RunAs<Inst::OPENHAT>(i_frames, io_left, io_right, io_send); break;
      case Inst::SHAKER: RunAs<Inst::SHAKER>(i_frames, io_left, io_right, io_send); break;
      case Inst::TOM: RunAs<Inst::TOM>(i_frames, io_left, io_right, io_send); break;
      case Inst::CRASH: RunAs<Inst::CRASH>(i_frames, io_left, io_right, io_send); break;
      default: _done += std::min(i_frames, Left()); break;
    }
  }

 private:
  template <Inst kInst>
  void RunAs(std::size_t i_frames, float* io_left, float* io_right, float* io_send) {
    // The state in locals for the loop: the bus pointers could alias the members, which
    // would keep every filter and phase going through memory once a sample.
    const float rate = _rate, freq = _freq, held = _held, vel = _vel, gl = _gl, gr = _gr, send = _send;
    const float tail = _tail, total = _total, nyquist = _nyquist, apCoef = _apCoef;
    float* const line = _string.data();
    const std::size_t lineLength = _string.size();
    auto o1 = _o1, o2 = _o2, o3 = _o3, sq = _sq, tri = _tri;
    auto lp1 = _lp1, lp2 = _lp2;
    auto bq = _bq;
    auto rng = _rng;
    float phase = _phase, modPhase = _modPhase, apX1 = _apX1, apY1 = _apY1;
    std::size_t stringPos = _stringPos;
    const std::size_t end = _done + std::min(i_frames, Left());
    // The oscillators' phase steps for a steady pitch, once a block.
    using dsp::Oscillator;
    using dsp::Wave;
    float d1 = 0.f, d2 = 0.f, d3 = 0.f;
    switch (kInst) {
      case Inst::PAD:
      case Inst::WARMPAD:
        d1 = Oscillator::Increment(freq * 0.9954f, rate);
        d2 = Oscillator::Increment(freq * 1.0046f, rate);
        d3 = Oscillator::Increment(freq * 0.5f, rate);
        break;
      case Inst::BASS:
        d1 = Oscillator::Increment(freq, rate);
        d2 = Oscillator::Increment(freq * 0.5f, rate);
        break;
      case Inst::SUBBASS: d1 = Oscillator::Increment(freq, rate); break;
      case Inst::STRINGS:
        d1 = Oscillator::Increment(freq * 0.997f, rate);
        d2 = Oscillator::Increment(freq * 1.003f, rate);
        break;
      case Inst::STAB:
        d1 = Oscillator::Increment(freq * 0.995f, rate);
        d2 = Oscillator::Increment(freq, rate);
        d3 = Oscillator::Increment(freq * 1.005f, rate);
        break;
      default: break;
    }
    // The decays of the instrument's shape (exp(-t / tau) a sample): see DecayTimes.
    constexpr std::array<float, 3> taus = DecayTimes(kInst);
    dsp::Decay e1(taus[0] > 0.f ? taus[0] : 1.f, rate), e2(taus[1] > 0.f ? taus[1] : 1.f, rate),
        e3(taus[2] > 0.f ? taus[2] : 1.f, rate);
    // In runs of kChunk samples, ending on multiples of it: what moves every few samples
    // (filter sweeps, exact decays) is worked out before a run, so the run's loop makes no
    // calls and keeps the voice's state in registers.
    constexpr std::size_t kChunk = 16;
    std::size_t k = 0;
    for (std::size_t i = _done; i < end;) {
      const std::size_t stop = std::min(end, (i | (kChunk - 1)) + 1);
      switch (kInst) {
        case Inst::PAD:
        case Inst::WARMPAD:
          // The filters move every 32 samples (a run holds at most one such sample, its first).
          if ((i & 31) == 0) {
            const float t = static_cast<float>(i) / rate;
            const float cutoff =
                (kInst == Inst::WARMPAD ? 900.f : 1500.f) + 350.f * std::sin(kTwoPi * 0.2f * t);
            lp1.LowPass(rate, cutoff);
            lp2.LowPass(rate, cutoff);
          }
          break;
        case Inst::BASS:
        case Inst::STAB:
          if ((i & 15) == 0) {
            const float t = static_cast<float>(i) / rate;
            const float cutoff = kInst == Inst::BASS ? 250.f + 1800.f * std::exp(-t / 0.08f)
                                                     : 800.f + 2200.f * std::exp(-t / 0.15f);
            lp1.LowPass(rate, cutoff);
            lp2.LowPass(rate, cutoff);
          }
          break;
        case Inst::LEAD:
        case Inst::STRINGS:
          if (i == 0) {
            const float cutoff = kInst == Inst::LEAD ? 3500.f : 1800.f;
            lp1.LowPass(rate, cutoff);
            lp2.LowPass(rate, cutoff);
          }
          break;
        default: break;
      }
      if constexpr (taus[0] > 0.f) e1.Sync(i);
      if constexpr (taus[1] > 0.f) e2.Sync(i);
      if constexpr (taus[2] > 0.f) e3.Sync(i);
      // The stretch's samples, added into the buses after it in loops of their own.
      std::array<float, kChunk> values{};
      const std::size_t from = i, at = k;
      for (; i < stop; ++i) {
        const float t = static_cast<float>(i) / rate;
        float s = 0.f;
        switch (kInst) {
          case Inst::PAD:
          case Inst::WARMPAD: {
            constexpr bool warm = kInst == Inst::WARMPAD;
            float a = std::min(warm ? 1.0f : 0.6f, held * 0.35f);
            float env = Gate(t, held, a, 0.5f, 0.8f, tail);
            float x = o1.Step<Wave::SAW>(d1) + o2.Step<Wave::SAW>(d2);
            if (warm) x += 0.8f * tri.Step<Wave::TRIANGLE>(d3);
            s = lp2.ProcessShort(lp1.ProcessShort(x)) * env;
            break;
          }
          case Inst::PLUCK: {
            const std::size_t n = lineLength;
            float cur = line[stringPos];
            // The next place round the line without a division (the position is always below n).
            const std::size_t following = stringPos + 1 == n ? 0 : stringPos + 1;
            float avg = 0.5f * (cur + line[following]) * 0.996f;
            float ap = apCoef * avg + apX1 - apCoef * apY1;
            apX1 = avg;
            apY1 = ap;
            line[stringPos] = ap;
            stringPos = following;
            float fade = t > total - 0.1f ? std::max(0.f, (total - t) / 0.1f) : 1.f;
            s = cur * fade * (t < 0.002f ? t / 0.002f : 1.f);
            break;
          }
          case Inst::EPIANO: {
            float index = 1.8f * e1.Next();
            modPhase += freq / rate;
            phase += freq / rate;
            modPhase -= std::floor(modPhase);
            phase -= std::floor(phase);
            float x = dsp::SinTurns(phase + index * kTurnsPerRadian * dsp::SinTurns(modPhase));
            if (t < 0.4f && freq * 14.f < nyquist) x += 0.05f * e2.Next() * dsp::SinTurns(phase * 14.f);
            float rel = t > held ? std::max(0.f, 1.f - (t - held) / tail) : 1.f;
            s = x * Ramp(t, 0.002f) * e3.Next() * rel * rel;
            break;
          }
          case Inst::BELL: {
            float index = 2.f * e1.Next();
            modPhase += freq * 3.5f / rate;
            phase += freq / rate;
            modPhase -= std::floor(modPhase);
            phase -= std::floor(phase);
            float fade = t > total - 0.2f ? std::max(0.f, (total - t) / 0.2f) : 1.f;
            s = dsp::SinTurns(phase + index * kTurnsPerRadian * dsp::SinTurns(modPhase)) * Ramp(t, 0.002f) *
                e3.Next() * fade;
            break;
          }
          case Inst::BASS: {
            float env = Gate(t, held, 0.003f, 0.15f, 0.7f, tail);
            float x = o1.Step<Wave::SAW>(d1) + 0.5f * sq.Step<Wave::SQUARE>(d2);
            s = lp2.ProcessShort(lp1.ProcessShort(x)) * env;
            break;
          }
          case Inst::SUBBASS: {
            phase += freq / rate;
            phase -= std::floor(phase);
            float env = Gate(t, held, 0.01f, 0.3f, 0.8f, tail);
            s = (dsp::SinTurns(phase) + 0.2f * tri.Step<Wave::TRIANGLE>(d1)) * env;
            break;
          }
          case Inst::LEAD: {
            float env = Gate(t, held, 0.01f, 0.2f, 0.7f, tail);
            float vib = t > 0.25f ? 0.2f * std::min((t - 0.25f) / 0.3f, 1.f) * dsp::SinTurns(5.5f * t) : 0.f;
            s = lp2.ProcessShort(lp1.ProcessShort(
                    sq.Step<Wave::SQUARE>(Oscillator::Increment(freq * dsp::Semitones(vib), rate)))) *
                env;
            break;
          }
          case Inst::STRINGS: {
            float env = Gate(t, held, std::min(0.15f, held * 0.2f + 0.005f), 0.1f, 0.7f, tail);
            float x = o1.Step<Wave::SAW>(d1) + o2.Step<Wave::SAW>(d2);
            s = lp2.ProcessShort(lp1.ProcessShort(x)) * env;
            break;
          }
          case Inst::STAB: {
            float env = Gate(t, held, 0.005f, 0.2f, 0.3f, tail);
            float x = o1.Step<Wave::SAW>(d1) + o2.Step<Wave::SAW>(d2) + o3.Step<Wave::SAW>(d3);
            s = lp2.ProcessShort(lp1.ProcessShort(x)) * env;
            break;
          }
          case Inst::KICK: {
            float kf = 45.f + 115.f * e1.Next();
            phase += kf / rate;
            phase -= std::floor(phase);
            float click = t < 0.02f ? rng.Bipolar() * e2.Next() * 0.3f : 0.f;
            s = (dsp::SinTurns(phase) * e3.Next() + click) * Ramp(t, 0.001f);
            break;
          }
          case Inst::SNARE: {
            phase += 185.f / rate;
            phase -= std::floor(phase);
            float tone = dsp::SinTurns(phase) * e1.Next() * 0.5f;
            float noise = bq.Process(rng.Bipolar()) * e2.Next();
            s = (tone + noise) * Ramp(t, 0.001f);
            break;
          }
          case Inst::HAT:
          case Inst::OPENHAT: {
            s = bq.Process(rng.Bipolar()) * Ramp(t, 0.0005f) * e1.Next();
            break;
          }
          case Inst::SHAKER: s = bq.Process(rng.Bipolar()) * Ramp(t, 0.01f) * e1.Next(); break;
          case Inst::TOM: {
            float tf = freq * (1.f + 0.5f * e1.Next());
            phase += tf / rate;
            phase -= std::floor(phase);
            float noise = bq.Process(rng.Bipolar()) * e2.Next() * 0.3f;
            s = (dsp::SinTurns(phase) + noise) * Ramp(t, 0.001f) * e3.Next();
            break;
          }
          case Inst::CRASH: {
            float fade = t > total - 0.2f ? std::max(0.f, (total - t) / 0.2f) : 1.f;
            s = bq.Process(rng.Bipolar()) * Ramp(t, 0.001f) * e3.Next() * fade;
            break;
          }
        }
        values[i - from] = s * vel;
      }
      const std::size_t n = stop - from;
      for (std::size_t j = 0; j < n; ++j) io_left[at + j] += values[j] * gl;
      for (std::size_t j = 0; j < n; ++j) io_right[at + j] += values[j] * gr;
      for (std::size_t j = 0; j < n; ++j) io_send[at + j] += values[j] * send;
      k += n;
    }
    _o1 = o1;
    _o2 = o2;
    _o3 = o3;
    _sq = sq;
    _tri = tri;
    _lp1 = lp1;
    _lp2 = lp2;
    _bq = bq;
    _rng = rng;
    _phase = phase;
    _modPhase = modPhase;
    _stringPos = stringPos;
    _apX1 = apX1;
    _apY1 = apY1;
    _done = end;
  }

  Inst _inst;
  float _rate;
  dsp::Rng _rng;
  float _held = 0.f, _tail = 0.f, _send = 0.f, _total = 0.f;
  std::size_t _first = 0, _count = 0, _done = 0;
  float _freq = 0.f, _vel = 0.f, _gl = 0.f, _gr = 0.f, _nyquist = 0.f;
  dsp::Oscillator _o1, _o2, _o3;
  dsp::Oscillator _sq{dsp::Wave::SQUARE}, _tri{dsp::Wave::TRIANGLE};
  dsp::OnePole _lp1, _lp2;
  dsp::Biquad _bq;
  float _phase = 0.f, _modPhase = 0.f;
  std::vector<float> _string;
  std::size_t _stringPos = 0;
  float _apCoef = 0.f, _apX1 = 0.f, _apY1 = 0.f;
};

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

  // Process over i_n samples of i_in (each times i_scale), with the lines' places and the
  // damping in locals: the same samples, without going through memory for them each time.
  void Run(const float* i_in, float i_scale, std::size_t i_n, float* o_left, float* o_right) {
    for (int side = 0; side < 2; ++side) {
      float* out = side == 0 ? o_left : o_right;
      float* comb[4];
      std::size_t combLen[4], combPos[4];
      float damp[4];
      for (int k = 0; k < 4; ++k) {
        comb[k] = _comb[side][k].data();
        combLen[k] = _comb[side][k].size();
        combPos[k] = _combPos[side][k];
        damp[k] = _damp[side][k];
      }
      float* all[2];
      std::size_t allLen[2], allPos[2];
      for (int k = 0; k < 2; ++k) {
        all[k] = _all[side][k].data();
        allLen[k] = _all[side][k].size();
        allPos[k] = _allPos[side][k];
      }
      const float feedback = _feedback;
      for (std::size_t n = 0; n < i_n; ++n) {
        const float in = i_in[n] * i_scale;
        float acc = 0.f;
        for (int k = 0; k < 4; ++k) {
          const float y = comb[k][combPos[k]];
          damp[k] = y * 0.7f + damp[k] * 0.3f;
          comb[k][combPos[k]] = in + damp[k] * feedback;
          if (++combPos[k] == combLen[k]) combPos[k] = 0;
          acc += y;
        }
        for (int k = 0; k < 2; ++k) {
          const float b = all[k][allPos[k]];
          all[k][allPos[k]] = acc + b * 0.5f;
          if (++allPos[k] == allLen[k]) allPos[k] = 0;
          acc = b - acc;
        }
        out[n] = acc;
      }
      for (int k = 0; k < 4; ++k) {
        _combPos[side][k] = combPos[k];
        _damp[side][k] = damp[k];
      }
      for (int k = 0; k < 2; ++k) _allPos[side][k] = allPos[k];
    }
  }

 private:
  std::vector<float> _comb[2][4];
  std::vector<float> _all[2][2];
  std::size_t _combPos[2][4] = {};
  std::size_t _allPos[2][2] = {};
  float _damp[2][4] = {};
  float _feedback;
};

// Where a stream is in the loop: the notes sounding (by note index, the order their samples
// are summed in, as in the whole render) and the reverb.
struct Cursor {
  Cursor(float i_rate, float i_room) : reverb(i_rate, i_room) {}

  struct Active {
    std::size_t note;
    std::size_t delay;  // frames of the current block before its first sample
    NoteVoice voice;
  };
  std::size_t pos = 0;   // next frame of the loop
  std::size_t next = 0;  // into SongPlan::_byFrame: the next note to begin
  std::vector<Active> active;
  Reverb reverb;
};

}  // namespace song_detail

using song_detail::Cursor;
using song_detail::NoteVoice;
using song_detail::Reverb;

namespace {

constexpr std::size_t kBlock = 1024;

// The warm-up of the reverb: the end of the song feeds it before the top is heard.
std::size_t WarmFrames(float i_rate, std::size_t i_frames) {
  return std::min(i_frames, static_cast<std::size_t>(4.f * i_rate));
}

}  // namespace

// ---- the whole loop at once ----

void RenderSong(const Song& i_song, int i_rate, std::vector<float>& o_samples,
                const std::atomic<bool>& i_cancel) {
  const std::size_t frames = o_samples.size() / 2;
  const float rate = static_cast<float>(i_rate);
  if (frames == 0) return;
  std::vector<float> left(frames, 0.f), right(frames, 0.f), send(frames, 0.f);

  dsp::Rng rng(i_song.seed);
  for (const MusicNote& note : i_song.notes) {
    if (i_cancel.load(std::memory_order_relaxed)) return;
    NoteVoice voice(note, i_song, rate, frames, rng.State());
    // Round the circle: up to the end, then on from the top.
    const std::size_t first = voice.First();
    const std::size_t before = std::min(voice.Count(), frames - first);
    voice.Run(before, &left[first], &right[first], &send[first]);
    voice.Run(voice.Left(), left.data(), right.data(), send.data());
    rng = dsp::Rng(voice.RngState());
  }

  // The reverb runs round the circle: a warm-up pass over the end of the song first, so
  // the tail heard at the top is the one the end leaves behind.
  Reverb reverb(rate, i_song.room);
  const std::size_t warm = WarmFrames(rate, frames);
  float wl = 0.f, wr = 0.f;
  for (std::size_t f = frames - warm; f < frames; ++f) reverb.Process(send[f] * 0.3f, wl, wr);
  for (std::size_t f = 0; f < frames; ++f) {
    reverb.Process(send[f] * 0.3f, wl, wr);
    left[f] += wl * i_song.reverb;
    right[f] += wr * i_song.reverb;
  }
  if (i_cancel.load(std::memory_order_relaxed)) return;

  // No DC, peak a little under full scale.
  double meanL = 0.0, meanR = 0.0;
  for (std::size_t f = 0; f < frames; ++f) {
    meanL += static_cast<double>(left[f]);
    meanR += static_cast<double>(right[f]);
  }
  meanL /= static_cast<double>(frames);
  meanR /= static_cast<double>(frames);
  float peak = 0.f;
  for (std::size_t f = 0; f < frames; ++f) {
    left[f] -= static_cast<float>(meanL);
    right[f] -= static_cast<float>(meanR);
    peak = std::max({peak, std::abs(left[f]), std::abs(right[f])});
  }
  const float gain = peak > 1e-9f ? 0.8f / peak : 0.f;
  for (std::size_t f = 0; f < frames; ++f) {
    o_samples[2 * f] = left[f] * gain;
    o_samples[2 * f + 1] = right[f] * gain;
  }
}

// ---- a block at a time ----

SongPlan::SongPlan() = default;
SongPlan::~SongPlan() = default;

void SongPlan::SeekCold(Cursor& io_c, std::size_t i_frame) const {
  // Notes that began before the frame and still sound there are run up to it unheard.
  std::array<float, kBlock> l{}, r{}, s{};
  io_c.active.clear();
  for (std::size_t note = 0; note < _starts.size(); ++note) {
    const NoteStart& st = _starts[note];
    const std::size_t into = (i_frame + _frames - st.frame) % _frames;
    if (into == 0 || into >= st.count) continue;
    NoteVoice voice(_song.notes[note], _song, _rate, _frames, st.rng);
    while (voice.Done() < into)
      voice.Run(std::min(kBlock, into - voice.Done()), l.data(), r.data(), s.data());
    io_c.active.push_back(Cursor::Active{note, 0, std::move(voice)});
  }
  io_c.pos = i_frame;
  io_c.next = static_cast<std::size_t>(
      std::lower_bound(_byFrame.begin(), _byFrame.end(), i_frame,
                       [this](std::size_t note, std::size_t frame) { return _starts[note].frame < frame; }) -
      _byFrame.begin());
}

void SongPlan::RenderDry(Cursor& io_c, std::size_t i_n, float* o_left, float* o_right, float* o_send) const {
  std::fill(o_left, o_left + i_n, 0.f);
  std::fill(o_right, o_right + i_n, 0.f);
  std::fill(o_send, o_send + i_n, 0.f);
  const std::size_t end = io_c.pos + i_n;
  while (io_c.next < _byFrame.size() && _starts[_byFrame[io_c.next]].frame < end) {
    const std::size_t note = _byFrame[io_c.next++];
    const NoteStart& st = _starts[note];
    if (st.count == 0) continue;
    auto at = std::lower_bound(io_c.active.begin(), io_c.active.end(), note,
                               [](const Cursor::Active& a, std::size_t n) { return a.note < n; });
    io_c.active.insert(at, Cursor::Active{note, st.frame - io_c.pos,
                                          NoteVoice(_song.notes[note], _song, _rate, _frames, st.rng)});
  }
  for (Cursor::Active& a : io_c.active) {
    const std::size_t len = std::min(a.voice.Left(), i_n - a.delay);
    a.voice.Run(len, o_left + a.delay, o_right + a.delay, o_send + a.delay);
    a.delay = 0;
  }
  std::erase_if(io_c.active, [](const Cursor::Active& a) { return a.voice.Left() == 0; });
  io_c.pos = end;
}

std::shared_ptr<const SongPlan> SongPlan::Make(const Song& i_song, int i_rate, std::size_t i_frames,
                                               const std::atomic<bool>& i_cancel) {
  std::shared_ptr<SongPlan> plan(new SongPlan());
  plan->_song = i_song;
  plan->_rate = static_cast<float>(i_rate);
  plan->_frames = i_frames;
  if (i_frames == 0) return plan;
  const float rate = plan->_rate;

  // Where each note starts, and the random state the whole render would hand it.
  dsp::Rng rng(i_song.seed);
  plan->_starts.reserve(i_song.notes.size());
  for (const MusicNote& note : i_song.notes) {
    const std::uint32_t state = rng.State();
    NoteVoice voice(note, i_song, rate, i_frames, state);
    plan->_starts.push_back({voice.First(), voice.Count(), state});
    rng = dsp::Rng(voice.RngState());
    for (std::size_t k = voice.SampleDraws(); k > 0; --k) rng.NextU32();
  }
  plan->_byFrame.resize(plan->_starts.size());
  for (std::size_t k = 0; k < plan->_byFrame.size(); ++k) plan->_byFrame[k] = k;
  std::stable_sort(plan->_byFrame.begin(), plan->_byFrame.end(), [&](std::size_t a, std::size_t b) {
    return plan->_starts[a].frame < plan->_starts[b].frame;
  });

  std::vector<float> left(kBlock), right(kBlock), send(kBlock), wetL(kBlock), wetR(kBlock);

  // The reverb as the end of the song leaves it.
  Cursor warm(rate, i_song.room);
  plan->SeekCold(warm, i_frames - WarmFrames(rate, i_frames));
  while (warm.pos < i_frames) {
    if (i_cancel.load(std::memory_order_relaxed)) return nullptr;
    const std::size_t n = std::min(kBlock, i_frames - warm.pos);
    plan->RenderDry(warm, n, left.data(), right.data(), send.data());
    warm.reverb.Run(send.data(), 0.3f, n, wetL.data(), wetR.data());
  }

  // The loop point: the notes that ring over it, and that reverb.
  plan->_top = std::make_unique<Cursor>(rate, i_song.room);
  plan->SeekCold(*plan->_top, 0);
  plan->_top->reverb = warm.reverb;

  // One pass over the loop for its DC offset and its peak.
  Cursor pass = *plan->_top;
  double sumL = 0.0, sumR = 0.0;
  float minL = 0.f, maxL = 0.f, minR = 0.f, maxR = 0.f;
  bool any = false;
  while (pass.pos < i_frames) {
    if (i_cancel.load(std::memory_order_relaxed)) return nullptr;
    const std::size_t n = std::min(kBlock, i_frames - pass.pos);
    plan->RenderDry(pass, n, left.data(), right.data(), send.data());
    pass.reverb.Run(send.data(), 0.3f, n, wetL.data(), wetR.data());
    for (std::size_t k = 0; k < n; ++k) {
      const float l = left[k] + wetL[k] * i_song.reverb;
      const float r = right[k] + wetR[k] * i_song.reverb;
      sumL += static_cast<double>(l);
      sumR += static_cast<double>(r);
      if (!any) {
        minL = maxL = l;
        minR = maxR = r;
        any = true;
      }
      minL = std::min(minL, l);
      maxL = std::max(maxL, l);
      minR = std::min(minR, r);
      maxR = std::max(maxR, r);
    }
  }
  plan->_meanL = static_cast<float>(sumL / static_cast<double>(i_frames));
  plan->_meanR = static_cast<float>(sumR / static_cast<double>(i_frames));
  // The farthest sample from the mean is the highest or the lowest one.
  const float peak = std::max({std::abs(maxL - plan->_meanL), std::abs(minL - plan->_meanL),
                               std::abs(maxR - plan->_meanR), std::abs(minR - plan->_meanR)});
  plan->_gain = peak > 1e-9f ? 0.8f / peak : 0.f;
  return plan;
}

SongStream::SongStream(std::shared_ptr<const SongPlan> i_plan)
    : _plan(std::move(i_plan)), _left(kBlock), _right(kBlock), _send(kBlock), _wetL(kBlock), _wetR(kBlock) {
  if (_plan && _plan->_top) {
    _cursor = std::make_unique<Cursor>(*_plan->_top);
    // Room for the busiest moment, so the audio thread seldom allocates.
    _cursor->active.reserve(std::max<std::size_t>(_cursor->active.size(), 128));
  }
}

SongStream::~SongStream() = default;

std::size_t SongStream::Position() const { return _cursor ? _cursor->pos : 0; }

void SongStream::Read(std::span<float> o_samples) {
  const std::size_t frames = o_samples.size() / 2;
  if (!_cursor) {
    std::fill(o_samples.begin(), o_samples.end(), 0.f);
    return;
  }
  const SongPlan& plan = *_plan;
  const float wet = plan._song.reverb;
  std::size_t done = 0;
  while (done < frames) {
    if (_cursor->pos == plan._frames) {
      // The top again: the notes ringing over the end carry on, the reverb is the one the
      // top always starts from (the loop repeats exactly).
      _cursor->pos = 0;
      _cursor->next = 0;
      _cursor->reverb = plan._top->reverb;
    }
    const std::size_t n = std::min({kBlock, frames - done, plan._frames - _cursor->pos});
    plan.RenderDry(*_cursor, n, _left.data(), _right.data(), _send.data());
    _cursor->reverb.Run(_send.data(), 0.3f, n, _wetL.data(), _wetR.data());
    for (std::size_t k = 0; k < n; ++k) {
      const float l = (_left[k] + _wetL[k] * wet) - plan._meanL;
      const float r = (_right[k] + _wetR[k] * wet) - plan._meanR;
      o_samples[2 * (done + k)] = std::clamp(l * plan._gain, -1.f, 1.f);
      o_samples[2 * (done + k) + 1] = std::clamp(r * plan._gain, -1.f, 1.f);
    }
    done += n;
  }
}

}  // namespace rb
