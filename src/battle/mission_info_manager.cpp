#include "battle/mission_info_manager.hpp"

namespace rb {
MissionInfoManager::MissionInfoManager() : _header(kFileName, kFileVersion) {}
void MissionInfoManager::Register() {}
void MissionInfoManager::Awake() { SetInstance(this); }
bool MissionInfoManager::Load() { return true; }
std::optional<MissionInfo> MissionInfoManager::LoadInfo(engine::Table& i_array, int i_index) {
  return InfoManager::LoadInfo(i_array, i_index);
}
bool MissionInfoManager::LoadData() { return true; }
void MissionInfoManager::SaveData() {}
void MissionInfoManager::ClearLevel() {}
const MissionInfo* MissionInfoManager::LastMission() const { return nullptr; }
}  // namespace rb
