#pragma once
// The fighter's faces, one for every FACE_TYPE, drawn on her head in three-quarter view
// (head centre at the origin, y up, figure units, looking toward +x).
#include "battle/face_type.hpp"
#include "look/draw_list.hpp"

namespace rb::look {

struct FaceStyle {
  Rgba eyes = Rgba::Hex(0x6A3A2A);  // iris
  Rgba line = Rgba::Hex(0x3A2420);  // lashes, brows, mouth
  Rgba skin = Rgba::Hex(0xFFE1CC);
};

// i_blinking closes open eyes for the blink. i_gaze moves the irises of open eyes: x from
// -1 (toward the back) to 0 (ahead), y from -1 (down) to 1 (up).
void PaintFace(DrawList& o_list, FACE_TYPE i_face, bool i_blinking, const FaceStyle& i_style,
               engine::Vec2 i_gaze = {});

// Whether the face shows the eyes open (a blink closes those).
bool HasOpenEyes(FACE_TYPE i_face);

}  // namespace rb::look
