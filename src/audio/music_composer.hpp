#pragma once
// A small sequencer for the looping music: a song is a list of notes on a beat grid played
// by a handful of synthesized instruments, mixed in stereo with a reverb (rendered by
// song_stream.hpp). The song is rendered as a circle: whatever rings past the end (note
// tails, reverb) wraps round to the start, so the loop point is as smooth as any other
// moment of the piece.
#include <cstdint>
#include <string_view>
#include <vector>

namespace rb {

enum class Inst {
  PAD,      // slow detuned saws, low-passed
  WARMPAD,  // darker and softer
  PLUCK,    // plucked string (harp, guitar)
  EPIANO,   // two-operator FM keys
  BELL,     // inharmonic FM bell
  BASS,     // filtered saw with a snappy envelope
  SUBBASS,  // round sine bass
  LEAD,     // square lead with delayed vibrato
  STRINGS,  // bowed saw, for ostinatos and long lines
  STAB,     // short brassy chord hit
  KICK,
  SNARE,
  HAT,
  OPENHAT,
  SHAKER,
  TOM,
  CRASH,
};

struct MusicNote {
  double beat;  // start, beats from the top of the song
  double len;   // held length, beats
  float midi;
  float vel;    // 0..1
  Inst inst;
  float pan;    // -1 left .. 1 right
};

struct Song {
  float bpm = 120.f;
  int bars = 16;
  int beatsPerBar = 4;
  float reverb = 0.25f;  // wet level
  float room = 0.8f;     // reverb size, 0..1
  std::uint32_t seed = 1;
  std::vector<MusicNote> notes{};

  double Seconds() const { return SecondsFor(bpm, bars, beatsPerBar); }
  static double SecondsFor(float i_bpm, int i_bars, int i_beatsPerBar) {
    return static_cast<double>(i_bars) * i_beatsPerBar * 60.0 / static_cast<double>(i_bpm);
  }
};

// Writes notes into a song on its beat grid.
class Composer {
 public:
  explicit Composer(Song& io_song) : _song(io_song) {}

  double BarBeat(int i_bar) const { return static_cast<double>(i_bar) * _song.beatsPerBar; }
  void Note(double i_beat, double i_len, float i_midi, float i_vel, Inst i_inst, float i_pan = 0.f);
  // Notes of a chord at once, spread a little across the stereo field.
  void Chord(double i_beat, double i_len, float i_root, const std::vector<int>& i_intervals, float i_vel,
             Inst i_inst, float i_spread = 0.4f);
  // One bar of 16th steps: 'X' accent, 'x' normal, 'o' soft, anything else a rest.
  void Steps(int i_bar, std::string_view i_steps, Inst i_inst, float i_vel, float i_midi = 60.f, float i_pan = 0.f);
  // A melody from text: "E5:1.5 D5:.5 r:1 C#5:1" (note:beats, r for a rest), from i_beat on.
  // Returns the beat after the last note.
  double Melody(double i_beat, std::string_view i_text, float i_vel, Inst i_inst, float i_pan = 0.f,
                float i_transpose = 0.f, double i_legato = 0.9);

 private:
  Song& _song;
};

// "C4" -> 60, "F#3" -> 54, "Bb5" -> 82; -1 for text that is no note.
float NoteNumber(std::string_view i_name);

}  // namespace rb
