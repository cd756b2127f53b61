#pragma once
// Small shape helpers the sprite drawings share, on top of the look's draw list.
#include <cstdint>
#include <string_view>
#include <vector>

#include "look/draw_list.hpp"

namespace rb::sdl::shapes {

using engine::Vec2;
using look::DrawList;
using look::Rgba;

// Rounded rectangle with a vertical gradient.
void RoundedGradient(DrawList& o_list, Vec2 i_min, Vec2 i_max, float i_radius, Rgba i_top, Rgba i_bottom);
// Outline of a rounded rectangle, i_width thick, inside the box.
void RoundedOutline(DrawList& o_list, Vec2 i_min, Vec2 i_max, float i_radius, float i_width, Rgba i_color);
// A disc with a lighter centre, a rim and a shine spot: coins, buttons, badges.
void ShinyDisc(DrawList& o_list, Vec2 i_center, float i_radius, Rgba i_face, Rgba i_rim);
// A regular star of i_points points.
void Star(DrawList& o_list, Vec2 i_center, float i_outer, float i_inner, int i_points, Rgba i_color,
          float i_degrees = -90.f);
// The points of a rounded rectangle's outline, clockwise from the top left.
std::vector<Vec2> RoundedPoints(Vec2 i_min, Vec2 i_max, float i_radius);

// A stable hash of a name, for the families that vary by name.
std::uint32_t Hash(std::string_view i_text);
// A pleasant saturated colour from a hash.
Rgba HueColor(std::uint32_t i_hash, float i_saturation = 0.65f, float i_value = 0.9f);
Rgba Hsv(float i_hue, float i_saturation, float i_value, std::uint8_t i_alpha = 255);

}  // namespace rb::sdl::shapes
