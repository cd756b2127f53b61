#include "progression/artifact_info_manager.hpp"

#include <string>

#include "data/info_tables.hpp"

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "progression/merc_manager.hpp"
#include "progression/skill_manager.hpp"

namespace rb {

namespace {

bool IsBlank(const std::string& i_cell) { return i_cell.find_first_not_of(" \t") == std::string::npos; }

struct NumberColumn {
  const char* column;
  double ArtifactInfo::*field;
  double offset;
};

// The table gives the shown level; the rules count from 0.
constexpr NumberColumn kNumberColumns[] = {
    {"activeValueStr", &ArtifactInfo::_activeValue, -1.0},
    {"upgrdeValueStr", &ArtifactInfo::_upgradeValue, 0.0},
    {"priceStr", &ArtifactInfo::_price, 0.0},
};

}  // namespace

ArtifactInfoManager::ArtifactInfoManager() : _header(kFileName, kFileVersion) {}

void ArtifactInfoManager::Register() { InfoTables::AddRegistry<ArtifactInfoManager>(); }

void ArtifactInfoManager::Awake() {
  SetInstance(this);
  Init();
  // The purchases are known from the start (the artifact list may open before a game
  // starts); their effects are applied by LoadData when the game starts.
  (void)_header.LoadHeader();  // each key falls back to its default anyway
  for (auto& [id, info] : _dicInfo) info.LoadData(_header);
}

bool ArtifactInfoManager::Load() { return Load(kResource, true); }

std::optional<ArtifactInfo> ArtifactInfoManager::LoadInfo(engine::Table& i_array, int i_index) {
  std::optional<ArtifactInfo> info = InfoManager<ArtifactInfo>::LoadInfo(i_array, i_index);
  if (!info) return info;

  // An empty cell would read as false and hide the artifact for good.
  if (IsBlank(i_array.GetString("_isEnable"))) info->_isEnable = true;

  if (!ParseEnumColumn(i_array, "activeTypeStr", info->_activeType)) return std::nullopt;
  if (!ParseEnumColumn(i_array, "targetTypeStr", info->_targetType)) return std::nullopt;
  if (!ParseEnumColumn(i_array, "upgradeTypeStr", info->_upgradeType)) return std::nullopt;

  for (const NumberColumn& number : kNumberColumns) {
    std::string cell = i_array.GetString(number.column);
    if (IsBlank(cell)) continue;
    std::erase(cell, ',');
    const std::optional<double> value = engine::ParseDoubleCell(cell);
    if (!value) {
      TableError(std::string(number.column) + " \"" + i_array.GetString(number.column) + "\" is not a number");
      return std::nullopt;
    }
    (*info).*number.field = *value + number.offset;
  }
  return info;
}

bool ArtifactInfoManager::LoadData() {
  (void)_header.LoadHeader();  // each key falls back to its default anyway
  engine::Log("Artifact - LoadData");
  MercManager* mercs = MercManager::Instance();
  if (mercs != nullptr) mercs->InitArtifactRate();
  for (auto& [id, info] : _dicInfo) {
    info.LoadData(_header);
    if (info.IsPurchased()) info.Affect(mercs);
  }
  return true;
}

void ArtifactInfoManager::SaveData() {
  _header.SaveHeader();
  for (auto& [id, info] : _dicInfo) {
    if (info.IsDirty()) info.SaveData(_header);
  }
}

void ArtifactInfoManager::ClearLevel() {
  for (auto& [id, info] : _dicInfo) info.Reset();
  SaveData();
}

void ArtifactInfoManager::Process() { Process(engine::Time::deltaTime()); }

void ArtifactInfoManager::Process(float i_deltaTime) {
  _time += i_deltaTime;
  if (_time < kCheckInterval) return;
  _time = 0.f;
  const MercManager* mercs = MercManager::Instance();
  const SkillManager* skills = SkillManager::Instance();
  for (auto& [id, info] : _dicInfo) info.Process(mercs, skills);
}

int ArtifactInfoManager::PurchasedCount() const {
  int count = 0;
  for (const auto& [id, info] : _dicInfo) count += info.IsPurchased() ? 1 : 0;
  return count;
}

int ArtifactInfoManager::OfferedCount() const {
  int count = 0;
  for (const auto& [id, info] : _dicInfo) count += info.IsOffered() ? 1 : 0;
  return count;
}

}  // namespace rb
