/*
 * Maps the plain columns of a mercenary row and works out its prices, base damage and skill ids.
 * Levels count from -1, hence the + 1 in the formulas.
 */
#include "progression/merc_info.hpp"

#include <cmath>

#include "engine/column_map.hpp"

namespace rb {

void MercInfo::Columns(engine::ColumnMap<MercInfo>& io_map) {
  InfoBase::BaseColumns(io_map);
  io_map.Text("_iconPath", &MercInfo::_iconPath).Int("_levelLimit", &MercInfo::_levelLimit);
}

double MercInfo::GetPrice(int i_level) const {
  return _priceSlope * std::pow(_priceExp, static_cast<double>(i_level) + 1.0);
}

double MercInfo::GetPrice(int i_level, int i_count) const {
  double price = 0.0;
  // Each level is priced on its own: slope 100 and exponent base 2 from level -1 for 3 levels give
  // 100 + 200 + 400 = 700.
  for (int i = 0; i < i_count; ++i) price += GetPrice(i_level + i);
  return price;
}

double MercInfo::GetDamage(int i_level) const {
  if (i_level < 0) return 0.0;
  return _damageSlope * (static_cast<double>(i_level) + 1.0);
}

bool MercInfo::SetSkillList(std::string_view i_text) {
  std::vector<int> list;
  std::size_t start = 0;
  // Equality lets a trailing comma end in one blank piece, which is skipped: "3,7," gives {3, 7}.
  while (start <= i_text.size()) {
    const std::size_t comma = i_text.find(',', start);
    const std::string_view piece =
        i_text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (piece.find_first_not_of(" \t") != std::string_view::npos) {
      std::optional<int32_t> value = engine::ParseIntCell(piece);
      if (!value) return false;
      list.push_back(*value);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Assigned only after each piece has parsed, so a failure halfway leaves the old list.
  if (!list.empty()) _idSkill = std::move(list);
  return true;
}

}  // namespace rb
