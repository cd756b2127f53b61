#pragma once
// CharLook: steers the head, eyes and right hand by inverse kinematics and forwards the
// attack animation's hit events to the fighter.
#include <string>

#include "engine/animator.hpp"
#include "engine/behaviour.hpp"

namespace engine {
class Node;
}

namespace rb {

class CharMain;

class CharLook : public engine::Behaviour,
                 public engine::IAnimatorIKReceiver,
                 public engine::IAnimationEventReceiver {
 public:
  // The name of the hit event in the attack clips.
  static constexpr const char* kHitEvent = "OnHitEvent";

  // The animator's inverse-kinematics pass.
  void OnAnimatorIK(int i_layerIndex) override;
  void OnAnimationEvent(const std::string& i_name) override;
  // The attack animation's hit event: root motion off, then the fighter's hit.
  void OnHitEvent();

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
};

}  // namespace rb
