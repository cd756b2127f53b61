#pragma once
// ClothInfo: one costume of the table "Tables/ClothInfo". Costumes fill three slots (body,
// hair, accessory), are bought with rubies in the costume room and can show bonuses for
// wearing and owning them (shown only; nothing applies them to the battle).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/info_base.hpp"
#include "data/skill_info.hpp"  // COINTYPE, shared with the skills
#include "engine/column_map.hpp"

namespace rb {

enum class PARTTYPE : int32_t { NONE = 0, BODY = 1, HAIR = 2, ACCESSORY = 3 };
enum class CLOTHTYPE : int32_t { NONE = 0, MERCPOWER = 1, HITPOWER = 2 };

std::string_view ToString(PARTTYPE i_value);
std::string_view ToString(CLOTHTYPE i_value);
std::optional<PARTTYPE> ParsePartType(std::string_view i_name);
std::optional<CLOTHTYPE> ParseClothType(std::string_view i_name);
bool Parse(std::string_view i_name, PARTTYPE& o_value);
bool Parse(std::string_view i_name, CLOTHTYPE& o_value);

class ClothInfo : public InfoBase {
 public:
  // Columns that map onto fields directly; the "...Str" columns are converted by
  // ClothInfoManager.
  static void Columns(engine::ColumnMap<ClothInfo>& io_map);

  // "Cloth/CLOTHNAME_007" and "Cloth/CLOTHINFO_007": the localization terms of the
  // costume's name and description.
  std::string NameTerm() const;
  std::string InfoTerm() const;

  std::string _prefPath;
  std::string _iconPath;
  std::string _info;
  PARTTYPE _partType = PARTTYPE::NONE;
  COINTYPE _coinType = COINTYPE::CRYSTAL;
  double _price = 0.0;
  CLOTHTYPE _equipType = CLOTHTYPE::NONE;
  double _equipValue = 0.0;
  CLOTHTYPE _collectType = CLOTHTYPE::NONE;
  double _collectValue = 0.0;
  bool _isOpen = false;
  bool _isPurchased = false;  // set at run time from "cth.dat"
};

}  // namespace rb
