#include "battle/mission_info.hpp"

namespace rb {
int MissionInfo::EnemyMax() const { return _enemyMax; }
int MissionInfo::GetRandomEnemy() const { return 0; }
int MissionInfo::AddClearCount() { return ++_clearCount; }
void MissionInfo::SetActivate(bool i_isActivated) { _isActivated = i_isActivated; }
void MissionInfo::SetClear(bool i_isCleared) { _isCleared = i_isCleared; }
void MissionInfo::Reset() {}
std::string MissionInfo::ProgressText() const { return {}; }
bool MissionInfo::LoadES(DataHeader&) { return true; }
void MissionInfo::Load() {}
void MissionInfo::Save(DataHeader&) {}
void MissionInfo::Columns(engine::ColumnMap<MissionInfo>& io_map) { BaseColumns(io_map); }
}  // namespace rb
