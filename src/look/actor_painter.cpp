#include "look/actor_painter.hpp"

#include "battle/actor.hpp"
#include "battle/face_controller.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/rect.hpp"
#include "engine/world.hpp"
#include "look/fighter_clips.hpp"
#include "look/fighter_outfit.hpp"
#include "look/fighter_painter.hpp"

namespace rb::look {

namespace {

// Height as a share of the rect's, as the costume room's figure.
constexpr float kHeightShare = 0.92f;

}  // namespace

void PaintActors(DrawList& o_list) {
  for (const Actor* actor : engine::World::FindObjectsOfType<Actor>()) {
    const engine::ui::Rect rect = engine::ui::RectOf(actor->node());
    if (rect.h <= 0.f) continue;
    FighterLook look;
    look.outfit = FighterOutfit::FromSlots(kActorBody, kActorHair, kActorAccessory);
    look.time = engine::Time::time();
    look.face = actor->_face != nullptr ? actor->_face->Face() : actor->_faceType;
    look.pose = FighterClips::Guard(look.time);
    // Turned toward the fighter on the left.
    look.pose.facing = -look.pose.facing;
    const engine::Vec2 feet{rect.x + rect.w * 0.5f, rect.y + rect.h};
    PaintFighter(o_list, look, feet, rect.h * kHeightShare / 100.f);
  }
}

}  // namespace rb::look
