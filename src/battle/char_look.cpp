#include "battle/char_look.hpp"

#include "battle/char_main.hpp"
#include "engine/node.hpp"

namespace rb {

void CharLook::OnAnimatorIK(int /*i_layerIndex*/) {
  IKGoals g;
  if (_trLookAt != nullptr) {
    g.hasLookAt = true;
    g.lookAt = _trLookAt->position();
    g.weight = _weight;
    g.bodyWeight = _bodyWeight;
    g.headWeight = _headWeight;
    g.eyesWeight = _eyesWeight;
    g.clampWeight = _clampWeight;
  }
  if (_trTarget != nullptr) {
    g.hasRightHand = true;
    g.rightHandPosition = _trTarget->position();
    g.rightHandRotation = _trTarget->rotation();
  }
  g.rightHandPositionWeight = _rhPosWeight;
  g.rightHandRotationWeight = _rhRotWeight;
  if (_trLFoot != nullptr) g.leftFootPosition = _trLFoot->position();
  if (_trRFoot != nullptr) g.rightFootPosition = _trRFoot->position();
  g.leftFootWeight = 0.f;
  g.rightFootWeight = 0.f;
  _goals = g;
}

void CharLook::OnHitEvent() {
  if (_charMain == nullptr) return;
  _charMain->SetRootMotion(false);
  _charMain->Hit();
}

}  // namespace rb
