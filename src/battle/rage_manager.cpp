#include "battle/rage_manager.hpp"

namespace rb {
RageManager::RageManager(CharMain* i_player) : _player(i_player) {}
void RageManager::Init() {}
float RageManager::Load() { return 0.f; }
void RageManager::Save() {}
void RageManager::AddCoolTime(float i_addTime) { _coolTime += i_addTime; }
void RageManager::SetCoolMax() {}
bool RageManager::StartRage() { return false; }
void RageManager::Process() {}
void RageManager::Process(float) {}
float RageManager::RageLeftRate() const { return 0.f; }
void RageManager::SetPlayerRage(bool) {}
}  // namespace rb
