#pragma once
// The part of the canvas the battle field covers (canvas units, y down).

namespace rb::look {

struct Viewport {
  float x = 0.f;
  float y = 0.f;
  float width = 720.f;
  float height = 1280.f;
};

}  // namespace rb::look
