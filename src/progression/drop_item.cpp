#include "progression/drop_item.hpp"

#include <array>
#include <utility>

namespace rb {

namespace {
constexpr std::array<std::pair<DropItem::TYPE, std::string_view>, 4> kNames{{
    {DropItem::TYPE::NONE, "NONE"},
    {DropItem::TYPE::GOLD, "GOLD"},
    {DropItem::TYPE::RELIC, "RELIC"},
    {DropItem::TYPE::POTION, "POTION"},
}};
}  // namespace

std::string_view ToString(DropItem::TYPE i_value) {
  for (const auto& [value, name] : kNames) {
    if (value == i_value) return name;
  }
  return {};
}

std::optional<DropItem::TYPE> ParseDropItemType(std::string_view i_name) {
  for (const auto& [value, name] : kNames) {
    if (name == i_name) return value;
  }
  return std::nullopt;
}

bool Parse(std::string_view i_name, DropItem::TYPE& o_value) {
  const auto value = ParseDropItemType(i_name);
  if (value) o_value = *value;
  return value.has_value();
}

}  // namespace rb
