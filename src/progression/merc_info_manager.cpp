/*
 * Builds mercenary records from table rows. The base loader fills the plain columns, then LoadInfo
 * adds the localized texts by id, the numbers that arrive as text and the skill list. A cell that
 * cannot be used is reported and the row yields no record.
 */
#include "progression/merc_info_manager.hpp"

#include <string>

#include "engine/localization.hpp"

namespace rb {

namespace {

// Ties a text column to the field it fills, so a new number column needs only another entry in the
// list below.
struct NumberColumn {
  const char* column;
  double MercInfo::*field;
  // A price or damage below 0 pays the player for buying, or heals the rock.
  bool isNonNegative;
};

constexpr NumberColumn kNumberColumns[] = {
    {"_priceSlopeStr", &MercInfo::_priceSlope, true},   {"_priceExpStr", &MercInfo::_priceExp, true},
    {"_priceAddStr", &MercInfo::_priceAdd, false},      {"_damageSlopeStr", &MercInfo::_damageSlope, true},
    {"_damageExpStr", &MercInfo::_damageExp, false},    {"_damageAddStr", &MercInfo::_damageAdd, false},
};

}  // namespace

void MercInfoManager::Awake() {
  SetInstance(this);
  Init();
}

bool MercInfoManager::Load() { return Load(kResource, true); }

std::optional<MercInfo> MercInfoManager::LoadInfo(engine::Table& i_array, int i_index) {
  std::optional<MercInfo> info = InfoManager<MercInfo>::LoadInfo(i_array, i_index);
  if (!info) return info;

  const std::string id = std::to_string(info->_id);
  info->_name = engine::Localization::Get("Mercenary/MERCNAME_" + id);
  info->_info = engine::Localization::Get("Mercenary/MERCINFO_" + id);

  for (const NumberColumn& number : kNumberColumns) {
    std::string cell = i_array.GetString(number.column);
    std::erase(cell, ',');
    // Tested after the commas are gone, so a cell of commas alone also counts as blank and gives
    // 0.
    if (cell.find_first_not_of(" \t") == std::string::npos) {
      (*info).*number.field = 0.0;
      continue;
    }
    std::optional<double> value = engine::ParseDoubleCell(cell);
    if (!value) {
      // The cell is read again because the local copy has lost its commas.
      TableError("column " + std::string(number.column) + ": \"" + i_array.GetString(number.column) +
                 "\" is not a number");
      return std::nullopt;
    }
    if (number.isNonNegative && *value < 0.0) {
      TableError("column " + std::string(number.column) + ": \"" + i_array.GetString(number.column) +
                 "\" is below 0");
      return std::nullopt;
    }
    (*info).*number.field = *value;
  }

  std::vector<int32_t> skills;
  if (!ParseIntList("SkillList", i_array.GetString("SkillList"), skills)) return std::nullopt;
  if (!skills.empty()) info->_idSkill.assign(skills.begin(), skills.end());

  // Comes after the loop to replace what _damageExpStr gave; that cell must still be a number or
  // the row is refused above.
  info->_damageExp = MercInfo::kDamageExp;
  return info;
}

}  // namespace rb
