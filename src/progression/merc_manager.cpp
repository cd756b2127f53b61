/*
 * Owns the mercenaries and runs their levels through loading, buying, saving and striking. The map
 * owns each object and _order points to the same ones in insertion order, which the loops follow.
 * Totals are cached by UpdateDps, so code that changes levels or rates relies on a later call to
 * it. Process makes that call before each strike.
 */
#include "progression/merc_manager.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "progression/battle_port.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/time.hpp"
#include "player/char_data.hpp"
#include "player/play_data.hpp"
#include "player/save_manager.hpp"
#include "player/user_data.hpp"
#include "progression/merc_info.hpp"
#include "progression/merc_info_manager.hpp"
#include "progression/progression_links.hpp"
#include "progression/skill.hpp"

namespace rb {

namespace {

// Must build the same key that Merc::Save writes, or saved levels would not be found.
std::string SaveKey(int i_id) { return "merc" + std::to_string(i_id); }
// Where saves of older versions kept the level.
std::string OldPrefKey(int i_id) { return std::string(CharData::kSaveID) + "merc" + std::to_string(i_id); }

}  // namespace

MercManager::MercManager() : _header(kFileName, kFileVersion) {}

// The order matters: LoadLevel only fills mercenaries already in _order, and the total needs their
// levels.
void MercManager::Start() {
  CreateAll();
  LoadLevel();
  UpdateDps();
}

Merc* MercManager::Get(int i_id) const {
  auto it = _dicMerc.find(i_id);
  return it == _dicMerc.end() ? nullptr : it->second.get();
}

// On a duplicate id the passed object is destroyed on return, so callers must go on with the
// returned pointer. Pointers in _order stay valid when the map grows, because the map holds
// unique_ptrs and the objects themselves do not move.
Merc* MercManager::Add(std::unique_ptr<Merc> i_merc) {
  if (!i_merc) return nullptr;
  const int id = i_merc->ID();
  if (Merc* existing = Get(id)) return existing;
  Merc* added = i_merc.get();
  _order.push_back(added);
  _dicMerc.emplace(id, std::move(i_merc));
  return added;
}

Merc* MercManager::Create(const MercInfo* i_info) {
  if (i_info == nullptr) return nullptr;
  Merc* merc = Get(i_info->_id);
  if (merc == nullptr) {
    merc = Add(std::make_unique<Merc>(i_info));
  } else if (merc->Info() != i_info) {
    // The table was read again: follow the new row.
    merc->SetInfo(i_info);
  }
  UpdateDps();
  return merc;
}

void MercManager::CreateAll() {
  auto* registry = MercInfoManager::Instance();
  if (registry == nullptr) return;
  for (const auto& [id, info] : registry->GetDictionary()) Create(&info);
}

void MercManager::LoadLevel() {
  const bool fromFile = _header.LoadHeader();
  for (Merc* merc : _order) {
    const int level = fromFile ? engine::SaveStore::LoadInt(SaveKey(merc->ID()), -1, -1, kMaxSavedLevel,
                                                            _header.Settings())
                               : SaveManager::Instance().GetInt(OldPrefKey(merc->ID()), -1, -1, kMaxSavedLevel);
    // Dirty either way, so the next save moves older saves into the file.
    merc->SetLevel(level);
  }
}

void MercManager::SaveLevel() {
  _header.SaveHeader();
  for (Merc* merc : _order) {
    if (merc->IsDirty()) merc->Save(_header);
  }
}

// Sets the fields directly and leaves the relic and artifact rates alone. The cached totals keep
// their old values until the next UpdateDps.
void MercManager::ClearLevel() {
  for (Merc* merc : _order) {
    merc->_level = -1;
    merc->_isDirty = true;
    merc->_dpsRate = 1.0;
  }
  SaveLevel();
}

// Relic bonuses must be applied again after this; the total follows at the next UpdateDps.
void MercManager::InitRelicRate() {
  for (Merc* merc : _order) merc->_relicRate = 1.0;
}

void MercManager::InitArtifactRate() {
  for (Merc* merc : _order) merc->_artifactRate = 1.0;
}

double MercManager::UpdateDps() {
  _dps = 0.0;
  _totalCount = 0;
  // Summed wide: levels read from a damaged save may be near the integer's limit.
  int64_t totalLevel = 0;
  for (Merc* merc : _order) {
    _dps += merc->Process();
    // The + 1 makes a fresh hire at level 0 count as one and an unhired mercenary as none: levels
    // -1, 0 and 4 give a total of 6 with 2 hired.
    totalLevel += static_cast<int64_t>(merc->Level()) + 1;
    if (merc->Level() >= 0) ++_totalCount;
  }
  _totalLevel = static_cast<int>(std::clamp<int64_t>(totalLevel, 0, std::numeric_limits<int>::max()));
  if (PlayData* play = PlayData::Instance()) {
    play->SetTotalMercCount(_totalCount);
    play->SetTotalMercLevel(_totalLevel);
  }
  return _dps;
}

void MercManager::Process(MercTarget* i_rockManager) { Process(i_rockManager, engine::Time::deltaTime()); }

void MercManager::Process(MercTarget* i_rockManager, float i_deltaTime) {
  if (_dicMerc.empty()) return;
  _time += i_deltaTime;
  if (!(_time > kStrikeInterval)) return;
  // Subtracting keeps the remainder, so 1.25 s leaves 0.25 s for the next strike. A call strikes
  // once at most; after a long frame the following calls catch up one by one.
  _time -= kStrikeInterval;
  UpdateDps();
  const double damage = StrikeDamage();
  if (i_rockManager != nullptr) i_rockManager->DPSHit(damage);
  if (PlayData* play = PlayData::Instance()) play->SetTotalMercDPS(damage);
}

// A total of 1000 with a potion rate of 2 and a rebirth rate of 1.5 strikes for 3000. Without user
// data the plain total is used.
double MercManager::StrikeDamage() const {
  const UserData* user = UserData::Instance();
  if (user == nullptr) return _dps;
  return _dps * static_cast<double>(user->BuffPowerRate()) * user->RebirthBuffRate();
}

bool MercManager::IsEnableBuy(const MercInfo& i_info, int i_count, bool i_showAlert) const {
  UserData* user = UserData::Instance();
  if (user == nullptr || i_count < 1) return false;
  const Merc* merc = Get(i_info._id);
  const int level = merc ? merc->Level() : -1;
  // Gold is checked before the level limit, so the alert can appear for a fighter who is also too
  // low; the level limit alone fails silently.
  if (user->Gold() < i_info.GetPrice(level, i_count)) {
    if (i_showAlert) {
      ProgressionLinks::ShowAlert(kAlertId, engine::Localization::Get("TEXT_MERC"),
                                  engine::Localization::Get("Alert/TEXT_ALERT_NOTENOUGH_GOLD"));
    }
    return false;
  }
  return user->charData().Level() >= i_info._levelLimit;
}

bool MercManager::BuyLevel(const MercInfo& i_info, int i_count) {
  if (!IsEnableBuy(i_info, i_count, true)) return false;
  UserData* user = UserData::Instance();
  Merc* merc = Get(i_info._id);
  if (merc == nullptr) {
    // Keep the registry's row, which outlives the caller's reference.
    const auto* registry = MercInfoManager::Instance();
    const MercInfo* row = registry ? registry->Get(i_info._id) : nullptr;
    // A new mercenary starts at -1, the level IsEnableBuy assumed for a missing one, so the price
    // below matches the one checked.
    merc = Create(row ? row : &i_info);
  }
  // Taken before LevelUp, since the price depends on the level being left; afterwards it would
  // charge for higher levels.
  const double price = i_info.GetPrice(merc->Level(), i_count);

  merc->LevelUp(i_count);
  user->SetGold(user->Gold() - price);
  // The mercenary exists by now, so this call serves to refresh the DPS and the totals reported
  // below.
  Create(merc->Info());
  SaveLevel();
  ProgressionLinks::PlaySound(SOUND_ID::SFX_UPGRADE);
  if (PlayData* play = PlayData::Instance()) {
    play->SetTotalMercLevel(_totalLevel);
    play->SetTotalMercCount(_totalCount);
  }
  return true;
}

}  // namespace rb
