/*
 * Keeps the costume slots in step with the saved ids, or with an id asked for directly. Load walks
 * the saved list and hands the ids that differ to CreateCostume, which swaps the slot's node and
 * records id, node and shown flag together. GetPartsID reads the id back through that flag.
 */
#include "ui/costume_change.hpp"

#include "engine/node.hpp"
#include "engine/world.hpp"
#include "player/cloth_data.hpp"
#include "player/cloth_info.hpp"
#include "player/cloth_info_manager.hpp"
#include "player/user_data.hpp"

namespace rb {

void CostumeChange::Awake() {
  if (_trRoot == nullptr) _trRoot = node();
}

int32_t CostumeChange::GetPartsID(PARTTYPE i_parts) const {
  const auto slot = static_cast<std::size_t>(ClothData::PartTypeToIndex(i_parts));
  // 0 counts as a costume id and is also the slots' initial value, so the flag tells an empty
  // slot, not the id.
  return _isShown[slot] ? _idParts[slot] : -1;
}

void CostumeChange::Load() {
  UserData* user = UserData::Instance();
  if (user == nullptr) return;
  const std::vector<int32_t>& saved = user->clothData().PartsID();
  for (std::size_t i = 0; i < kSlots && i < saved.size(); ++i) {
    if (_isShown[i] && _idParts[i] == saved[i]) continue;
    const int32_t id = saved[i];
    if (id < 0) {
      // No accessory: what was shown goes too, or the figure would wear the last one.
      _idParts[i] = id;
      if (_objParts[i] != nullptr) engine::World::Destroy(_objParts[i]);
      _objParts[i] = nullptr;
      _isShown[i] = false;
      continue;
    }
    // Part types count from 1 and slots from 0: slot 2 is part type 3.
    CreateCostume(static_cast<PARTTYPE>(static_cast<int32_t>(i) + 1), id);
  }
}

void CostumeChange::CreateCostume(PARTTYPE i_parts, int32_t i_id) {
  ClothInfoManager* table = ClothInfoManager::Instance();
  const ClothInfo* info = table != nullptr ? table->Get(i_id) : nullptr;
  // An unknown id leaves the slot as it was, so this check must come before the old node is
  // destroyed.
  if (info == nullptr) return;
  const auto slot = static_cast<std::size_t>(ClothData::PartTypeToIndex(i_parts));
  if (_objParts[slot] != nullptr) engine::World::Destroy(_objParts[slot]);
  _objParts[slot] = engine::World::Current().CreateNode(info->_prefPath, _trRoot != nullptr ? _trRoot : node());
  _idParts[slot] = i_id;
  _isShown[slot] = true;
}

}  // namespace rb
