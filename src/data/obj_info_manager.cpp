/*
 * Builds object records on top of the base class's row reading, replacing each record's name with
 * a localized one and its experience with a constant.
 */
#include "data/obj_info_manager.hpp"

#include <string>

#include "engine/localization.hpp"

namespace rb {

void ObjInfoManager::Awake() {
  SetInstance(this);
  Init();
}

bool ObjInfoManager::Load() { return InfoManager::Load(kTable, true); }

std::optional<ObjInfo> ObjInfoManager::LoadInfo(engine::Table& i_array, int i_index) {
  std::optional<ObjInfo> info = InfoManager::LoadInfo(i_array, i_index);
  if (!info) {
    return info;
  }
  info->_name = engine::Localization::Get(std::string(kNameTerm) + std::to_string(info->_id));
  // Every rock pays the same experience base, whatever the table says.
  info->_exp = 3.f;
  // A material that doesn't parse discards the whole record, not just this field.
  if (!ParseEnumColumn(i_array, "_materialStr", info->_materialType)) {
    return std::nullopt;
  }
  return info;
}

}  // namespace rb
