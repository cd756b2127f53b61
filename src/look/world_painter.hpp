#pragma once
// WorldPainter: the battle field of one frame as triangles.
//
//   rb::look::WorldPainter painter;        // one per window; it remembers bursts in flight
//   list.Clear();
//   painter.Paint(engine::World::Current(), list, {0, 0, 720, 1280});
//   // draw list.clearColor(), then the triangles, then the texts; then the widgets on top
//
// Paint reads the scene's state (camera pose, backdrop, floor, rock, fighter, effects, coins)
// and appends to the draw list in canvas units (720 x 1280 reference canvas, origin top
// left, y down; see draw_list.hpp). The world-to-canvas projection and the camera shake are
// done here. Paint does not clear the list. A world without a battle scene paints only the
// sky colour, so the title and other scenes can call it too.
//
// The painter keeps a little state of its own: smashed-rock debris keeps flying after the
// rock's holder is gone, so call Paint once per drawn frame with the same painter.
#include <memory>
#include <optional>

#include "engine/math.hpp"
#include "look/draw_list.hpp"
#include "look/viewport.hpp"

namespace engine {
class World;
}

namespace rb::look {

class WorldPainter {
 public:
  WorldPainter();
  ~WorldPainter();
  WorldPainter(const WorldPainter&) = delete;
  WorldPainter& operator=(const WorldPainter&) = delete;

  // Appends the battle field of i_world as it stands now.
  void Paint(engine::World& i_world, DrawList& o_list, const Viewport& i_viewport = {});

  // Forgets the debris in flight (a scene change).
  void Reset();

  // The world point on the plane z = i_planeZ that Paint draws at i_canvasPoint, seen as the
  // world stands now (a flying insect's reward bursts where it is seen); none when that
  // point of the view never meets the plane in front of the eye.
  static std::optional<engine::Vec3> CanvasToWorld(engine::Vec2 i_canvasPoint, float i_planeZ,
                                                   const Viewport& i_viewport = {});
  // Where Paint draws i_world now; none behind the eye.
  static std::optional<engine::Vec2> WorldToCanvas(engine::Vec3 i_world, const Viewport& i_viewport = {});

 private:
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace rb::look
