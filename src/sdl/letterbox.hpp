#pragma once
// The 720 x 1280 canvas fitted into a window of any size: scaled uniformly to fit, centred,
// with bars on the sides that are left over. Pixels are the renderer's output pixels (on a
// high-dpi screen there are more of them than window points).
#include "engine/math.hpp"

namespace rb::sdl {

class Letterbox {
 public:
  static constexpr float kCanvasWidth = 720.f;
  static constexpr float kCanvasHeight = 1280.f;

  Letterbox() = default;
  Letterbox(int i_outputWidth, int i_outputHeight);

  int outputWidth() const { return _outputWidth; }
  int outputHeight() const { return _outputHeight; }
  // Output pixels per canvas unit.
  float scale() const { return _scale; }
  // Top left of the canvas in output pixels.
  engine::Vec2 offset() const { return _offset; }
  // The canvas's size in output pixels.
  engine::Vec2 contentSize() const { return {kCanvasWidth * _scale, kCanvasHeight * _scale}; }

  // Canvas units (y down) to output pixels and back.
  engine::Vec2 ToPixels(engine::Vec2 i_canvas) const { return _offset + i_canvas * _scale; }
  engine::Vec2 ToCanvas(engine::Vec2 i_pixels) const { return (i_pixels - _offset) / _scale; }
  // Output pixels to what engine::Input reports: canvas units with y up from the bottom.
  engine::Vec2 ToInput(engine::Vec2 i_pixels) const;

 private:
  int _outputWidth = static_cast<int>(kCanvasWidth);
  int _outputHeight = static_cast<int>(kCanvasHeight);
  float _scale = 1.f;
  engine::Vec2 _offset{};
};

}  // namespace rb::sdl
