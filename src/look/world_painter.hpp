#pragma once
// WorldPainter: the battle field of one frame as triangles.
//
// Paint reads the scene's state (the camera pose, the backdrop, the rock, the fighter, the
// effects and coins) and appends to the draw list in canvas units (720 x 1280 reference
// canvas, origin top left, y down; see draw_list.hpp). The world-to-canvas projection and the
// camera shake are done here; the front end draws the list after the widgets' background
// layer and before the screens' widgets. Paint does not clear the list: call Clear first.
#include "engine/math.hpp"
#include "look/draw_list.hpp"

namespace engine {
class World;
}

namespace rb::look {

// The part of the canvas the battle field covers (canvas units, y down).
struct Viewport {
  float x = 0.f;
  float y = 0.f;
  float width = 720.f;
  float height = 1280.f;
};

class WorldPainter {
 public:
  // Appends the battle field of i_world as it stands now. A world without a battle (title,
  // loading) paints only the backdrop colour.
  static void Paint(engine::World& i_world, DrawList& o_list, const Viewport& i_viewport = {});
};

}  // namespace rb::look
