#pragma once
// Skill definitions as read from "Tables/SkillInfo": the enumerations stored in the file,
// one skill (SkillInfo), its level curve (SkillLevel), one level's price and effect values
// (SkillEffectLevel), and SkillInfoDictionary, the id -> record map that keeps file order.
//
// Levels are zero-based indexes; -1 means not learned.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rb {

// The skill screen shows one type per tab.
enum class SKILLTYPE : int32_t { NONE = 0, STATUP = 1, ONATTACK = 2, ACTIVE = 3, UTILITY = 4 };

// Milestone multiplier applied to a skill's effect values.
enum class SKILLENCHANT : int32_t { NONE = 0, DEFAULT = 1, HIT = 2 };

// Currency of a skill's prices.
enum class COINTYPE : int32_t { GOLD = 0, CRYSTAL = 1, REVIVE = 2 };

// Page of the revive-skill screen.
enum class REVIVETYPE : int32_t { NONE = 0, RELIC = 1, BUG = 2, POWER = 3, MERC = 4, TIME = 5, MISSION = 6 };

// What one effect column of a skill changes.
enum class SKILLEFFTYPE : int32_t {
  NONE = 0,
  ADD_DAMAGE = 1,
  ADD_ATKSPEED = 2,
  ADD_CRIRATE = 3,
  ADD_CRIDAMAGE = 4,
  ADD_GOLDRATE = 5,
  ADD_EXPRATE = 6,
  DBlATK_RATE = 7,
  KICKATK_RATE = 8,
  BUTTATK_RATE = 9,
  BUF_AUTOATK = 10,
  BUF_ADD_DMGRATE = 11,
  BUF_ADD_CRIRATE = 12,
  ADD_BUFTIME = 13,
  ADD_GEMBOX_RATE = 14,
  ADD_EXP = 15,
  BUF_ADD_GOLDRATE = 16,
  ADD_DAMAGE_BYMERC = 17,
  NOTCONNECT_GOLD = 18,
  REDUCE_ENEMY = 19,
  REDUCE_MERCPRICE = 20,
  ADD_BUMBLEBEE_RATE = 21,
  ADD_LADYBUG_RATE = 22,
  ONHIT_GOLD = 23,
  ADD_DROPITEM_NUM = 24,
  ADD_DROPITEM_RATE = 25,
  ADD_REVIVE_POWERRATE = 26,
  RELIC_START = 27,
  ADD_DMGRATE = 28,
  MERC_START = 29,
  ADD_NONCONNECT_TIME = 30,
  ADD_NONCONNECT_GOLDRATE = 31,
  DEL_RAGECOLL_TIME = 32,
  ADD_RAGETIME = 33,
};

// Member names, byte for byte ("STATUP", "DBlATK_RATE"); "" for a value that is no member.
std::string_view ToString(SKILLTYPE i_value);
std::string_view ToString(SKILLENCHANT i_value);
std::string_view ToString(COINTYPE i_value);
std::string_view ToString(REVIVETYPE i_value);
std::string_view ToString(SKILLEFFTYPE i_value);

// By exact member name (letter case counts); none for anything else.
std::optional<SKILLTYPE> ParseSkillType(std::string_view i_name);
std::optional<SKILLENCHANT> ParseSkillEnchant(std::string_view i_name);
std::optional<COINTYPE> ParseCoinType(std::string_view i_name);
std::optional<REVIVETYPE> ParseReviveType(std::string_view i_name);
std::optional<SKILLEFFTYPE> ParseSkillEffType(std::string_view i_name);
bool Parse(std::string_view i_name, SKILLTYPE& o_value);
bool Parse(std::string_view i_name, SKILLENCHANT& o_value);
bool Parse(std::string_view i_name, COINTYPE& o_value);
bool Parse(std::string_view i_name, REVIVETYPE& o_value);
bool Parse(std::string_view i_name, SKILLEFFTYPE& o_value);

// From a stored number; none when the number is no member.
std::optional<SKILLTYPE> SkillTypeFromInt(int32_t i_value);
std::optional<SKILLENCHANT> SkillEnchantFromInt(int32_t i_value);
std::optional<COINTYPE> CoinTypeFromInt(int32_t i_value);
std::optional<REVIVETYPE> ReviveTypeFromInt(int32_t i_value);
std::optional<SKILLEFFTYPE> SkillEffTypeFromInt(int32_t i_value);

// A plain (type, value) pair.
struct SkillEffect {
  SKILLEFFTYPE _type = SKILLEFFTYPE::NONE;
  float _value = 0.f;

  bool operator==(const SkillEffect&) const = default;
};

// One level: its price and one value per effect column, in column order.
class SkillEffectLevel {
 public:
  SkillEffectLevel() = default;
  // n zeros for n columns.
  explicit SkillEffectLevel(int i_effectCount);

  // Value of column i; an index outside the columns gives 0 (and is a caller error).
  float GetValue(int i_index) const;
  // Appends a 0; returns the column count.
  int AddEffect();
  // Removes the last value when there is one; returns the column count.
  int DelEffect();

  double _price = 0.0;
  std::vector<float> _listValue;

  bool operator==(const SkillEffectLevel&) const = default;
};

// The levels of one skill: either a per-level list or, when infinite, linear values and
// exponential prices.
class SkillLevel {
 public:
  int MaxLevel() const { return _maxLevel; }
  int EffectCount() const { return _effCount; }
  int TypeCount() const { return static_cast<int>(_listType.size()); }

  // NONE outside the columns.
  SKILLEFFTYPE GetType(int i_index) const;
  // The entry of level L; null when L < 0 or past the last entry.
  SkillEffectLevel* GetLevel(int i_level);
  const SkillEffectLevel* GetLevel(int i_level) const;
  // 0 for L < 0. Infinite: _priceSlope * _priceExp ^ L + _priceAdd. Finite: the price of
  // entry min(L, last), 0 without entries.
  double GetPrice(int i_level) const;
  // 0 for L < 0. Infinite: _valueSlope * L + _valueAdd for every column. Finite: value i
  // of entry min(L, last), 0 without entries. No enchant multiplier here.
  double GetValue(int i_level, int i_index) const;

  // Editing, used by the reader and by authoring tools.
  // Appends an entry of _effCount zeros and returns it.
  SkillEffectLevel& AddLevel();
  // Removes the last entry; returns the entry count, 0 when there was none.
  int DelLevel();
  // Adds a column of this type (0 in every entry); returns the entry count.
  int AddEffect(SKILLEFFTYPE i_type);
  // Removes the last column; returns the entry count, 0 when nothing was removed.
  int DelEffect();

  bool _isInfinity = false;
  double _valueSlope = 1.0;
  double _valueExp = 1.0;  // carried through the file; no formula uses it
  double _valueAdd = 0.0;
  double _priceSlope = 1.0;
  double _priceExp = 1.0;
  double _priceAdd = 0.0;
  SKILLENCHANT _enchant = SKILLENCHANT::NONE;
  int _maxLevel = 0;
  int _effCount = 0;
  std::vector<SKILLEFFTYPE> _listType;
  std::vector<SkillEffectLevel> _listValue;

  bool operator==(const SkillLevel&) const = default;
};

// One skill of the definition file.
class SkillInfo {
 public:
  double GetPrice(int i_level) const { return _level.GetPrice(i_level); }
  int ID() const { return _id; }
  const std::string& Name() const { return _name; }

  std::string _name;
  std::string _info;
  std::string _trigger;  // carried through the file; no rule reads it
  std::string _unit;     // shown after an effect value
  float _unitRate = 0.f;
  std::string _unitChange = "n0";  // "m" = money notation, else a numeric format
  int _id = -1;
  SKILLTYPE _type = SKILLTYPE::NONE;
  REVIVETYPE _reviveType = REVIVETYPE::NONE;
  bool _isBuyEnable = true;
  bool _isRevive = false;
  float _activeTime = 0.f;
  float _coolTime = 0.f;
  int _activeLevel = 0;  // fighter level that must be exceeded before buying
  std::string _iconPath;
  COINTYPE _coinType = COINTYPE::GOLD;
  SkillLevel _level;

  bool operator==(const SkillInfo&) const = default;
};

// Skill id -> record, iterated in insertion (file) order. Records are shared so that
// run-time skills keep theirs alive across a reload of the file.
class SkillInfoDictionary {
 public:
  using Ptr = std::shared_ptr<SkillInfo>;

  // False (nothing changed) when the id is already there or the record is null.
  bool Add(Ptr i_info);
  bool Contains(int i_id) const { return _index.find(i_id) != _index.end(); }
  // Null for an absent id.
  SkillInfo* Get(int i_id) const;
  Ptr GetShared(int i_id) const;
  // The i-th record in order; null out of range.
  SkillInfo* GetByIndex(int i_index) const;
  int Count() const { return static_cast<int>(_list.size()); }
  bool Empty() const { return _list.empty(); }
  void Clear();

  const std::vector<Ptr>& List() const { return _list; }
  auto begin() const { return _list.begin(); }
  auto end() const { return _list.end(); }

 private:
  std::vector<Ptr> _list;
  std::unordered_map<int, Ptr> _index;
};

}  // namespace rb
