#pragma once
// One-shot effects and coins drawn from code: hit sparks, rock dust, punch and kick slash
// arcs, the boss landing dust, magic sparkles, the level-up pillar and the victory confetti.
// An effect is known by its template's name ("EffPunchHit" ...), drawn at its age.
#include <cstdint>
#include <string_view>

#include "engine/math.hpp"
#include "look/draw_list.hpp"
#include "look/stage_view.hpp"

namespace rb::look {

enum class EFFECT_KIND : int {
  UNKNOWN = 0,
  PUNCH_HIT = 1,   // "EffPunchHit": the critical hit's star burst
  ROCK_HIT = 2,    // "CFX2_RockHit": chips and dust
  PUNCH_SLASH = 3, // "EffPunchSlash"
  KICK_SLASH = 4,  // "EffKickSlash"
  BOSS_DOWN = 5,   // "EffBossDown"
  MAGIC_HIT = 6,   // "EffMagicHit"
  LEVEL_UP = 7,    // "Eff_LevelUP"
  VICTORY = 8,     // "Eff_Victory"
};
const char* ToString(EFFECT_KIND i_kind);
EFFECT_KIND EffectKindOf(std::string_view i_templateName);
// Seconds the effect shows (its node may live longer).
float EffectDuration(EFFECT_KIND i_kind);

// i_seed varies the details between two effects of one kind.
void PaintEffect(DrawList& o_list, const StageView& i_view, EFFECT_KIND i_kind, engine::Vec3 i_position, float i_age,
                 std::uint32_t i_seed);

// A spinning coin; i_spinDegrees about its vertical axis, i_alpha its fade.
void PaintCoin(DrawList& o_list, const StageView& i_view, engine::Vec3 i_position, float i_spinDegrees, float i_alpha);

// A soft shadow on the floor under a point, i_radius world units wide.
void PaintShadow(DrawList& o_list, const StageView& i_view, engine::Vec3 i_above, float i_radius, float i_strength);

}  // namespace rb::look
