/*
 * Handles artifacts that unlock at a mercenary or skill level, are bought once with gold and then
 * change a mercenary's artifact rate. Process sets _isActive from the current levels, Purchase
 * takes the gold, saves and calls Affect, and Affect changes Merc::_artifactRate in place. Only
 * the purchase flag is stored, so after loading, the unlock has to be worked out again and the
 * effect applied by a separate Affect call. The managers can be passed in or taken from their
 * instances.
 */
#include "progression/artifact_info.hpp"

#include <array>
#include <utility>

#include "engine/enum_names.hpp"
#include "engine/localization.hpp"
#include "engine/save_store.hpp"
#include "player/data_header.hpp"
#include "player/user_data.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/merc.hpp"
#include "progression/merc_manager.hpp"
#include "progression/progression_links.hpp"
#include "progression/skill.hpp"
#include "progression/skill_manager.hpp"

namespace rb {

namespace {

// The three name tables below hold the spellings that the parse functions accept, so they have to
// match the member names used in the table cells.
constexpr std::array<std::pair<AT_TARGETTYPE, std::string_view>, 3> kTargetNames{{
    {AT_TARGETTYPE::NONE, "NONE"}, {AT_TARGETTYPE::SKILL, "SKILL"}, {AT_TARGETTYPE::MERC, "MERC"}}};
static_assert(engine::enums::Unique(kTargetNames));
constexpr std::array<std::pair<AT_ACTIVETYPE, std::string_view>, 3> kActiveNames{{
    {AT_ACTIVETYPE::NONE, "NONE"}, {AT_ACTIVETYPE::SKILL_LEVEL, "SKILL_LEVEL"}, {AT_ACTIVETYPE::MERC_LEVEL, "MERC_LEVEL"}}};
static_assert(engine::enums::Unique(kActiveNames));
constexpr std::array<std::pair<AT_UPGRADETYPE, std::string_view>, 3> kUpgradeNames{{
    {AT_UPGRADETYPE::NONE, "NONE"}, {AT_UPGRADETYPE::ADD, "ADD"}, {AT_UPGRADETYPE::MUL, "MUL"}}};
static_assert(engine::enums::Unique(kUpgradeNames));

}  // namespace

std::string_view ToString(AT_TARGETTYPE i_value) { return engine::enums::Name(kTargetNames, i_value); }
std::string_view ToString(AT_ACTIVETYPE i_value) { return engine::enums::Name(kActiveNames, i_value); }
std::string_view ToString(AT_UPGRADETYPE i_value) { return engine::enums::Name(kUpgradeNames, i_value); }
std::optional<AT_TARGETTYPE> ParseTargetType(std::string_view i_name) {
  return engine::enums::Parse(kTargetNames, i_name);
}
std::optional<AT_ACTIVETYPE> ParseActiveType(std::string_view i_name) {
  return engine::enums::Parse(kActiveNames, i_name);
}
std::optional<AT_UPGRADETYPE> ParseUpgradeType(std::string_view i_name) {
  return engine::enums::Parse(kUpgradeNames, i_name);
}
// The three overloads differ only in the type of o_value, which selects the name table; "NONE" is
// a valid name in each.
bool Parse(std::string_view i_name, AT_TARGETTYPE& o_value) {
  return engine::enums::Parse(kTargetNames, i_name, o_value);
}
bool Parse(std::string_view i_name, AT_ACTIVETYPE& o_value) {
  return engine::enums::Parse(kActiveNames, i_name, o_value);
}
bool Parse(std::string_view i_name, AT_UPGRADETYPE& o_value) {
  return engine::enums::Parse(kUpgradeNames, i_name, o_value);
}

// The type, value and price columns are not mapped here, so a row read through this map alone
// keeps their defaults, such as NONE and a price of 0.
void ArtifactInfo::Columns(engine::ColumnMap<ArtifactInfo>& io_map) {
  BaseColumns(io_map);
  io_map.Text("_nameTag", &ArtifactInfo::_nameTag)
      .Text("_desc", &ArtifactInfo::_desc)
      .Bool("_isEnable", &ArtifactInfo::_isEnable)
      .Int("_idTarget", &ArtifactInfo::_idTarget)
      .Int("_idActiveTarget", &ArtifactInfo::_idActiveTarget)
      .Text("_iconPath", &ArtifactInfo::_iconPath);
}

// Clearing _isActive lets Process unlock the artifact anew. A rate already changed by Affect is
// not undone here.
void ArtifactInfo::Reset() {
  _isActive = false;
  _isDirty = true;
  _isPurchaed = false;
}

// Restores the flag alone. The mercenary's rate stays unchanged until Affect runs, which needs the
// mercenaries to exist.
void ArtifactInfo::LoadData(DataHeader& i_header) {
  _isPurchaed = engine::SaveStore::LoadBool(kKeyPurchased + std::to_string(_id), false, i_header.Settings());
}

void ArtifactInfo::SaveData(DataHeader& i_header) {
  _isDirty = false;
  engine::SaveStore::SaveBool(kKeyPurchased + std::to_string(_id), _isPurchaed, i_header.Settings());
}

bool ArtifactInfo::Purchase() {
  if (!_isEnable || _isPurchaed) return false;
  UserData* user = UserData::Instance();
  if (user == nullptr) return false;
  // Gold equal to the price is enough: 500 against a price of 500 passes and leaves 0.
  if (user->Gold() < _price) {
    ProgressionLinks::ShowAlert(kAlertId, engine::Localization::Get("TEXT_ARTIFACT"),
                                engine::Localization::Get("Alert/TEXT_ALERT_NOTENOUGH_GOLD"));
    return false;
  }
  user->SetGold(user->Gold() - _price);  // a spend: the wallet is written at once
  // Both steps below depend on this flag: SaveData has to store it as true, and Affect returns at
  // once while it is false.
  _isPurchaed = true;
  _isDirty = true;
  // Saved by the purchase itself, whoever buys: the artifact joins the same save point as
  // the gold it cost.
  if (ArtifactInfoManager* artifacts = ArtifactInfoManager::Get()) artifacts->SaveData();
  Affect();
  return true;
}

void ArtifactInfo::Affect() { Affect(MercManager::Instance()); }

// Each call applies the effect again: ADD 0.5 takes a rate of 1 to 1.5 and a second call to 2.
// Call it once per artifact for a freshly set rate. Order counts too: from 1, ADD 1 then MUL 2
// gives 4, the reverse gives 3.
void ArtifactInfo::Affect(MercManager* i_mercs) {
  // Artifacts aimed at a skill stop here, so their value changes nothing in this method.
  if (!_isPurchaed || _targetType != AT_TARGETTYPE::MERC || i_mercs == nullptr) return;
  Merc* merc = i_mercs->Get(_idTarget);
  if (merc == nullptr) return;
  switch (_upgradeType) {
    case AT_UPGRADETYPE::ADD: merc->_artifactRate += _upgradeValue; break;
    case AT_UPGRADETYPE::MUL: merc->_artifactRate *= _upgradeValue; break;
    case AT_UPGRADETYPE::NONE: break;
  }
}

void ArtifactInfo::Process() { Process(MercManager::Instance(), SkillManager::Instance()); }

void ArtifactInfo::Process(const MercManager* i_mercs, const SkillManager* i_skills) {
  // An unlock is kept: once _isActive is set, the level is not compared again, even if it later
  // drops.
  if (!_isEnable || _isPurchaed || _isActive) return;
  int level = 0;
  switch (_activeType) {
    case AT_ACTIVETYPE::MERC_LEVEL: {
      const Merc* merc = i_mercs != nullptr ? i_mercs->Get(_idActiveTarget) : nullptr;
      // Returning here keeps a missing mercenary from passing as level 0, which would unlock an
      // artifact whose _activeValue is 0. The skill case does the same.
      if (merc == nullptr) return;
      level = merc->Level();
      break;
    }
    case AT_ACTIVETYPE::SKILL_LEVEL: {
      const Skill* skill = i_skills != nullptr ? i_skills->Get(_idActiveTarget) : nullptr;
      if (skill == nullptr) return;
      level = skill->Level();
      break;
    }
    // Without an unlock rule the artifact stays locked here; Active() can still open it.
    case AT_ACTIVETYPE::NONE: return;
  }
  // The threshold is zero-based: a table cell of 10 is held as 9, so the unlock comes when Level()
  // returns 9.
  if (_activeValue <= level) _isActive = true;
}

}  // namespace rb
