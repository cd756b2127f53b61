// Interface and event sounds: clicks, pickups, jingles, fanfares, warnings.
#include "audio/sfx_builder.hpp"

namespace rb {

namespace {

using dsp::Wave;

// A bell-like note: a sine with a couple of decaying overtones.
void Bell(SfxBuilder& b, float i_at, float i_freq, float i_amp, float i_tau) {
  // The overtones decay faster than the fundamental, so a strike starts bright and thins to a
  // nearly pure tone. With i_freq 1047 and i_tau 0.35 the partials sit near 1047, 2094, 3151 and
  // 4397 Hz, with decays of 0.35, 0.175, 0.105 and 0.07.
  b.Modal({.at = i_at, .freq = i_freq, .amp = i_amp,
           .modes = {{1.f, 1.f, i_tau}, {2.f, 0.35f, i_tau * 0.5f}, {3.01f, 0.2f, i_tau * 0.3f},
                     {4.2f, 0.08f, i_tau * 0.2f}}});
}

// MIDI note 69 is 440 Hz and twelve steps double the frequency, so 72 gives about 523 Hz. The
// argument is a float because ClickRevive asks for pitches between the keys.
float Note(float i_midi) { return dsp::MidiToHz(i_midi); }

std::vector<float> BtnClick(SfxBuilder& b) {
  // Designated initialisers must follow the order in which the struct declares its fields, and a
  // field left out takes its default. That is why a layer at the very start of a sound can omit
  // .at.
  b.Tone({.dur = 0.012f, .f0 = 1800.f, .f1 = 1400.f, .amp = 0.8f, .attack = 0.0005f, .decay = 0.008f,
          .release = 0.01f});
  b.Noise({.dur = 0.004f, .amp = 0.3f, .attack = 0.0003f, .decay = 0.002f, .filter = NoiseFilter::HIGH,
           .f0 = 4000.f});
  return b.Finish(0.6f);
}

// The four bells start at 0, 0.08, 0.16 and 0.24 on notes 72, 76, 79 and 84. The index k picks
// from a four-entry list, so the loop bound and the list must change together.
std::vector<float> RewardAchieve(SfxBuilder& b) {
  // Trophy chime: a rising major arpeggio and a held chord.
  for (int k = 0; k < 4; ++k)
    Bell(b, 0.08f * static_cast<float>(k),
         Note(72.f + std::vector<float>{0, 4, 7, 12}[static_cast<std::size_t>(k)]), 0.6f, 0.5f);
  // The start of 0.32 is the next 0.08 step after the last bell. The list holds semitone offsets
  // from .f0, and the closing 0 makes the notes sound together instead of one after another.
  b.Notes({.at = 0.32f, .dur = 0.5f, .f0 = Note(72.f), .wave = Wave::TRIANGLE, .amp = 0.25f, .attack = 0.02f,
           .decay = 0.5f, .release = 0.3f, .vibRate = 5.f, .vibDepth = 0.1f},
          {0, 4, 7, 12}, 0.f);
  return b.Finish(0.8f);
}

std::vector<float> StoneLand(SfxBuilder& b) {
  // The glide of 0.25 is shorter than the 0.3 duration, so the pitch settles at 38 Hz before the
  // tone ends.
  b.Tone({.dur = 0.3f, .f0 = 95.f, .f1 = 38.f, .glide = 0.25f, .amp = 1.f, .attack = 0.002f, .decay = 0.12f,
          .release = 0.05f});
  // The low-pass closes from 700 to 200 Hz, so the noise gets duller as it fades and outlasts the
  // thump.
  b.Noise({.dur = 0.5f, .amp = 0.4f, .attack = 0.004f, .decay = 0.18f, .release = 0.1f,
           .filter = NoiseFilter::LOW, .f0 = 700.f, .f1 = 200.f});
  // Dust and pebbles.
  b.Debris({.at = 0.03f, .span = 0.4f, .count = 8, .freqLo = 600.f, .freqHi = 1500.f, .amp = 0.12f,
            .modes = {{1.f, 1.f, 0.01f}}, .click = 0.5f});
  return b.Finish(0.9f);
}

std::vector<float> CoinDrop(SfxBuilder& b) {
  // A coin bouncing: each ting quieter and closer to the last.
  const std::vector<Mode> coin = {{1.f, 1.f, 0.12f}, {2.4f, 0.6f, 0.08f}, {3.9f, 0.3f, 0.05f}};
  // These three carry over from bounce to bounce: the start of the next ting, the wait after it
  // and its level.
  float at = 0.f, gap = 0.14f, amp = 0.7f;
  for (int k = 0; k < 5; ++k) {
    b.Modal({.at = at, .freq = 2100.f, .amp = amp, .modes = coin, .click = 0.2f, .clickTone = 7000.f});
    // The start moves on before the gap shrinks, so the first wait is the full 0.14. The tings
    // fall at about 0, 0.14, 0.231, 0.290 and 0.329, with levels 0.7, 0.42, 0.252, 0.151 and
    // 0.091.
    at += gap;
    gap *= 0.65f;
    amp *= 0.6f;
  }
  return b.Finish(0.7f);
}

std::vector<float> GemPickup(SfxBuilder& b) {
  // The notes 84, 91, 96, 100, 103 and 108 start 0.045 apart, the last at 0.225. Their 0.15
  // release is longer than that spacing, so the run blurs into a chord.
  b.Notes({.dur = 0.05f, .f0 = Note(84.f), .amp = 0.6f, .attack = 0.002f, .decay = 0.12f, .release = 0.15f},
          {0, 7, 12, 16, 19, 24}, 0.045f);
  // The low density thins the noise to scattered ticks, which read as sparkle where a full hiss
  // would cover the notes.
  b.Noise({.at = 0.05f, .dur = 0.25f, .amp = 0.08f, .attack = 0.05f, .decay = 0.1f, .release = 0.1f,
           .filter = NoiseFilter::HIGH, .f0 = 7000.f, .density = 0.1f});
  return b.Finish(0.75f);
}

// A sweep of 19 semitones, from about 262 to 784 Hz, runs into two bells. The bells start at 0.22,
// the sweep's duration, so changing one means changing the other.
std::vector<float> Upgrade(SfxBuilder& b) {
  b.Tone({.dur = 0.22f, .f0 = Note(60.f), .f1 = Note(79.f), .wave = Wave::SQUARE, .amp = 0.3f, .attack = 0.005f,
          .release = 0.04f, .cutoff = 3000.f});
  Bell(b, 0.22f, Note(84.f), 0.6f, 0.35f);
  // Note 91 is a fifth above 84, at half its level, so it colours the first bell without sounding
  // like a second one.
  Bell(b, 0.22f, Note(91.f), 0.3f, 0.3f);
  return b.Finish(0.75f);
}

// The climb is 67, 72, 76 and 79, in steps of 0.11. Its last note starts at 0.33 and holds to
// 0.43, just before the chord at 0.45.
std::vector<float> LevelUp(SfxBuilder& b) {
  // C major fanfare climbing to the octave, then a shimmering chord.
  b.Notes({.dur = 0.1f, .f0 = Note(67.f), .wave = Wave::PULSE25, .amp = 0.3f, .attack = 0.004f, .release = 0.05f,
           .cutoff = 4000.f},
          {0, 5, 9, 12}, 0.11f);
  b.Notes({.at = 0.45f, .dur = 0.6f, .f0 = Note(72.f), .wave = Wave::SAW, .amp = 0.2f, .attack = 0.01f,
           .decay = 0.6f, .release = 0.3f, .vibRate = 6.f, .vibDepth = 0.12f, .cutoff = 3500.f},
          {0, 4, 7, 12}, 0.f);
  // The bells enter with the chord at 0.45, then at 0.52 and 0.59, on notes 96, 100 and 104, above
  // the chord's top note of 84.
  for (int k = 0; k < 3; ++k)
    Bell(b, 0.45f + 0.07f * static_cast<float>(k), Note(96.f + 4.f * static_cast<float>(k)), 0.3f, 0.4f);
  return b.Finish(0.8f);
}

std::vector<float> GameStart(SfxBuilder& b) {
  // With an attack of 0.25 in a 0.3 duration the noise is nearly all swell. It peaks right before
  // the chord and the low thump, which both start at 0.3.
  b.Noise({.dur = 0.3f, .amp = 0.5f, .attack = 0.25f, .release = 0.02f, .filter = NoiseFilter::BAND,
           .f0 = 400.f, .f1 = 4000.f, .q = 1.5f});
  // The offsets give 62, 69, 74 and 78, an open D major chord.
  b.Notes({.at = 0.3f, .dur = 0.35f, .f0 = Note(62.f), .wave = Wave::SAW, .amp = 0.3f, .attack = 0.004f,
           .decay = 0.4f, .release = 0.3f, .cutoff = 5000.f},
          {0, 7, 12, 16}, 0.f);
  b.Tone({.at = 0.3f, .dur = 0.25f, .f0 = 110.f, .f1 = 50.f, .amp = 0.7f, .attack = 0.002f, .decay = 0.1f});
  return b.Finish(0.85f);
}

// The whistle and the wind last 1.0 and release in 0.02, so the ground hit at 1.02 lands as they
// fall silent. Changing the length of the fall means moving the two layers at 1.02 and the debris
// at 1.05.
std::vector<float> BossFall(SfxBuilder& b) {
  // Falling whistle, then the ground shakes.
  b.Tone({.dur = 1.0f, .f0 = 1500.f, .f1 = 300.f, .amp = 0.3f, .attack = 0.1f, .release = 0.02f,
          .vibRate = 9.f, .vibDepth = 0.15f});
  // The slow 0.6 attack makes the rush of air grow as its band falls from 2000 to 500 Hz, which
  // suggests something coming closer.
  b.Noise({.dur = 1.0f, .amp = 0.2f, .attack = 0.6f, .release = 0.02f, .filter = NoiseFilter::BAND,
           .f0 = 2000.f, .f1 = 500.f, .q = 2.f});
  b.Tone({.at = 1.02f, .dur = 0.8f, .f0 = 80.f, .f1 = 28.f, .glide = 0.6f, .amp = 1.f, .attack = 0.002f,
          .decay = 0.35f, .release = 0.2f});
  // The filter closes from 1500 to 150 Hz, so the impact opens with a crash and ends as a rumble.
  b.Noise({.at = 1.02f, .dur = 0.9f, .amp = 0.7f, .attack = 0.003f, .decay = 0.3f, .release = 0.3f,
           .filter = NoiseFilter::LOW, .f0 = 1500.f, .f1 = 150.f});
  b.Debris({.at = 1.05f, .span = 0.7f, .count = 16, .freqLo = 300.f, .freqHi = 1200.f, .amp = 0.2f,
            .modes = {{1.f, 1.f, 0.015f}}, .click = 0.6f});
  return b.Finish(0.9f);
}

std::vector<float> PanelOpen(SfxBuilder& b) {
  b.Noise({.dur = 0.12f, .amp = 0.5f, .attack = 0.06f, .release = 0.06f, .filter = NoiseFilter::BAND,
           .f0 = 800.f, .f1 = 3500.f, .q = 2.f});
  // The tick starts at 0.1, before the swish reaches its 0.12 duration, so the two overlap and are
  // heard as one gesture.
  b.Tone({.at = 0.1f, .dur = 0.03f, .f0 = 600.f, .f1 = 1000.f, .amp = 0.5f, .attack = 0.002f, .decay = 0.03f,
          .release = 0.04f});
  return b.Finish(0.6f);
}

// The second bell, 83, is a fifth above the first. The soft tone under it is note 71, an octave
// below that bell, and starts with it at 0.16.
std::vector<float> NextArea(SfxBuilder& b) {
  Bell(b, 0.f, Note(76.f), 0.7f, 0.5f);
  Bell(b, 0.16f, Note(83.f), 0.7f, 0.6f);
  b.Tone({.at = 0.16f, .dur = 0.4f, .f0 = Note(71.f), .wave = Wave::TRIANGLE, .amp = 0.2f, .attack = 0.02f,
          .decay = 0.4f, .release = 0.2f});
  return b.Finish(0.75f);
}

std::vector<float> Warning(SfxBuilder& b) {
  for (int k = 0; k < 4; ++k) {
    // Even k gives 880 Hz and odd k 622 Hz, close to a tritone apart, which keeps the alarm tense.
    // A beep takes 0.17 plus a 0.02 release, so a short silence remains before the next one 0.2
    // later.
    b.Tone({.at = 0.2f * static_cast<float>(k), .dur = 0.17f, .f0 = k % 2 ? 622.f : 880.f, .wave = Wave::SQUARE,
            .amp = 0.35f, .attack = 0.004f, .release = 0.02f, .cutoff = 2500.f});
  }
  return b.Finish(0.7f);
}

// The sweep climbs three octaves, from 110 to 880 Hz, in 0.35, and both burst layers start at that
// moment. The top burst note, 69 + 12 = 81, is also 880 Hz, so the chord picks up the pitch where
// the sweep arrives.
std::vector<float> SkillActive(SfxBuilder& b) {
  // Charging sweep into a burst.
  b.Tone({.dur = 0.35f, .f0 = 110.f, .f1 = 880.f, .wave = Wave::SAW, .amp = 0.35f, .attack = 0.05f,
          .release = 0.02f, .vibRate = 14.f, .vibDepth = 0.3f, .cutoff = 2500.f});
  b.Noise({.at = 0.35f, .dur = 0.3f, .amp = 0.5f, .attack = 0.002f, .decay = 0.12f, .release = 0.1f,
           .filter = NoiseFilter::BAND, .f0 = 3000.f, .f1 = 800.f, .q = 1.f});
  b.Notes({.at = 0.35f, .dur = 0.2f, .f0 = Note(69.f), .wave = Wave::SAW, .amp = 0.2f, .attack = 0.003f,
           .decay = 0.2f, .release = 0.2f, .cutoff = 4000.f},
          {0, 7, 12}, 0.f);
  return b.Finish(0.85f);
}

// Two noise bands cross: one rises from 300 to 2500 Hz while the other, entering at 0.3, falls
// from 3000 to 500 Hz. Both reach the end of their duration at 0.9, so they leave together.
std::vector<float> MapTransition(SfxBuilder& b) {
  b.Noise({.dur = 0.9f, .amp = 0.5f, .attack = 0.4f, .release = 0.1f, .filter = NoiseFilter::BAND,
           .f0 = 300.f, .f1 = 2500.f, .q = 3.f});
  b.Noise({.at = 0.3f, .dur = 0.6f, .amp = 0.3f, .attack = 0.2f, .release = 0.1f, .filter = NoiseFilter::BAND,
           .f0 = 3000.f, .f1 = 500.f, .q = 3.f});
  return b.Finish(0.65f);
}

std::vector<float> BossWin(SfxBuilder& b) {
  // Brassy victory: I - IV - V - I with a held last chord.
  const std::vector<std::vector<float>> chords = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {12, 16, 19, 24}};
  // A chord's start plus its length stays below the next start: 0.18 before 0.22, 0.4 before 0.44
  // and 0.64 before 0.7. The release of 0.15 bridges those gaps. The chord, start and length lists
  // are read with the same k and need four entries.
  const float times[] = {0.f, 0.22f, 0.44f, 0.7f};
  const float lens[] = {0.18f, 0.18f, 0.2f, 1.1f};
  for (int k = 0; k < 4; ++k) {
    // Vibrato is set for the last chord alone, since the first three are too short for it to be
    // heard as more than a wobble in pitch.
    b.Notes({.at = times[k], .dur = lens[k], .f0 = Note(60.f), .wave = Wave::SAW, .amp = 0.22f,
             .attack = 0.02f, .release = 0.15f, .vibRate = 5.5f, .vibDepth = k == 3 ? 0.15f : 0.f,
             .cutoff = 2200.f},
            chords[static_cast<std::size_t>(k)], 0.f);
    // A short low thump on the start of each chord gives the saw notes, which have a soft 0.02
    // attack, a clear beat.
    b.Tone({.at = times[k], .dur = 0.05f, .f0 = 120.f, .f1 = 50.f, .amp = 0.5f, .attack = 0.002f,
            .decay = 0.06f});
  }
  // The 0.7 repeats the last entry of times, so the bells climb over the held chord. They start at
  // 0.7 to 0.94 on notes 84, 88, 91, 96 and 100.
  for (int k = 0; k < 5; ++k)
    Bell(b, 0.7f + 0.06f * static_cast<float>(k),
         Note(84.f + std::vector<float>{0, 4, 7, 12, 16}[static_cast<std::size_t>(k)]), 0.25f, 0.6f);
  return b.Finish(0.85f);
}

std::vector<float> BossLose(SfxBuilder& b) {
  // Sad trombone: three falling steps and a sagging last note.
  const float notes[] = {58.f, 57.f, 56.f};
  for (int k = 0; k < 3; ++k) {
    // A duration of 0.28 plus a 0.05 release ends at 0.33, just inside the 0.35 spacing, so the
    // steps stay separate.
    b.Tone({.at = 0.35f * static_cast<float>(k), .dur = 0.28f, .f0 = Note(notes[k]), .wave = Wave::SAW,
            .amp = 0.35f, .attack = 0.03f, .release = 0.05f, .cutoff = 1200.f});
  }
  // The start of 1.05 is three steps of 0.35, which keeps the beat. The pitch sags from about 196
  // to 175 Hz with a wide vibrato.
  b.Tone({.at = 1.05f, .dur = 0.9f, .f0 = Note(55.f), .f1 = Note(53.f), .wave = Wave::SAW, .amp = 0.35f,
          .attack = 0.03f, .release = 0.2f, .vibRate = 5.f, .vibDepth = 0.35f, .cutoff = 1000.f});
  return b.Finish(0.75f);
}

// The six steps alternate between 300 and 340 Hz, like left and right feet, and the last starts at
// 0.3. The slide and its noise follow at 0.35.
std::vector<float> BossEscape(SfxBuilder& b) {
  // Running off: quick scurrying steps and a falling slide.
  for (int k = 0; k < 6; ++k)
    b.Tone({.at = 0.06f * static_cast<float>(k), .dur = 0.02f, .f0 = 300.f + 40.f * static_cast<float>(k % 2),
            .amp = 0.4f, .attack = 0.001f, .decay = 0.02f, .release = 0.02f});
  b.Tone({.at = 0.35f, .dur = 0.5f, .f0 = 900.f, .f1 = 120.f, .wave = Wave::TRIANGLE, .amp = 0.5f,
          .attack = 0.01f, .release = 0.1f});
  b.Noise({.at = 0.35f, .dur = 0.4f, .amp = 0.2f, .attack = 0.05f, .release = 0.1f, .filter = NoiseFilter::BAND,
           .f0 = 2500.f, .f1 = 400.f, .q = 2.f});
  return b.Finish(0.7f);
}

std::vector<float> MissionClear(SfxBuilder& b) {
  b.Notes({.dur = 0.09f, .f0 = Note(72.f), .wave = Wave::SQUARE, .amp = 0.2f, .attack = 0.003f, .release = 0.04f,
           .cutoff = 3000.f},
          {0, 4, 7, 12, 7, 12}, 0.1f);
  // Counted from note 76 the offsets give 76, 79 and 84, which is E, G and C: a C major chord with
  // E at the bottom, matching the run before it. The bell on 88 doubles that E an octave up.
  b.Notes({.at = 0.62f, .dur = 0.5f, .f0 = Note(76.f), .wave = Wave::TRIANGLE, .amp = 0.35f, .attack = 0.01f,
           .decay = 0.5f, .release = 0.3f, .vibRate = 6.f, .vibDepth = 0.1f},
          {0, 3, 8}, 0.f);
  Bell(b, 0.62f, Note(88.f), 0.4f, 0.6f);
  return b.Finish(0.8f);
}

std::vector<float> ClickRevive(SfxBuilder& b) {
  // A mystic rise: detuned pad swelling up through a fifth, with sparkles on top.
  for (float detune : {-0.08f, 0.f, 0.08f}) {
    // The detune is added to both ends of the glide, so the voices stay 0.08 semitones apart all
    // the way from 57 to 64. That small spread makes them beat slowly against one another.
    b.Tone({.dur = 1.1f, .f0 = Note(57.f + detune), .f1 = Note(64.f + detune), .wave = Wave::SAW, .amp = 0.15f,
            .attack = 0.5f, .release = 0.4f, .cutoff = 1800.f});
  }
  // The sparkles climb in whole tones from 88 to 102 and start between 0.3 and 1.0, while the pad
  // is sounding.
  for (int k = 0; k < 8; ++k)
    Bell(b, 0.3f + 0.1f * static_cast<float>(k), Note(88.f + 2.f * static_cast<float>(k)), 0.15f, 0.3f);
  b.Noise({.dur = 1.2f, .amp = 0.1f, .attack = 0.8f, .release = 0.3f, .filter = NoiseFilter::HIGH, .f0 = 6000.f});
  return b.Finish(0.8f);
}

std::vector<float> PurchaseComplete(SfxBuilder& b) {
  // Register: a mechanical clack, then the "ching".
  b.Noise({.dur = 0.03f, .amp = 0.6f, .decay = 0.012f, .filter = NoiseFilter::BAND, .f0 = 1500.f, .q = 1.f});
  // The second clack is higher and slightly softer, so the pair sounds like two parts of one
  // mechanism.
  b.Noise({.at = 0.06f, .dur = 0.03f, .amp = 0.5f, .decay = 0.012f, .filter = NoiseFilter::BAND, .f0 = 2200.f,
           .q = 1.f});
  // These bells take frequencies in Hz directly, without Note. 2637, 3322 and 3951 Hz are close to
  // E, G sharp and B, a major chord whose top note comes 0.08 later.
  Bell(b, 0.12f, 2637.f, 0.6f, 0.5f);
  Bell(b, 0.12f, 3322.f, 0.45f, 0.45f);
  Bell(b, 0.2f, 3951.f, 0.35f, 0.4f);
  return b.Finish(0.75f);
}

std::vector<float> PurchaseFail(SfxBuilder& b) {
  // Low buzzer, two notes a tritone apart.
  b.Tone({.dur = 0.18f, .f0 = 220.f, .wave = Wave::SQUARE, .amp = 0.35f, .attack = 0.004f, .release = 0.03f,
          .cutoff = 1500.f});
  // 311 / 220 is about 1.41, the tritone. Both notes sound at once, and the softer upper one
  // roughens the lower.
  b.Tone({.dur = 0.18f, .f0 = 311.f, .wave = Wave::SQUARE, .amp = 0.25f, .attack = 0.004f, .release = 0.03f,
          .cutoff = 1500.f});
  // The first pair is over by 0.21, so a small gap sets off this lower, longer and louder buzz.
  b.Tone({.at = 0.24f, .dur = 0.3f, .f0 = 165.f, .wave = Wave::SQUARE, .amp = 0.4f, .attack = 0.004f,
          .release = 0.05f, .cutoff = 1200.f});
  return b.Finish(0.7f);
}

std::vector<float> ItemDrop(SfxBuilder& b) {
  // A plop onto the floor, then a glint.
  b.Tone({.dur = 0.08f, .f0 = 500.f, .f1 = 160.f, .amp = 0.7f, .attack = 0.002f, .decay = 0.05f, .release = 0.03f});
  // A second, smaller bounce: it is lower and at half the level of the first.
  b.Tone({.at = 0.15f, .dur = 0.06f, .f0 = 350.f, .f1 = 140.f, .amp = 0.35f, .attack = 0.002f, .decay = 0.04f});
  b.Notes({.at = 0.22f, .dur = 0.04f, .f0 = Note(91.f), .amp = 0.35f, .attack = 0.002f, .decay = 0.15f,
           .release = 0.15f},
          {0, 5, 12}, 0.06f);
  return b.Finish(0.7f);
}

std::vector<float> RelicDrop(SfxBuilder& b) {
  // A deep, magical gong with a halo.
  b.Modal({.freq = 110.f, .amp = 0.8f,
           .modes = {{1.f, 1.f, 0.8f}, {2.02f, 0.5f, 0.6f}, {2.98f, 0.3f, 0.5f}, {4.1f, 0.2f, 0.35f}}});
  // Notes 79, 86 and 93 are stacked fifths, entering 0.05 apart. The 0.3 attack lets the halo
  // swell out of the gong instead of striking with it.
  b.Notes({.at = 0.1f, .dur = 0.8f, .f0 = Note(79.f), .amp = 0.12f, .attack = 0.3f, .release = 0.4f,
           .vibRate = 4.f, .vibDepth = 0.1f},
          {0, 7, 14}, 0.05f);
  return b.Finish(0.8f);
}

std::vector<float> RelicPickup(SfxBuilder& b) {
  // Harp-like run upward on a pentatonic scale.
  const float scale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
  // The bound of 11 must match the length of scale. The last bell starts at 0.4 on note 96, and
  // the closing chord follows one 0.04 step later.
  for (int k = 0; k < 11; ++k) Bell(b, 0.04f * static_cast<float>(k), Note(72.f + scale[k]), 0.35f, 0.35f);
  b.Notes({.at = 0.44f, .dur = 0.4f, .f0 = Note(84.f), .wave = Wave::TRIANGLE, .amp = 0.2f, .attack = 0.02f,
           .decay = 0.4f, .release = 0.3f},
          {0, 4, 7}, 0.f);
  return b.Finish(0.75f);
}

// The fields are positional, so their order must match SoundRecipe. Naming the recipe as a
// template argument gives each row its own RenderSfx function, so no extra state has to be stored
// with it.
const SoundRecipe kRecipes[] = {
    {"Sound/UI/BtnClick", 0.05f, 1, false, &RenderSfx<&BtnClick>},
    {"Sound/Event/RewardAchieve", 1.3f, 1, false, &RenderSfx<&RewardAchieve>},
    {"Sound/Event/StoneLand", 0.7f, 1, false, &RenderSfx<&StoneLand>},
    {"Sound/Event/CoinDrop", 0.7f, 1, false, &RenderSfx<&CoinDrop>},
    {"Sound/Event/GemPickup", 0.6f, 1, false, &RenderSfx<&GemPickup>},
    {"Sound/UI/Upgrade", 0.75f, 1, false, &RenderSfx<&Upgrade>},
    {"Sound/Event/LevelUp", 1.5f, 1, false, &RenderSfx<&LevelUp>},
    {"Sound/UI/GameStart", 1.f, 1, false, &RenderSfx<&GameStart>},
    {"Sound/Event/BossFall", 2.2f, 1, false, &RenderSfx<&BossFall>},
    {"Sound/UI/PanelOpen", 0.25f, 1, false, &RenderSfx<&PanelOpen>},
    {"Sound/Event/NextArea", 1.f, 1, false, &RenderSfx<&NextArea>},
    {"Sound/Event/Warning", 0.85f, 1, false, &RenderSfx<&Warning>},
    {"Sound/Event/SkillActive", 0.9f, 1, false, &RenderSfx<&SkillActive>},
    {"Sound/Event/MapTransition", 1.1f, 1, false, &RenderSfx<&MapTransition>},
    {"Sound/Event/BossWin", 2.2f, 1, false, &RenderSfx<&BossWin>},
    {"Sound/Event/BossLose", 2.2f, 1, false, &RenderSfx<&BossLose>},
    {"Sound/Event/BossEscape", 1.f, 1, false, &RenderSfx<&BossEscape>},
    {"Sound/Event/MissionClear", 1.5f, 1, false, &RenderSfx<&MissionClear>},
    {"Sound/UI/ClickRevive", 1.6f, 1, false, &RenderSfx<&ClickRevive>},
    {"Sound/Shop/PurchaseComplete", 1.f, 1, false, &RenderSfx<&PurchaseComplete>},
    {"Sound/Shop/PurchaseFail", 0.65f, 1, false, &RenderSfx<&PurchaseFail>},
    {"Sound/Event/ItemDrop", 0.75f, 1, false, &RenderSfx<&ItemDrop>},
    {"Sound/Event/RelicDrop", 1.8f, 1, false, &RenderSfx<&RelicDrop>},
    {"Sound/Event/RelicPickup", 1.f, 1, false, &RenderSfx<&RelicPickup>},
};

}  // namespace

// The span views the array without copying it. The array has static storage, so the view stays
// valid, and its length follows the table when a row is added.
std::span<const SoundRecipe> GameSfxRecipes() { return kRecipes; }

}  // namespace rb
