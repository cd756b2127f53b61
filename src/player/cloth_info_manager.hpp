#pragma once
// ClothInfoManager: the costume table. On creation it loads "Tables/ClothInfo" and marks
// the default body (0) and hair (100) as owned.
#include <optional>
#include <vector>

#include "data/info_manager.hpp"
#include "player/cloth_info.hpp"

namespace rb {

class ClothInfoManager : public InfoManager<ClothInfo> {
 public:
  static constexpr const char* kResource = "Tables/ClothInfo";
  static constexpr int32_t kDefaultBody = 0;
  static constexpr int32_t kDefaultHair = 100;

  // The registry on the shared InfoManager node; nullptr before it exists.
  static ClothInfoManager* Instance() {
    return static_cast<ClothInfoManager*>(InfoManager<ClothInfo>::Instance());
  }

  void Awake() override;

  bool Load() override;
  std::optional<ClothInfo> LoadInfo(engine::Table& i_array, int i_index) override;

  // Open costumes of one slot, in table order (the costume room's list).
  std::vector<ClothInfo*> GetOpenList(PARTTYPE i_partType);

 protected:
  std::string RegistryName() const override { return "ClothInfoManager"; }
};

}  // namespace rb
