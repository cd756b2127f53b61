#pragma once
// CharLook: steers the head, eyes and right hand by inverse kinematics and forwards the
// animation's hit events to the fighter. CharRootPos damps the drift of the model's root.
#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace rb {

class CharMain;

// The inverse-kinematics goals of one pass; the front end poses the model from them.
struct IKGoals {
  bool hasLookAt = false;
  engine::Vec3 lookAt{};
  float weight = 0.f, bodyWeight = 0.f, headWeight = 0.f, eyesWeight = 0.f, clampWeight = 0.f;
  bool hasRightHand = false;
  engine::Vec3 rightHandPosition{};
  engine::Quat rightHandRotation{};
  float rightHandPositionWeight = 0.f, rightHandRotationWeight = 0.f;
  engine::Vec3 leftFootPosition{}, rightFootPosition{};
  float leftFootWeight = 0.f, rightFootWeight = 0.f;
};

class CharLook : public engine::Behaviour {
 public:
  // The animator's inverse-kinematics pass.
  void OnAnimatorIK(int i_layerIndex);
  // The attack animation's hit event: root motion off, then the fighter's hit.
  void OnHitEvent();

  const IKGoals& Goals() const { return _goals; }

  CharMain* _charMain = nullptr;
  engine::Animator* _anim = nullptr;
  engine::Node* _trLookAt = nullptr;
  engine::Node* _trTarget = nullptr;  // right-hand target, optional
  engine::Node* _trLFoot = nullptr;
  engine::Node* _trRFoot = nullptr;
  float _weight = 1.f;
  float _bodyWeight = 0.5f;
  float _headWeight = 1.f;
  float _eyesWeight = 0.5f;
  float _clampWeight = 0.5f;
  float _rhPosWeight = 0.5f;
  float _rhRotWeight = 0.5f;

 private:
  IKGoals _goals;
};

}  // namespace rb
