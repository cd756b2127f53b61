// Table::Parse of arbitrary bytes, then every operation the registries use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log.hpp"
#include "engine/table_reader.hpp"

namespace {

struct FuzzBase {
  int _id = -1;
};

// Inherits _id so that the record's first column is bound to a base class member: &FuzzRecord::_id
// has the type int FuzzBase::*, and ColumnMap must accept it alongside members of FuzzRecord
// itself.
struct FuzzRecord : FuzzBase {
  std::string _name;
  float _hp = 0.f;
  bool _boss = false;
  double _price = 0.0;

  static void Columns(engine::ColumnMap<FuzzRecord>& m) {
    m.Int("_id", &FuzzRecord::_id)
        .Text("_name", &FuzzRecord::_name)
        .Float("_hp", &FuzzRecord::_hp)
        .Bool("_boss", &FuzzRecord::_boss)
        .Double("_price", &FuzzRecord::_price);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  static const bool s_quiet = [] {
    engine::LogHub::SetStderrEnabled(false);
    return true;
  }();
  (void)s_quiet;

  std::string_view text(reinterpret_cast<const char*>(i_data), i_size);
  engine::Table table = engine::Table::Parse(text, "Fuzz");
  // Volatile, so the compiler can't drop the reads whose results are otherwise unused.
  volatile size_t sink = 0;
  // Runs one step past both ends: with 3 columns it asks for -1 to 3, so lookups outside the table
  // are tried too.
  for (int column = -1; column <= table.ColumnCount(); ++column) {
    const std::string& name = table.ColumnName(column);
    sink = sink + name.size() + static_cast<size_t>(table.TypeOf(name)) + table.HasColumn(name);
  }
  for (int row = -1; row <= table.RowCount(); ++row) {
    FuzzRecord record = table.Fill<FuzzRecord>(row);
    // The cast comes before the sum, so a negative id wraps as unsigned instead of risking signed
    // overflow.
    sink = sink + static_cast<size_t>(record._id) + record._name.size() + (record._boss ? 1 : 0);
    // GetString takes only a column name, so the row has to be chosen here first; Cell names its
    // row itself.
    table.SetRow(row);
    for (int column = 0; column < table.ColumnCount(); ++column) {
      const std::string& cell = table.GetString(table.ColumnName(column));
      sink = sink + cell.size() + table.Cell(row, column).size();
      sink = sink + static_cast<size_t>(engine::ParseIntCell(cell).value_or(0)) +
             static_cast<size_t>(engine::ParseBoolCell(cell).value_or(false));
      (void)engine::ParseFloatCell(cell);
      (void)engine::ParseDoubleCell(cell);
    }
    sink = sink + table.Where(row).size() + static_cast<size_t>(table.LineOf(row));
    // Asked for whether or not the input has such columns.
    sink = sink + table.GetString("_id").size() + table.GetString("missing").size();
  }
  return 0;
}
