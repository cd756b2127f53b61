#pragma once
// Coloured triangles in the layout of the look's draw list (and of SDL_Vertex), with the
// operations the widget drawing needs: cutting a mesh to an image's fill amount, and
// placing it (offset, rotation, scale, tint).
#include <vector>

#include "engine/math.hpp"
#include "engine/ui/image.hpp"
#include "look/draw_list.hpp"

namespace rb::sdl {

struct Mesh {
  std::vector<look::Vertex> vertices;
  std::vector<int> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
  void Append(const Mesh& i_other);
  static Mesh FromDrawList(const look::DrawList& i_list);
};

// The part of i_mesh where dot(p - i_point, i_normal) >= 0, colours interpolated at the cut.
Mesh ClipHalfPlane(const Mesh& i_mesh, engine::Vec2 i_point, engine::Vec2 i_normal);

// How much of an image a fill shows.
struct FillSpec {
  engine::ui::FillMethod method = engine::ui::FillMethod::HORIZONTAL;
  int origin = 0;
  bool clockwise = true;
  float amount = 1.f;
};

// i_mesh (laid out in a w x h box from (0, 0), y down) cut the way an image of that size
// shows i_fill: a bar from an edge, or a pie in normalised box space, so half a radial fill
// covers half of any box.
Mesh ClipToFill(const Mesh& i_mesh, float i_width, float i_height, const FillSpec& i_fill);

// Maps every vertex through i_transform and multiplies its colour by i_tint; with i_grey the
// result is turned into its grey of equal brightness (the look of what cannot be had yet).
void TransformMesh(Mesh& io_mesh, const look::Transform2D& i_transform, const engine::Color& i_tint,
                   bool i_grey);

}  // namespace rb::sdl
