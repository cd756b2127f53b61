#include "battle/mission_manager.hpp"

#include "battle/mission_info.hpp"

namespace rb {
MissionInfo* MissionManager::GetCurMission() const { return nullptr; }
MissionInfo* MissionManager::GetNextMission() const { return nullptr; }
int MissionManager::GoNextMission() { return ++_curMission; }
int MissionManager::GoPrevMission() { return _curMission; }
}  // namespace rb
