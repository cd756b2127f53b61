/*
 * Checks the rows of the area table and keeps the areas' progress in step with the save file.
 * Awake runs Init before LoadData because LoadData goes over the areas already in _dicInfo and
 * takes its bounds from their ids. After that, changes to an area stay in memory until SaveData is
 * called.
 */
#include "battle/mission_info_manager.hpp"

#include <algorithm>

#include "data/info_tables.hpp"
#include "data/obj_info_manager.hpp"
#include "engine/save_store.hpp"

namespace rb {

MissionInfoManager::MissionInfoManager() : _header(kFileName, kFileVersion) {}

void MissionInfoManager::Register() { InfoTables::AddRegistry<MissionInfoManager>(); }

void MissionInfoManager::Awake() {
  SetInstance(this);
  Init();
  LoadData();
}

bool MissionInfoManager::Load() { return InfoManager::Load(kTable, true); }

std::optional<MissionInfo> MissionInfoManager::LoadInfo(engine::Table& i_array, int i_index) {
  std::optional<MissionInfo> info = InfoManager::LoadInfo(i_array, i_index);
  if (!info) return info;
  if (!ParseIntList("EnemyList", i_array.GetString("EnemyList"), info->_idEnemy)) return std::nullopt;
  // An empty cell keeps the quota of 10; a quota of none would clear the area with no rock.
  if (info->_enemyMax <= 0) {
    TableError("column _enemyMax: " + std::to_string(info->_enemyMax) + " is not a number of rocks above 0");
    return std::nullopt;
  }
  // Written as a negated test so that NaN is refused too; _bossRate <= 0 would let it through.
  if (!(info->_bossRate > 0.f)) {
    TableError("column _bossRate: " + i_array.GetString("_bossRate") + " is not a hit-point factor above 0");
    return std::nullopt;
  }
  // The rock kinds are loaded first (they sit first on the tables' node); a registry made
  // on its own, or beside a rock table that loaded nothing (its own error stops the game),
  // has none to check against.
  const InfoManager<ObjInfo>* rocks = InfoManager<ObjInfo>::Instance();
  if (rocks != nullptr && rocks->IsInit() && rocks->Count() > 0) {
    for (int32_t kind : info->_idEnemy) {
      if (rocks->Get(kind) == nullptr) {
        TableError("column EnemyList: rock kind " + std::to_string(kind) + " is not in " +
                   std::string(ObjInfoManager::kTable));
        return std::nullopt;
      }
    }
    // A negative _idBoss means no boss, so there is no kind to look up.
    if (info->_idBoss >= 0 && rocks->Get(info->_idBoss) == nullptr) {
      TableError("column _idBoss: rock kind " + std::to_string(info->_idBoss) + " is not in " +
                 std::string(ObjInfoManager::kTable));
      return std::nullopt;
    }
  }
  return info;
}

bool MissionInfoManager::LoadData() {
  const bool fromFile = _header.LoadHeader();
  // Forgetting what was written makes the SaveData at the end write the header and "clearMax"
  // again.
  _isHeaderWritten = false;
  _writtenClearMax.reset();
  const engine::SaveSettings& file = _header.Settings();
  // Ids 0 to 9 give the bounds -1 to 9; an empty table leaves both at -1.
  int32_t lastId = -1;
  for (const auto& [id, info] : _dicInfo) lastId = std::max(lastId, static_cast<int32_t>(id));
  _clearMaxID = engine::SaveStore::LoadInt(kClearMaxKey, -1, -1, lastId, file);
  _loadErrorCount = 0;

  int lastCleared = -1;
  for (auto& [id, info] : _dicInfo) {
    if (fromFile) {
      if (!info.LoadES(_header)) ++_loadErrorCount;
    } else {
      info.Load();
    }
    if (info._isCleared) lastCleared = id;
    info._isLastMission = false;
  }
  // Only ever raised: a stored 4 with area 6 cleared becomes 6, while a stored 6 with area 4 as
  // the last cleared stays 6.
  if (_clearMaxID < lastCleared) _clearMaxID = lastCleared;

  if (MissionInfo* first = Get(0)) {
    first->_isActivated = true;
    first->_isDirty = true;
  }
  // Get takes an id, so this counts on ids running from 0 without gaps: ten areas mark id 9.
  if (MissionInfo* last = Get(Count() - 1)) last->_isLastMission = true;

  SaveData();
  return _loadErrorCount == 0;
}

void MissionInfoManager::SaveData() {
  if (!_isHeaderWritten) {
    _header.SaveHeader();
    _isHeaderWritten = true;
  }
  // An empty _writtenClearMax differs from every number, so the first save after a load writes
  // even -1.
  if (_writtenClearMax != _clearMaxID) {
    engine::SaveStore::SaveInt(kClearMaxKey, _clearMaxID, _header.Settings());
    _writtenClearMax = _clearMaxID;
  }
  for (auto& [id, info] : _dicInfo) {
    if (info.IsDirty()) info.Save(_header);
  }
}

// Reset marks each area dirty, so the SaveData here rewrites them all. Area 0 is opened after the
// loop, which would otherwise close it again.
void MissionInfoManager::ClearLevel() {
  for (auto& [id, info] : _dicInfo) info.Reset();
  if (MissionInfo* first = Get(0)) first->SetActivate(true);
  _clearMaxID = -1;
  SaveData();
}

const MissionInfo* MissionInfoManager::LastMission() const {
  return _dicInfo.empty() ? nullptr : &_dicInfo.rbegin()->second;
}

}  // namespace rb
