#include "battle/rock_manager.hpp"

namespace rb {

void RockManager::Start() {}
double RockManager::GetHealth(int) const { return 0.0; }
double RockManager::GetGold(int) const { return 0.0; }
void RockManager::Process() {}
engine::Node* RockManager::CreateStone(int, MissionInfo*) { return nullptr; }
bool RockManager::EnableAttack(bool i_isEnable) { return _isAttackEnable = i_isEnable; }
void RockManager::Hit(CharMain*, double, bool) {}
void RockManager::DPSHit(double) {}
void RockManager::OnStartBattle() {}
void RockManager::ClearStone() {}
void RockManager::EndGame() {}
engine::Vec3 RockManager::HitEffectPos() const { return {}; }
void RockManager::OnRockDestroyed(Rock*) {}
void RockManager::DestroyRock() {}

}  // namespace rb
