#pragma once
// The decorative crawling beetles, seen from above: a shiny shell, six legs that step as
// it crawls, and a squashed beetle with curled legs once tapped. Drawn where each Bug is
// in the 2D view (its height fills the canvas), smaller ones first.
#include "look/draw_list.hpp"

namespace rb {
class Bug;
}

namespace rb::look {

// Appends every active Bug of the world.
void PaintBugs(DrawList& o_list);

// One beetle facing +x, one unit long, centred on the origin of the current transform;
// i_step is its walk cycle in turns.
void PaintBeetle(DrawList& o_list, bool i_isDead, float i_step);

}  // namespace rb::look
