#pragma once
// Secondary characters who talk (the intro's coach): a figure in the fighter's style, drawn
// standing inside its Actor's widget rect, facing left, with the face its Actor shows (the
// mouth shapes while it talks).
#include <cstdint>

#include "look/draw_list.hpp"

namespace rb::look {

// The coach's clothes: karate gi, short bob, headband.
inline constexpr std::int32_t kActorBody = 2;
inline constexpr std::int32_t kActorHair = 102;
inline constexpr std::int32_t kActorAccessory = 200;

// Appends every active Actor of the world that stands on a widget.
void PaintActors(DrawList& o_list);

}  // namespace rb::look
