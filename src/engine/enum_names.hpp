#pragma once
// The member names of an enumeration from one constexpr table per enumeration, so the name a
// table cell or a save holds and the one the code prints cannot drift apart:
//
//   constexpr engine::EnumNames<FACE_TYPE, 2> kFaceNames{{{FACE_TYPE::SMILE, "SMILE"}, {FACE_TYPE::ANGRY,
//   "ANGRY"}}}; static_assert(engine::enums::Unique(kFaceNames)); std::string_view ToString(FACE_TYPE i_type)
//   { return engine::enums::Name(kFaceNames, i_type); } bool Parse(std::string_view i_name, FACE_TYPE&
//   o_type) { return engine::enums::Parse(kFaceNames, i_name, o_type); }
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class E, std::size_t N>
using EnumNames = std::array<std::pair<E, std::string_view>, N>;

namespace enums {

// The name of i_value; i_fallback when the table does not hold it.
template <class E, std::size_t N>
constexpr std::string_view Name(const EnumNames<E, N>& i_table, E i_value, std::string_view i_fallback = {}) {
  for (const auto& [value, name] : i_table) {
    if (value == i_value) return name;
  }
  return i_fallback;
}

// The member named exactly i_name.
template <class E, std::size_t N>
constexpr std::optional<E> Parse(const EnumNames<E, N>& i_table, std::string_view i_name) {
  for (const auto& [value, name] : i_table) {
    if (name == i_name) return value;
  }
  return std::nullopt;
}

// As above, into o_value; false (o_value kept) when no member has that name.
template <class E, std::size_t N>
constexpr bool Parse(const EnumNames<E, N>& i_table, std::string_view i_name, E& o_value) {
  const std::optional<E> value = Parse(i_table, i_name);
  if (value) o_value = *value;
  return value.has_value();
}

// The member whose number is i_number (saved files hold numbers).
template <class E, std::size_t N>
constexpr std::optional<E> FromNumber(const EnumNames<E, N>& i_table, std::underlying_type_t<E> i_number) {
  for (const auto& [value, name] : i_table) {
    if (static_cast<std::underlying_type_t<E>>(value) == i_number) return value;
  }
  return std::nullopt;
}

// No member and no name twice: for a static_assert beside each table.
template <class E, std::size_t N>
constexpr bool Unique(const EnumNames<E, N>& i_table) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t k = i + 1; k < N; ++k) {
      if (i_table[i].first == i_table[k].first || i_table[i].second == i_table[k].second) return false;
    }
  }
  return true;
}

}  // namespace enums
}  // namespace engine
