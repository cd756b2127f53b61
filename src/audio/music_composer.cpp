/*
 * Turns chords, step patterns and melody strings into timed notes appended to a song. Chord, Steps
 * and Melody work out beat, pitch and pan, then hand over to Note, which does the one write. Notes
 * stay in call order rather than beat order, and nothing here checks them against the song's
 * length.
 */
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
    // Pans run evenly from -i_spread to i_spread in list order: three tones at 0.4 land at -0.4, 0
    // and 0.4. A lone tone stays centred, which also avoids dividing by zero.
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
  // The octave must be present and use up the rest of the text, so "C" and "C4x" both fail.
  if (ec != std::errc{} || end != i_name.data() + i_name.size()) return -1.f;
  // The accidental is added without wrapping, so "Cb4" gives 60 - 1 = 59, the same as "B3".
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
    // Rests and unreadable names still take up their time, keeping later notes on the grid.
    // i_legato shortens only the sounding length.
    beat += len;
  }
  return beat;
}

}  // namespace rb
