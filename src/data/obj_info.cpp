/*
 * Maps rock materials to and from their names through one shared table, and binds the record's
 * plain fields to table columns.
 */
#include "data/obj_info.hpp"

#include <array>

#include "engine/enum_names.hpp"

namespace rb {

namespace {
constexpr engine::EnumNames<MATERIALTYPE, 6> kMaterialNames{{
    {MATERIALTYPE::DEFAULT, "DEFAULT"},
    {MATERIALTYPE::STONE, "STONE"},
    {MATERIALTYPE::WOOD, "WOOD"},
    {MATERIALTYPE::METAL, "METAL"},
    {MATERIALTYPE::PLASTIC, "PLASTIC"},
    {MATERIALTYPE::GLASS, "GLASS"},
}};
static_assert(engine::enums::Unique(kMaterialNames));
}  // namespace

std::string_view ToString(MATERIALTYPE i_type) { return engine::enums::Name(kMaterialNames, i_type); }

std::optional<MATERIALTYPE> ParseMaterialType(std::string_view i_name) {
  return engine::enums::Parse(kMaterialNames, i_name);
}

// The form InfoManager::ParseEnumColumn calls, found through the enumeration's namespace.
bool Parse(std::string_view i_name, MATERIALTYPE& o_type) {
  return engine::enums::Parse(kMaterialNames, i_name, o_type);
}

// Each column bound here must be in the header, or LoadText fails before reading a row.
// _materialType is not bound, so the base LoadInfo leaves it DEFAULT.
void ObjInfo::Columns(engine::ColumnMap<ObjInfo>& io_map) {
  BaseColumns(io_map);
  io_map.Float("_exp", &ObjInfo::_exp)
      .Float("_breakScale", &ObjInfo::_breakScale)
      .Float("_explosionForce", &ObjInfo::_explosionForce)
      .Float("_localYPos", &ObjInfo::_localYPos)
      .Text("_prefPath", &ObjInfo::_prefPath);
}

}  // namespace rb
