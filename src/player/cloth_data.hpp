#pragma once
// ClothData: the saved part of the costumes: which costume each slot wears (body, hair,
// accessory; -1 = none) and, through the table's bought flags, which ones were bought.
// Owned by UserData; written to "cth.dat" on equipping, buying and leaving the room.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "player/cloth_info.hpp"
#include "player/data_header.hpp"

namespace rb {

class ClothData {
 public:
  static constexpr const char* kFileName = "cth.dat";
  static constexpr float kFileVersion = 0.1f;
  static constexpr int32_t kPartsNum = 3;
  // Bought costumes read when no costume table is loaded.
  static constexpr int32_t kMaxBoughtCount = 1000;

  // What a purchase came to.
  enum class BUYRESULT : int32_t {
    SUCCESS = 0,
    ALREADY_OWNED = 1,
    NOT_ENOUGH = 2,  // too few rubies: nothing changed
    UNKNOWN = 3,     // not in the table
  };

  // Three slots with the defaults.
  void Init() { AllocPartsID(kPartsNum); }
  // i_partsNum slots: body 0, hair 100, no accessory (slots past the third: none).
  void AllocPartsID(int32_t i_partsNum);
  // ACCESSORY -> 2, HAIR -> 1, anything else -> 0.
  static int32_t PartTypeToIndex(PARTTYPE i_parts);
  // The costume worn in the slot of this part type; -1 when none.
  int32_t GetPartsID(PARTTYPE i_parts) const;
  // The slot of part type BODY, HAIR or ACCESSORY wears the id; other types do nothing.
  void SetParts(PARTTYPE i_type, int32_t i_id);
  const std::vector<int32_t>& PartsID() const { return _idParts; }

  bool Load();
  bool Save();

  // Buys a costume with rubies: with too few the alert "Alert/TEXT_ALERT_NOTENOUGH_RUBY"
  // shows and nothing changes; otherwise it is marked bought, the price is taken, the
  // success alert shows and both the wallet and "cth.dat" are written at once. Buying
  // does not equip.
  BUYRESULT Buy(ClothInfo& i_info);
  // Wears a bought costume in its slot and writes "cth.dat"; false when not bought.
  bool Equip(const ClothInfo& i_info);
  // The costume is worn in its slot.
  bool IsEquipped(const ClothInfo& i_info) const;

  // Shows the costume room's notice (title, message); installed by the screens. Without one
  // the notice is logged.
  using AlertHandler = std::function<void(const std::string&, const std::string&)>;
  static void SetAlertHandler(AlertHandler i_handler);

  DataHeader _header{kFileName, kFileVersion};
  std::vector<int32_t> _idParts;
};

std::string_view ToString(ClothData::BUYRESULT i_value);
std::optional<ClothData::BUYRESULT> ParseBuyResult(std::string_view i_name);

}  // namespace rb
