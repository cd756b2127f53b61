/*
 * Parses single table cells into a colour or a name. A refused cell comes back as nullopt, which
 * look_columns::Bind turns into the fault of its row.
 */
#include "look/look_table.hpp"

namespace rb::look {

namespace {

std::string_view Trimmed(std::string_view i_text) {
  const std::size_t first = i_text.find_first_not_of(" \t");
  // An all-blank cell must leave here, since the length below needs a first and a last character.
  if (first == std::string_view::npos) return {};
  const std::size_t last = i_text.find_last_not_of(" \t");
  return i_text.substr(first, last - first + 1);
}

int HexDigit(char i_c) {
  if (i_c >= '0' && i_c <= '9') return i_c - '0';
  if (i_c >= 'a' && i_c <= 'f') return i_c - 'a' + 10;
  if (i_c >= 'A' && i_c <= 'F') return i_c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Rgba> ParseColorCell(std::string_view i_cell) {
  const std::string_view text = Trimmed(i_cell);
  // The exact length refuses short forms such as #abc and forms with alpha digits.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    // Earlier digits move up four bits, so "1A" gives 1, then 26.
    rgb = (rgb << 4) | static_cast<std::uint32_t>(digit);
  }
  return Rgba::Hex(rgb);
}

std::optional<std::string> ParseNameCell(std::string_view i_cell) {
  const std::string_view text = Trimmed(i_cell);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace rb::look
