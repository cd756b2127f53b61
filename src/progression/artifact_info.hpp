#pragma once
// ArtifactInfo: one row of "Tables/ArtifactInfo": a one-time purchase with gold that adds
// to or multiplies one mercenary's DPS. It is offered once a named mercenary or skill has
// reached a level (checked once a second, not saved), and stays bought until the next
// rebirth. Purchases live in "art.dat" as "purchaed_<id>".
//
// Columns: _id, _name, _nameTag, _desc, _isEnable, _idTarget, _idActiveTarget, _iconPath as
// they stand; activeTypeStr, targetTypeStr, upgradeTypeStr (member names), activeValueStr
// (the shown level that unlocks), upgrdeValueStr and priceStr (numbers). An empty text
// cell keeps the default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/info_base.hpp"
#include "engine/column_map.hpp"

namespace rb {

class DataHeader;
class MercManager;
class SkillManager;

// What the artifact improves.
enum class AT_TARGETTYPE : int32_t { NONE = 0, SKILL = 1, MERC = 2 };
// What unlocks it.
enum class AT_ACTIVETYPE : int32_t { NONE = 0, SKILL_LEVEL = 1, MERC_LEVEL = 2 };
// How it improves the target.
enum class AT_UPGRADETYPE : int32_t { NONE = 0, ADD = 1, MUL = 2 };

std::string_view ToString(AT_TARGETTYPE i_value);
std::string_view ToString(AT_ACTIVETYPE i_value);
std::string_view ToString(AT_UPGRADETYPE i_value);
std::optional<AT_TARGETTYPE> ParseTargetType(std::string_view i_name);
std::optional<AT_ACTIVETYPE> ParseActiveType(std::string_view i_name);
std::optional<AT_UPGRADETYPE> ParseUpgradeType(std::string_view i_name);
bool Parse(std::string_view i_name, AT_TARGETTYPE& o_value);
bool Parse(std::string_view i_name, AT_ACTIVETYPE& o_value);
bool Parse(std::string_view i_name, AT_UPGRADETYPE& o_value);

class ArtifactInfo : public InfoBase {
 public:
  static constexpr const char* kKeyPurchased = "purchaed_";
  static constexpr int kAlertId = 100;

  static void Columns(engine::ColumnMap<ArtifactInfo>& io_map);

  bool IsDirty() const { return _isDirty; }
  bool IsPurchased() const { return _isPurchaed; }
  bool IsActive() const { return _isActive; }
  // Offered now: enabled, unlocked and not bought.
  bool IsOffered() const { return _isEnable && _isActive && !_isPurchaed; }

  void Active() { _isActive = true; }
  // Rebirth: locked, not bought, to be written.
  void Reset();

  void LoadData(DataHeader& i_header);
  void SaveData(DataHeader& i_header);

  // Buys with gold: false (nothing changes) when disabled, already bought or the gold is
  // short; short gold also opens the not-enough-gold alert. On success the effect applies.
  bool Purchase();
  // A bought artifact's effect on its mercenary's artifact rate (ADD: +, MUL: x).
  void Affect();
  void Affect(MercManager* i_mercs);
  // The unlock check: enabled, not bought, still locked, and the named mercenary's or
  // run-time skill's level has reached _activeValue.
  void Process() override;
  void Process(const MercManager* i_mercs, const SkillManager* i_skills);

  bool _isPurchaed = false;
  bool _isEnable = true;
  bool _isActive = false;
  bool _isDirty = false;
  std::string _nameTag;
  std::string _desc;  // read from the table; no rule uses it
  AT_TARGETTYPE _targetType = AT_TARGETTYPE::NONE;
  int _idTarget = 0;
  int _idActiveTarget = 0;
  AT_ACTIVETYPE _activeType = AT_ACTIVETYPE::NONE;
  double _activeValue = 0.0;  // zero-based: the table's shown level minus 1
  AT_UPGRADETYPE _upgradeType = AT_UPGRADETYPE::NONE;
  double _upgradeValue = 0.0;
  double _price = 0.0;
  std::string _iconPath;
};

}  // namespace rb
