#pragma once
// The registry of "Tables/RelicInfo". On waking it loads the table, then every relic's
// saved count and collected flag. Relic names come from the term "Relic/RELICNAME_<id>"
// when the localization has it, else the table's _name stands.
#include <optional>
#include <string>

#include "data/info_manager.hpp"
#include "progression/relic_info.hpp"

namespace rb {

class RelicInfoManager : public InfoManager<RelicInfo> {
 public:
  static constexpr const char* kResource = "Tables/RelicInfo";
  static constexpr const char* kNameTerm = "Relic/RELICNAME_";

  // The registry as its own type; none before it woke. Get(id) finds a record.
  static RelicInfoManager* Get() { return dynamic_cast<RelicInfoManager*>(Instance()); }
  using InfoManager<RelicInfo>::Get;

  // Adds this registry to the shared "InfoManager" node. Call once before the first
  // InitializeManager::Init().
  static void Register();

  void Awake() override;
  bool Load() override;
  using InfoManager<RelicInfo>::Load;
  std::optional<RelicInfo> LoadInfo(engine::Table& i_array, int i_index) override;
  // Every relic's count and collected flag from the preferences store.
  bool LoadData() override;

  // Sum of every relic's count.
  int TotalCount() const;

 protected:
  std::string RegistryName() const override { return "RelicInfoManager"; }
};

}  // namespace rb
