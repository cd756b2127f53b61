#pragma once
// Shared by the widget files: the ToString / Parse pair of an enumeration from one table.
#include <string_view>
#include <utility>

namespace engine::ui::detail {

template <class E, std::size_t N>
std::string_view NameOf(const std::pair<E, std::string_view> (&i_table)[N], E i_value) {
  for (const auto& [value, name] : i_table) {
    if (value == i_value) return name;
  }
  return {};
}

template <class E, std::size_t N>
bool ValueOf(const std::pair<E, std::string_view> (&i_table)[N], std::string_view i_name, E& o_value) {
  for (const auto& [value, name] : i_table) {
    if (name == i_name) {
      o_value = value;
      return true;
    }
  }
  return false;
}

}  // namespace engine::ui::detail
