/*
 * Ties the sound ids to their names through one constant table, which serves the lookups in both
 * directions and the list of ids. Rock sounds have no table of their own: their name is put
 * together from the material and parsed like any other. An id added to the enum needs an entry
 * here too, or it has no name, cannot be parsed and is missing from AllSoundIds. NONE stays
 * outside the table and is handled by hand in both directions.
 */
#include "audio/sound_id.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/enum_names.hpp"

namespace rb {

namespace {

// Ascending by value; NONE is not a sound.
constexpr auto kEntries = std::to_array<std::pair<SOUND_ID, std::string_view>>({
    {SOUND_ID::SFX_BTNCLICK, "SFX_BTNCLICK"},
    {SOUND_ID::SFX_REWARD_ACHIEVE, "SFX_REWARD_ACHIEVE"},
    {SOUND_ID::SFX_STONE_LAND, "SFX_STONE_LAND"},
    {SOUND_ID::SFX_COIN_DROP, "SFX_COIN_DROP"},
    {SOUND_ID::SFX_GEM_PICKUP, "SFX_GEM_PICKUP"},
    {SOUND_ID::SFX_UPGRADE, "SFX_UPGRADE"},
    {SOUND_ID::SFX_LEVELUP, "SFX_LEVELUP"},
    {SOUND_ID::SFX_GAME_START, "SFX_GAME_START"},
    {SOUND_ID::SFX_BOSS_FALL, "SFX_BOSS_FALL"},
    {SOUND_ID::SFX_PANEL_OPEN, "SFX_PANEL_OPEN"},
    {SOUND_ID::SFX_NEXTAREA, "SFX_NEXTAREA"},
    {SOUND_ID::SFX_WARNING, "SFX_WARNING"},
    {SOUND_ID::SFX_SKILL_ACTIVE, "SFX_SKILL_ACTIVE"},
    {SOUND_ID::SFX_MAP_TRANSITION, "SFX_MAP_TRANSITION"},
    {SOUND_ID::SFX_BOSS_WIN, "SFX_BOSS_WIN"},
    {SOUND_ID::SFX_BOSS_LOSE, "SFX_BOSS_LOSE"},
    {SOUND_ID::SFX_BOSS_ESCAPE, "SFX_BOSS_ESCAPE"},
    {SOUND_ID::SFX_MSNCLEAR, "SFX_MSNCLEAR"},
    {SOUND_ID::SFX_CLICK_REVIVE, "SFX_CLICK_REVIVE"},
    {SOUND_ID::SFX_PURCHASE_COMPLETE, "SFX_PURCHASE_COMPLETE"},
    {SOUND_ID::SFX_PURCHASE_FAIL, "SFX_PURCHASE_FAIL"},
    {SOUND_ID::SFX_ITEM_DROP, "SFX_ITEM_DROP"},
    {SOUND_ID::SFX_RELIC_DROP, "SFX_RELIC_DROP"},
    {SOUND_ID::SFX_RELIC_PICKUP, "SFX_RELIC_PICKUP"},
    {SOUND_ID::SFX_WOOD_HITNORM, "SFX_WOOD_HITNORM"},
    {SOUND_ID::SFX_WOOD_HITCRI, "SFX_WOOD_HITCRI"},
    {SOUND_ID::SFX_WOOD_CRUSH, "SFX_WOOD_CRUSH"},
    {SOUND_ID::SFX_METAL_HITNORM, "SFX_METAL_HITNORM"},
    {SOUND_ID::SFX_METAL_HITCRI, "SFX_METAL_HITCRI"},
    {SOUND_ID::SFX_METAL_CRUSH, "SFX_METAL_CRUSH"},
    {SOUND_ID::SFX_PLASTIC_HITNORM, "SFX_PLASTIC_HITNORM"},
    {SOUND_ID::SFX_PLASTIC_HITCRI, "SFX_PLASTIC_HITCRI"},
    {SOUND_ID::SFX_PLASTIC_CRUSH, "SFX_PLASTIC_CRUSH"},
    {SOUND_ID::SFX_DEFAULT_HITNORM, "SFX_DEFAULT_HITNORM"},
    {SOUND_ID::SFX_DEFAULT_HITCRI, "SFX_DEFAULT_HITCRI"},
    {SOUND_ID::SFX_DEFAULT_CRUSH, "SFX_DEFAULT_CRUSH"},
    {SOUND_ID::SFX_STONE_HITNORM, "SFX_STONE_HITNORM"},
    {SOUND_ID::SFX_STONE_HITCRI, "SFX_STONE_HITCRI"},
    {SOUND_ID::SFX_STONE_CRUSH, "SFX_STONE_CRUSH"},
    {SOUND_ID::SFX_GLASS_HITNORM, "SFX_GLASS_HITNORM"},
    {SOUND_ID::SFX_GLASS_HITCRI, "SFX_GLASS_HITCRI"},
    {SOUND_ID::SFX_GLASS_CRUSH, "SFX_GLASS_CRUSH"},
    {SOUND_ID::BGM_LOBBY, "BGM_LOBBY"},
    {SOUND_ID::BGM_GAME, "BGM_GAME"},
    {SOUND_ID::BGM_BOSS, "BGM_BOSS"},
    {SOUND_ID::BGM_REVIVE, "BGM_REVIVE"},
    {SOUND_ID::VOICE_BOSSENCOUNTER1, "VOICE_BOSSENCOUNTER1"},
    {SOUND_ID::VOICE_BOSSENCOUNTER2, "VOICE_BOSSENCOUNTER2"},
    {SOUND_ID::VOICE_BOSSFAIL1, "VOICE_BOSSFAIL1"},
    {SOUND_ID::VOICE_BOSSFAIL2, "VOICE_BOSSFAIL2"},
    {SOUND_ID::VOICE_BOSSGIVEUP, "VOICE_BOSSGIVEUP"},
    {SOUND_ID::VOICE_BOSSLAND, "VOICE_BOSSLAND"},
    {SOUND_ID::VOICE_BOSSWIN1, "VOICE_BOSSWIN1"},
    {SOUND_ID::VOICE_BOSSWIN2, "VOICE_BOSSWIN2"},
    {SOUND_ID::VOICE_DBLATK, "VOICE_DBLATK"},
    {SOUND_ID::VOICE_HANDBLADE1, "VOICE_HANDBLADE1"},
    {SOUND_ID::VOICE_HANDBLADE2, "VOICE_HANDBLADE2"},
    {SOUND_ID::VOICE_LOGO, "VOICE_LOGO"},
    {SOUND_ID::VOICE_MSNCLEAR, "VOICE_MSNCLEAR"},
    {SOUND_ID::VOICE_NORMHIT1, "VOICE_NORMHIT1"},
    {SOUND_ID::VOICE_NORMHIT2, "VOICE_NORMHIT2"},
    {SOUND_ID::VOICE_NORMHIT3, "VOICE_NORMHIT3"},
    {SOUND_ID::VOICE_SIDEKICK, "VOICE_SIDEKICK"},
    {SOUND_ID::VOICE_START, "VOICE_START"},
    {SOUND_ID::VOICE_REVIVE, "VOICE_REVIVE"},
    {SOUND_ID::VOICE_LEVELUP, "VOICE_LEVELUP"},
    {SOUND_ID::VOICE_SNEER, "VOICE_SNEER"},
    {SOUND_ID::VOICE_SKILL01, "VOICE_SKILL01"},
    {SOUND_ID::VOICE_SKILL02, "VOICE_SKILL02"},
    {SOUND_ID::VOICE_SKILL03, "VOICE_SKILL03"},
    {SOUND_ID::VOICE_SKILL04, "VOICE_SKILL04"},
    {SOUND_ID::VOICE_GETBUG01, "VOICE_GETBUG01"},
    {SOUND_ID::VOICE_GETBUG02, "VOICE_GETBUG02"},
    {SOUND_ID::NAR_MSNCLEAR, "NAR_MSNCLEAR"},
    {SOUND_ID::NAR_BOSSENCOUNTER, "NAR_BOSSENCOUNTER"},
});
// Checked while compiling, so a table that fails the test stops the build instead of giving wrong
// lookups at run time.
static_assert(engine::enums::Unique(kEntries));

// Built from the table at compile time, so the list of ids cannot drift from the names and takes
// over their ascending order.
constexpr auto kIds = [] {
  std::array<SOUND_ID, std::size(kEntries)> ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = kEntries[i].first;
  return ids;
}();

}  // namespace

// NONE is answered before the table is searched, because it has no entry there and would otherwise
// look like an unknown value.
std::string_view ToString(SOUND_ID i_id) {
  if (i_id == SOUND_ID::NONE) return "NONE";
  return engine::enums::Name(kEntries, i_id);
}

// The counterpart of ToString, NONE included. A caller must therefore tell two results apart: an
// empty optional for an unknown name, and a filled one holding SOUND_ID::NONE for the text "NONE".
std::optional<SOUND_ID> ParseSoundId(std::string_view i_name) {
  if (i_name == "NONE") return SOUND_ID::NONE;
  return engine::enums::Parse(kEntries, i_name);
}

// Writes o_id only after a match, so a caller can put a default there first and keep it when the
// name is unknown.
bool Parse(std::string_view i_name, SOUND_ID& o_id) {
  auto id = ParseSoundId(i_name);
  if (!id) return false;
  o_id = *id;
  return true;
}

// The span points at constant data with static lifetime, so it may be kept for as long as the
// program runs.
std::span<const SOUND_ID> AllSoundIds() { return kIds; }

namespace {
// "SFX_" + material + suffix, on the stack: a rock's sound is looked up at every hit.
std::optional<SOUND_ID> MaterialSound(std::string_view i_material, std::string_view i_suffix) {
  constexpr std::string_view kPrefix = "SFX_";
  std::array<char, 64> name{};
  // A name of exactly 64 characters still fits, since no terminator is stored. With "_HITNORM"
  // that leaves 52 characters for the material; a longer one takes the slower way through heap
  // strings and is parsed by the same rules.
  if (kPrefix.size() + i_material.size() + i_suffix.size() > name.size()) {
    return ParseSoundId(std::string(kPrefix) + std::string(i_material) + std::string(i_suffix));
  }
  // n is both the write position and the length so far. For "WOOD" and "_HITNORM" it goes 4, 8, 16
  // and the buffer reads "SFX_WOOD_HITNORM".
  std::size_t n = 0;
  for (std::string_view part : {kPrefix, i_material, i_suffix}) {
    std::copy(part.begin(), part.end(), name.begin() + static_cast<std::ptrdiff_t>(n));
    n += part.size();
  }
  // The length is passed along because the buffer has no reliable end mark: a name that fills all
  // 64 places leaves no zero behind it.
  return ParseSoundId(std::string_view(name.data(), n));
}
}  // namespace

// ("WOOD", true) becomes "SFX_WOOD_HITCRI", value 51. An unknown or empty material gives none and
// does not fall back to the DEFAULT sounds; a caller that wants those has to pass "DEFAULT".
std::optional<SOUND_ID> RockHitSound(std::string_view i_material, bool i_isCritical) {
  return MaterialSound(i_material, i_isCritical ? "_HITCRI" : "_HITNORM");
}

// "GLASS" becomes "SFX_GLASS_CRUSH", value 77. The material must be in capitals as in the enum,
// since names are matched exactly.
std::optional<SOUND_ID> RockCrushSound(std::string_view i_material) { return MaterialSound(i_material, "_CRUSH"); }

}  // namespace rb
