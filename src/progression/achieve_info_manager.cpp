/*
 * Builds the achievement records from their table, lays the saved levels over them, and then runs
 * counter refresh, claiming and the cloud text. The records live in _dicInfo, while _listCheckInfo
 * holds pointers to the unfinished ones, so it must be rebuilt when records or levels are
 * replaced. Process feeds counters into that list at intervals, and Claim turns a reached target
 * into a payment, a new level and a save. Cloud text goes through AchieveToCloud and touches
 * levels in memory only.
 */
#include "progression/achieve_info_manager.hpp"

#include <string>

#include "data/info_tables.hpp"

#include "audio/sound_id.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "player/achieve_to_cloud.hpp"
#include "player/user_data.hpp"
#include "progression/progression_links.hpp"

namespace rb {

namespace {

// Pieces of a cell split at every i_separator; blanks around a piece are dropped. With
// i_skipEmpty, runs of separators give no empty pieces.
std::vector<std::string> Split(std::string_view i_cell, char i_separator, bool i_skipEmpty) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The bound is <= so that an empty cell still gives one empty piece and a trailing separator
  // gives a last one: "5," becomes "5" and "". Setting end to the size when nothing is found makes
  // start pass the size and ends the loop.
  while (start <= i_cell.size()) {
    std::size_t end = i_cell.find(i_separator, start);
    if (end == std::string_view::npos) end = i_cell.size();
    std::string_view piece = i_cell.substr(start, end - start);
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    if (!(i_skipEmpty && piece.empty())) pieces.emplace_back(piece);
    start = end + 1;
  }
  return pieces;
}

}  // namespace

AchieveInfoManager::AchieveInfoManager() : _header(kFileName, kFileVersion) {}

void AchieveInfoManager::Register() { InfoTables::AddRegistry<AchieveInfoManager>(); }

// LoadData comes last because it sets levels on records already in _dicInfo; with none there it
// would restore nothing.
void AchieveInfoManager::Awake() {
  SetInstance(this);
  Init();
  LoadData();
}

bool AchieveInfoManager::Load() { return Load(kResource, true); }

// The base class reads the mapped columns, then the text cells are converted here. Returning
// nullopt refuses the row.
std::optional<AchieveInfo> AchieveInfoManager::LoadInfo(engine::Table& i_array, int i_index) {
  std::optional<AchieveInfo> info = InfoManager<AchieveInfo>::LoadInfo(i_array, i_index);
  if (!info) return info;

  const std::string& typeCell = i_array.GetString("_achieveTypeStr");
  if (!Parse(std::string_view(typeCell), info->_achieveType)) {
    TableError("unknown _achieveTypeStr \"" + typeCell + "\"");
    return std::nullopt;
  }
  // The cell text itself completes the term: "LEVEL_UP" looks up "Achieve/ACHIEVE_LEVEL_UP".
  info->_name = engine::Localization::Get(AchieveInfo::kNameTerm + typeCell);

  info->_achieveValue.clear();
  for (const std::string& piece : Split(i_array.GetString("_valueStr"), ' ', true)) {
    const std::optional<double> value = engine::ParseDoubleCell(piece);
    if (!value) {
      TableError("_valueStr entry \"" + piece + "\" is not a number");
      return std::nullopt;
    }
    info->_achieveValue.push_back(*value);
  }

  if (!ParseEnumColumn(i_array, "_rewardTypeStr", info->_rewardType)) return std::nullopt;

  // A bad reward keeps the row: the rewards from there on stay 0.
  const std::vector<std::string> rewards = Split(i_array.GetString("_rewardValueStr"), ',', false);
  // An empty cell arrives as one empty piece and must count as no rewards, not as one bad reward.
  // The full size is set up front, so a later parse failure does not change the count compared
  // below: "10,x,30" ends as 10, 0, 0.
  info->_rewardValue.assign(rewards.size() == 1 && rewards.front().empty() ? 0 : rewards.size(), 0);
  for (std::size_t i = 0; i < info->_rewardValue.size(); ++i) {
    const std::optional<int32_t> value = engine::ParseIntCell(rewards[i]);
    if (!value) {
      engine::LogError("<color=red>RewardValueList Error</color> : " + std::string(ToString(info->_achieveType)) +
                       ", " + i_array.Where(i_index) + ": \"" + rewards[i] + "\" is not an integer");
      break;
    }
    info->_rewardValue[i] = *value;
  }

  // The size comparison below would let a row with neither targets nor rewards through, as 0
  // equals 0.
  if (info->_achieveValue.empty()) {
    TableError("_valueStr holds no target");
    return std::nullopt;
  }
  // Equal sizes are what make IsLevelMax, which counts targets, agree with IsComplete and
  // StepIndex, which count rewards.
  if (info->_achieveValue.size() != info->_rewardValue.size()) {
    TableError(std::to_string(info->_achieveValue.size()) + " targets but " +
               std::to_string(info->_rewardValue.size()) + " rewards");
    return std::nullopt;
  }
  return info;
}

bool AchieveInfoManager::LoadData() {
  (void)_header.LoadHeader();  // each key falls back to its default anyway
  // Levels must be in place before the check list is built, because the list is filtered by them.
  for (auto& [id, info] : _dicInfo) info.Load(_header);
  RefreshCheckList();
  return true;
}

void AchieveInfoManager::RefreshCheckList() {
  _listCheckInfo.clear();
  for (auto& [id, info] : _dicInfo) {
    if (info.Level() < info.TargetCount()) _listCheckInfo.push_back(&info);
  }
}

// When the header did not load, Load marked every record dirty, so the first save writes all
// levels beside the new header. A level left out then would no longer be looked up under its older
// key.
void AchieveInfoManager::SaveAll() {
  _header.SaveHeader();
  for (auto& [id, info] : _dicInfo) {
    if (info.IsDirty()) info.Save(_header);
  }
}

void AchieveInfoManager::Reset() {
  for (auto& [id, info] : _dicInfo) info.Reset();
  SaveAll();
  // Achievements that had been finished are open again and have to return to the refresh list.
  RefreshCheckList();
}

void AchieveInfoManager::Process() { Process(engine::Time::deltaTime()); }

void AchieveInfoManager::Process(float i_deltaTime) {
  _time += i_deltaTime;
  if (_time < kCheckInterval) return;
  // The remainder is dropped, not carried over: 0.9 plus a 0.3 frame gives 1.2, one refresh and a
  // restart from 0. A frame of five seconds also gives a single refresh.
  _time = 0.f;
  for (AchieveInfo* info : _listCheckInfo) {
    // Claim does not rebuild the list, so an achievement finished since the last rebuild is still
    // in it and is skipped here.
    if (info->Level() < info->TargetCount()) info->Process();
  }
}

bool AchieveInfoManager::Claim(AchieveInfo& io_info) {
  ProgressionLinks::PlaySound(SOUND_ID::SFX_BTNCLICK);
  // IsLevelMax is tested first so that IsComplete does not log for a finished achievement.
  if (io_info.IsLevelMax() || !io_info.IsComplete()) return false;
  UserData* user = UserData::Instance();
  // Read before Reward() moves the level: with rewards 10 and 20, a claim at level 0 must pay 10.
  const double reward = io_info.RewardValue();
  if (user != nullptr) {
    switch (io_info._rewardType) {
      case REWARDTYPE::RUBY: user->AddCrystal(reward); break;
      case REWARDTYPE::GOLD: user->AddGold(reward); break;
      case REWARDTYPE::NONE: break;
    }
  }
  io_info.Reward();
  SaveAll();
  // The step is stored at once; the reward must be too, or a crash keeps only one of them.
  if (user != nullptr && io_info._rewardType != REWARDTYPE::NONE) user->SaveGoldimmediately();
  ProgressionLinks::PlaySound(SOUND_ID::SFX_UPGRADE);
  return true;
}

// An unknown id returns false before the click sound is played.
bool AchieveInfoManager::Claim(int i_id) {
  AchieveInfo* info = Get(i_id);
  return info != nullptr && Claim(*info);
}

// Levels come from memory, so a change not yet written to "ach.dat" is included.
std::string AchieveInfoManager::SaveToString() const {
  AchieveToCloud record;
  record._listInfo.reserve(_dicInfo.size());
  for (const auto& [id, info] : _dicInfo) record._listInfo.emplace_back(id, info.Level());
  return AchieveToCloud::ObjectToString(record);
}

bool AchieveInfoManager::LoadFromString(std::string_view i_text) {
  const std::optional<AchieveToCloud> record = AchieveToCloud::StringToObject(i_text);
  if (!record) return false;
  // The whole text has been parsed by now, so a refused record changes no level. Achievements the
  // record does not mention keep theirs, and writing the new levels is left to a later SaveAll.
  for (const DataLevel& entry : record->_listInfo) {
    AchieveInfo* info = Get(entry._id);
    if (info == nullptr) continue;
    info->_level = entry._level;
    info->_isDirty = true;
    engine::Log("info : " + std::to_string(entry._id) + ", " + std::to_string(entry._level));
  }
  RefreshCheckList();
  return true;
}

void AchieveInfoManager::Complete(AchieveInfo& i_info) {
  if (_delComplete.HasListeners()) _delComplete.Raise(i_info);
}

// Compares the values of the last refresh, so a goal reached between two refreshes is counted from
// the next one on. Testing the level first keeps finished achievements out.
int AchieveInfoManager::ClaimableCount() const {
  int count = 0;
  for (const auto& [id, info] : _dicInfo) {
    if (info.Level() < info.RewardCount() && info._achieveValueCur >= info.AchieveValue()) ++count;
  }
  return count;
}

}  // namespace rb
