#pragma once
// Drawing of one rock model: outline pass, softly shaded pieces, strokes, the kind's
// overlay (moss, lava cracks ...), the material's shine, the hit flash and the fog.
#include "look/draw_list.hpp"
#include "look/rock_shape.hpp"

namespace rb::look {

struct RockPose {
  engine::Vec2 base;     // canvas point of the model's base centre
  float scale = 60.f;    // canvas units per model unit
  engine::Vec2 squash{1.f, 1.f};  // hit reaction: wider and lower on impact
  float tiltDegrees = 0.f;        // clockwise on screen
  float flash = 0.f;     // 0..1 toward white (the hit flash)
  float fog = 0.f;       // 0..1 toward the fog colour
  Rgba fogColor{};
  float alpha = 1.f;
};

// Outline width in canvas units, whatever the zoom.
inline constexpr float kOutlinePixels = 3.2f;

void PaintRock(DrawList& o_list, const RockShape& i_shape, const RockPalette& i_palette, const RockPose& i_pose);

// A piece's colour after the flash and the fog.
Rgba FinishColor(Rgba i_color, const RockPose& i_pose, bool i_glows);

}  // namespace rb::look
