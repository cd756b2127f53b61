/*
 * Builds the basic shapes that sprite painters share, as triangles, polygons and lines appended to
 * the caller's draw list. Rounded boxes start from one outline function, which the gradient fill
 * colours point by point and the outline strokes. The colour helpers turn text into a repeatable
 * number and a number into a hue. Nothing is kept between calls, so the same input gives the same
 * output.
 */
#include "sdl/sprite_shapes.hpp"

#include <algorithm>
#include <cmath>

namespace rb::sdl::shapes {

std::vector<Vec2> RoundedPoints(Vec2 i_min, Vec2 i_max, float i_radius) {
  // Limiting the radius to half the shorter side keeps the corners from overlapping. The box must
  // not be inverted, because std::clamp needs an upper bound of at least zero.
  const float r = std::clamp(i_radius, 0.f, std::min(i_max.x - i_min.x, i_max.y - i_min.y) * 0.5f);
  std::vector<Vec2> points;
  if (r <= 0.5f) {
    points = {i_min, {i_max.x, i_min.y}, i_max, {i_min.x, i_max.y}};
    return points;
  }
  // Larger corners get more segments: a radius of 24 gives 8 steps, so 9 points per corner and 36
  // in total.
  const int steps = std::clamp(static_cast<int>(r / 3.f), 3, 10);
  // Corner centres clockwise from the top left, each sweeping a quarter (y down: clockwise
  // is increasing angle).
  const Vec2 centres[4] = {{i_min.x + r, i_min.y + r}, {i_max.x - r, i_min.y + r}, {i_max.x - r, i_max.y - r},
                           {i_min.x + r, i_max.y - r}};
  const float starts[4] = {180.f, 270.f, 0.f, 90.f};
  for (int c = 0; c < 4; ++c) {
    for (int s = 0; s <= steps; ++s) {
      const float a = (starts[c] + 90.f * static_cast<float>(s) / static_cast<float>(steps)) * engine::Mathf::Deg2Rad;
      points.push_back({centres[c].x + std::cos(a) * r, centres[c].y + std::sin(a) * r});
    }
  }
  return points;
}

void RoundedGradient(DrawList& o_list, Vec2 i_min, Vec2 i_max, float i_radius, Rgba i_top, Rgba i_bottom) {
  // Empty boxes draw nothing, which also protects the division by h below.
  if (i_max.x <= i_min.x || i_max.y <= i_min.y) return;
  const std::vector<Vec2> points = RoundedPoints(i_min, i_max, i_radius);
  std::vector<Rgba> colors;
  colors.reserve(points.size());
  const float h = i_max.y - i_min.y;
  for (const Vec2& p : points) colors.push_back(Rgba::Lerp(i_top, i_bottom, (p.y - i_min.y) / h));
  o_list.AddConvexPolygon(points, colors);
}

void RoundedOutline(DrawList& o_list, Vec2 i_min, Vec2 i_max, float i_radius, float i_width, Rgba i_color) {
  const float half = i_width * 0.5f;
  // Insetting by half the stroke keeps its outer edge on the box, and the radius shrinks equally
  // so the corners stay concentric.
  const std::vector<Vec2> points = RoundedPoints({i_min.x + half, i_min.y + half}, {i_max.x - half, i_max.y - half},
                                                 std::max(0.f, i_radius - half));
  o_list.AddPolyline(points, i_width, i_color, true);
}

void ShinyDisc(DrawList& o_list, Vec2 i_center, float i_radius, Rgba i_face, Rgba i_rim) {
  o_list.AddCircle({i_center.x, i_center.y + i_radius * 0.06f}, i_radius, i_rim.Shade(-0.35f));
  o_list.AddCircle(i_center, i_radius, i_rim);
  o_list.AddEllipse(i_center, {i_radius * 0.8f, i_radius * 0.8f}, i_face.Shade(0.2f), i_face);
  o_list.AddEllipse({i_center.x - i_radius * 0.3f, i_center.y - i_radius * 0.35f}, {i_radius * 0.28f, i_radius * 0.16f},
                    Rgba{255, 255, 255, 200}, Rgba{255, 255, 255, 0}, -30.f);
}

void Star(DrawList& o_list, Vec2 i_center, float i_outer, float i_inner, int i_points, Rgba i_color, float i_degrees) {
  // Fewer than three points would not enclose an area.
  const int n = std::max(3, i_points);
  for (int k = 0; k < n; ++k) {
    const auto at = [&](float i_deg, float i_r) {
      const float a = i_deg * engine::Mathf::Deg2Rad;
      return Vec2{i_center.x + std::cos(a) * i_r, i_center.y + std::sin(a) * i_r};
    };
    const float step = 360.f / static_cast<float>(n);
    // Tips sit at a0 and notches half a step either side: five points give 72 degrees between tips
    // and notches at 36, where neighbouring arms meet.
    const float a0 = i_degrees + step * static_cast<float>(k);
    o_list.AddTriangle(i_center, at(a0 - step * 0.5f, i_inner), at(a0, i_outer), i_color);
    o_list.AddTriangle(i_center, at(a0, i_outer), at(a0 + step * 0.5f, i_inner), i_color);
  }
}

std::uint32_t Hash(std::string_view i_text) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (const char c : i_text) {
    // The unsigned cast gives bytes above 127 the same result whether or not char is signed.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

Rgba Hsv(float i_hue, float i_saturation, float i_value, std::uint8_t i_alpha) {
  // Wraps any hue into one turn before scaling to six sectors: -0.25 becomes 0.75, then 4.5. At
  // full saturation and value that is case 4 with x = 0.5, giving 128, 0, 255.
  const float h = std::fmod(std::fmod(i_hue, 1.f) + 1.f, 1.f) * 6.f;
  const float c = i_value * i_saturation;
  const float x = c * (1.f - std::fabs(std::fmod(h, 2.f) - 1.f));
  const float m = i_value - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  const auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {ch(r + m), ch(g + m), ch(b + m), i_alpha};
}

Rgba HueColor(std::uint32_t i_hash, float i_saturation, float i_value) {
  // Reduces the hash to whole degrees, so 450 becomes 90 and a hue of 0.25.
  return Hsv(static_cast<float>(i_hash % 360u) / 360.f, i_saturation, i_value);
}

}  // namespace rb::sdl::shapes
