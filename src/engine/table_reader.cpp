/*
 * Turns tab-separated text into a Table and answers lookups on it. FromResource and FromFile load
 * the text and pass it to Parse, where the first non-blank line sets the columns, types and index,
 * and later lines are fitted to that width. _rows, _lines and _cellCounts grow together, so one
 * row number indexes all three. Lookups by name resolve the column first, and a miss gives an
 * empty or default value rather than an error.
 */
#include "engine/table_reader.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/log.hpp"
#include "engine/resources.hpp"

namespace engine {
namespace {

// Getters return references, so a miss needs a string that outlives the call.
const std::string kEmpty;

std::string TrimBlanks(std::string_view i_text) {
  size_t begin = i_text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  size_t end = i_text.find_last_not_of(" \t");
  return std::string(i_text.substr(begin, end - begin + 1));
}

// Cells of one line, with every '\r' removed. Each cell is made once from its span; only a
// cell that holds a '\r' is copied byte by byte.
std::vector<std::string> SplitCells(std::string_view i_line, size_t i_expected) {
  std::vector<std::string> cells;
  cells.reserve(i_expected);
  size_t start = 0;
  while (true) {
    const size_t tab = i_line.find('\t', start);
    const std::string_view cell = i_line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    if (cell.find('\r') == std::string_view::npos) {
      cells.emplace_back(cell);
    } else {
      std::string& kept = cells.emplace_back();
      kept.reserve(cell.size());
      for (char c : cell)
        if (c != '\r') kept.push_back(c);
    }
    // The end is tested after the cell is stored, so a trailing tab yields one more empty cell:
    // "a\tb\t" gives three. An empty line gives a single empty cell.
    if (tab == std::string_view::npos) return cells;
    start = tab + 1;
  }
}

// Cells are not trimmed, so a line of tabs alone is blank while one holding a space is not.
bool IsBlank(const std::vector<std::string>& i_cells) {
  for (const auto& cell : i_cells)
    if (!cell.empty()) return false;
  return true;
}

}  // namespace

Table Table::Parse(std::string_view i_text, std::string i_name) {
  Table table;
  table._name = std::move(i_name);

  // A UTF-8 byte order mark would otherwise become part of the first column's name.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (i_text.substr(0, kBom.size()) == kBom) i_text.remove_prefix(kBom.size());

  const size_t lines = static_cast<size_t>(std::count(i_text.begin(), i_text.end(), '\n')) + 1;
  table._rows.reserve(lines);
  table._lines.reserve(lines);
  table._cellCounts.reserve(lines);
  int line = 0;
  size_t pos = 0;
  // With "a\nb" (size 3), pos goes 0, 2, 4 and the loop ends. A final newline leaves pos equal to
  // the size, which gives one last empty line that IsBlank drops.
  while (pos <= i_text.size()) {
    size_t end = i_text.find('\n', pos);
    if (end == std::string_view::npos) end = i_text.size();
    std::string_view raw = i_text.substr(pos, end - pos);
    pos = end + 1;
    ++line;

    std::vector<std::string> cells = SplitCells(raw, std::max<size_t>(table._columns.size(), 1));
    if (IsBlank(cells)) continue;
    // Taken before the resize below, so ShapeProblem sees what the line really held.
    table._cellCounts.push_back(static_cast<int>(cells.size()));

    if (table._rows.empty()) {
      for (size_t i = 0; i < cells.size(); ++i) {
        const std::string& cell = cells[i];
        size_t comma = cell.find(',');
        std::string key = TrimBlanks(std::string_view(cell).substr(0, comma));
        ColumnType type = ColumnType::TEXT;
        // An unrecognised marker falls back to text, like a missing one.
        if (comma != std::string::npos)
          type = ParseColumnMarker(std::string_view(cell).substr(comma + 1))
                     .value_or(ColumnType::TEXT);
        int index = static_cast<int>(table._columns.size());
        // emplace keeps the existing entry, so a repeated name still maps to the first column.
        // Unnamed columns are not indexed but keep their place, so later cells stay aligned.
        if (!key.empty() && !table._index.emplace(key, index).second)
          LogWarning("Table \"" + table._name + "\" : column \"" + key +
                     "\" appears twice in the header; the first one is read");
        // A header "id\tname\t\t" has four columns but a width of 2, so rows may omit the unnamed
        // tail.
        if (!key.empty()) table._width = index + 1;
        // Moved last, because the index, the warning and the width all use the key first.
        table._columns.push_back(std::move(key));
        table._types.push_back(type);
      }
    } else {
      // Pads or cuts the row: under three columns, one cell gains two empty ones and five lose
      // two. FillInto relies on this when it indexes cells without a bounds check.
      cells.resize(table._columns.size());
    }
    table._rows.push_back(std::move(cells));
    table._lines.push_back(line);
  }
  return table;
}

std::optional<Table> Table::FromResource(std::string_view i_name) {
  auto text = Resources::TryLoadText(i_name);
  if (!text) {
    LogError("Table \"" + std::string(i_name) + "\" : missing table resource");
    return std::nullopt;
  }
  return Parse(*text, std::string(i_name));
}

std::optional<Table> Table::FromFile(const std::filesystem::path& i_path) {
  // Binary mode keeps the bytes unchanged; SplitCells drops each '\r' itself.
  std::ifstream in(i_path, std::ios::binary);
  if (!in) {
    LogError("Table \"" + i_path.string() + "\" : cannot read the table file");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), i_path.string());
}

int Table::ColumnIndex(std::string_view i_column) const {
  auto it = _index.find(i_column);
  return it == _index.end() ? -1 : it->second;
}

const std::string& Table::ColumnName(int i_index) const {
  if (i_index < 0 || i_index >= ColumnCount()) return kEmpty;
  return _columns[static_cast<size_t>(i_index)];
}

ColumnType Table::TypeOf(std::string_view i_column) const {
  int index = ColumnIndex(i_column);
  return index < 0 ? ColumnType::TEXT : _types[static_cast<size_t>(index)];
}

const std::string& Table::GetString(std::string_view i_column) const {
  return GetString(_current, i_column);
}

const std::string& Table::GetString(int i_row, std::string_view i_column) const {
  int column = ColumnIndex(i_column);
  // Only the first miss is kept, and an empty name is not recorded. The member is mutable so that
  // const reads can note it.
  if (column < 0 && _unknownColumn.empty() && !i_column.empty()) _unknownColumn = std::string(i_column);
  return Cell(i_row, column);
}

int Table::CellCountOf(int i_row) const {
  if (i_row < 0 || i_row >= RowCount()) return 0;
  return _cellCounts[static_cast<size_t>(i_row)];
}

std::string Table::ShapeProblem(int i_row) const {
  int cells = CellCountOf(i_row);
  // A row out of range counts as 0 cells, so it is reported too once the header has a named
  // column.
  if (cells >= _width) return {};
  return "the row has " + std::to_string(cells) + (cells == 1 ? " cell" : " cells") + ", the header " +
         std::to_string(_width);
}

const std::string& Table::Cell(int i_row, int i_column) const {
  if (i_row < 0 || i_row >= RowCount() || i_column < 0) return kEmpty;
  const auto& row = _rows[static_cast<size_t>(i_row)];
  if (static_cast<size_t>(i_column) >= row.size()) return kEmpty;
  return row[static_cast<size_t>(i_column)];
}

int Table::LineOf(int i_row) const {
  if (i_row < 0 || i_row >= RowCount()) return 0;
  return _lines[static_cast<size_t>(i_row)];
}

std::string Table::Where(int i_row) const {
  std::string text = "table \"" + _name + "\" row " + std::to_string(i_row);
  // LineOf gives 0 for a row out of range, and the line part is then left out.
  if (int line = LineOf(i_row); line > 0) text += " (line " + std::to_string(line) + ")";
  return text;
}

}  // namespace engine
