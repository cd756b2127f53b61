/*
 * Walks the active figures of the world and appends one fighter per figure to the draw list. The
 * costume slots give the outfit, the engine clock gives the guard pose, and the widget rect gives
 * the feet and the scale.
 */
#include "look/figure_painter.hpp"

#include <algorithm>

#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/rect.hpp"
#include "engine/world.hpp"
#include "look/fighter_clips.hpp"
#include "look/fighter_outfit.hpp"
#include "look/fighter_painter.hpp"
#include "player/cloth_info.hpp"
#include "ui/costume_change.hpp"
#include "ui/ui_figure.hpp"

namespace rb::look {

namespace {

// Her height as a share of the rect's.
constexpr float kHeightShare = 0.92f;

}  // namespace

void PaintFigures(DrawList& o_list) {
  for (const Figure* figure : engine::World::FindObjectsOfType<Figure>()) {
    const engine::ui::Rect rect = engine::ui::RectOf(figure->node());
    // A rect without height would give a zero or negative scale.
    if (rect.h <= 0.f) continue;
    FighterLook look;
    if (const CostumeChange* costume = figure->_costume) {
      look.outfit = FighterOutfit::FromSlots(costume->GetPartsID(PARTTYPE::BODY), costume->GetPartsID(PARTTYPE::HAIR),
                                             costume->GetPartsID(PARTTYPE::ACCESSORY));
    } else {
      look.outfit = FighterOutfit::FromSlots(0, 100, -1);
    }
    look.time = engine::Time::time();
    look.pose = FighterClips::Guard(look.time);
    // Never quite edge-on: a sliver of her shows while she turns through it.
    const float facing = figure->Facing();
    // Zero counts as positive, so 0 becomes 0.08 while -0.03 becomes -0.08.
    look.pose.facing = facing >= 0.f ? std::max(facing, 0.08f) : std::min(facing, -0.08f);
    const engine::Vec2 feet{rect.x + rect.w * 0.5f, rect.y + rect.h};
    // A rect 500 high gives a scale of 4.6.
    PaintFighter(o_list, look, feet, rect.h * kHeightShare / 100.f);
  }
}

}  // namespace rb::look
