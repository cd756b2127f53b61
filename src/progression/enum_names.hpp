#pragma once
// The ToString / Parse pair of a table enumeration from one list of (member, name) pairs, so
// the names a table cell holds and the ones the code prints cannot drift apart.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace rb::enum_names {

template <class E, std::size_t N>
using Table = std::array<std::pair<E, std::string_view>, N>;

template <class E, std::size_t N>
std::string_view NameIn(const Table<E, N>& i_table, E i_value) {
  for (const auto& [value, name] : i_table) {
    if (value == i_value) return name;
  }
  return {};
}

template <class E, std::size_t N>
std::optional<E> ValueIn(const Table<E, N>& i_table, std::string_view i_name) {
  for (const auto& [value, name] : i_table) {
    if (name == i_name) return value;
  }
  return std::nullopt;
}

template <class E>
bool Assign(std::optional<E> i_value, E& o_value) {
  if (i_value) o_value = *i_value;
  return i_value.has_value();
}

}  // namespace rb::enum_names
