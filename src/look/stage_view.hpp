#pragma once
// StageView: how the painter sees the world through the rig's camera pose.
//
// The scene's cameras stand behind the fighter on the line fighter - rock; seen from there
// she would hide the rock. The look swings the eye about the battle's centre (kPivot) by
// kSwingDegrees, so on the portrait screen she stands at the left and the rock at the right,
// and aims it at a focus point (the battle, the boss, or the fighter for the idle camera).
// The pose's rotation is kept as a turn on top of that aim when the camera carries no aim of
// its own (its forward points away from the field), so camera noise shakes the picture.
#include <optional>

#include "engine/math.hpp"

namespace engine {
struct CameraPose;
}

namespace rb::look {

struct Viewport;

struct Projected {
  engine::Vec2 point;  // canvas units
  float scale = 1.f;   // canvas units per world unit at that depth
  float depth = 1.f;   // distance along the view axis
};

class StageView {
 public:
  static constexpr float kSwingDegrees = -40.f;
  static constexpr engine::Vec3 kPivot{0.f, 0.f, 3.5f};
  // The eye never comes closer to its focus than this (the idle camera stands very near).
  static constexpr float kMinFocusDistance = 9.f;
  // Noise on screen is livelier than on a phone's 3D camera.
  static constexpr float kShakeGain = 2.f;
  static constexpr float kNearPlane = 0.5f;
  // A slightly longer lens than the scene's cameras: the stage fills the portrait screen.
  static constexpr float kZoom = 1.15f;

  StageView() = default;
  // i_focus: the world point the view centres on.
  static StageView FromPose(const engine::CameraPose& i_pose, engine::Vec3 i_focus, const Viewport& i_viewport);
  // A fixed view (tests, previews).
  static StageView LookAt(engine::Vec3 i_eye, engine::Vec3 i_focus, float i_fovDegrees, const Viewport& i_viewport);

  // None behind the near plane.
  std::optional<Projected> Project(engine::Vec3 i_world) const;
  // Canvas units per world unit at the depth of i_world (0 behind the eye).
  float ScaleAt(engine::Vec3 i_world) const;
  // Depth along the view axis; larger is farther.
  float Depth(engine::Vec3 i_world) const;
  // Canvas y of the horizon (where the floor meets the sky far away).
  float HorizonY() const;
  // Horizontal turn of the view in degrees (0 looking down -z), for the parallax of the sky.
  float Heading() const;

  engine::Vec3 eye() const { return _eye; }
  engine::Vec3 forward() const { return _forward; }
  engine::Vec3 right() const { return _right; }
  engine::Vec3 up() const { return _up; }
  float focal() const { return _focal; }
  engine::Vec2 center() const { return _center; }

 private:
  static StageView Build(engine::Vec3 i_eye, engine::Quat i_rotation, float i_fovDegrees, const Viewport& i_viewport);

  engine::Vec3 _eye{};
  engine::Vec3 _right{1.f, 0.f, 0.f};
  engine::Vec3 _up{0.f, 1.f, 0.f};
  engine::Vec3 _forward{0.f, 0.f, -1.f};
  float _focal = 1108.f;
  engine::Vec2 _center{360.f, 640.f};
};

// Rotation whose forward (+z) points along i_forward, +y as near up as it can be.
engine::Quat LookRotation(engine::Vec3 i_forward);

}  // namespace rb::look
