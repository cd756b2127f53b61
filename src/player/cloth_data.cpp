/*
 * Keeps which costume parts are worn and which costumes are owned, and sells new ones. Worn ids
 * sit in _idParts, while ownership is a flag on the entries of the shared ClothInfoManager table.
 * Load therefore needs that table to restore ownership, and Save collects the flags from it again.
 * Buy takes the price from a UserData wallet, sets the flag and saves, but does not put the
 * costume on; Equip does that, and only for an owned one.
 */
#include "player/cloth_data.hpp"

#include <string>
#include <utility>

#include "engine/enum_names.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "player/cloth_info_manager.hpp"
#include "player/user_data.hpp"
#include "engine/static_resets.hpp"

namespace rb {

namespace {

// Same slot order as PartTypeToIndex: body, hair, accessory. -1 means nothing is worn there.
constexpr int32_t kDefaultIds[] = {ClothInfoManager::kDefaultBody, ClothInfoManager::kDefaultHair, -1};

std::string Key(const char* i_prefix, int32_t i_index) { return i_prefix + std::to_string(i_index); }

ClothData::AlertHandler& TheAlertHandler() {
  static ClothData::AlertHandler s_handler;
  // A static initializer runs once, so the reset is registered only on the first use of the
  // handler.
  static const bool s_reset = engine::StaticResets::Register([] { s_handler = nullptr; });
  (void)s_reset;
  return s_handler;
}

// The costume room's alerts: title "TEXT_COSTUME", message by term.
void ShowCostumeAlert(std::string_view i_messageTerm) {
  const std::string& title = engine::Localization::Get("TEXT_COSTUME");
  const std::string& message = engine::Localization::Get(i_messageTerm);
  if (const ClothData::AlertHandler& handler = TheAlertHandler()) {
    handler(title, message);
  } else {
    engine::Log("ClothData : " + title + " - " + message);
  }
}

// The wallet a costume is paid from, and the alert shown when it is short.
struct Purse {
  // Member pointers let Buy read and charge any of the three wallets with the same code.
  double (UserData::*get)() const;
  void (UserData::*set)(double);
  const char* notEnoughTerm;
};

Purse PurseOf(COINTYPE i_coin) {
  switch (i_coin) {
    case COINTYPE::GOLD:
      return {&UserData::Gold, &UserData::SetGold, "Alert/TEXT_ALERT_NOTENOUGH_GOLD"};
    case COINTYPE::REVIVE:
      return {&UserData::RebirthCoin, &UserData::SetRebirthCoin, "Alert/TEXT_ALERT_LACKOF_REVIVECOIN"};
    case COINTYPE::CRYSTAL:
    // Coin types without a case of their own are paid in crystal.
    default:
      return {&UserData::Crystal, &UserData::SetCrystal, "Alert/TEXT_ALERT_NOTENOUGH_RUBY"};
  }
}

}  // namespace

// An empty handler sends the alerts to the log.
void ClothData::SetAlertHandler(AlertHandler i_handler) { TheAlertHandler() = std::move(i_handler); }

void ClothData::AllocPartsID(int32_t i_partsNum) {
  // Drops the ids held so far, so a caller that needs them must copy them first. A count of 0 or
  // less leaves no slots.
  _idParts.assign(static_cast<std::size_t>(i_partsNum > 0 ? i_partsNum : 0), -1);
  for (std::size_t i = 0; i < _idParts.size() && i < std::size(kDefaultIds); ++i) {
    _idParts[i] = kDefaultIds[i];
  }
  std::string line = "AllocPartsID : ";
  for (std::size_t i = 0; i < _idParts.size(); ++i) {
    if (i > 0) line += ", ";
    line += std::to_string(_idParts[i]);
  }
  engine::Log(line);
}

int32_t ClothData::PartTypeToIndex(PARTTYPE i_parts) {
  switch (i_parts) {
    case PARTTYPE::ACCESSORY:
      return 2;
    case PARTTYPE::HAIR:
      return 1;
    default:
      // BODY lands here, but so does NONE, which is why SetParts and IsEquipped check the type
      // themselves.
      return 0;
  }
}

int32_t ClothData::GetPartsID(PARTTYPE i_parts) const {
  const auto index = static_cast<std::size_t>(PartTypeToIndex(i_parts));
  // Before any slots are allocated every part reads as -1.
  return index < _idParts.size() ? _idParts[index] : -1;
}

void ClothData::SetParts(PARTTYPE i_type, int32_t i_id) {
  if (i_type != PARTTYPE::BODY && i_type != PARTTYPE::HAIR && i_type != PARTTYPE::ACCESSORY) return;
  // Allocating first fills the other slots with their defaults, so setting only the hair still
  // leaves a body.
  if (_idParts.size() < static_cast<std::size_t>(kPartsNum)) AllocPartsID(kPartsNum);
  _idParts[static_cast<std::size_t>(PartTypeToIndex(i_type))] = i_id;
}

bool ClothData::Load() {
  (void)_header.LoadHeader();  // each key falls back to its default anyway
  const engine::SaveSettings& file = _header.Settings();
  const int32_t count = engine::SaveStore::LoadInt("partsNum", 0, 0, kPartsNum, file);
  if (count > 0) {
    AllocPartsID(count);
    for (int32_t i = 0; i < count; ++i) {
      // A missing key gives -1 and replaces the default that AllocPartsID just set.
      _idParts[static_cast<std::size_t>(i)] = engine::SaveStore::LoadInt(Key("parts_", i), -1, file);
    }
  }
  // Always three slots, whatever an odd file held.
  if (_idParts.size() < static_cast<std::size_t>(kPartsNum)) {
    // Copied because AllocPartsID overwrites every slot. With a single stored part 7, the result
    // is 7, the default hair and -1.
    const std::vector<int32_t> loaded = _idParts;
    AllocPartsID(kPartsNum);
    for (std::size_t i = 0; i < loaded.size(); ++i) _idParts[i] = loaded[i];
  }
  // Hair and accessory may be empty, the body may not.
  if (_idParts[0] < 0) _idParts[0] = ClothInfoManager::kDefaultBody;

  ClothInfoManager* table = ClothInfoManager::Instance();
  // The upper bound keeps a damaged count from driving a huge loop; no more costumes can be owned
  // than the table has.
  const int32_t bought = engine::SaveStore::LoadInt(
      "count", 0, 0, table != nullptr ? table->Count() : kMaxBoughtCount, file);
  for (int32_t i = 0; i < bought; ++i) {
    const int32_t id = engine::SaveStore::LoadInt(Key("info_", i), -1, file);
    if (table == nullptr) continue;
    // Ids the table does not know are skipped. Flags are only set here, so ones already set before
    // the load stay.
    if (ClothInfo* info = table->Get(id)) info->_isPurchased = true;
  }
  return true;
}

bool ClothData::Save() {
  const engine::SaveSettings& file = _header.Settings();
  _header.SaveHeader();
  // Must follow SaveHeader, so that kFileVersion is the value left under the version key.
  engine::SaveStore::SaveFloat(DataHeader::kVersionKey, kFileVersion, file);
  engine::SaveStore::SaveInt("partsNum", kPartsNum, file);
  for (int32_t i = 0; i < kPartsNum; ++i) {
    const auto index = static_cast<std::size_t>(i);
    engine::SaveStore::SaveInt(Key("parts_", i), index < _idParts.size() ? _idParts[index] : -1, file);
  }
  std::vector<int32_t> bought;
  if (ClothInfoManager* table = ClothInfoManager::Instance()) {
    for (const auto& [id, info] : table->GetDictionary()) {
      if (info._isPurchased) bought.push_back(id);
    }
  }
  // Load reads only this many info_ keys, so leftovers from a longer list do no harm.
  engine::SaveStore::SaveInt("count", static_cast<int32_t>(bought.size()), file);
  for (std::size_t i = 0; i < bought.size(); ++i) {
    engine::SaveStore::SaveInt(Key("info_", static_cast<int32_t>(i)), bought[i], file);
  }
  return true;
}

ClothData::BUYRESULT ClothData::Buy(ClothInfo& i_info) {
  ClothInfoManager* table = ClothInfoManager::Instance();
  // Only the id is compared. Pass the table's own entry, because Save looks for the purchased flag
  // there and not in a copy.
  if (table == nullptr || table->Get(i_info._id) == nullptr) return BUYRESULT::UNKNOWN;
  if (i_info._isPurchased) return BUYRESULT::ALREADY_OWNED;
  UserData* user = UserData::Instance();
  if (user == nullptr) return BUYRESULT::UNKNOWN;
  const Purse purse = PurseOf(i_info._coinType);
  const double money = (user->*purse.get)();
  // An exact amount is enough: a price of 100 with 100 in the wallet leaves 0.
  if (i_info._price > money) {
    ShowCostumeAlert(purse.notEnoughTerm);
    return BUYRESULT::NOT_ENOUGH;
  }
  i_info._isPurchased = true;
  // Paying writes the wallet at once (a lower value is a spend); the costume follows.
  (user->*purse.set)(money - i_info._price);
  ShowCostumeAlert("Alert/TEXT_ALERT_BUYSUCCESS");
  // Has to come after the flag is set, since Save gathers the owned ids from the flags.
  Save();
  return BUYRESULT::SUCCESS;
}

bool ClothData::Equip(const ClothInfo& i_info) {
  if (!i_info._isPurchased) return false;
  SetParts(i_info._partType, i_info._id);
  Save();
  return true;
}

bool ClothData::IsEquipped(const ClothInfo& i_info) const {
  // Without the NONE test such a costume would be compared with the body slot.
  return i_info._partType != PARTTYPE::NONE && GetPartsID(i_info._partType) == i_info._id;
}

constexpr engine::EnumNames<ClothData::BUYRESULT, 4> kBuyResultNames{{
    {ClothData::BUYRESULT::SUCCESS, "SUCCESS"},
    {ClothData::BUYRESULT::ALREADY_OWNED, "ALREADY_OWNED"},
    {ClothData::BUYRESULT::NOT_ENOUGH, "NOT_ENOUGH"},
    {ClothData::BUYRESULT::UNKNOWN, "UNKNOWN"},
}};
static_assert(engine::enums::Unique(kBuyResultNames));

std::string_view ToString(ClothData::BUYRESULT i_value) {
  return engine::enums::Name(kBuyResultNames, i_value);
}

// Uses the same table as ToString, so a new result needs one entry there to work both ways.
std::optional<ClothData::BUYRESULT> ParseBuyResult(std::string_view i_name) {
  return engine::enums::Parse(kBuyResultNames, i_name);
}

}  // namespace rb
