#pragma once
// The registry of "Tables/MercInfo". Names and descriptions come from the localization
// terms "Mercenary/MERCNAME_<id>" and "Mercenary/MERCINFO_<id>".
#include <optional>
#include <string>

#include "data/info_manager.hpp"
#include "progression/merc_info.hpp"

namespace rb {

class MercInfoManager : public InfoManager<MercInfo> {
 public:
  static constexpr const char* kResource = "Tables/MercInfo";

  void Awake() override;
  bool Load() override;
  using InfoManager<MercInfo>::Load;
  std::optional<MercInfo> LoadInfo(engine::Table& i_array, int i_index) override;

 protected:
  std::string RegistryName() const override { return "MercInfoManager"; }
};

}  // namespace rb
