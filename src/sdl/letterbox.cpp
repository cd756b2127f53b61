#include "sdl/letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace rb::sdl {

Letterbox::Letterbox(int i_outputWidth, int i_outputHeight)
    : _outputWidth(std::max(1, i_outputWidth)), _outputHeight(std::max(1, i_outputHeight)) {
  const float w = static_cast<float>(_outputWidth);
  const float h = static_cast<float>(_outputHeight);
  _scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
  // Whole pixels for the offset, so bars and content edges stay sharp.
  _offset = {std::floor((w - kCanvasWidth * _scale) * 0.5f), std::floor((h - kCanvasHeight * _scale) * 0.5f)};
}

engine::Vec2 Letterbox::ToInput(engine::Vec2 i_pixels) const {
  const engine::Vec2 canvas = ToCanvas(i_pixels);
  return {canvas.x, kCanvasHeight - canvas.y};
}

}  // namespace rb::sdl
