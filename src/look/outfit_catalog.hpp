#pragma once
// OutfitCatalog: what each costume id of "Tables/ClothInfo" looks like, one row per costume in
// the look table of its slot:
//   "Tables/ClothBodyLook"  _id, bodyStr (the shape), bottomStr, sleeves (0 bare, 1 short,
//                           2 long), apron, scarf, armor, and the colours of the clothes,
//                           gloves and boots (#RRGGBB);
//   "Tables/ClothHairLook"  _id, hairStr (the shape), hairColor, eyes;
//   "Tables/ClothAccLook"   _id, accessoryStr (the shape), accessoryColor.
// A new costume is a row here (its shape one the painter draws) plus its ClothInfo row and
// terms. The tables are strict (look_table.hpp): a row that does not parse stops that
// table's load with one error line.
#include <cstdint>
#include <map>

#include "engine/column_map.hpp"
#include "engine/table_reader.hpp"
#include "look/fighter_outfit.hpp"
#include "look/look_table.hpp"

namespace rb::look {

// A body costume: the outfit with its body columns filled (hair and accessory stay default).
struct BodyLook : FighterOutfit, LookRow {
  std::int32_t _id = -1;
  static void Columns(engine::ColumnMap<BodyLook>& io_map);
};

struct HairLook : LookRow {
  std::int32_t _id = -1;
  HAIR_STYLE hair = HAIR_STYLE::PONYTAIL;
  Rgba hairColor;
  Rgba eyes;
  static void Columns(engine::ColumnMap<HairLook>& io_map);
};

struct AccessoryLook : LookRow {
  std::int32_t _id = -1;
  ACCESSORY accessory = ACCESSORY::NONE;
  Rgba accessoryColor;
  static void Columns(engine::ColumnMap<AccessoryLook>& io_map);
};

class OutfitCatalog {
 public:
  static constexpr const char* kBodyTable = "Tables/ClothBodyLook";
  static constexpr const char* kHairTable = "Tables/ClothHairLook";
  static constexpr const char* kAccessoryTable = "Tables/ClothAccLook";

  // The shipped tables, read on first use (a test's static reset forgets them).
  static const OutfitCatalog& Shipped();

  // Each replaces that slot's rows; false (after one error line) when the table had an error.
  bool ReadBodies(const engine::Table& i_table);
  bool ReadHairs(const engine::Table& i_table);
  bool ReadAccessories(const engine::Table& i_table);

  // nullptr for an id without a row.
  const BodyLook* Body(std::int32_t i_id) const { return Find(_bodies, i_id); }
  const HairLook* Hair(std::int32_t i_id) const { return Find(_hairs, i_id); }
  const AccessoryLook* Accessory(std::int32_t i_id) const { return Find(_accessories, i_id); }

  const std::map<std::int32_t, BodyLook>& bodies() const { return _bodies; }
  const std::map<std::int32_t, HairLook>& hairs() const { return _hairs; }
  const std::map<std::int32_t, AccessoryLook>& accessories() const { return _accessories; }

 private:
  template <class T>
  static const T* Find(const std::map<std::int32_t, T>& i_rows, std::int32_t i_id) {
    const auto it = i_rows.find(i_id);
    return it == i_rows.end() ? nullptr : &it->second;
  }

  std::map<std::int32_t, BodyLook> _bodies;
  std::map<std::int32_t, HairLook> _hairs;
  std::map<std::int32_t, AccessoryLook> _accessories;
};

}  // namespace rb::look
