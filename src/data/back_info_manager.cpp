/*
 * Publishes the backdrop registry's instance first, then initialises and loads it.
 */
#include "data/back_info_manager.hpp"

namespace rb {

void BackInfoManager::Awake() {
  SetInstance(this);
  Init();
  LoadData();
}

bool BackInfoManager::Load() { return InfoManager::Load(kTable, true); }

}  // namespace rb
