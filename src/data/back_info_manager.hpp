#pragma once
// BackInfoManager: the registry of the backdrops, a component of the "InfoManager" node.
#include <string_view>

#include "data/back_info.hpp"
#include "data/info_manager.hpp"

namespace rb {

class BackInfoManager : public InfoManager<BackInfo> {
 public:
  static constexpr std::string_view kTable = "Tables/BackInfo";

  void Awake() override;
  using InfoManager::Load;
  bool Load() override;

 protected:
  std::string RegistryName() const override { return "BackInfoManager"; }
};

}  // namespace rb
