#pragma once
// The fighter shown as a figure on a screen (the costume room's preview): drawn standing
// in her guard inside the figure's widget rect, wearing what its CostumeChange shows, turned
// as the player dragged her.
#include "look/draw_list.hpp"

namespace rb::look {

// Appends every active Figure of the world.
void PaintFigures(DrawList& o_list);

}  // namespace rb::look
