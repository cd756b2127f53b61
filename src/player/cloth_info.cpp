/*
 * Turns the part and bonus enums into names and back through two constant name tables, binds the
 * directly mapped table columns to ClothInfo fields, and builds localization terms from a
 * costume's id. The enum, price and bonus fields are not bound here; ClothInfoManager::LoadInfo
 * fills them from their text columns.
 */
#include "player/cloth_info.hpp"

#include <cstdio>

#include "engine/enum_names.hpp"

namespace rb {

namespace {
constexpr engine::EnumNames<PARTTYPE, 4> kPartNames{{
    {PARTTYPE::NONE, "NONE"},
    {PARTTYPE::BODY, "BODY"},
    {PARTTYPE::HAIR, "HAIR"},
    {PARTTYPE::ACCESSORY, "ACCESSORY"},
}};
static_assert(engine::enums::Unique(kPartNames));
constexpr engine::EnumNames<CLOTHTYPE, 3> kClothNames{{
    {CLOTHTYPE::NONE, "NONE"},
    {CLOTHTYPE::MERCPOWER, "MERCPOWER"},
    {CLOTHTYPE::HITPOWER, "HITPOWER"},
}};
static_assert(engine::enums::Unique(kClothNames));

// The width of three is a minimum, never a cut: id 7 gives "007", 100 gives "100" and 1000 gives
// "1000". Sixteen bytes hold the longest int32 with its sign and terminator.
std::string ThreeDigitTerm(const char* i_prefix, int i_id) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", i_id);
  return std::string(i_prefix) + digits;
}
}  // namespace

std::string_view ToString(PARTTYPE i_value) { return engine::enums::Name(kPartNames, i_value); }
std::string_view ToString(CLOTHTYPE i_value) { return engine::enums::Name(kClothNames, i_value); }
std::optional<PARTTYPE> ParsePartType(std::string_view i_name) {
  return engine::enums::Parse(kPartNames, i_name);
}
std::optional<CLOTHTYPE> ParseClothType(std::string_view i_name) {
  return engine::enums::Parse(kClothNames, i_name);
}
bool Parse(std::string_view i_name, PARTTYPE& o_value) {
  return engine::enums::Parse(kPartNames, i_name, o_value);
}
bool Parse(std::string_view i_name, CLOTHTYPE& o_value) {
  return engine::enums::Parse(kClothNames, i_name, o_value);
}

// _isPurchased has no column here, because it is run-time state and not table data.
void ClothInfo::Columns(engine::ColumnMap<ClothInfo>& io_map) {
  InfoBase::BaseColumns(io_map);
  io_map.Text("_prefPath", &ClothInfo::_prefPath)
      .Text("_iconPath", &ClothInfo::_iconPath)
      .Text("_info", &ClothInfo::_info)
      .Bool("_isOpen", &ClothInfo::_isOpen);
}

std::string ClothInfo::NameTerm() const { return ThreeDigitTerm("Cloth/CLOTHNAME_", _id); }

std::string ClothInfo::InfoTerm() const { return ThreeDigitTerm("Cloth/CLOTHINFO_", _id); }

}  // namespace rb
