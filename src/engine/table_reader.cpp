#include "engine/table_reader.hpp"

namespace engine {
namespace {
const std::string kEmpty;
}

std::optional<Table> Table::FromResource(std::string_view) { return std::nullopt; }
std::optional<Table> Table::FromFile(const std::filesystem::path&) { return std::nullopt; }
Table Table::Parse(std::string_view, std::string i_name) {
  Table t;
  t._name = std::move(i_name);
  return t;
}
int Table::ColumnIndex(std::string_view i_column) const {
  auto it = _index.find(i_column);
  return it == _index.end() ? -1 : it->second;
}
const std::string& Table::ColumnName(int) const { return kEmpty; }
ColumnType Table::TypeOf(std::string_view) const { return ColumnType::TEXT; }
const std::string& Table::GetString(std::string_view) const { return kEmpty; }
const std::string& Table::GetString(int, std::string_view) const { return kEmpty; }
const std::string& Table::Cell(int, int) const { return kEmpty; }
int Table::LineOf(int) const { return 0; }
std::string Table::Where(int) const { return {}; }

}  // namespace engine
