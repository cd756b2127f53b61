#pragma once
// The fighter assembled from 2D parts: hair (back and front), limbs with gloves and boots,
// clothes by the costume, the head with its face, the accessory; posed by a FighterPose.
#include "battle/face_type.hpp"
#include "look/draw_list.hpp"
#include "look/fighter_outfit.hpp"
#include "look/fighter_pose.hpp"

namespace rb::look {

struct FighterLook {
  FighterOutfit outfit;
  FighterPose pose;
  FACE_TYPE face = FACE_TYPE::DEFAULT;
  bool blinking = false;
  engine::Vec2 gaze{};  // where the eyes look (PaintFace)
  float time = 0.f;  // seconds, for the hair's sway and the rage flames
  bool rage = false;
  float fog = 0.f;
  Rgba fogColor{};
};

// Draws her with her feet's rest point at i_feet (canvas) and i_scale canvas units per
// figure unit (she is about 100 figure units tall).
void PaintFighter(DrawList& o_list, const FighterLook& i_look, engine::Vec2 i_feet, float i_scale);

// The canvas point of a joint of the posed figure, as PaintFighter places it.
engine::Vec2 FigureToCanvas(const FighterPose& i_pose, engine::Vec2 i_figurePoint, engine::Vec2 i_feet, float i_scale);

}  // namespace rb::look
