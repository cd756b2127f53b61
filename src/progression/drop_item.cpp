/*
 * Converts drop types to and from their names through one table, so both directions share the same
 * spelling.
 */
#include "progression/drop_item.hpp"

#include <array>
#include <utility>

#include "engine/enum_names.hpp"

namespace rb {

namespace {
constexpr std::array<std::pair<DropItem::TYPE, std::string_view>, 4> kNames{{
    {DropItem::TYPE::NONE, "NONE"},
    {DropItem::TYPE::GOLD, "GOLD"},
    {DropItem::TYPE::RELIC, "RELIC"},
    {DropItem::TYPE::POTION, "POTION"},
}};
// The build stops when Unique rejects the table.
static_assert(engine::enums::Unique(kNames));
}  // namespace

std::string_view ToString(DropItem::TYPE i_value) { return engine::enums::Name(kNames, i_value); }

std::optional<DropItem::TYPE> ParseDropItemType(std::string_view i_name) {
  return engine::enums::Parse(kNames, i_name);
}

bool Parse(std::string_view i_name, DropItem::TYPE& o_value) {
  const auto value = ParseDropItemType(i_name);
  // Written only on a match, so an unknown name leaves the caller's value as it was.
  if (value) o_value = *value;
  return value.has_value();
}

}  // namespace rb
