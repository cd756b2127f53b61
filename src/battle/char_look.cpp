/*
 * Passes look and limb targets to the animator on each inverse-kinematics pass, and turns the
 * attack clip's hit event into CharMain::Hit. The damage therefore lands when the clip reaches its
 * event, not when the attack starts.
 */
#include "battle/char_look.hpp"

#include "battle/char_main.hpp"
#include "engine/node.hpp"

namespace rb {

using engine::AvatarIKGoal;

void CharLook::OnAnimatorIK(int /*i_layerIndex*/) {
  if (_anim == nullptr) return;
  if (_trLookAt != nullptr) {
    _anim->SetLookAtPosition(_trLookAt->position());
    _anim->SetLookAtWeight(_weight, _bodyWeight, _headWeight, _eyesWeight, _clampWeight);
  }
  if (_trTarget != nullptr) {
    _anim->SetIKPosition(AvatarIKGoal::RIGHT_HAND, _trTarget->position());
    _anim->SetIKRotation(AvatarIKGoal::RIGHT_HAND, _trTarget->rotation());
  }
  _anim->SetIKPositionWeight(AvatarIKGoal::RIGHT_HAND, _rhPosWeight);
  _anim->SetIKRotationWeight(AvatarIKGoal::RIGHT_HAND, _rhRotWeight);
  if (_trLFoot != nullptr) _anim->SetIKPosition(AvatarIKGoal::LEFT_FOOT, _trLFoot->position());
  if (_trRFoot != nullptr) _anim->SetIKPosition(AvatarIKGoal::RIGHT_FOOT, _trRFoot->position());
  _anim->SetIKPositionWeight(AvatarIKGoal::LEFT_FOOT, 0.f);
  _anim->SetIKPositionWeight(AvatarIKGoal::RIGHT_FOOT, 0.f);
}

void CharLook::OnAnimationEvent(const std::string& i_name) {
  // Clip events with other names are ignored.
  if (i_name == kHitEvent) OnHitEvent();
}

void CharLook::OnHitEvent() {
  if (_charMain == nullptr) return;
  // Root motion goes off before the hit, because Hit then puts a separate model node back at its
  // local origin.
  _charMain->SetRootMotion(false);
  _charMain->Hit();
}

}  // namespace rb
