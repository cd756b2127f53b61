#pragma once
// The scenery behind the battle: the sky (the camera's background colour fading to a pale
// horizon), the backdrop picture of the area ("Image/Back/back_meadow" ...) drawn as layered
// silhouettes with parallax, fog over the distance, and the floor by its material
// ("Image/Floor/Material/Grass" ...) in perspective.
#include <string_view>

#include "look/draw_list.hpp"
#include "look/stage_view.hpp"
#include "look/viewport.hpp"

namespace rb::look {

struct SceneryLook {
  Rgba sky = Rgba::Hex(0x8FD3FF);
  Rgba fog = Rgba::Hex(0xCFE8F7);
  std::string_view backSprite;   // picture name, with or without "Image/Back/"
  float backAlpha = 1.f;         // the picture's fade-in
  engine::Vec2 backOffset{0.f, 4.5f};  // the picture's local position (_tx, _ty)
  engine::Vec2 backScale{1.2f, 1.2f};  // its local scale (_width, _height)
  std::string_view floorMaterial;  // material name, with or without "Image/Floor/Material/"
  Rgba floorTint{255, 255, 255, 255};
  float time = 0.f;  // seconds, for drifting clouds and flickering lights
  // World units the floor has slid toward the viewer (the walks to the next area).
  float floorTravel = 0.f;
  // Canvas units the sky and the floor reach past the viewport on each side, so the picture
  // moved by a quake shows no gap at its edges.
  float margin = 0.f;
};

// How much fog covers a point at this depth (0 near, at most 0.6 far away).
float FogAt(float i_depth);

void PaintSky(DrawList& o_list, const StageView& i_view, const Viewport& i_viewport, const SceneryLook& i_look);
void PaintBackdrop(DrawList& o_list, const StageView& i_view, const Viewport& i_viewport, const SceneryLook& i_look);
void PaintFloor(DrawList& o_list, const StageView& i_view, const Viewport& i_viewport, const SceneryLook& i_look);

// The name after the last '/' ("Image/Back/back_meadow" -> "back_meadow").
std::string_view LeafName(std::string_view i_path);

}  // namespace rb::look
