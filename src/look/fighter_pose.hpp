#pragma once
// FighterPose: the fighter's 2D skeleton as joint angles, and the joint positions it gives.
//
// Figure units: the fighter stands about 100 units tall, feet on y = 0, y up, facing +x
// (toward the rock). Limb angles are degrees from hanging straight down, positive turning
// forward (toward +x): 90 points a limb straight ahead, 180 straight up. Elbows bend the
// forearm further forward; knees bend the shin back.
#include "engine/math.hpp"

namespace rb::look {

struct FighterPose {
  engine::Vec2 root;   // hip offset from the rest position (figure units)
  float torso = 0.f;   // forward lean
  float head = 0.f;    // forward nod
  float nearShoulder = 0.f;  // the arm on the viewer's side
  float nearElbow = 0.f;
  float farShoulder = 0.f;
  float farElbow = 0.f;
  float nearHip = 0.f;
  float nearKnee = 0.f;
  float farHip = 0.f;
  float farKnee = 0.f;
  // 1 facing the rock, -1 turned away (the butt strike, spins); values between squeeze the
  // figure as she turns.
  float facing = 1.f;

  static FighterPose Lerp(const FighterPose& i_a, const FighterPose& i_b, float i_t);
};

struct FighterSkeleton {
  static constexpr float kHipHeight = 48.f;
  static constexpr float kTorso = 30.f;     // hip to neck
  static constexpr float kNeck = 4.f;
  static constexpr float kHeadRadius = 11.f;
  static constexpr float kUpperArm = 17.f;
  static constexpr float kForearm = 15.f;
  static constexpr float kThigh = 24.f;
  static constexpr float kShin = 23.f;
  static constexpr float kFootLength = 9.f;

  engine::Vec2 hip;
  engine::Vec2 chest;  // where the shoulders hang
  engine::Vec2 neck;
  engine::Vec2 headCenter;
  float headAngle = 0.f;  // degrees, positive nods forward
  float torsoAngle = 0.f;
  engine::Vec2 nearShoulder, nearElbow, nearHand;
  engine::Vec2 farShoulder, farElbow, farHand;
  engine::Vec2 nearHip, nearKnee, nearAnkle, nearToe;
  engine::Vec2 farHip, farKnee, farAnkle, farToe;

  // Joint positions of a pose, in unmirrored figure units (facing is applied when drawn).
  static FighterSkeleton Solve(const FighterPose& i_pose);
};

// Direction of a limb at i_degrees (0 down, 90 forward, 180 up).
engine::Vec2 LimbDirection(float i_degrees);

// How her look-at steers the figure (the weights of the animator's look-at pass).
struct LookAtWeights {
  float weight = 0.f;  // 0: no look-at
  float body = 0.f;
  float head = 1.f;
  float eyes = 0.f;
  float clamp = 0.5f;  // 0 free, 0.5 at most 90 degrees from straight ahead, 1 no turn
};

// The torso and head of io_pose turned toward a target in i_direction (figure units from
// her head: x ahead, y up), within the clamp; the body takes its share, the head the most
// of the rest and the eyes what is left. Returns the eyes' gaze for the face: x from -1
// (toward the back) to 0 (ahead), y from -1 (down) to 1 (up).
engine::Vec2 ApplyLookAt(FighterPose& io_pose, engine::Vec2 i_direction, const LookAtWeights& i_weights);

}  // namespace rb::look
