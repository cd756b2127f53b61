#pragma once
// Raster: a small software rasterizer of draw lists, for tests and thumbnails (the game
// itself draws through the front end). Triangles are filled with interpolated colours and
// straight-alpha blending, sampled at pixel centres; texts are not drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "look/draw_list.hpp"

namespace rb::look {

class Raster {
 public:
  Raster(int i_width, int i_height);

  int width() const { return _width; }
  int height() const { return _height; }

  void Clear(Rgba i_color);
  // Draws every triangle of the list; i_scale maps canvas units to pixels.
  void Draw(const DrawList& i_list, float i_scale = 1.f);

  Rgba At(int i_x, int i_y) const;
  // Pixels whose colour differs from i_background.
  int CountDifferent(Rgba i_background) const;
  // Uncompressed PNG; false when the file cannot be written.
  bool WritePng(const std::string& i_path) const;

 private:
  void FillTriangle(const Vertex& i_a, const Vertex& i_b, const Vertex& i_c, float i_scale);

  int _width;
  int _height;
  std::vector<Rgba> _pixels;
};

}  // namespace rb::look
