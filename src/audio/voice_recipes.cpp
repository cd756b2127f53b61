// The fighter's voice lines and the announcer, as phoneme scripts for the formant voice.
// Each line has its own words, pitch contour and effort, so no two sound alike.
#include <string>

#include "audio/formant_voice.hpp"
#include "audio/sfx_builder.hpp"

namespace rb {

namespace {

struct VoiceLine {
  std::string_view name;
  VoiceScript script;
};

// The fighter: a young woman, bright and energetic.
VoiceScript Girl(float i_pitch, float i_tension, std::vector<VoiceSeg> i_segs) {
  return VoiceScript{.pitch = i_pitch, .formantScale = 1.18f, .tension = i_tension, .breath = 0.07f,
                   .vibRate = 5.8f, .vibDepth = 0.25f, .echo = 0.f, .segs = std::move(i_segs)};
}

// The announcer: a deep, slow man's voice with a bit of hall.
VoiceScript Announcer(std::vector<VoiceSeg> i_segs) {
  return VoiceScript{.pitch = 105.f, .formantScale = 0.97f, .tension = 0.6f, .breath = 0.03f, .vibRate = 4.5f,
                   .vibDepth = 0.1f, .echo = 0.7f, .segs = std::move(i_segs)};
}

const std::vector<VoiceLine>& Lines() {
  static const std::vector<VoiceLine> lines = {
      // "Ha! Koi!" - squaring up to the boss.
      {"Sound/Voice/BossEncounter1",
       Girl(300.f, 0.8f, {{"h", 0.05f, 2}, {"a", 0.16f, 3, 0}, {"_", 0.12f}, {"k", 0.05f},
                          {"o", 0.12f, 2, 1}, {"i", 0.22f, 1, -3}})},
      // "Yosh, ikuyo!" - rising, eager.
      {"Sound/Voice/BossEncounter2",
       Girl(310.f, 0.7f, {{"y", 0.04f, 0}, {"o", 0.12f, 0, 2}, {"sh", 0.1f}, {"_", 0.1f}, {"i", 0.08f, 1},
                          {"k", 0.05f}, {"u", 0.08f, 2}, {"y", 0.04f, 3}, {"o", 0.28f, 4, 7}})},
      // "Aaan..." - a long disappointed sigh.
      {"Sound/Voice/BossFail1",
       Girl(290.f, 0.2f, {{"a", 0.45f, 2, -4, 0.9f}, {"n", 0.3f, -4, -7, 0.7f}, {"h", 0.25f, 0, 0, 0.5f}})},
      // "Uu... kuyashii" - low, sulking.
      {"Sound/Voice/BossFail2",
       Girl(260.f, 0.3f, {{"u", 0.3f, 0, -2}, {"_", 0.15f}, {"k", 0.05f}, {"u", 0.08f, -1}, {"y", 0.04f, -1},
                          {"a", 0.12f, 0, -1}, {"sh", 0.1f}, {"i", 0.35f, -2, -6, 0.8f}})},
      // "Mou, ii..." - giving up, reluctant.
      {"Sound/Voice/BossGiveUp",
       Girl(280.f, 0.25f, {{"m", 0.06f, 1}, {"o", 0.2f, 1, -1}, {"u", 0.15f, -1, -2}, {"_", 0.15f},
                           {"i", 0.35f, 0, -4, 0.8f}, {"h", 0.15f, 0, 0, 0.4f}})},
      // "Oo!?" - surprised by the landing, sharply rising.
      {"Sound/Voice/BossLand",
       Girl(300.f, 0.6f, {{"o", 0.12f, 0, 1}, {"o", 0.3f, 2, 10}})},
      // "Yatta!" - triumphant and high.
      {"Sound/Voice/BossWin1",
       Girl(340.f, 0.8f, {{"y", 0.04f, 2}, {"a", 0.12f, 3, 5}, {"t", 0.09f}, {"a", 0.35f, 7, 4}})},
      // "Yoshi, katta!" - proud.
      {"Sound/Voice/BossWin2",
       Girl(320.f, 0.7f, {{"y", 0.04f, 0}, {"o", 0.1f, 0, 2}, {"sh", 0.09f}, {"i", 0.12f, 3, 1}, {"_", 0.1f},
                          {"k", 0.05f}, {"a", 0.12f, 4}, {"t", 0.08f}, {"a", 0.3f, 5, 2}})},
      // "Ha! Ha!" - two quick punches.
      {"Sound/Voice/DoubleAttack",
       Girl(320.f, 0.9f, {{"h", 0.04f}, {"a", 0.1f, 2, 0}, {"_", 0.08f}, {"h", 0.04f}, {"a", 0.14f, 4, 1}})},
      // "Seya!"
      {"Sound/Voice/HandBlade1",
       Girl(330.f, 0.9f, {{"s", 0.07f}, {"e", 0.08f, 0, 1}, {"y", 0.04f, 2}, {"a", 0.2f, 4, 0}})},
      // "Tooo!"
      {"Sound/Voice/HandBlade2",
       Girl(310.f, 0.85f, {{"t", 0.05f}, {"o", 0.3f, 2, -2}})},
      // "Rock-breaker!" - the title call, sung out.
      {"Sound/Voice/Logo",
       Girl(300.f, 0.7f, {{"r", 0.03f, 0}, {"o", 0.12f, 0}, {"k", 0.06f}, {"u", 0.04f, 0, 0, 0.5f}, {"b", 0.04f},
                          {"u", 0.03f, 2, 2, 0.6f}, {"r", 0.03f, 2}, {"e", 0.14f, 4, 5}, {"i", 0.05f, 5},
                          {"k", 0.06f}, {"a", 0.4f, 7, 5}})},
      // "Kuria!" (clear) - bright and happy.
      {"Sound/Voice/MissionClear",
       Girl(330.f, 0.6f, {{"k", 0.05f}, {"u", 0.08f, 0}, {"r", 0.03f, 2}, {"i", 0.12f, 3, 5}, {"a", 0.3f, 7, 9}})},
      // Short grunts of a normal punch, each a different vowel and height.
      {"Sound/Voice/NormalHit1", Girl(310.f, 0.9f, {{"h", 0.035f}, {"a", 0.13f, 1, -2}})},
      {"Sound/Voice/NormalHit2", Girl(330.f, 0.9f, {{"h", 0.03f}, {"y", 0.03f, 2}, {"a", 0.12f, 3, 0}})},
      {"Sound/Voice/NormalHit3", Girl(300.f, 0.85f, {{"t", 0.04f}, {"e", 0.12f, 2, -1}})},
      // "Eiyaa!" - the kick.
      {"Sound/Voice/SideKick",
       Girl(320.f, 0.9f, {{"e", 0.08f, 0}, {"i", 0.06f, 1}, {"y", 0.04f, 3}, {"a", 0.28f, 6, 2}})},
      // "Ikuyo!" - off to the next area.
      {"Sound/Voice/Start",
       Girl(310.f, 0.6f, {{"i", 0.09f, 0}, {"k", 0.05f}, {"u", 0.07f, 2}, {"y", 0.04f, 3}, {"o", 0.3f, 5, 8}})},
      // "Mou ichido!" (once more) - warm, determined.
      {"Sound/Voice/Revive",
       Girl(290.f, 0.5f, {{"m", 0.06f, 0}, {"o", 0.12f, 0}, {"u", 0.06f, 0}, {"_", 0.06f}, {"i", 0.08f, 2},
                          {"sh", 0.06f}, {"i", 0.08f, 3}, {"d", 0.04f}, {"o", 0.35f, 5, 2}})},
      // "Yatta, reberu appu!" - level up.
      {"Sound/Voice/LevelUp",
       Girl(330.f, 0.7f, {{"y", 0.04f, 2}, {"a", 0.09f, 4}, {"t", 0.07f}, {"a", 0.12f, 5}, {"_", 0.08f},
                          {"r", 0.03f, 3}, {"e", 0.07f, 3}, {"b", 0.04f}, {"e", 0.07f, 4}, {"r", 0.03f, 4},
                          {"u", 0.06f, 4}, {"_", 0.03f}, {"a", 0.09f, 5}, {"p", 0.07f}, {"u", 0.2f, 7, 9}})},
      // "Fufun." - a smug little laugh.
      {"Sound/Voice/Sneer",
       Girl(280.f, 0.3f, {{"f", 0.08f}, {"u", 0.1f, 2, 0, 0.6f}, {"f", 0.07f}, {"u", 0.08f, 4, 2, 0.6f},
                          {"n", 0.25f, 0, -3, 0.7f}})},
      // Skill shouts: each a different word and effort.
      {"Sound/Voice/Skill01",
       Girl(300.f, 0.95f, {{"h", 0.05f}, {"a", 0.55f, 0, 5}, {"a", 0.2f, 5, 3}})},
      {"Sound/Voice/Skill02", Girl(340.f, 0.95f, {{"e", 0.07f, 0}, {"i", 0.22f, 3, 0}})},
      {"Sound/Voice/Skill03",
       Girl(320.f, 0.9f, {{"s", 0.06f}, {"e", 0.08f, 0}, {"i", 0.05f, 1}, {"y", 0.04f, 2},
                          {"a", 0.12f, 3}, {"a", 0.3f, 6, 9}})},
      {"Sound/Voice/Skill04",
       Girl(290.f, 0.85f, {{"h", 0.05f}, {"a", 0.1f, 0}, {"_", 0.05f}, {"h", 0.04f}, {"a", 0.35f, 3, 7}})},
      // Catching a gem box: "A! Mitsuke!" and a giggle.
      {"Sound/Voice/GetBug01",
       Girl(330.f, 0.5f, {{"a", 0.12f, 4, 6}, {"_", 0.1f}, {"m", 0.04f, 2}, {"i", 0.07f, 2}, {"t", 0.05f},
                          {"s", 0.04f}, {"u", 0.05f, 3, 3, 0.6f}, {"k", 0.05f}, {"e", 0.22f, 5, 7}})},
      {"Sound/Voice/GetBug02",
       Girl(340.f, 0.4f, {{"e", 0.1f, 4}, {"h", 0.05f}, {"e", 0.08f, 6, 6, 0.8f}, {"h", 0.04f},
                          {"e", 0.08f, 5, 5, 0.7f}, {"h", 0.04f}, {"e", 0.12f, 7, 4, 0.6f}})},
      // The announcer: "Mission clear."
      {"Sound/Narrator/MissionClear",
       Announcer({{"m", 0.06f, 2}, {"i", 0.1f, 2}, {"sh", 0.1f}, {"o", 0.1f, 1}, {"n", 0.1f, 0}, {"_", 0.08f},
                  {"k", 0.06f}, {"r", 0.04f, 3}, {"i", 0.18f, 4, 3}, {"a", 0.3f, 2, -2}})},
      // "Warning! Boss approaching."
      {"Sound/Narrator/BossEncounter",
       Announcer({{"w", 0.06f, 3}, {"o", 0.14f, 4, 3}, {"n", 0.06f, 2}, {"i", 0.1f, 1, 0}, {"n", 0.08f, 0},
                  {"_", 0.15f}, {"b", 0.05f}, {"o", 0.16f, 2, 1}, {"s", 0.12f}, {"_", 0.06f}, {"a", 0.08f, 0},
                  {"p", 0.07f}, {"r", 0.03f, 1}, {"o", 0.12f, 2}, {"u", 0.05f, 1}, 
                  {"sh", 0.07f}, {"i", 0.1f, 0}, {"n", 0.2f, 0, -3}})},
  };
  return lines;
}

const VoiceLine* FindLine(std::string_view i_name) {
  for (const VoiceLine& l : Lines())
    if (l.name == i_name) return &l;
  return nullptr;
}

void RenderLine(const SoundRecipe& i_self, int i_rate, std::vector<float>& o_samples, const std::atomic<bool>&) {
  if (const VoiceLine* line = FindLine(i_self.name)) RenderVoice(line->script, i_rate, SeedOf(i_self.name), o_samples);
}

}  // namespace

std::span<const SoundRecipe> VoiceRecipes() {
  static const std::vector<SoundRecipe> recipes = [] {
    std::vector<SoundRecipe> v;
    for (const VoiceLine& l : Lines()) v.push_back({l.name, VoiceLength(l.script), 1, false, &RenderLine});
    return v;
  }();
  return recipes;
}

}  // namespace rb
