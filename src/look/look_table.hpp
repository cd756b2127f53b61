#pragma once
// Reading the look's own tables (costume palettes, poses, keyframes): the engine's TSV reader
// and column maps, as for the info tables, but strict. A cell that does not parse is an error,
// not a zero, and a table that lacks a bound column loads nothing, so a typo in a colour never
// turns into a black dress. An error stops that table's load at its row with one error line
// naming the table, the row and the column; the rows read before it stay.
//
//   struct HairLook : LookRow {
//     static void Columns(engine::ColumnMap<HairLook>& m) { look_columns::Color(m, "hairColor", &HairLook::hairColor); }
//   };
//   ReadLookRows<HairLook>(table, "OutfitCatalog", [&](HairLook& row) { ...; return std::string(); });
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/column_map.hpp"
#include "engine/log.hpp"
#include "engine/table_reader.hpp"
#include "look/draw_list.hpp"
#include "engine/enum_names.hpp"

namespace rb::look {

// The base of a look table's record: what was wrong with its row, if anything.
struct LookRow {
  std::string _faultColumn;
  std::string _fault;  // empty: every bound cell parsed

  // Keeps the first fault of the row.
  void Fault(std::string_view i_column, std::string i_reason) {
    if (!_fault.empty()) return;
    _faultColumn = std::string(i_column);
    _fault = std::move(i_reason);
  }
};

// "#RRGGBB" (hex digits in either case); none for anything else.
std::optional<Rgba> ParseColorCell(std::string_view i_cell);
// The cell without its surrounding blanks; none when nothing is left.
std::optional<std::string> ParseNameCell(std::string_view i_cell);

namespace look_columns {

// Binds i_column to the value i_field reaches (a member pointer, or a callable giving a
// reference), parsed by i_parse; a cell i_parse refuses faults the row.
template <class V, class T, class Parse, class Field>
void Bind(engine::ColumnMap<T>& io_map, const std::string& i_column, Parse i_parse, Field i_field,
          std::string i_expected) {
  io_map.Custom(i_column, [column = i_column, i_parse, i_field, expected = std::move(i_expected)](
                              T& io_row, std::string_view i_cell) {
    std::optional<V> value = i_parse(i_cell);
    if (!value) {
      io_row.Fault(column, "\"" + std::string(i_cell) + "\" is not " + expected);
      return;
    }
    std::invoke(i_field, io_row) = *value;
  });
}

template <class T, class Field>
void Int(engine::ColumnMap<T>& io_map, const std::string& i_column, Field i_field) {
  Bind<std::int32_t>(io_map, i_column, &engine::ParseIntCell, i_field, "an integer");
}

template <class T, class Field>
void Float(engine::ColumnMap<T>& io_map, const std::string& i_column, Field i_field) {
  Bind<float>(io_map, i_column, &engine::ParseFloatCell, i_field, "a number");
}

template <class T, class Field>
void Bool(engine::ColumnMap<T>& io_map, const std::string& i_column, Field i_field) {
  Bind<bool>(io_map, i_column, &engine::ParseBoolCell, i_field, "true or false");
}

template <class T, class Field>
void Color(engine::ColumnMap<T>& io_map, const std::string& i_column, Field i_field) {
  Bind<Rgba>(io_map, i_column, &ParseColorCell, i_field, "a colour #RRGGBB");
}

// A name that must not be empty (a pose, a state).
template <class T, class Field>
void Name(engine::ColumnMap<T>& io_map, const std::string& i_column, Field i_field) {
  Bind<std::string>(io_map, i_column, &ParseNameCell, i_field, "a name");
}

// An enumeration member by its exact name in i_names.
template <class T, class E, std::size_t N, class Field>
void Enum(engine::ColumnMap<T>& io_map, const std::string& i_column, const engine::EnumNames<E, N>& i_names,
          Field i_field) {
  std::string expected = "one of";
  for (const auto& entry : i_names) expected += std::string(&entry == &i_names.front() ? " " : ", ") + std::string(entry.second);
  Bind<E>(
      io_map, i_column, [names = i_names](std::string_view i_cell) { return engine::enums::Parse(names, i_cell); },
      i_field, std::move(expected));
}

}  // namespace look_columns

// Reads every data row of i_table into a T (bound by T::Columns) and hands it to i_keep,
// which takes it or refuses it with a reason (a second row with one id, a pose nobody
// defined). False after an error, logged once as "<i_who>.Load : ...".
template <class T>
bool ReadLookRows(const engine::Table& i_table, std::string_view i_who, const std::function<std::string(T&)>& i_keep) {
  const std::string who = std::string(i_who) + ".Load : ";
  const std::string table = "table \"" + i_table.Name() + "\"";
  if (i_table.RowCount() < 1) {
    engine::LogError(who + table + " is empty; nothing loaded");
    return false;
  }
  for (const auto& binding : engine::ColumnMap<T>::Of().Bindings()) {
    if (!i_table.HasColumn(binding.column)) {
      engine::LogError(who + table + " has no column \"" + binding.column + "\"; nothing loaded");
      return false;
    }
  }
  int kept = 0;
  for (int row = 1; row < i_table.RowCount(); ++row) {
    T record = i_table.Fill<T>(row);
    std::string reason;
    if (!record._fault.empty()) {
      reason = "column \"" + record._faultColumn + "\": " + record._fault;
    } else {
      reason = i_keep(record);
    }
    if (!reason.empty()) {
      engine::LogError(who + i_table.Where(row) + ", " + reason + "; " + std::to_string(kept) +
                       " rows kept, the rest not loaded");
      return false;
    }
    ++kept;
  }
  return true;
}

}  // namespace rb::look
