#pragma once
// MissionInfo: one area of "Tables/MissionInfo" (its number, map texts and pin, rock quota,
// boss, backdrop and floor) and the player's progress in it (rocks smashed, open, cleared),
// which MissionInfoManager keeps in "msn.dat".
#include <cstdint>
#include <string>
#include <vector>

#include "data/info_base.hpp"
#include "engine/column_map.hpp"

namespace rb {

class DataHeader;

class MissionInfo : public InfoBase {
 public:
  static constexpr const char* kSaveKeyPrefix = "msn";

  // --- table columns ----------------------------------------------------------------------
  // _id (InfoBase): the area number from 0, also its level for rock hit points and gold.
  // _name (InfoBase): the area name shown on the map, as written in the table.
  float _xPos = 0.f;
  float _yPos = 0.f;
  float _bossRate = 10.f;
  int _enemyMax = 10;
  std::string _info;
  // From the column "EnemyList".
  std::vector<int32_t> _idEnemy;
  // Rock kind of the boss; negative for an ordinary area.
  int _idBoss = -1;
  int _idBack = -1;
  std::string _floorMaterial;

  // --- progress (saved) -------------------------------------------------------------------
  int _clearCount = 0;
  bool _isCleared = false;
  bool _isActivated = false;
  bool _isDirty = false;
  bool _isLastMission = false;

  // --- derived values ---------------------------------------------------------------------
  // The quota less the controller's reduction from skills.
  int EnemyMax() const;
  // The quota is met: the next area or the boss may be entered.
  bool IsBossEnable() const { return _clearCount >= EnemyMax(); }
  // The next rock completes the quota.
  bool IsClearTriggerEnable() const { return _clearCount >= EnemyMax() - 1; }
  bool IsBossMission() const { return _idBoss >= 0; }
  // A uniformly chosen kind of _idEnemy, or 0 when the list is empty.
  int GetRandomEnemy() const;
  bool IsDirty() const { return _isDirty; }
  bool IsCleared() const { return _isCleared; }
  bool IsActivated() const { return _isActivated; }
  int ClearCount() const { return _clearCount; }

  // --- operations -------------------------------------------------------------------------
  // +1 rock smashed; returns the new count.
  int AddClearCount();
  void SetActivate(bool i_isActivated);
  void SetClear(bool i_isCleared);
  // No progress: count 0, not cleared, not activated.
  void Reset();

  // The saved text "12,True,True" of this area's progress.
  std::string ProgressText() const;
  // Reads "msn" + id. An absent, empty or short value (fewer than three parts) leaves the
  // area without progress and returns true; a value whose parts do not parse is logged,
  // leaves the area without progress and returns false.
  bool LoadES(DataHeader& i_header);
  // Reads the preference keys of older versions ("msn_{id}_clearcount" ...).
  void Load();
  // Writes "msn" + id and clears the dirty mark.
  void Save(DataHeader& i_header);

  std::string SaveKey() const { return kSaveKeyPrefix + std::to_string(_id); }

  static void Columns(engine::ColumnMap<MissionInfo>& io_map);
};

}  // namespace rb
