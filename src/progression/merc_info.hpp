#pragma once
// MercInfo: one row of "Tables/MercInfo". Levels are zero-based; -1 is not hired.
//
// Columns: _id, _iconPath, _levelLimit ([int]) as they stand; _priceSlopeStr ... _damageAddStr
// are numbers that may carry "," separators ("1,500"); SkillList is a ","-separated id list.
#include <string>
#include <string_view>
#include <vector>

#include "data/info_base.hpp"
#include "engine/column_map.hpp"

namespace rb {

class MercInfo : public InfoBase {
 public:
  // _damageExp of every row, whatever the table holds.
  static constexpr double kDamageExp = 1.05;

  static void Columns(engine::ColumnMap<MercInfo>& io_map);

  // Gold to go from level L to L + 1: _priceSlope * _priceExp ^ (L + 1). Hiring (L = -1)
  // costs _priceSlope.
  double GetPrice(int i_level) const;
  // Gold for n levels at once from level L; 0 when n <= 0.
  double GetPrice(int i_level, int i_count) const;
  // Base DPS at level L: _damageSlope * (L + 1); 0 when not hired.
  double GetDamage(int i_level) const;

  // "3,7,12" -> {3, 7, 12}. False (list left as it was) when a piece is not an integer;
  // an empty text leaves the list unset.
  bool SetSkillList(std::string_view i_text);
  const std::vector<int>& SkillList() const { return _idSkill; }

  std::string _info;
  std::string _iconPath;
  double _priceSlope = 0.0;
  double _priceExp = 0.0;
  double _priceAdd = 0.0;  // stored only
  double _damageSlope = 0.0;
  double _damageExp = kDamageExp;  // stored only
  double _damageAdd = 0.0;         // stored only
  int _levelLimit = 0;             // fighter level needed to hire or level up
  std::vector<int> _idSkill;       // stored only
};

}  // namespace rb
