/*
 * Reads table cells as typed values and explains the cells that do not fit. The Parse functions
 * are strict and return nullopt on bad text; the CellTo functions build on them, parse by the
 * column's type, convert to the wanted type and fall back to zero or false. CellProblem runs
 * matching checks and returns a message, or an empty string when the cell is acceptable. Because
 * the CellTo functions report nothing, a bad cell can be told from a real zero only through
 * CellProblem or the Parse functions.
 */
#include "engine/column_map.hpp"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/enum_names.hpp"

namespace engine {
namespace {

// The range from tab to carriage return covers tab, newline, vertical tab, form feed and carriage
// return.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Blanks are " \t\r\n\v\f"; a plain loop, as every cell of every table passes here.
std::string_view Trim(std::string_view i_text) {
  size_t begin = 0;
  size_t end = i_text.size();
  while (begin < end && IsBlank(i_text[begin])) ++begin;
  while (end > begin && IsBlank(i_text[end - 1])) --end;
  return i_text.substr(begin, end - begin);
}

// Folds ASCII letters only, independent of the locale; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

template <class F>
std::optional<F> ParseFinite(std::string_view i_cell) {
  std::string_view text = Trim(i_cell);
  // from_chars rejects a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  F value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "1.5" passes and "1.5x" fails. from_chars also accepts "inf"
  // and "nan", hence the finite test.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Casting a double outside the target range is undefined behaviour, so the limits are handled
// before the cast. 3e9 gives 2147483647, NaN gives 0, and -2.7 is cut to -2.
int32_t Saturate(double i_value) {
  if (std::isnan(i_value)) return 0;
  if (i_value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (i_value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(i_value);
}

std::string Quoted(std::string_view i_cell) {
  std::string_view cell = Trim(i_cell);
  std::string text;
  text.reserve(cell.size() + 2);
  text.push_back('"');
  text.append(cell);
  text.push_back('"');
  return text;
}

std::string IntProblem(std::string_view i_cell) {
  if (ParseIntCell(i_cell)) return {};
  std::string_view digits = Trim(i_cell);
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // Only digits left after the sign means the parse failed on size: "3000000000" does not fit,
  // while "1.5" or a lone "+" is not an integer.
  if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)
    return Quoted(i_cell) + " does not fit a 32-bit integer";
  return Quoted(i_cell) + " is not an integer";
}

enum class Range { INT, FLOAT, DOUBLE };

// Parses as double whatever the target, then tests the narrower range, so the message can tell a
// malformed number from one that is too large.
std::string NumberProblem(std::string_view i_cell, Range i_range) {
  std::string_view text = Trim(i_cell);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool whole = !text.empty() && end == text.data() + text.size();
  // On overflow from_chars still points past the number it matched, so "1e999" is reported as out
  // of range but "1e999x" as not a number.
  if (ec == std::errc::result_out_of_range && whole) return Quoted(i_cell) + " is out of range";
  if (ec != std::errc() || !whole) return Quoted(i_cell) + " is not a number";
  if (!std::isfinite(value)) return Quoted(i_cell) + " is not a finite number";
  if (i_range == Range::FLOAT && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
    return Quoted(i_cell) + " is out of range for a float";
  // Only the range is tested, not the fraction: "2.5" passes here, and CellToInt cuts it to 2.
  if (i_range == Range::INT && (value < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
                                value > static_cast<double>(std::numeric_limits<int32_t>::max())))
    return Quoted(i_cell) + " does not fit a 32-bit integer";
  return {};
}

std::string BoolProblem(std::string_view i_cell) {
  if (ParseBoolCell(i_cell)) return {};
  return Quoted(i_cell) + " is neither true nor false";
}

}  // namespace

// Serials start at 1, and the atomic increment gives each caller a different one, even across
// threads.
std::uint64_t NextColumnMapSerial() {
  static std::atomic<std::uint64_t> s_serial{0};
  return ++s_serial;
}

constexpr engine::EnumNames<ColumnType, 4> kColumnTypeNames{{
    {ColumnType::TEXT, "TEXT"},
    {ColumnType::INT, "INT"},
    {ColumnType::FLOAT, "FLOAT"},
    {ColumnType::BOOL, "BOOL"},
}};
static_assert(engine::enums::Unique(kColumnTypeNames));

std::string_view ToString(ColumnType i_type) { return engine::enums::Name(kColumnTypeNames, i_type, "TEXT"); }

// The column's type decides first, and the field's kind matters only for the width of FLOAT
// columns and for TEXT columns. An INT column is therefore checked as integers even when a float
// field reads it.
std::string CellProblem(std::string_view i_cell, ColumnType i_type, FieldKind i_kind) {
  // A blank cell is no problem: the CellTo functions read it as zero or false.
  if (Trim(i_cell).empty()) return {};
  switch (i_type) {
    case ColumnType::INT: return IntProblem(i_cell);
    case ColumnType::BOOL: return BoolProblem(i_cell);
    case ColumnType::FLOAT:
      switch (i_kind) {
        case FieldKind::INT: return NumberProblem(i_cell, Range::INT);
        case FieldKind::DOUBLE: return NumberProblem(i_cell, Range::DOUBLE);
        case FieldKind::TEXT:
        case FieldKind::FLOAT:
        case FieldKind::BOOL:
        case FieldKind::CUSTOM: break;
      }
      // Kinds without a number range of their own are held to float: "1e39" is refused here but
      // passes for a DOUBLE field.
      return NumberProblem(i_cell, Range::FLOAT);
    case ColumnType::TEXT: break;
  }
  switch (i_kind) {
    case FieldKind::INT: return IntProblem(i_cell);
    case FieldKind::FLOAT: return NumberProblem(i_cell, Range::FLOAT);
    case FieldKind::DOUBLE: return NumberProblem(i_cell, Range::DOUBLE);
    case FieldKind::BOOL: return BoolProblem(i_cell);
    case FieldKind::TEXT:
    case FieldKind::CUSTOM: break;
  }
  return {};
}

std::optional<ColumnType> ParseColumnType(std::string_view i_name) {
  return engine::enums::Parse(kColumnTypeNames, i_name);
}

// Markers match in any letter case, with blanks around them ignored. Any other text gives nullopt,
// which leaves the choice of type to the caller.
std::optional<ColumnType> ParseColumnMarker(std::string_view i_marker) {
  std::string_view m = Trim(i_marker);
  if (EqualsNoCase(m, "[int]")) return ColumnType::INT;
  if (EqualsNoCase(m, "[float]")) return ColumnType::FLOAT;
  if (EqualsNoCase(m, "[bool]")) return ColumnType::BOOL;
  return std::nullopt;
}

std::optional<int32_t> ParseIntCell(std::string_view i_cell) {
  std::string_view text = Trim(i_cell);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloatCell(std::string_view i_cell) { return ParseFinite<float>(i_cell); }

std::optional<double> ParseDoubleCell(std::string_view i_cell) {
  return ParseFinite<double>(i_cell);
}

// Accepts just true, false, 1 and 0; words such as "yes" or numbers such as "2" give nullopt.
std::optional<bool> ParseBoolCell(std::string_view i_cell) {
  std::string_view text = Trim(i_cell);
  if (EqualsNoCase(text, "true") || text == "1") return true;
  if (EqualsNoCase(text, "false") || text == "0") return false;
  return std::nullopt;
}

int32_t CellToInt(std::string_view i_cell, ColumnType i_type) {
  switch (i_type) {
    // Goes through double because float cannot hold every 32-bit integer: "16777217" would come
    // back as 16777216.
    case ColumnType::FLOAT: return Saturate(ParseDoubleCell(i_cell).value_or(0.0));
    case ColumnType::BOOL: return ParseBoolCell(i_cell).value_or(false) ? 1 : 0;
    case ColumnType::INT:
    case ColumnType::TEXT: break;
  }
  return ParseIntCell(i_cell).value_or(0);
}

float CellToFloat(std::string_view i_cell, ColumnType i_type) {
  switch (i_type) {
    // The column's type picks the parser, so "1.5" in an INT column yields 0, not 1.5.
    case ColumnType::INT: return static_cast<float>(ParseIntCell(i_cell).value_or(0));
    case ColumnType::BOOL: return ParseBoolCell(i_cell).value_or(false) ? 1.f : 0.f;
    case ColumnType::FLOAT:
    case ColumnType::TEXT: break;
  }
  return ParseFloatCell(i_cell).value_or(0.f);
}

double CellToDouble(std::string_view i_cell, ColumnType i_type) {
  switch (i_type) {
    case ColumnType::INT: return static_cast<double>(ParseIntCell(i_cell).value_or(0));
    case ColumnType::BOOL: return ParseBoolCell(i_cell).value_or(false) ? 1.0 : 0.0;
    case ColumnType::FLOAT:
    case ColumnType::TEXT: break;
  }
  return ParseDoubleCell(i_cell).value_or(0.0);
}

// The column's type changes the answer: "2" is true in an INT or FLOAT column, where anything but
// zero counts, but false in a BOOL or TEXT column, where ParseBoolCell rejects it.
bool CellToBool(std::string_view i_cell, ColumnType i_type) {
  switch (i_type) {
    case ColumnType::INT: return ParseIntCell(i_cell).value_or(0) != 0;
    case ColumnType::FLOAT: return ParseFloatCell(i_cell).value_or(0.f) != 0.f;
    case ColumnType::BOOL:
    case ColumnType::TEXT: break;
  }
  return ParseBoolCell(i_cell).value_or(false);
}

}  // namespace engine
