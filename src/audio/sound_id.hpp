#pragma once
// The sound catalogue's ids. The member names matter: rock sounds are looked up by
// name ("SFX_" + material + "_HITNORM"), and the exported WAV files carry them.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rb {

enum class SOUND_ID : std::int32_t {
  NONE = -1,
  SFX_BTNCLICK = 0,
  SFX_REWARD_ACHIEVE = 1,
  SFX_STONE_LAND = 4,
  SFX_COIN_DROP = 5,
  SFX_GEM_PICKUP = 6,
  SFX_UPGRADE = 7,
  SFX_LEVELUP = 8,
  SFX_GAME_START = 9,
  SFX_BOSS_FALL = 10,
  SFX_PANEL_OPEN = 11,
  SFX_NEXTAREA = 12,
  SFX_WARNING = 13,
  SFX_SKILL_ACTIVE = 14,
  SFX_MAP_TRANSITION = 15,
  SFX_BOSS_WIN = 16,
  SFX_BOSS_LOSE = 17,
  SFX_BOSS_ESCAPE = 18,
  SFX_MSNCLEAR = 19,
  SFX_CLICK_REVIVE = 20,
  SFX_PURCHASE_COMPLETE = 21,
  SFX_PURCHASE_FAIL = 22,
  SFX_ITEM_DROP = 23,
  SFX_RELIC_DROP = 24,
  SFX_RELIC_PICKUP = 25,
  SFX_WOOD_HITNORM = 50,
  SFX_WOOD_HITCRI = 51,
  SFX_WOOD_CRUSH = 52,
  SFX_METAL_HITNORM = 55,
  SFX_METAL_HITCRI = 56,
  SFX_METAL_CRUSH = 57,
  SFX_PLASTIC_HITNORM = 60,
  SFX_PLASTIC_HITCRI = 61,
  SFX_PLASTIC_CRUSH = 62,
  SFX_DEFAULT_HITNORM = 65,
  SFX_DEFAULT_HITCRI = 66,
  SFX_DEFAULT_CRUSH = 67,
  SFX_STONE_HITNORM = 70,
  SFX_STONE_HITCRI = 71,
  SFX_STONE_CRUSH = 72,
  SFX_GLASS_HITNORM = 75,
  SFX_GLASS_HITCRI = 76,
  SFX_GLASS_CRUSH = 77,
  BGM_LOBBY = 100,
  BGM_GAME = 101,
  BGM_BOSS = 102,
  BGM_REVIVE = 103,
  VOICE_BOSSENCOUNTER1 = 200,
  VOICE_BOSSENCOUNTER2 = 201,
  VOICE_BOSSFAIL1 = 202,
  VOICE_BOSSFAIL2 = 203,
  VOICE_BOSSGIVEUP = 204,
  VOICE_BOSSLAND = 205,
  VOICE_BOSSWIN1 = 206,
  VOICE_BOSSWIN2 = 207,
  VOICE_DBLATK = 208,
  VOICE_HANDBLADE1 = 209,
  VOICE_HANDBLADE2 = 210,
  VOICE_LOGO = 211,
  VOICE_MSNCLEAR = 212,
  VOICE_NORMHIT1 = 213,
  VOICE_NORMHIT2 = 214,
  VOICE_NORMHIT3 = 215,
  VOICE_SIDEKICK = 216,
  VOICE_START = 217,
  VOICE_REVIVE = 218,
  VOICE_LEVELUP = 219,
  VOICE_SNEER = 220,
  VOICE_SKILL01 = 221,
  VOICE_SKILL02 = 222,
  VOICE_SKILL03 = 223,
  VOICE_SKILL04 = 224,
  VOICE_GETBUG01 = 225,
  VOICE_GETBUG02 = 226,
  NAR_MSNCLEAR = 300,
  NAR_BOSSENCOUNTER = 301,
};

// The member name ("SFX_BTNCLICK"); an unknown value gives "".
std::string_view ToString(SOUND_ID i_id);
// Exact member name to value; anything else gives none (or false, leaving o_id alone).
std::optional<SOUND_ID> ParseSoundId(std::string_view i_name);
bool Parse(std::string_view i_name, SOUND_ID& o_id);
// Every member except NONE, in ascending value order.
std::span<const SOUND_ID> AllSoundIds();

// Rock sounds by material name: ("WOOD", false) -> SFX_WOOD_HITNORM; none for an unknown material.
std::optional<SOUND_ID> RockHitSound(std::string_view i_material, bool i_isCritical);
std::optional<SOUND_ID> RockCrushSound(std::string_view i_material);

}  // namespace rb
