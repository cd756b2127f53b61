#pragma once
// MissionManager: the number of the area the player is in, moved forward and back by the
// controller, the map, the rebirth and the debug panel. Not saved: the controller moves it
// to the first uncleared area at every battle start.
#include <string_view>

#include "data/mono_singleton.hpp"

namespace rb {

class MissionInfo;

class MissionManager : public MonoSingleton<MissionManager> {
 public:
  static constexpr std::string_view TypeName = "MissionManager";
  static constexpr const char* kLeaderboard = "leaderboard_mission";

  int CurMission() const { return _curMission; }
  void SetCurMission(int i_curMission) { _curMission = i_curMission; }

  // The current area, or none when its id is not in the table.
  MissionInfo* GetCurMission() const;
  // The area after the current one, or none.
  MissionInfo* GetNextMission() const;
  // Current + 1, reported to the mission leaderboard; returns the new number. No bound
  // check: callers check for the last area first.
  int GoNextMission();
  // Current - 1 unless in area 0; returns the (possibly unchanged) number.
  int GoPrevMission();

  int _curMission = 0;
};

}  // namespace rb
