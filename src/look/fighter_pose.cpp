#include "look/fighter_pose.hpp"

#include <algorithm>
#include <cmath>

namespace rb::look {

using engine::Vec2;

Vec2 LimbDirection(float i_degrees) {
  const float rad = i_degrees * engine::Mathf::Deg2Rad;
  return {std::sin(rad), -std::cos(rad)};
}

FighterPose FighterPose::Lerp(const FighterPose& i_a, const FighterPose& i_b, float i_t) {
  const float t = engine::Mathf::Clamp01(i_t);
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  FighterPose p;
  p.root = {mix(i_a.root.x, i_b.root.x), mix(i_a.root.y, i_b.root.y)};
  p.torso = mix(i_a.torso, i_b.torso);
  p.head = mix(i_a.head, i_b.head);
  p.nearShoulder = mix(i_a.nearShoulder, i_b.nearShoulder);
  p.nearElbow = mix(i_a.nearElbow, i_b.nearElbow);
  p.farShoulder = mix(i_a.farShoulder, i_b.farShoulder);
  p.farElbow = mix(i_a.farElbow, i_b.farElbow);
  p.nearHip = mix(i_a.nearHip, i_b.nearHip);
  p.nearKnee = mix(i_a.nearKnee, i_b.nearKnee);
  p.farHip = mix(i_a.farHip, i_b.farHip);
  p.farKnee = mix(i_a.farKnee, i_b.farKnee);
  p.facing = mix(i_a.facing, i_b.facing);
  return p;
}

Vec2 ApplyLookAt(FighterPose& io_pose, Vec2 i_direction, const LookAtWeights& i_weights) {
  const float weight = engine::Mathf::Clamp01(i_weights.weight);
  if (weight <= 0.f || i_direction.SqrMagnitude() <= 1e-8f) return {};
  // A flat figure turns less than a 3D one would: the body and head take these shares of
  // their weights, so a look straight up stays a look, not a bow backwards.
  constexpr float kBodyShare = 0.3f;
  constexpr float kHeadShare = 0.5f;
  const float limit = 180.f * (1.f - engine::Mathf::Clamp01(i_weights.clamp));
  const float angle = std::atan2(i_direction.y, i_direction.x) * engine::Mathf::Rad2Deg;
  const float turn = std::clamp(angle, -limit, limit) * weight;
  const float body = turn * engine::Mathf::Clamp01(i_weights.body) * kBodyShare;
  const float head = (turn - body) * engine::Mathf::Clamp01(i_weights.head) * kHeadShare;
  // Positive torso and head angles bend forward, that is down.
  io_pose.torso -= body;
  io_pose.head -= head;
  const float rest = (turn - body - head) * engine::Mathf::Deg2Rad;
  const float eyes = 2.f * engine::Mathf::Clamp01(i_weights.eyes);
  return {std::clamp((std::cos(rest) - 1.f) * eyes, -1.f, 0.f), std::clamp(std::sin(rest) * eyes, -1.f, 1.f)};
}

FighterSkeleton FighterSkeleton::Solve(const FighterPose& i_pose) {
  FighterSkeleton s;
  s.torsoAngle = i_pose.torso;
  s.headAngle = i_pose.torso * 0.4f + i_pose.head;
  s.hip = Vec2{0.f, kHipHeight} + i_pose.root;
  const Vec2 up = LimbDirection(180.f - i_pose.torso);  // the torso leans forward with positive angles
  s.neck = s.hip + up * kTorso;
  s.chest = s.hip + up * (kTorso - 4.f);
  const Vec2 headUp = LimbDirection(180.f - s.headAngle);
  s.headCenter = s.neck + up * kNeck + headUp * (kHeadRadius - 2.f);

  // Three-quarter view: the far shoulder shows a little ahead of the near one.
  s.nearShoulder = s.chest + Vec2{-2.5f, 0.f};
  s.farShoulder = s.chest + Vec2{3.f, 1.f};
  s.nearElbow = s.nearShoulder + LimbDirection(i_pose.nearShoulder) * kUpperArm;
  s.nearHand = s.nearElbow + LimbDirection(i_pose.nearShoulder + i_pose.nearElbow) * kForearm;
  s.farElbow = s.farShoulder + LimbDirection(i_pose.farShoulder) * kUpperArm;
  s.farHand = s.farElbow + LimbDirection(i_pose.farShoulder + i_pose.farElbow) * kForearm;

  s.nearHip = s.hip + Vec2{-2.f, 0.f};
  s.farHip = s.hip + Vec2{2.5f, 0.5f};
  auto leg = [](Vec2 i_hip, float i_hipAngle, float i_knee, Vec2& o_knee, Vec2& o_ankle, Vec2& o_toe) {
    o_knee = i_hip + LimbDirection(i_hipAngle) * kThigh;
    const float shin = i_hipAngle - i_knee;
    o_ankle = o_knee + LimbDirection(shin) * kShin;
    o_toe = o_ankle + LimbDirection(shin + 90.f) * kFootLength;
  };
  leg(s.nearHip, i_pose.nearHip, i_pose.nearKnee, s.nearKnee, s.nearAnkle, s.nearToe);
  leg(s.farHip, i_pose.farHip, i_pose.farKnee, s.farKnee, s.farAnkle, s.farToe);

  // Stand on whatever touches the floor (a foot, or a knee when kneeling); root.y above 0
  // lifts her off it (hops, the butt strike's jump).
  constexpr float kSole = 3.f;
  const float lowest = std::min({s.nearAnkle.y - kSole, s.farAnkle.y - kSole, s.nearKnee.y - kSole, s.farKnee.y - kSole});
  const float lift = std::max(0.f, i_pose.root.y);
  const float drop = lowest - lift;
  for (Vec2* p : {&s.hip, &s.chest, &s.neck, &s.headCenter, &s.nearShoulder, &s.nearElbow, &s.nearHand, &s.farShoulder,
                  &s.farElbow, &s.farHand, &s.nearHip, &s.nearKnee, &s.nearAnkle, &s.nearToe, &s.farHip, &s.farKnee,
                  &s.farAnkle, &s.farToe}) {
    p->y -= drop;
  }
  return s;
}

}  // namespace rb::look
