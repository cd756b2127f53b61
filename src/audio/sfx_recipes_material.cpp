// Hit and crush sounds of the six rock materials. Each material has its own body (the
// partials a struck piece of it rings with); a critical hit adds a heavy low impact and a
// bright crack on top, and a crush scatters fragments of the same body.
#include "audio/sfx_builder.hpp"

namespace rb {

namespace {

using dsp::Wave;

// A deep punch under every hit: what makes a critical feel heavy.
void Impact(SfxBuilder& b, float i_amp, float i_from, float i_to, float i_len) {
  // The glide and decay scale with i_len, so a longer blow keeps its shape. For i_len 0.18 the
  // glide is 0.108 and the decay 0.072: the drop is over well before the tone ends.
  b.Tone({.dur = i_len, .f0 = i_from, .f1 = i_to, .glide = i_len * 0.6f, .amp = i_amp, .attack = 0.001f,
          .decay = i_len * 0.4f, .release = 0.03f});
}

// Sharp broadband snap at the front of a critical.
void Crack(SfxBuilder& b, float i_amp, float i_tone) {
  // i_tone is the corner of the high-pass, so a low value leaves more body in the snap. The
  // recipes go from 1200 for crushed stone to 6000 for a critical on glass.
  b.Noise({.dur = 0.02f, .amp = i_amp, .attack = 0.0005f, .decay = 0.012f, .release = 0.02f,
           .filter = NoiseFilter::HIGH, .f0 = i_tone, .q = 0.6f});
}

// ---- wood: hollow, short knocks ----
const std::vector<Mode> kWood = {{1.f, 1.f, 0.045f}, {2.31f, 0.55f, 0.025f}, {3.89f, 0.3f, 0.014f},
                                 {5.42f, 0.15f, 0.008f}};

std::vector<float> WoodHitNormal(SfxBuilder& b) {
  // With kWood the partials fall near 330, 762, 1284 and 1789 Hz. kWood is a vector filled during
  // static initialisation, so rendering must not start before that is done.
  b.Modal({.freq = 330.f, .amp = 0.8f, .modes = kWood, .click = 0.5f, .clickTone = 2500.f});
  // The punch is faint here, at 0.25 against 0.8 in the critical, so the knock itself stays in
  // front.
  Impact(b, 0.25f, 160.f, 90.f, 0.06f);
  return b.Finish(0.8f);
}

std::vector<float> WoodHitCritical(SfxBuilder& b) {
  Crack(b, 0.6f, 3000.f);
  // The body drops from 330 Hz in the normal hit to 250 here and 210 in the crush, so the piece
  // seems bigger as the blow gets harder.
  b.Modal({.freq = 250.f, .amp = 1.f, .modes = kWood, .click = 0.7f, .clickTone = 2000.f});
  // A second, higher knock 0.035 later makes the wood seem to give way rather than ring once.
  b.Modal({.at = 0.035f, .freq = 410.f, .amp = 0.5f, .modes = kWood, .click = 0.3f});
  Impact(b, 0.8f, 130.f, 45.f, 0.18f);
  b.Echo(0.07f, 0.2f, 0.25f);
  return b.Finish(0.9f);
}

std::vector<float> WoodCrush(SfxBuilder& b) {
  Crack(b, 0.5f, 1800.f);
  Impact(b, 0.8f, 120.f, 40.f, 0.3f);
  b.Modal({.freq = 210.f, .amp = 0.8f, .modes = kWood, .click = 0.6f});
  // Splinters and falling planks.
  b.Debris({.at = 0.02f, .span = 0.7f, .count = 22, .density = 1.8f, .freqLo = 250.f, .freqHi = 900.f,
            .amp = 0.45f, .ampFall = 0.3f, .modes = kWood, .click = 0.5f});
  // At a density of 0.08 the noise breaks up into separate crackles, which fill the space between
  // the splinters.
  b.Noise({.at = 0.01f, .dur = 0.25f, .amp = 0.15f, .decay = 0.12f, .release = 0.1f,
           .filter = NoiseFilter::BAND, .f0 = 1500.f, .f1 = 700.f, .q = 1.2f, .density = 0.08f});
  return b.Finish(0.9f);
}

// ---- metal: bright inharmonic ring, long tail ----
const std::vector<Mode> kMetal = {{1.f, 1.f, 0.5f},      {1.004f, 0.6f, 0.45f}, {2.756f, 0.6f, 0.35f},
                                  {5.404f, 0.35f, 0.22f}, {8.933f, 0.2f, 0.12f}, {13.34f, 0.1f, 0.06f}};

std::vector<float> MetalHitNormal(SfxBuilder& b) {
  // The first two partials of kMetal are only 0.4 percent apart, 520 and about 522 Hz here, so
  // they beat about twice a second. That slow shimmer makes the ring metallic.
  b.Modal({.freq = 520.f, .amp = 0.6f, .modes = kMetal, .click = 0.6f, .clickTone = 5000.f});
  Impact(b, 0.2f, 200.f, 120.f, 0.05f);
  return b.Finish(0.75f);
}

std::vector<float> MetalHitCritical(SfxBuilder& b) {
  Crack(b, 0.5f, 5000.f);
  b.Modal({.freq = 390.f, .amp = 0.7f, .modes = kMetal, .click = 0.8f, .clickTone = 6000.f});
  // The second body, at 610 Hz, is no simple multiple of 390, so the two rings clash. It has no
  // click setting of its own, as the first body already marks the strike.
  b.Modal({.at = 0.01f, .freq = 610.f, .amp = 0.4f, .modes = kMetal});
  Impact(b, 0.7f, 150.f, 50.f, 0.16f);
  return b.Finish(0.85f);
}

// The scrap reuses three ratios of kMetal with much shorter decays, 0.15 in place of 0.5 for the
// first, so that 14 overlapping pieces clatter instead of merging into one long ring.
std::vector<float> MetalCrush(SfxBuilder& b) {
  Crack(b, 0.5f, 4000.f);
  Impact(b, 0.8f, 140.f, 40.f, 0.3f);
  b.Modal({.freq = 300.f, .amp = 0.6f, .modes = kMetal, .click = 0.7f});
  // Clattering scrap.
  b.Debris({.at = 0.05f, .span = 0.9f, .count = 14, .density = 1.5f, .freqLo = 600.f, .freqHi = 2400.f,
            .amp = 0.35f, .ampFall = 0.3f,
            .modes = {{1.f, 1.f, 0.15f}, {2.756f, 0.5f, 0.09f}, {5.404f, 0.3f, 0.05f}}, .click = 0.5f});
  return b.Finish(0.85f);
}

// ---- plastic: dull, hollow thud with a falling body ----
const std::vector<Mode> kPlastic = {{1.f, 1.f, 0.035f}, {1.62f, 0.5f, 0.025f}, {2.67f, 0.25f, 0.015f}};

std::vector<float> PlasticHitNormal(SfxBuilder& b) {
  // The pitch drop grows from 3 here to 5 in the critical and 6 in the crush, while the body falls
  // from 260 to 200 and 180 Hz.
  b.Modal({.freq = 260.f, .amp = 0.9f, .modes = kPlastic, .click = 0.2f, .clickTone = 1200.f, .pitchDrop = 3.f});
  b.Noise({.dur = 0.03f, .amp = 0.3f, .decay = 0.015f, .filter = NoiseFilter::LOW, .f0 = 900.f});
  return b.Finish(0.8f);
}

// Plastic does not use Crack: a bright snap would make it sound brittle. The falling pop from 900
// to 300 Hz marks the front of the blow instead.
std::vector<float> PlasticHitCritical(SfxBuilder& b) {
  // A hollow pop on top of the thud.
  b.Tone({.dur = 0.05f, .f0 = 900.f, .f1 = 300.f, .amp = 0.5f, .attack = 0.001f, .decay = 0.02f});
  b.Modal({.freq = 200.f, .amp = 1.f, .modes = kPlastic, .click = 0.3f, .clickTone = 1000.f, .pitchDrop = 5.f});
  Impact(b, 0.8f, 140.f, 50.f, 0.15f);
  b.Noise({.dur = 0.05f, .amp = 0.4f, .decay = 0.02f, .filter = NoiseFilter::LOW, .f0 = 1200.f});
  return b.Finish(0.9f);
}

std::vector<float> PlasticCrush(SfxBuilder& b) {
  Impact(b, 0.7f, 130.f, 45.f, 0.25f);
  b.Modal({.freq = 180.f, .amp = 0.8f, .modes = kPlastic, .click = 0.3f, .pitchDrop = 6.f});
  // Crumpling shell: sparse crinkles and rattling bits.
  b.Noise({.at = 0.02f, .dur = 0.5f, .amp = 0.5f, .decay = 0.25f, .release = 0.1f,
           .filter = NoiseFilter::BAND, .f0 = 2500.f, .f1 = 1200.f, .q = 1.5f, .density = 0.05f});
  // The pieces ring between 300 and 700 Hz, above the 180 Hz body, so they are heard as bits of
  // the same shell.
  b.Debris({.at = 0.05f, .span = 0.6f, .count = 12, .density = 1.6f, .freqLo = 300.f, .freqHi = 700.f,
            .amp = 0.4f, .ampFall = 0.3f, .modes = kPlastic, .click = 0.2f});
  return b.Finish(0.85f);
}

// ---- default: a plain punchy thwack ----
std::vector<float> DefaultHitNormal(SfxBuilder& b) {
  // With no Modal layer this material has no ringing body, so the punch carries the hit and is
  // almost as loud as in the critical.
  Impact(b, 0.9f, 190.f, 70.f, 0.07f);
  b.Noise({.dur = 0.03f, .amp = 0.5f, .decay = 0.02f, .filter = NoiseFilter::BAND, .f0 = 1300.f, .q = 0.9f});
  return b.Finish(0.8f);
}

std::vector<float> DefaultHitCritical(SfxBuilder& b) {
  Crack(b, 0.5f, 2500.f);
  Impact(b, 1.f, 170.f, 40.f, 0.22f);
  // The band sits lower than in the normal hit, 900 against 1300 Hz, and lasts twice as long,
  // which gives the slap more weight.
  b.Noise({.dur = 0.06f, .amp = 0.6f, .decay = 0.03f, .filter = NoiseFilter::BAND, .f0 = 900.f, .q = 0.8f});
  // A whoosh trailing the blow.
  b.Noise({.at = 0.02f, .dur = 0.2f, .amp = 0.2f, .attack = 0.02f, .decay = 0.1f, .release = 0.08f,
           .filter = NoiseFilter::BAND, .f0 = 3000.f, .f1 = 600.f, .q = 1.5f});
  return b.Finish(0.9f);
}

std::vector<float> DefaultCrush(SfxBuilder& b) {
  Impact(b, 1.f, 110.f, 32.f, 0.45f);
  // The filter closes from 3000 to 300 Hz, so the burst opens wide and sinks into the low punch.
  b.Noise({.dur = 0.6f, .amp = 0.6f, .attack = 0.003f, .decay = 0.2f, .release = 0.3f,
           .filter = NoiseFilter::LOW, .f0 = 3000.f, .f1 = 300.f});
  b.Debris({.at = 0.05f, .span = 0.6f, .count = 10, .freqLo = 200.f, .freqHi = 600.f, .amp = 0.3f,
            .modes = {{1.f, 1.f, 0.03f}, {2.1f, 0.4f, 0.02f}}, .click = 0.4f});
  return b.Finish(0.9f);
}

// ---- stone: gritty crack and a heavy, dead thump ----
void Grit(SfxBuilder& b, float i_at, float i_dur, float i_amp) {
  // The decay and release are each half of i_dur, so a longer call stretches the whole scrape. For
  // 0.12 both are 0.06. The low density breaks the noise into grains, and the falling band darkens
  // them.
  b.Noise({.at = i_at, .dur = i_dur, .amp = i_amp, .decay = i_dur * 0.5f, .release = i_dur * 0.5f,
           .filter = NoiseFilter::BAND, .f0 = 2200.f, .f1 = 900.f, .q = 0.9f, .density = 0.15f});
}

std::vector<float> StoneHitNormal(SfxBuilder& b) {
  Impact(b, 0.8f, 140.f, 60.f, 0.08f);
  b.Noise({.dur = 0.025f, .amp = 0.6f, .decay = 0.015f, .filter = NoiseFilter::BAND, .f0 = 1800.f, .q = 0.7f});
  // The grit enters 0.005 late, leaving the first instant to the punch and the short snap.
  Grit(b, 0.005f, 0.12f, 0.35f);
  return b.Finish(0.8f);
}

std::vector<float> StoneHitCritical(SfxBuilder& b) {
  Crack(b, 0.8f, 1500.f);
  Impact(b, 1.f, 120.f, 38.f, 0.25f);
  // Compared with the normal hit the grit lasts 0.3 instead of 0.12 and is stronger, so the
  // surface seems to crumble under the blow.
  Grit(b, 0.0f, 0.3f, 0.6f);
  b.Noise({.at = 0.005f, .dur = 0.3f, .amp = 0.25f, .decay = 0.15f, .release = 0.1f,
           .filter = NoiseFilter::LOW, .f0 = 600.f});
  return b.Finish(0.9f);
}

std::vector<float> StoneCrush(SfxBuilder& b) {
  Crack(b, 0.8f, 1200.f);
  // An i_len of 0.5 gives a glide of 0.3 down to 30 Hz, the longest punch in this set.
  Impact(b, 1.f, 100.f, 30.f, 0.5f);
  // Rumble of the block coming apart, then rubble settling.
  b.Noise({.dur = 0.8f, .amp = 0.5f, .attack = 0.01f, .decay = 0.35f, .release = 0.3f,
           .filter = NoiseFilter::LOW, .f0 = 400.f, .f1 = 150.f});
  // Decays of about 0.01 leave the fragments almost no pitch, so 30 of them sound like rubble and
  // not like notes.
  b.Debris({.at = 0.05f, .span = 1.f, .count = 30, .density = 1.7f, .freqLo = 350.f, .freqHi = 1400.f,
            .amp = 0.35f, .ampFall = 0.2f, .modes = {{1.f, 1.f, 0.012f}, {1.7f, 0.6f, 0.008f}}, .click = 0.8f});
  Grit(b, 0.02f, 0.6f, 0.3f);
  return b.Finish(0.9f);
}

// ---- glass: high pings and shattering shards ----
const std::vector<Mode> kGlass = {{1.f, 1.f, 0.25f}, {2.32f, 0.6f, 0.16f}, {4.25f, 0.35f, 0.1f},
                                  {6.63f, 0.2f, 0.06f}};

std::vector<float> GlassHitNormal(SfxBuilder& b) {
  // The partials fall near 1700, 3944, 7225 and 11271 Hz, far above the punch, which leaves the
  // ping clear.
  b.Modal({.freq = 1700.f, .amp = 0.5f, .modes = kGlass, .click = 0.5f, .clickTone = 6000.f});
  Impact(b, 0.25f, 250.f, 150.f, 0.04f);
  return b.Finish(0.7f);
}

// The shards keep the first two ratios of kGlass but decay in 0.04 and 0.02, so they tick while
// the main body rings on.
std::vector<float> GlassHitCritical(SfxBuilder& b) {
  Crack(b, 0.6f, 6000.f);
  Impact(b, 0.6f, 180.f, 60.f, 0.12f);
  b.Modal({.freq = 1350.f, .amp = 0.5f, .modes = kGlass, .click = 0.6f, .clickTone = 7000.f});
  // A crack running through: a few tiny shards.
  b.Debris({.at = 0.02f, .span = 0.2f, .count = 6, .freqLo = 2500.f, .freqHi = 5500.f, .amp = 0.25f,
            .modes = {{1.f, 1.f, 0.04f}, {2.32f, 0.5f, 0.02f}}, .click = 0.3f});
  return b.Finish(0.85f);
}

std::vector<float> GlassCrush(SfxBuilder& b) {
  Crack(b, 0.7f, 5000.f);
  Impact(b, 0.6f, 160.f, 50.f, 0.2f);
  // This bright wash covers the first moments, before the separate shards can be made out.
  b.Noise({.dur = 0.15f, .amp = 0.5f, .decay = 0.07f, .release = 0.1f, .filter = NoiseFilter::HIGH,
           .f0 = 3500.f});
  // The shatter: a shower of shards, thick at first, tinkling out.
  b.Debris({.at = 0.01f, .span = 1.1f, .count = 45, .density = 2.2f, .freqLo = 2000.f, .freqHi = 7500.f,
            .amp = 0.3f, .ampFall = 0.15f, .modes = {{1.f, 1.f, 0.05f}, {2.32f, 0.5f, 0.03f}, {4.25f, 0.25f, 0.02f}},
            .click = 0.4f});
  return b.Finish(0.85f);
}

// This table shares its name with the one for the game sounds; the unnamed namespaces keep the two
// apart. A row must pair its path with the matching recipe, since nothing checks one against the
// other.
const SoundRecipe kRecipes[] = {
    {"Sound/Hit/WoodNormal", 0.35f, 1, false, &RenderSfx<&WoodHitNormal>},
    {"Sound/Hit/WoodCritical", 0.6f, 1, false, &RenderSfx<&WoodHitCritical>},
    {"Sound/Crush/Wood", 1.2f, 1, false, &RenderSfx<&WoodCrush>},
    {"Sound/Hit/MetalNormal", 0.9f, 1, false, &RenderSfx<&MetalHitNormal>},
    {"Sound/Hit/MetalCritical", 1.2f, 1, false, &RenderSfx<&MetalHitCritical>},
    {"Sound/Crush/Metal", 1.6f, 1, false, &RenderSfx<&MetalCrush>},
    {"Sound/Hit/PlasticNormal", 0.3f, 1, false, &RenderSfx<&PlasticHitNormal>},
    {"Sound/Hit/PlasticCritical", 0.5f, 1, false, &RenderSfx<&PlasticHitCritical>},
    {"Sound/Crush/Plastic", 1.f, 1, false, &RenderSfx<&PlasticCrush>},
    {"Sound/Hit/DefaultNormal", 0.3f, 1, false, &RenderSfx<&DefaultHitNormal>},
    {"Sound/Hit/DefaultCritical", 0.55f, 1, false, &RenderSfx<&DefaultHitCritical>},
    {"Sound/Crush/Default", 1.1f, 1, false, &RenderSfx<&DefaultCrush>},
    {"Sound/Hit/StoneNormal", 0.35f, 1, false, &RenderSfx<&StoneHitNormal>},
    {"Sound/Hit/StoneCritical", 0.65f, 1, false, &RenderSfx<&StoneHitCritical>},
    {"Sound/Crush/Stone", 1.4f, 1, false, &RenderSfx<&StoneCrush>},
    {"Sound/Hit/GlassNormal", 0.7f, 1, false, &RenderSfx<&GlassHitNormal>},
    {"Sound/Hit/GlassCritical", 0.9f, 1, false, &RenderSfx<&GlassHitCritical>},
    {"Sound/Crush/Glass", 1.5f, 1, false, &RenderSfx<&GlassCrush>},
};

}  // namespace

// The unnamed namespace hides the table from other files, so this view is their way to it. It
// refers to static storage and needs no freeing.
std::span<const SoundRecipe> MaterialRecipes() { return kRecipes; }

}  // namespace rb
