#pragma once
// DropItem: one entry of the boss reward roll, as the drop panel shows it.
//   GOLD:   _id is the currency (0 gold, 1 rubies, 2 rebirth coins), _value the amount;
//   POTION: _id 1 the experience potion, 0 the power potion;
//   RELIC:  _id the relic, _value its count after the award.
#include <cstdint>
#include <optional>
#include <string_view>

namespace rb {

class DropItem {
 public:
  enum class TYPE : int32_t { NONE = 0, GOLD = 1, RELIC = 2, POTION = 3 };

  // Currencies of a GOLD entry and potions of a POTION entry.
  static constexpr int kGold = 0;
  static constexpr int kRuby = 1;
  static constexpr int kRebirthCoin = 2;
  static constexpr int kPotionPower = 0;
  static constexpr int kPotionExp = 1;

  DropItem() = default;
  DropItem(TYPE i_type, int i_id, double i_value) : _type(i_type), _id(i_id), _value(i_value) {}

  void Set(TYPE i_type, int i_id, double i_value) {
    _type = i_type;
    _id = i_id;
    _value = i_value;
  }

  bool operator==(const DropItem&) const = default;

  TYPE _type = TYPE::NONE;
  int _id = 0;
  double _value = 0.0;
};

std::string_view ToString(DropItem::TYPE i_value);
std::optional<DropItem::TYPE> ParseDropItemType(std::string_view i_name);
bool Parse(std::string_view i_name, DropItem::TYPE& o_value);

}  // namespace rb
