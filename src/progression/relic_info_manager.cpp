/*
 * Turns the rows of the relic table into RelicInfo records and restores their saved state.
 * LoadInfo lets the base class read the plain columns, then parses the grade, active flag and buff
 * itself; a row with an unreadable cell is rejected by returning nullopt. Awake runs the table
 * load before LoadData, because the saved state is read into records that must already exist.
 */
#include "progression/relic_info_manager.hpp"

#include <string>

#include "data/info_tables.hpp"

#include "engine/localization.hpp"

namespace rb {

namespace {

// Empty cells and cells of spaces or tabs both count as blank, which LoadInfo takes as "use the
// default".
bool IsBlank(const std::string& i_cell) { return i_cell.find_first_not_of(" \t") == std::string::npos; }

// "True" / "False" in any letter case.
std::optional<bool> ParseTrueFalse(std::string_view i_cell) {
  // Spaces and tabs are dropped before the comparison, so " TRUE " is accepted as true.
  std::string lower;
  for (char c : i_cell) {
    if (c != ' ' && c != '\t') lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

}  // namespace

void RelicInfoManager::Register() { InfoTables::AddRegistry<RelicInfoManager>(); }

void RelicInfoManager::Awake() {
  SetInstance(this);
  Init();
  LoadData();
}

bool RelicInfoManager::Load() { return Load(kResource, true); }

std::optional<RelicInfo> RelicInfoManager::LoadInfo(engine::Table& i_array, int i_index) {
  std::optional<RelicInfo> info = InfoManager<RelicInfo>::LoadInfo(i_array, i_index);
  if (!info) return info;

  // An empty cell would read as 0 and leave a relic that can never be owned.
  if (IsBlank(i_array.GetString("_levelMax"))) info->_levelMax = RelicInfo::kDefaultLevelMax;
  if (info->_levelMax < 1) {
    TableError("_levelMax " + std::to_string(info->_levelMax) + " is below 1");
    return std::nullopt;
  }

  if (!ParseEnumColumn(i_array, "_gradeStr", info->_grade)) return std::nullopt;

  const std::string& active = i_array.GetString("_isActiveStr");
  // A blank cell leaves the relic active, the default of the field.
  if (!IsBlank(active)) {
    const std::optional<bool> flag = ParseTrueFalse(active);
    if (!flag) {
      TableError("_isActiveStr \"" + active + "\" is neither True nor False");
      return std::nullopt;
    }
    info->_isActive = *flag;
  }

  info->_listBuf.clear();
  RelicInfo::BUF buf;
  const std::string index = "0";
  const std::string typeColumn = "_typeStr_" + index;
  const std::string idColumn = "_idStr_" + index;
  const std::string valueColumn = "_valueStr_" + index;
  if (!ParseEnumColumn(i_array, typeColumn, buf._type)) return std::nullopt;
  const std::string& idCell = i_array.GetString(idColumn);
  // A blank id stays 0, which suits buffs that aim at no skill or mercenary.
  if (!IsBlank(idCell)) {
    const std::optional<int32_t> id = engine::ParseIntCell(idCell);
    if (!id) {
      TableError(idColumn + " \"" + idCell + "\" is not an integer");
      return std::nullopt;
    }
    buf._idTarget = *id;
  }
  const std::string& valueCell = i_array.GetString(valueColumn);
  if (!IsBlank(valueCell)) {
    const std::optional<double> value = engine::ParseDoubleCell(valueCell);
    if (!value) {
      TableError(valueColumn + " \"" + valueCell + "\" is not a number");
      return std::nullopt;
    }
    buf._value = *value;
  }
  // An accepted row ends up with exactly one buff, even when its type is NONE.
  info->_listBuf.push_back(buf);

  // Needs the _id read by the base class: id 7 looks up "Relic/RELICNAME_7".
  const std::string term = kNameTerm + std::to_string(info->_id);
  if (engine::Localization::Has(term)) info->_name = engine::Localization::Get(term);
  return info;
}

bool RelicInfoManager::LoadData() {
  for (auto& [id, info] : _dicInfo) info.LoadData();
  return true;
}

// Relics whose collected flag was cleared still count here, so a rebirth does not lower the total.
int RelicInfoManager::TotalCount() const {
  int total = 0;
  for (const auto& [id, info] : _dicInfo) total += info.Count();
  return total;
}

}  // namespace rb
