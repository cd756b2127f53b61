#include "player/cloth_info.hpp"

#include <cstdio>

namespace rb {

namespace {
constexpr std::string_view kPartNames[] = {"NONE", "BODY", "HAIR", "ACCESSORY"};
constexpr std::string_view kClothNames[] = {"NONE", "MERCPOWER", "HITPOWER"};

std::string ThreeDigitTerm(const char* i_prefix, int i_id) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", i_id);
  return std::string(i_prefix) + digits;
}
}  // namespace

std::string_view ToString(PARTTYPE i_value) {
  const auto v = static_cast<std::size_t>(i_value);
  return v < std::size(kPartNames) ? kPartNames[v] : std::string_view{};
}

std::string_view ToString(CLOTHTYPE i_value) {
  const auto v = static_cast<std::size_t>(i_value);
  return v < std::size(kClothNames) ? kClothNames[v] : std::string_view{};
}

std::optional<PARTTYPE> ParsePartType(std::string_view i_name) {
  for (std::size_t v = 0; v < std::size(kPartNames); ++v) {
    if (kPartNames[v] == i_name) return static_cast<PARTTYPE>(v);
  }
  return std::nullopt;
}

std::optional<CLOTHTYPE> ParseClothType(std::string_view i_name) {
  for (std::size_t v = 0; v < std::size(kClothNames); ++v) {
    if (kClothNames[v] == i_name) return static_cast<CLOTHTYPE>(v);
  }
  return std::nullopt;
}

bool Parse(std::string_view i_name, PARTTYPE& o_value) {
  const auto parsed = ParsePartType(i_name);
  if (parsed) o_value = *parsed;
  return parsed.has_value();
}

bool Parse(std::string_view i_name, CLOTHTYPE& o_value) {
  const auto parsed = ParseClothType(i_name);
  if (parsed) o_value = *parsed;
  return parsed.has_value();
}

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
