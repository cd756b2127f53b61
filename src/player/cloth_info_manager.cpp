/*
 * Loads the costume table and finishes each row that the base class has read. A row passes through
 * the base LoadInfo, then the number columns, the price check and the enum columns; the first
 * failure ends it with no costume. Awake registers the instance and runs Init before it marks the
 * default costumes.
 */
#include "player/cloth_info_manager.hpp"

#include "data/util.hpp"
#include "engine/column_map.hpp"

namespace rb {

void ClothInfoManager::Awake() {
  SetInstance(this);
  Init();
  // The default body and hair are always owned.
  for (int32_t id : {kDefaultBody, kDefaultHair}) {
    // A table without one of the default ids is tolerated: that id is skipped.
    if (ClothInfo* info = Get(id)) info->_isPurchased = true;
  }
}

bool ClothInfoManager::Load() { return InfoManager<ClothInfo>::Load(kResource, true); }

std::optional<ClothInfo> ClothInfoManager::LoadInfo(engine::Table& i_array, int i_index) {
  std::optional<ClothInfo> info = InfoManager<ClothInfo>::LoadInfo(i_array, i_index);
  if (!info) return info;
  // An empty number cell gives 0; anything else must be a number, and a price below 0
  // would pay the player for buying.
  const struct {
    const char* column;
    double ClothInfo::*field;
  } numbers[] = {{"priceStr", &ClothInfo::_price},
                 {"equipValueStr", &ClothInfo::_equipValue},
                 {"collectValueStr", &ClothInfo::_collectValue}};
  // The cell is checked before it is converted, so a bad text is reported with its column name and
  // never reaches StringToDouble.
  for (const auto& number : numbers) {
    const std::string& cell = i_array.GetString(number.column);
    const std::string problem = engine::CellProblem(cell, engine::ColumnType::TEXT, engine::FieldKind::DOUBLE);
    if (!problem.empty()) {
      TableError("column " + std::string(number.column) + ": " + problem);
      return std::nullopt;
    }
    (*info).*number.field = Util::StringToDouble(cell);
  }
  // Only the price has a lower bound; the two bonus values may be negative.
  if (info->_price < 0.0) {
    TableError("column priceStr: \"" + i_array.GetString("priceStr") + "\" is below 0");
    return std::nullopt;
  }
  // The chain stops at the first column that fails, so later enum columns of that row are not
  // tried.
  if (!ParseEnumColumn(i_array, "partTypeStr", info->_partType) ||
      !ParseEnumColumn(i_array, "coinTypeStr", info->_coinType) ||
      !ParseEnumColumn(i_array, "equipTypeStr", info->_equipType) ||
      !ParseEnumColumn(i_array, "collectTypeStr", info->_collectType)) {
    return std::nullopt;
  }
  return info;
}

std::vector<ClothInfo*> ClothInfoManager::GetOpenList(PARTTYPE i_partType) {
  std::vector<ClothInfo*> list;
  // The list holds pointers into _dicInfo, not copies: changes made through them reach the table,
  // and they must not outlive its entries.
  for (auto& [id, info] : _dicInfo) {
    if (info._isOpen && info._partType == i_partType) list.push_back(&info);
  }
  return list;
}

}  // namespace rb
