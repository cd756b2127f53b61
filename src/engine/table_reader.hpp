#pragma once
// The reader of the shipped data tables (TSV). Rows are split on '\n' and every '\r' inside
// a cell is dropped; cells are split on '\t'. Row 0 is the header: "name", "name,[int]",
// "name,[float]" or "name,[bool]"; the column's key is the part before the first comma.
// Short rows read as empty cells, extra cells are ignored. Blank lines (a trailing newline,
// an empty line left by an editor) are not rows, so they never turn into a record of id 0;
// LineOf() still tells the line a row came from.
//
// Nothing here throws into game code: a missing table gives none and one error line.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/column_map.hpp"

namespace engine {

class Table {
 public:
  Table() = default;

  // "Tables/ObjInfo" through engine::Resources; none (and one error naming it) when missing.
  static std::optional<Table> FromResource(std::string_view i_name);
  // A table file on disk; none (and one error naming it) when it cannot be read.
  static std::optional<Table> FromFile(const std::filesystem::path& i_path);
  static Table Parse(std::string_view i_text, std::string i_name);

  const std::string& Name() const { return _name; }

  // Rows including the header; 0 for an empty text.
  int RowCount() const { return static_cast<int>(_rows.size()); }
  int ColumnCount() const { return static_cast<int>(_columns.size()); }
  bool HasColumn(std::string_view i_column) const { return ColumnIndex(i_column) >= 0; }
  // -1 when the header has no such column.
  int ColumnIndex(std::string_view i_column) const;
  // The column's key ("hp" for "hp,[float]"); empty out of range.
  const std::string& ColumnName(int i_index) const;
  ColumnType TypeOf(std::string_view i_column) const;

  // The current row, used by GetString(column). Any value may be set; reads out of range
  // give the empty text.
  void SetRow(int i_row) { _current = i_row; }
  int CurrentRow() const { return _current; }

  // The cell of the current row; empty for an unknown column or a row out of range.
  const std::string& GetString(std::string_view i_column) const;
  const std::string& GetString(int i_row, std::string_view i_column) const;
  const std::string& Cell(int i_row, int i_column) const;

  // 1-based line of the text the row came from (0 out of range).
  int LineOf(int i_row) const;
  // "table \"Tables/ObjInfo\" row 3 (line 4)": for error lines of the registries.
  std::string Where(int i_row) const;

  // --- checks for the registries, which stop a load at the first broken row -------------
  // Cells the row's line held before it was padded to the header's width.
  int CellCountOf(int i_row) const;
  // "the row has 2 cells, the header 8" when the row lacks a cell under a named header
  // column; empty otherwise (extra cells are allowed).
  std::string ShapeProblem(int i_row) const;
  // The first column bound by i_map that the header lacks; empty when it has them all.
  template <class T>
  std::string MissingColumn(const ColumnMap<T>& i_map) const {
    for (const auto& binding : i_map.Bindings())
      if (!HasColumn(binding.column)) return binding.column;
    return {};
  }
  // "column _exp: \"abc\" is not a number" for the first bound cell of the row that cannot
  // fill its field (see CellProblem); empty when every cell can.
  template <class T>
  std::string CellProblemIn(int i_row, const ColumnMap<T>& i_map) const {
    const std::vector<int>& columns = BoundColumns(i_map);
    for (size_t i = 0; i < columns.size(); ++i) {
      const auto& binding = i_map.Bindings()[i];
      int column = columns[i];
      if (column < 0) continue;
      std::string problem =
          CellProblem(Cell(i_row, column), _types[static_cast<size_t>(column)], binding.kind);
      if (!problem.empty()) return "column " + binding.column + ": " + problem;
    }
    return {};
  }
  // The first column asked for by name through GetString that the header lacks, so a
  // registry can tell a dropped "Str" column from an empty cell; empty when none was.
  const std::string& FirstUnknownColumn() const { return _unknownColumn; }

  // A new record filled from a data row; defaults only when the row is out of range.
  template <class T>
  T Fill(int i_row, const ColumnMap<T>& i_map) const {
    T record{};
    FillInto(i_row, record, i_map);
    return record;
  }
  template <class T>
  T Fill(int i_row) const {
    return Fill(i_row, ColumnMap<T>::Of());
  }
  // Fills an existing record with T's own map; false when the row is out of range.
  template <class T>
    requires(!kIsColumnMap<std::remove_cv_t<T>>)
  bool Fill(int i_row, T& o_into) const {
    return FillInto(i_row, o_into, ColumnMap<T>::Of());
  }
  template <class T>
  bool FillInto(int i_row, T& o_into, const ColumnMap<T>& i_map) const {
    if (i_row < 0 || i_row >= RowCount()) return false;
    const std::vector<int>& columns = BoundColumns(i_map);
    for (size_t i = 0; i < columns.size(); ++i) {
      const auto& binding = i_map.Bindings()[i];
      int column = columns[i];
      if (column < 0) continue;
      binding.set(o_into, _rows[static_cast<size_t>(i_row)][static_cast<size_t>(column)],
                  _types[static_cast<size_t>(column)]);
    }
    return true;
  }

  // The header's index of each column i_map binds (-1 where the header lacks it), in the
  // order of its bindings; looked up once per map rather than once per row.
  template <class T>
  const std::vector<int>& BoundColumns(const ColumnMap<T>& i_map) const {
    if (_boundSerial != i_map.Serial()) {
      _boundColumns.clear();
      _boundColumns.reserve(i_map.Bindings().size());
      for (const auto& binding : i_map.Bindings()) _boundColumns.push_back(ColumnIndex(binding.column));
      _boundSerial = i_map.Serial();
    }
    return _boundColumns;
  }

 private:
  std::string _name;
  std::vector<std::string> _columns;
  std::vector<ColumnType> _types;
  std::map<std::string, int, std::less<>> _index;
  std::vector<std::vector<std::string>> _rows;  // every row padded to the header's width
  std::vector<int> _lines;
  std::vector<int> _cellCounts;
  int _width = 0;  // the header up to its last named column
  mutable std::string _unknownColumn;
  mutable std::uint64_t _boundSerial = 0;  // 0: no map yet (serials start at 1)
  mutable std::vector<int> _boundColumns;
  int _current = 0;
};

}  // namespace engine
