#include "sdl/mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace rb::sdl {
namespace {

using engine::Vec2;
using look::Vertex;

Vertex Mix(const Vertex& i_a, const Vertex& i_b, float i_t) {
  Vertex v;
  v.x = i_a.x + (i_b.x - i_a.x) * i_t;
  v.y = i_a.y + (i_b.y - i_a.y) * i_t;
  v.color = look::Rgba::Lerp(i_a.color, i_b.color, i_t);
  v.u = i_a.u + (i_b.u - i_a.u) * i_t;
  v.v = i_a.v + (i_b.v - i_a.v) * i_t;
  return v;
}

// One triangle against one half-plane: up to four points, fanned back into triangles.
void ClipTriangle(const std::array<Vertex, 3>& i_tri, Vec2 i_point, Vec2 i_normal, Mesh& o_out) {
  std::array<float, 3> d{};
  int inside = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    d[k] = (i_tri[k].x - i_point.x) * i_normal.x + (i_tri[k].y - i_point.y) * i_normal.y;
    if (d[k] >= 0.f) ++inside;
  }
  if (inside == 0) return;
  std::array<Vertex, 4> poly{};
  std::size_t n = 0;
  if (inside == 3) {
    poly = {i_tri[0], i_tri[1], i_tri[2], {}};
    n = 3;
  } else {
    for (std::size_t k = 0; k < 3; ++k) {
      const Vertex& a = i_tri[k];
      const Vertex& b = i_tri[(k + 1) % 3];
      const float da = d[k];
      const float db = d[(k + 1) % 3];
      if (da >= 0.f) poly[n++] = a;
      if ((da >= 0.f) != (db >= 0.f)) poly[n++] = Mix(a, b, da / (da - db));
    }
  }
  const int base = static_cast<int>(o_out.vertices.size());
  for (std::size_t k = 0; k < n; ++k) o_out.vertices.push_back(poly[k]);
  for (std::size_t k = 1; k + 1 < n; ++k) {
    // A cut through a corner leaves slivers of no area: nothing to draw.
    const Vertex& p0 = poly[0];
    const Vertex& p1 = poly[k];
    const Vertex& p2 = poly[k + 1];
    if (std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) < 1e-7f) continue;
    o_out.indices.push_back(base);
    o_out.indices.push_back(base + static_cast<int>(k));
    o_out.indices.push_back(base + static_cast<int>(k) + 1);
  }
}

Vec2 Direction(float i_degrees) {
  const float r = i_degrees * engine::Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

// The wedge from i_from to i_to degrees (clockwise on screen, at most 90 apart) about i_center.
Mesh ClipWedge(const Mesh& i_mesh, Vec2 i_center, float i_from, float i_to) {
  const Vec2 a = Direction(i_from);
  const Vec2 b = Direction(i_to);
  // Clockwise of a (y down): cross(a, q) >= 0; not past b: cross(b, q) <= 0.
  Mesh out = ClipHalfPlane(i_mesh, i_center, {-a.y, a.x});
  return ClipHalfPlane(out, i_center, {b.y, -b.x});
}

// Centre and the clockwise start of the swept range, in normalised box space.
struct Pie {
  Vec2 center;
  float start;  // degrees where a clockwise fill begins
  float range;  // the whole sweep at amount 1
};

Pie PieOf(engine::ui::FillMethod i_method, int i_origin) {
  using engine::ui::FillMethod;
  const auto o = static_cast<std::size_t>(((i_origin % 4) + 4) % 4);
  switch (i_method) {
    case FillMethod::RADIAL_90: {
      // Bottom left, top left, top right, bottom right.
      constexpr std::array<Vec2, 4> corners{Vec2{0.f, 1.f}, Vec2{0.f, 0.f}, Vec2{1.f, 0.f}, Vec2{1.f, 1.f}};
      constexpr std::array<float, 4> starts{270.f, 0.f, 90.f, 180.f};
      return {corners[o], starts[o], 90.f};
    }
    case FillMethod::RADIAL_180: {
      // Bottom, left, top, right edge.
      constexpr std::array<Vec2, 4> edges{Vec2{0.5f, 1.f}, Vec2{0.f, 0.5f}, Vec2{0.5f, 0.f}, Vec2{1.f, 0.5f}};
      constexpr std::array<float, 4> starts{180.f, 270.f, 0.f, 90.f};
      return {edges[o], starts[o], 180.f};
    }
    default: {
      // Starting at the bottom, right, top or left.
      constexpr std::array<float, 4> starts{90.f, 0.f, 270.f, 180.f};
      return {{0.5f, 0.5f}, starts[o], 360.f};
    }
  }
}

}  // namespace

void Mesh::Append(const Mesh& i_other) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), i_other.vertices.begin(), i_other.vertices.end());
  indices.reserve(indices.size() + i_other.indices.size());
  for (int i : i_other.indices) indices.push_back(base + i);
}

Mesh Mesh::FromDrawList(const look::DrawList& i_list) {
  Mesh m;
  m.vertices = i_list.vertices();
  m.indices = i_list.indices();
  return m;
}

Mesh ClipHalfPlane(const Mesh& i_mesh, Vec2 i_point, Vec2 i_normal) {
  Mesh out;
  out.vertices.reserve(i_mesh.vertices.size());
  out.indices.reserve(i_mesh.indices.size());
  const int count = static_cast<int>(i_mesh.vertices.size());
  for (std::size_t i = 0; i + 2 < i_mesh.indices.size(); i += 3) {
    const int a = i_mesh.indices[i], b = i_mesh.indices[i + 1], c = i_mesh.indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    ClipTriangle({i_mesh.vertices[static_cast<std::size_t>(a)], i_mesh.vertices[static_cast<std::size_t>(b)],
                  i_mesh.vertices[static_cast<std::size_t>(c)]},
                 i_point, i_normal, out);
  }
  return out;
}

Mesh ClipToFill(const Mesh& i_mesh, float i_width, float i_height, const FillSpec& i_fill) {
  using engine::ui::FillMethod;
  const float amount = std::clamp(std::isnan(i_fill.amount) ? 0.f : i_fill.amount, 0.f, 1.f);
  if (amount <= 0.f || i_width <= 0.f || i_height <= 0.f) return {};
  if (amount >= 1.f) return i_mesh;

  if (i_fill.method == FillMethod::HORIZONTAL) {
    return i_fill.origin == 1 ? ClipHalfPlane(i_mesh, {i_width * (1.f - amount), 0.f}, {1.f, 0.f})
                              : ClipHalfPlane(i_mesh, {i_width * amount, 0.f}, {-1.f, 0.f});
  }
  if (i_fill.method == FillMethod::VERTICAL) {
    // Origin 0 fills up from the bottom edge (y down: the largest y).
    return i_fill.origin == 1 ? ClipHalfPlane(i_mesh, {0.f, i_height * amount}, {0.f, -1.f})
                              : ClipHalfPlane(i_mesh, {0.f, i_height * (1.f - amount)}, {0.f, 1.f});
  }

  // Radial: cut in the unit box so the pie's angles do not depend on the box's shape.
  Mesh unit = i_mesh;
  for (Vertex& v : unit.vertices) {
    v.x /= i_width;
    v.y /= i_height;
  }
  const Pie pie = PieOf(i_fill.method, i_fill.origin);
  const float sweep = pie.range * amount;
  float from = pie.start;
  float to = pie.start + sweep;
  if (!i_fill.clockwise) {
    // Anticlockwise fills start at the other end of the range.
    to = pie.start + pie.range;
    from = to - sweep;
  }
  Mesh out;
  for (float a = from; a < to - 1e-4f; a += 90.f) out.Append(ClipWedge(unit, pie.center, a, std::min(a + 90.f, to)));
  for (Vertex& v : out.vertices) {
    v.x *= i_width;
    v.y *= i_height;
  }
  return out;
}

void TransformMesh(Mesh& io_mesh, const look::Transform2D& i_transform, const engine::Color& i_tint, bool i_grey) {
  const auto channel = [](float i_value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(i_value, 0.f, 1.f) * 255.f));
  };
  const bool plainTint = i_tint == engine::Color::white() && !i_grey;
  for (Vertex& v : io_mesh.vertices) {
    const Vec2 p = i_transform.Apply({v.x, v.y});
    v.x = p.x;
    v.y = p.y;
    if (plainTint) continue;
    float r = v.color.r / 255.f * i_tint.r, g = v.color.g / 255.f * i_tint.g, b = v.color.b / 255.f * i_tint.b;
    if (i_grey) r = g = b = 0.299f * r + 0.587f * g + 0.114f * b;
    v.color = {channel(r), channel(g), channel(b), channel(v.color.a / 255.f * i_tint.a)};
  }
}

}  // namespace rb::sdl
