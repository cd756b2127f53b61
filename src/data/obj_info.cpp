#include "data/obj_info.hpp"

#include <array>

namespace rb {

namespace {
constexpr std::array<std::string_view, 6> kMaterialNames = {"DEFAULT", "STONE",   "WOOD",
                                                            "METAL",   "PLASTIC", "GLASS"};
}  // namespace

std::string_view ToString(MATERIALTYPE i_type) {
  const auto index = static_cast<std::size_t>(i_type);
  return index < kMaterialNames.size() ? kMaterialNames[index] : std::string_view{};
}

std::optional<MATERIALTYPE> ParseMaterialType(std::string_view i_name) {
  for (std::size_t i = 0; i < kMaterialNames.size(); ++i) {
    if (kMaterialNames[i] == i_name) {
      return static_cast<MATERIALTYPE>(i);
    }
  }
  return std::nullopt;
}

bool Parse(std::string_view i_name, MATERIALTYPE& o_type) {
  if (auto type = ParseMaterialType(i_name)) {
    o_type = *type;
    return true;
  }
  return false;
}

void ObjInfo::Columns(engine::ColumnMap<ObjInfo>& io_map) {
  BaseColumns(io_map);
  io_map.Float("_exp", &ObjInfo::_exp)
      .Float("_breakScale", &ObjInfo::_breakScale)
      .Float("_explosionForce", &ObjInfo::_explosionForce)
      .Float("_localYPos", &ObjInfo::_localYPos)
      .Text("_prefPath", &ObjInfo::_prefPath);
}

}  // namespace rb
