/*
 * Steps the current area number and looks the area up afresh on each call, giving none when there
 * is no registry.
 */
#include "battle/mission_manager.hpp"

#include "battle/battle_links.hpp"
#include "battle/mission_info.hpp"
#include "battle/mission_info_manager.hpp"

namespace rb {

namespace {
MissionInfo* Area(int i_id) {
  auto* registry = MissionInfoManager::Instance();
  return registry != nullptr ? registry->Get(i_id) : nullptr;
}
}  // namespace

MissionInfo* MissionManager::GetCurMission() const { return Area(_curMission); }

MissionInfo* MissionManager::GetNextMission() const { return Area(_curMission + 1); }

int MissionManager::GoNextMission() {
  ++_curMission;
  // Reported after the step, so leaving area 4 reports 5. GoPrevMission reports nothing.
  BattleLinks::ReportScore(_curMission, kLeaderboard);
  return _curMission;
}

int MissionManager::GoPrevMission() {
  if (_curMission > 0) --_curMission;
  return _curMission;
}

}  // namespace rb
