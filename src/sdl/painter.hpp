#pragma once
// Painter: draws in canvas units (720 x 1280, y down) on an SDL renderer, scaled and
// letterboxed to the output. Everything stays inside the canvas area; the bars are black.
#include <span>
#include <vector>

#include "engine/math.hpp"
#include "engine/ui/rect.hpp"
#include "look/draw_list.hpp"
#include "sdl/letterbox.hpp"
#include "sdl/mesh.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace rb::sdl {

class Painter {
 public:
  // With i_directTarget (the surface a software renderer draws into), triangles are drawn
  // straight into it, which is many times faster than SDL's software triangles.
  explicit Painter(SDL_Renderer* i_renderer, SDL_Surface* i_directTarget = nullptr);

  SDL_Renderer* renderer() const { return _renderer; }
  const Letterbox& box() const { return _box; }

  // Takes the output size from the renderer, clears the bars to black and the canvas to
  // i_background, and clips to the canvas.
  void BeginFrame(look::Rgba i_background);

  // Later drawing only inside i_clip (canvas units), within the canvas; null: the canvas.
  void SetClip(const engine::ui::Rect* i_clip);

  // Coloured triangles in canvas units.
  void DrawTriangles(std::span<const look::Vertex> i_vertices, std::span<const int> i_indices);
  void DrawMesh(const Mesh& i_mesh) { DrawTriangles(i_mesh.vertices, i_mesh.indices); }

  // A texture of i_width x i_height output pixels with its top left at i_topLeft (canvas
  // units), tinted; turned by i_degrees clockwise on screen about i_pivot (canvas units).
  void DrawTexture(SDL_Texture* i_texture, engine::Vec2 i_topLeft, int i_width, int i_height, look::Rgba i_tint,
                   float i_degrees = 0.f, engine::Vec2 i_pivot = {});

  // A flat rectangle in canvas units.
  void FillRect(const engine::ui::Rect& i_rect, look::Rgba i_color);

 private:
  SDL_Renderer* _renderer;
  SDL_Surface* _direct;
  Letterbox _box;
  std::vector<look::Vertex> _scratch;
  int _clip[4] = {0, 0, 0, 0};  // the clip in output pixels: x, y, w, h
};

}  // namespace rb::sdl
