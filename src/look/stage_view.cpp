/*
 * Reduces a camera pose to an eye, three unit axes, a focal length and a canvas centre, then maps
 * world points to the canvas with them. FromPose and LookAt each settle an eye and a rotation and
 * pass them to Build, which fills the fields; the queries only read them. Scale on screen is the
 * focal length divided by the depth along the forward axis.
 */
#include "look/stage_view.hpp"

#include <cmath>

#include "engine/camera_rig.hpp"
#include "look/viewport.hpp"

namespace rb::look {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

Quat LookRotation(Vec3 i_forward) { return Quat::LookRotation(i_forward); }

namespace {

// Turns the point about the vertical axis through the pivot, keeping its height: (0, 5, 17) lands
// near (-8.7, 5, 13.8).
Vec3 SwingAboutPivot(Vec3 i_point) {
  const float rad = StageView::kSwingDegrees * engine::Mathf::Deg2Rad;
  const float c = std::cos(rad), s = std::sin(rad);
  const Vec3 d = i_point - StageView::kPivot;
  return {StageView::kPivot.x + c * d.x + s * d.z, i_point.y, StageView::kPivot.z - s * d.x + c * d.z};
}

}  // namespace

StageView StageView::Build(Vec3 i_eye, Quat i_rotation, float i_fovDegrees, const Viewport& i_viewport) {
  StageView view;
  view._eye = i_eye;
  view._right = (i_rotation * Vec3::right()).Normalized();
  view._up = (i_rotation * Vec3::up()).Normalized();
  view._forward = (i_rotation * Vec3::forward()).Normalized();
  // The clamp keeps the tangent below positive and finite; 60 degrees in a viewport 1280 high
  // gives a focal length of about 1275.
  const float fov = engine::Mathf::Clamp(i_fovDegrees, 10.f, 120.f);
  view._focal = kZoom * i_viewport.height * 0.5f / std::tan(fov * 0.5f * engine::Mathf::Deg2Rad);
  view._center = {i_viewport.x + i_viewport.width * 0.5f, i_viewport.y + i_viewport.height * 0.5f};
  return view;
}

StageView StageView::LookAt(Vec3 i_eye, Vec3 i_focus, float i_fovDegrees, const Viewport& i_viewport) {
  return Build(i_eye, LookRotation(i_focus - i_eye), i_fovDegrees, i_viewport);
}

StageView StageView::FromPose(const engine::CameraPose& i_pose, Vec3 i_focus, const Viewport& i_viewport) {
  const Vec3 poseForward = i_pose.rotation * Vec3::forward();
  Vec3 eye = SwingAboutPivot(i_pose.position);
  Quat rotation;
  if (poseForward.z > 0.f) {
    // An unaimed camera: aim it at the focus and keep its rotation as the shake on top.
    Vec3 toFocus = i_focus - eye;
    const float distance = toFocus.Magnitude();
    // The eye backs off along its own line of sight; at 0.001 or less that line gives no usable
    // direction, so the eye stays.
    if (distance < kMinFocusDistance && distance > 1e-3f) {
      eye = i_focus - toFocus / distance * kMinFocusDistance;
      toFocus = i_focus - eye;
    }
    Quat turn = i_pose.rotation;
    const Vec3 e = turn.EulerAngles();
    // Makes angles signed before the gain: 358 counts as -2 and becomes -4. With a fractional
    // gain, the unwrapped angle would give another turn.
    auto wrap = [](float a) { return a > 180.f ? a - 360.f : a; };
    turn = Quat::Euler(wrap(e.x) * kShakeGain, wrap(e.y) * kShakeGain, wrap(e.z) * kShakeGain);
    rotation = LookRotation(toFocus) * turn;
  } else {
    // Aimed by the scene: swing its aim with the eye.
    rotation = Quat::AngleAxis(kSwingDegrees, Vec3::up()) * i_pose.rotation;
  }
  return Build(eye, rotation.Normalized(), i_pose.fieldOfView, i_viewport);
}

float StageView::Depth(Vec3 i_world) const { return Vec3::Dot(i_world - _eye, _forward); }

std::optional<Projected> StageView::Project(Vec3 i_world) const {
  const Vec3 d = i_world - _eye;
  const float z = Vec3::Dot(d, _forward);
  if (z < kNearPlane) return std::nullopt;
  const float scale = _focal / z;
  return Projected{{_center.x + Vec3::Dot(d, _right) * scale, _center.y - Vec3::Dot(d, _up) * scale}, scale, z};
}

float StageView::ScaleAt(Vec3 i_world) const {
  const float z = Depth(i_world);
  return z < kNearPlane ? 0.f : _focal / z;
}

float StageView::HorizonY() const {
  // A far point straight ahead on the level: its height in the view is set by the pitch.
  Vec3 flat{_forward.x, 0.f, _forward.z};
  flat = flat.Normalized();
  if (flat.SqrMagnitude() == 0.f) return _center.y;
  const float z = Vec3::Dot(flat, _forward);
  if (z <= 1e-4f) return _center.y;
  // Pitched down 10 degrees, the ratio is about 0.176, so a focal length of 1275 puts the horizon
  // some 225 units above the centre.
  return _center.y - Vec3::Dot(flat, _up) / z * _focal;
}

float StageView::Heading() const { return std::atan2(_forward.x, -_forward.z) * engine::Mathf::Rad2Deg; }

}  // namespace rb::look
