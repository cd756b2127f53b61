#include "battle/char_main.hpp"

namespace rb {

void CharMain::Start() {}
void CharMain::Update() {}
void CharMain::Attack() {}
void CharMain::Hit() {}
void CharMain::StartGame() {}
void CharMain::SetFace(FACE_TYPE, float) {}
void CharMain::BlinkEnable(bool) {}
void CharMain::SetRootMotion(bool i_isRootMotion) { _hasRootMotion = i_isRootMotion; }
void CharMain::KneelDown(float) {}
void CharMain::Salute() {}
void CharMain::ActionDance(int) {}
void CharMain::DanceReady() {}
void CharMain::ResetSkill() { _core.Reset(); }
void CharMain::UpdatePositionToOrigin(float, float, float) {}
engine::Node* CharMain::Model() const { return _trModel; }
void CharMain::StandUp() {}
void CharMain::SaluteEnd() {}
void CharMain::DisableMeshAssembler() {}
void CharMain::UpdateLookTarget() {}
engine::Vec3 CharMain::LookGoal(float& o_fraction) const {
  o_fraction = 0.f;
  return {};
}
void CharMain::SetTrigger(const char*) {}

}  // namespace rb
