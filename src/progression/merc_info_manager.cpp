#include "progression/merc_info_manager.hpp"

namespace rb {

void MercInfoManager::Awake() {
  SetInstance(this);
  Init();
}
bool MercInfoManager::Load() { return Load(kResource, true); }
std::optional<MercInfo> MercInfoManager::LoadInfo(engine::Table& i_array, int i_index) {
  return InfoManager<MercInfo>::LoadInfo(i_array, i_index);
}

}  // namespace rb
