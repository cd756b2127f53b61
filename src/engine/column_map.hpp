#pragma once
// Binds table columns to record fields, since C++ has no reflection. A record type declares
//   static void Columns(engine::ColumnMap<ObjInfo>& m) { m.Int("_id", &ObjInfo::_id); ... }
// and the table reader fills it by column name. Fields of a base class bind the same way
// (&ObjInfo::_id is an `int InfoBase::*`). A column the table lacks leaves the field alone.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The type marker of a header cell ("hp,[float]"); no marker makes a text column.
enum class ColumnType { TEXT = 0, INT = 1, FLOAT = 2, BOOL = 3 };

std::string_view ToString(ColumnType i_type);
// "TEXT", "INT", "FLOAT", "BOOL"; none for anything else.
std::optional<ColumnType> ParseColumnType(std::string_view i_name);
// A header marker: "[int]", "[float]", "[bool]" (case-insensitive, blanks ignored); none otherwise.
std::optional<ColumnType> ParseColumnMarker(std::string_view i_marker);

// Strict cell parsers: the whole cell (surrounding blanks ignored) must be the value,
// otherwise none. Registries use them for list cells, where a bad entry is an error.
std::optional<int32_t> ParseIntCell(std::string_view i_cell);
std::optional<float> ParseFloatCell(std::string_view i_cell);  // finite values only
std::optional<double> ParseDoubleCell(std::string_view i_cell);  // finite values only
// "true"/"false" in any case, or "1"/"0".
std::optional<bool> ParseBoolCell(std::string_view i_cell);

// What a binding fills, for the registries' strict cell check (CellProblem).
enum class FieldKind { TEXT = 0, INT = 1, FLOAT = 2, DOUBLE = 3, BOOL = 4, CUSTOM = 5 };

// Why a non-blank cell cannot fill a field of i_kind in a column marked i_type ("\"abc\" is
// not a number", "\"99999999999\" does not fit a 32-bit integer"); empty when it can. The
// column's marker decides first; an unmarked column is judged by the field's own kind, and
// a text or custom field in an unmarked column takes anything. A blank cell is never a
// problem: it gives 0, false or the field's default.
std::string CellProblem(std::string_view i_cell, ColumnType i_type, FieldKind i_kind);

// A typed read of a cell by its column's marker: a cell that does not parse gives 0 or
// false. An unmarked (text) column is parsed by the field's own type.
int32_t CellToInt(std::string_view i_cell, ColumnType i_type);
float CellToFloat(std::string_view i_cell, ColumnType i_type);
double CellToDouble(std::string_view i_cell, ColumnType i_type);
bool CellToBool(std::string_view i_cell, ColumnType i_type);

// A number no other map, and no earlier state of the same map, has had (see Serial()).
std::uint64_t NextColumnMapSerial();

template <class T>
class ColumnMap {
 public:
  ColumnMap() = default;
  // A copy is another map: it may change apart from the original.
  ColumnMap(const ColumnMap& i_other) : _bindings(i_other._bindings) {}
  ColumnMap(ColumnMap&& i_other) noexcept : _bindings(std::move(i_other._bindings)) {
    i_other._serial = NextColumnMapSerial();
  }
  ColumnMap& operator=(const ColumnMap& i_other) {
    _bindings = i_other._bindings;
    _serial = NextColumnMapSerial();
    return *this;
  }
  ColumnMap& operator=(ColumnMap&& i_other) noexcept {
    _bindings = std::move(i_other._bindings);
    _serial = NextColumnMapSerial();
    i_other._serial = NextColumnMapSerial();
    return *this;
  }
  ~ColumnMap() = default;

  using Setter = std::function<void(T&, std::string_view i_cell, ColumnType i_type)>;

  struct Binding {
    std::string column;
    Setter set;
    FieldKind kind = FieldKind::CUSTOM;
  };

  template <class B>
    requires std::is_base_of_v<B, T>
  ColumnMap& Int(std::string i_column, int B::*i_field) {
    return Add(std::move(i_column), [i_field](T& r, std::string_view c, ColumnType t) {
      r.*i_field = CellToInt(c, t);
    }, FieldKind::INT);
  }

  template <class B>
    requires std::is_base_of_v<B, T>
  ColumnMap& Float(std::string i_column, float B::*i_field) {
    return Add(std::move(i_column), [i_field](T& r, std::string_view c, ColumnType t) {
      r.*i_field = CellToFloat(c, t);
    }, FieldKind::FLOAT);
  }

  template <class B>
    requires std::is_base_of_v<B, T>
  ColumnMap& Double(std::string i_column, double B::*i_field) {
    return Add(std::move(i_column), [i_field](T& r, std::string_view c, ColumnType t) {
      r.*i_field = CellToDouble(c, t);
    }, FieldKind::DOUBLE);
  }

  template <class B>
    requires std::is_base_of_v<B, T>
  ColumnMap& Bool(std::string i_column, bool B::*i_field) {
    return Add(std::move(i_column), [i_field](T& r, std::string_view c, ColumnType t) {
      r.*i_field = CellToBool(c, t);
    }, FieldKind::BOOL);
  }

  // Text cells are taken as they stand, whatever the column's marker.
  template <class B>
    requires std::is_base_of_v<B, T>
  ColumnMap& Text(std::string i_column, std::string B::*i_field) {
    return Add(std::move(i_column), [i_field](T& r, std::string_view c, ColumnType) {
      r.*i_field = std::string(c);
    }, FieldKind::TEXT);
  }

  // Any other conversion a record needs.
  ColumnMap& Custom(std::string i_column, std::function<void(T&, std::string_view i_cell)> i_set) {
    return Add(std::move(i_column),
               [set = std::move(i_set)](T& r, std::string_view c, ColumnType) { set(r, c); });
  }

  const std::vector<Binding>& Bindings() const { return _bindings; }
  // Changes whenever the bindings do, and differs between maps: a table keeps the column
  // indexes of the last map it was read with under this number.
  std::uint64_t Serial() const { return _serial; }

  // The map of T built once from T::Columns and kept for the run.
  static const ColumnMap& Of()
    requires requires(ColumnMap<T>& m) { T::Columns(m); }
  {
    static const ColumnMap map = [] {
      ColumnMap m;
      T::Columns(m);
      return m;
    }();
    return map;
  }

 private:
  ColumnMap& Add(std::string i_column, Setter i_set, FieldKind i_kind = FieldKind::CUSTOM) {
    _bindings.push_back(Binding{std::move(i_column), std::move(i_set), i_kind});
    _serial = NextColumnMapSerial();
    return *this;
  }

  std::vector<Binding> _bindings;
  std::uint64_t _serial = NextColumnMapSerial();
};

template <class X>
inline constexpr bool kIsColumnMap = false;
template <class X>
inline constexpr bool kIsColumnMap<ColumnMap<X>> = true;

}  // namespace engine
