#include "engine/column_map.hpp"

namespace engine {

std::string_view ToString(ColumnType) { return "TEXT"; }
std::optional<ColumnType> ParseColumnType(std::string_view) { return std::nullopt; }
std::optional<ColumnType> ParseColumnMarker(std::string_view) { return std::nullopt; }
std::optional<int32_t> ParseIntCell(std::string_view) { return std::nullopt; }
std::optional<float> ParseFloatCell(std::string_view) { return std::nullopt; }
std::optional<double> ParseDoubleCell(std::string_view) { return std::nullopt; }
std::optional<bool> ParseBoolCell(std::string_view) { return std::nullopt; }
int32_t CellToInt(std::string_view, ColumnType) { return 0; }
float CellToFloat(std::string_view, ColumnType) { return 0.f; }
double CellToDouble(std::string_view, ColumnType) { return 0.0; }
bool CellToBool(std::string_view, ColumnType) { return false; }

}  // namespace engine
