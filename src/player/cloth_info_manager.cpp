#include "player/cloth_info_manager.hpp"

#include "data/util.hpp"

namespace rb {

void ClothInfoManager::Awake() {
  SetInstance(this);
  Init();
  // The default body and hair are always owned.
  for (int32_t id : {kDefaultBody, kDefaultHair}) {
    if (ClothInfo* info = Get(id)) info->_isPurchased = true;
  }
}

bool ClothInfoManager::Load() { return InfoManager<ClothInfo>::Load(kResource, true); }

std::optional<ClothInfo> ClothInfoManager::LoadInfo(engine::Table& i_array, int i_index) {
  std::optional<ClothInfo> info = InfoManager<ClothInfo>::LoadInfo(i_array, i_index);
  if (!info) return info;
  info->_price = Util::StringToDouble(i_array.GetString("priceStr"));
  info->_equipValue = Util::StringToDouble(i_array.GetString("equipValueStr"));
  info->_collectValue = Util::StringToDouble(i_array.GetString("collectValueStr"));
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
  for (auto& [id, info] : _dicInfo) {
    if (info._isOpen && info._partType == i_partType) list.push_back(&info);
  }
  return list;
}

}  // namespace rb
