// The four music loops. Each is composed bar by bar on the sequencer and is over a minute
// long before it repeats:
//   Lobby  - calm: C major sevenths, harp arpeggios, electric piano tune, shaker.
//   Game   - driving: A minor at 128 BPM, four-on-the-floor, pumping bass, square lead.
//   Boss   - tense: D minor/phrygian at 140 BPM, string ostinato, toms, clustered pads.
//   Revive - warm: E flat major at 72 BPM, soft pads, bells, harp and keys.
#include "audio/music_composer.hpp"
#include "audio/song_stream.hpp"
#include "audio/sound_recipes.hpp"

namespace rb {

namespace {

using Ints = std::vector<int>;
const Ints kMaj = {0, 4, 7};
const Ints kMin = {0, 3, 7};
const Ints kMaj7 = {0, 4, 7, 11};
const Ints kMin7 = {0, 3, 7, 10};
const Ints kSix = {0, 4, 7, 9};
const Ints kDom7 = {0, 4, 7, 10};
const Ints k7Sus = {0, 5, 7, 10};
const Ints kMinB9 = {0, 3, 7, 13};  // the clash that keeps the boss uneasy

struct Harmony {
  float root;  // MIDI note of the chord's root, around the third octave
  const Ints* chord;
};

float N(const char* i_name) { return NoteNumber(i_name); }

// Chord tones climbing over two octaves, in eighths: the harp figure of the calm pieces.
void Arpeggio(Composer& c, int i_bar, const Harmony& i_h, float i_vel, float i_octaveUp, int i_steps = 8) {
  const Ints& ch = *i_h.chord;
  static constexpr int kOrder[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  for (int k = 0; k < i_steps; ++k) {
    int idx = kOrder[k % 8];
    int tone = ch[static_cast<std::size_t>(idx) % ch.size()] + 12 * (idx / static_cast<int>(ch.size()));
    float pan = (k % 2 ? 0.35f : -0.35f);
    c.Note(c.BarBeat(i_bar) + 0.5 * k, 0.5, i_h.root + i_octaveUp + static_cast<float>(tone), i_vel, Inst::PLUCK, pan);
  }
}

// ---- Lobby ----
constexpr float kLobbyBpm = 88.f;
constexpr int kLobbyBars = 24;

Song Lobby() {
  Song s{.bpm = kLobbyBpm, .bars = kLobbyBars, .reverb = 0.35f, .room = 0.85f, .seed = 101};
  Composer c(s);
  const Harmony a[4] = {{N("C3"), &kMaj7}, {N("A2"), &kMin7}, {N("F2"), &kMaj7}, {N("G2"), &kSix}};
  const Harmony b[4] = {{N("E2"), &kMin7}, {N("A2"), &kMin7}, {N("D3"), &kMin7}, {N("G2"), &k7Sus}};
  // Sections of four bars: A A B A B A.
  const Harmony* plan[6] = {a, a, b, a, b, a};
  for (int bar = 0; bar < kLobbyBars; ++bar) {
    const Harmony& h = plan[bar / 4][bar % 4];
    c.Chord(c.BarBeat(bar), 4.0, h.root + 12.f, *h.chord, 0.55f, Inst::PAD, 0.6f);
    Arpeggio(c, bar, h, 0.4f, 12.f);
    if (bar >= 4 && bar < 20) {
      c.Note(c.BarBeat(bar), 1.8, h.root, 0.6f, Inst::SUBBASS);
      c.Note(c.BarBeat(bar) + 2.0, 1.8, h.root + (bar % 2 ? 7.f : 0.f), 0.5f, Inst::SUBBASS);
      c.Steps(bar, "..o...x...o...x.", Inst::SHAKER, 0.5f, 60.f, 0.3f);
      c.Steps(bar, "x...............", Inst::KICK, 0.25f);
    }
  }
  const char* tuneA =
      "E5:1.5 D5:.5 C5:1 G4:1 A4:1.5 C5:.5 E5:2 F5:1 E5:.5 C5:.5 A4:1 C5:1 D5:3 r:1";
  const char* tuneA2 =
      "E5:1 G5:1 E5:1 C5:1 A4:1 C5:1 E5:1 A5:1 G5:1.5 F5:.5 E5:1 C5:1 D5:2 B4:1 G4:1";
  const char* tuneB = "B4:1 D5:1 E5:1.5 D5:.5 C5:1 E5:1 A5:2 F5:1 E5:1 D5:1 C5:1 D5:1.5 E5:.5 D5:2";
  c.Melody(c.BarBeat(4), tuneA, 0.6f, Inst::EPIANO, -0.1f);
  c.Melody(c.BarBeat(8), tuneB, 0.6f, Inst::EPIANO, -0.1f);
  c.Melody(c.BarBeat(12), tuneA2, 0.6f, Inst::EPIANO, -0.1f);
  c.Melody(c.BarBeat(16), tuneB, 0.55f, Inst::EPIANO, -0.1f);
  // A bell answering the tune the second time round.
  c.Melody(c.BarBeat(16), "r:2 G5:2 r:2 E6:2 r:2 A5:2 r:2 B5:2", 0.35f, Inst::BELL, 0.4f);
  c.Melody(c.BarBeat(20), "E5:2 G4:2 A4:4", 0.45f, Inst::EPIANO, -0.1f);
  return s;
}

// ---- Game ----
constexpr float kGameBpm = 128.f;
constexpr int kGameBars = 36;

Song Game() {
  Song s{.bpm = kGameBpm, .bars = kGameBars, .reverb = 0.18f, .room = 0.6f, .seed = 202};
  Composer c(s);
  const Harmony a[4] = {{N("A2"), &kMin}, {N("F2"), &kMaj}, {N("C3"), &kMaj}, {N("G2"), &kMaj}};
  const Harmony b[4] = {{N("D3"), &kMin}, {N("A2"), &kMin}, {N("F2"), &kMaj}, {N("E2"), &kMaj}};
  for (int bar = 0; bar < kGameBars; ++bar) {
    const bool breakdown = bar >= 28 && bar < 32;
    const bool chorus = (bar >= 20 && bar < 28) || bar >= 32;
    const Harmony& h = chorus ? b[bar % 4] : a[bar % 4];
    // Drums.
    if (!breakdown) {
      c.Steps(bar, "x...x...x...x...", Inst::KICK, 0.9f);
      c.Steps(bar, bar >= 4 ? "....x.......x..." : "................", Inst::SNARE, 0.8f);
    } else {
      c.Steps(bar, bar == 31 ? "x.x.x.x.xxxxXXXX" : "x.......x.......", bar == 31 ? Inst::SNARE : Inst::KICK,
              0.6f);
    }
    c.Steps(bar, bar >= 12 ? "xxoxxxoxxxoxxxox" : "x.o.x.o.x.o.x.o.", Inst::HAT, 0.6f, 60.f, 0.25f);
    if (bar >= 12 && !breakdown) c.Steps(bar, "..x...x...x...x.", Inst::OPENHAT, 0.4f, 60.f, -0.25f);
    if (bar == 4 || bar == 12 || bar == 20 || bar == 32) c.Steps(bar, "X...............", Inst::CRASH, 0.8f);
    if (bar == 27 || bar == 35) c.Steps(bar, "........x.x.xxxx", Inst::TOM, 0.6f, 45.f);
    // Pumping eighths on the root, jumping octaves.
    static constexpr int kBassLine[8] = {0, 0, 12, 0, 0, 0, 12, 7};
    for (int k = 0; k < 8; ++k)
      c.Note(c.BarBeat(bar) + 0.5 * k, 0.4, h.root - 12.f + static_cast<float>(kBassLine[k]), 0.8f, Inst::BASS);
    // Offbeat chord stabs, then a sixteenth arpeggio once the lead comes in.
    if (bar >= 4) {
      for (double beat : {0.5, 1.5, 2.5, 3.25}) c.Chord(c.BarBeat(bar) + beat, 0.25, h.root + 12.f, *h.chord, 0.7f, Inst::STAB);
    }
    if (bar >= 12 || breakdown) {
      const Ints& ch = *h.chord;
      for (int k = 0; k < 16; ++k) {
        int tone = ch[static_cast<std::size_t>(k) % ch.size()] + 12 * ((k / 3) % 2);
        c.Note(c.BarBeat(bar) + 0.25 * k, 0.2, h.root + 24.f + static_cast<float>(tone), 0.35f, Inst::PLUCK,
               k % 2 ? 0.5f : -0.5f);
      }
    }
  }
  const char* leadA =
      "A4:.5 C5:.5 E5:.5 A5:1 G5:.5 E5:1 F5:.75 E5:.75 C5:.5 A4:1 C5:1 "
      "G5:.5 E5:.5 C5:.5 G4:.5 C5:1 E5:1 D5:1 B4:1 G4:1 D5:1 "
      "A4:.5 C5:.5 E5:.5 A5:1 B5:.5 C6:1 A5:.75 G5:.75 F5:.5 C5:1 F5:1 "
      "E5:.5 G5:.5 C6:1 B5:.5 G5:.5 E5:1 D5:1.5 E5:.5 G5:1 B5:1";
  const char* leadB =
      "D5:1 F5:1 A5:1.5 G5:.5 E5:1 C5:1 A4:1 E5:1 F5:.5 G5:.5 A5:1 C6:1 A5:1 G#5:2 E5:1 B4:1 "
      "D5:.5 F5:.5 A5:.5 D6:1.5 C6:1 B5:.5 A5:.5 E5:1 C5:1 E5:1 F5:1 A5:1 C6:1 D6:1 B5:2 G#5:1 E5:1";
  c.Melody(c.BarBeat(12), leadA, 0.7f, Inst::LEAD, 0.1f);
  c.Melody(c.BarBeat(20), leadB, 0.7f, Inst::LEAD, 0.1f);
  c.Melody(c.BarBeat(32), "D5:1 F5:1 A5:2 E5:1 C5:1 A4:2 F5:1 A5:1 C6:2 B5:2 G#5:2", 0.6f, Inst::LEAD, 0.1f);
  return s;
}

// ---- Boss ----
constexpr float kBossBpm = 140.f;
constexpr int kBossBars = 40;

Song Boss() {
  Song s{.bpm = kBossBpm, .bars = kBossBars, .reverb = 0.25f, .room = 0.75f, .seed = 303};
  Composer c(s);
  // Two bars on each chord: Dm Dm Eb Eb Dm Dm Bb A, five times.
  const Harmony cycle[8] = {{N("D3"), &kMinB9}, {N("D3"), &kMinB9}, {N("D#3"), &kMaj}, {N("D#3"), &kMaj},
                            {N("D3"), &kMin},   {N("D3"), &kMin},   {N("A#2"), &kMaj}, {N("A2"), &kDom7}};
  for (int bar = 0; bar < kBossBars; ++bar) {
    const Harmony& h = cycle[bar % 8];
    const int section = bar / 8;  // 0 intro, 1 drums, 2 theme, 3 theme high, 4 back down
    // The ostinato: restless sixteenths on the root with a sting of the flat sixth.
    static constexpr int kOstinato[16] = {0, 0, 12, 0, 0, 0, 10, 0, 0, 0, 8, 0, 0, 7, 0, 1};
    for (int k = 0; k < 16; ++k)
      c.Note(c.BarBeat(bar) + 0.25 * k, 0.2, h.root + static_cast<float>(kOstinato[k]), k % 4 ? 0.6f : 0.85f,
             Inst::STRINGS, k % 2 ? 0.3f : -0.3f);
    if (bar % 2 == 0) c.Chord(c.BarBeat(bar), 8.0, h.root + 12.f, *h.chord, 0.4f, Inst::PAD, 0.7f);
    c.Note(c.BarBeat(bar), 3.5, h.root - 12.f, 0.7f, Inst::SUBBASS);
    c.Steps(bar, "x.....x...x.....", Inst::KICK, 0.95f);
    if (section >= 1) {
      c.Steps(bar, "........x.......", Inst::SNARE, 0.85f);
      c.Steps(bar, "x..x..x...x.x...", Inst::TOM, 0.55f, 43.f, -0.3f);
      if (bar % 2 == 0) c.Chord(c.BarBeat(bar), 0.5, h.root, {0, 7, 12}, 0.9f, Inst::STAB, 0.5f);
    }
    if (section == 3) c.Steps(bar, "xoxoxoxoxoxoxoxo", Inst::HAT, 0.5f, 60.f, 0.3f);
    else if (section >= 1) c.Steps(bar, "x.x.x.x.x.x.x.x.", Inst::HAT, 0.45f, 60.f, 0.3f);
    if (section == 4 && bar % 2 == 1) c.Steps(bar, "............x.xx", Inst::TOM, 0.5f, 50.f, 0.3f);
    if (bar % 8 == 0 && section >= 1) c.Steps(bar, "X...............", Inst::CRASH, 0.7f);
  }
  // Eight bars of theme, then its answer an octave up over the same chords.
  const char* theme = "D5:3 E5:1 F5:2 E5:1 D5:1 D#5:4 D5:2 C#5:2 D5:3 F5:1 A5:2 G5:1 F5:1 G5:2 F5:1 D#5:1 C#5:4";
  const char* answer = "D5:3 E5:1 F5:2 E5:1 D5:1 D#5:4 G5:2 F5:2 F5:3 E5:1 D5:2 A#4:2 A4:4 C#5:4";
  c.Melody(c.BarBeat(16), theme, 0.8f, Inst::STRINGS, 0.f, 0.f, 0.98);
  c.Melody(c.BarBeat(24), answer, 0.65f, Inst::LEAD, 0.1f, 12.f, 0.95);
  c.Melody(c.BarBeat(24), answer, 0.7f, Inst::STRINGS, -0.1f, 0.f, 0.98);
  return s;
}

// ---- Revive ----
constexpr float kReviveBpm = 72.f;
constexpr int kReviveBars = 20;

Song Revive() {
  Song s{.bpm = kReviveBpm, .bars = kReviveBars, .reverb = 0.4f, .room = 0.9f, .seed = 404};
  Composer c(s);
  const Harmony first[4] = {{N("D#3"), &kMaj}, {N("C3"), &kMin7}, {N("G#2"), &kMaj7}, {N("A#2"), &kMaj}};
  const Harmony second[4] = {{N("D#3"), &kMaj}, {N("G#2"), &kMaj}, {N("F2"), &kMin7}, {N("A#2"), &k7Sus}};
  // Four-bar sections: first, first, second, first, second.
  const Harmony* plan[5] = {first, first, second, first, second};
  for (int bar = 0; bar < kReviveBars; ++bar) {
    const Harmony& h = plan[bar / 4][bar % 4];
    c.Chord(c.BarBeat(bar), 4.0, h.root + 12.f, *h.chord, 0.6f, Inst::WARMPAD, 0.7f);
    c.Note(c.BarBeat(bar), 3.8, h.root - 12.f, 0.55f, Inst::SUBBASS);
    Arpeggio(c, bar, h, bar < 4 || bar >= 16 ? 0.45f : 0.3f, 12.f);
    if (bar >= 4 && bar < 16) c.Steps(bar, "....o.......o...", Inst::SHAKER, 0.4f, 60.f, -0.3f);
  }
  const char* bells =
      "G5:1.5 A#5:.5 D#6:2 D6:1 C6:1 G5:2 G#5:1 C6:1 D#6:1 D6:.5 C6:.5 A#5:3 r:1 "
      "G5:1 A#5:1 D#6:1 G6:1 F6:1.5 D#6:.5 C6:2 G#5:1 C6:1 F6:1 D#6:1 D6:2 A#5:2";
  c.Melody(c.BarBeat(4), bells, 0.6f, Inst::BELL, 0.2f, -12.f, 1.0);
  c.Melody(c.BarBeat(12), "D#5:2 G5:2 G5:2 D#5:2 C5:2 D#5:2 D5:2 F5:2", 0.5f, Inst::EPIANO, -0.2f);
  c.Melody(c.BarBeat(16), "G5:1.5 A#5:.5 D#6:2 C6:2 G#5:2 r:8", 0.4f, Inst::BELL, 0.2f, -12.f, 1.0);
  return s;
}

template <Song (*Compose)()>
void RenderPiece(const SoundRecipe&, int i_rate, std::vector<float>& o_samples, const std::atomic<bool>& i_cancel) {
  RenderSong(Compose(), i_rate, o_samples, i_cancel);
}

float Seconds(float i_bpm, int i_bars) { return static_cast<float>(Song::SecondsFor(i_bpm, i_bars, 4)); }

}  // namespace

std::span<const SoundRecipe> MusicRecipes() {
  static const SoundRecipe recipes[] = {
      {"Sound/Music/Lobby", Seconds(kLobbyBpm, kLobbyBars), 2, true, &RenderPiece<&Lobby>},
      {"Sound/Music/Game", Seconds(kGameBpm, kGameBars), 2, true, &RenderPiece<&Game>},
      {"Sound/Music/Boss", Seconds(kBossBpm, kBossBars), 2, true, &RenderPiece<&Boss>},
      {"Sound/Music/Revive", Seconds(kReviveBpm, kReviveBars), 2, true, &RenderPiece<&Revive>},
  };
  return recipes;
}

ScoreFn MusicScore(const SoundRecipe& i_recipe) {
  static constexpr ScoreFn kScores[] = {&Lobby, &Game, &Boss, &Revive};
  std::span<const SoundRecipe> music = MusicRecipes();
  for (std::size_t k = 0; k < music.size(); ++k)
    if (music[k].render == i_recipe.render) return kScores[k];
  return nullptr;
}

}  // namespace rb
