#pragma once
// ObjInfoManager: the registry of the rock kinds, a component of the "InfoManager" node.
// Names come from the localization terms "Object/OBJNAME_<id>".
#include <optional>
#include <string_view>

#include "data/info_manager.hpp"
#include "data/obj_info.hpp"

namespace rb {

class ObjInfoManager : public InfoManager<ObjInfo> {
 public:
  static constexpr std::string_view kTable = "Tables/ObjInfo";
  static constexpr std::string_view kNameTerm = "Object/OBJNAME_";

  void Awake() override;
  using InfoManager::Load;
  bool Load() override;
  std::optional<ObjInfo> LoadInfo(engine::Table& i_array, int i_index) override;

 protected:
  // No rocks, no game.
  bool IsRequired() const override { return true; }
  std::string RegistryName() const override { return "ObjInfoManager"; }
};

}  // namespace rb
