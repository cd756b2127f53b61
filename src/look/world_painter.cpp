#include "look/world_painter.hpp"

#include "engine/world.hpp"

namespace rb::look {

struct WorldPainter::State {};

WorldPainter::WorldPainter() : _state(std::make_unique<State>()) {}
WorldPainter::~WorldPainter() = default;

void WorldPainter::Reset() { _state = std::make_unique<State>(); }

void WorldPainter::Paint(engine::World& i_world, DrawList& o_list, const Viewport& i_viewport) {
  (void)i_world;
  o_list.SetClearColor(Rgba::Hex(0x3A2E4A));
  o_list.AddRect({i_viewport.x, i_viewport.y}, {i_viewport.x + i_viewport.width, i_viewport.y + i_viewport.height},
                 Rgba::Hex(0x6C5A8C), Rgba::Hex(0x2A2236));
}

}  // namespace rb::look
