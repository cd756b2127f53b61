#pragma once
// RelicInfo: one row of "Tables/RelicInfo". A relic the player owns is collected; its count
// is its level (1 .. _levelMax) and scales its one buff. Counts and the collected flag live
// in the preferences store as "rc_cnt_<id>" and "rc_col_<id>".
//
// Columns: _id, _name, _iconPath, _randNum, _level, _levelMax, _exp as they stand;
// _gradeStr (GRADE member), _isActiveStr ("True"/"False"), and the buff in _typeStr_0
// (TYPE member), _idStr_0 (target skill or mercenary id) and _valueStr_0 (a number).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/info_base.hpp"
#include "engine/column_map.hpp"
#include "engine/math.hpp"

namespace rb {

class CharCore;
class MercManager;
class SkillManager;

// The game controller's rates a relic writes besides the fighter's stats. A null target
// is skipped.
struct RelicEffectTargets {
  float* goldRate = nullptr;
  float* expRate = nullptr;
  MercManager* mercs = nullptr;
};

class RelicInfo : public InfoBase {
 public:
  enum class GRADE : int32_t { NORMAL = 0, MAGIC = 1, RARE = 2, EPIC = 3, UNIQUE = 4, LEGEND = 5 };
  enum class TYPE : int32_t {
    NONE = 0,
    ADDPOW = 1,
    GOLDRATE = 2,
    EXPRATE = 3,
    CRIRATE = 4,
    ADDEXP = 5,
    ADDATKSPEED = 6,
    SKILLUP_RATE = 7,
    MERCUP_RATE = 8,
    DOUBLE_STRIKE = 9,
  };

  // One buff: its kind, the skill or mercenary it aims at (SKILLUP_RATE, MERCUP_RATE) and
  // its value per count.
  struct BUF {
    TYPE _type = TYPE::NONE;
    int _idTarget = 0;
    double _value = 0.0;
  };

  static constexpr int kDefaultLevelMax = 20;
  static constexpr const char* kKeyCount = "rc_cnt_";
  static constexpr const char* kKeyCollected = "rc_col_";

  static void Columns(engine::ColumnMap<RelicInfo>& io_map);

  int Count() const { return _count; }
  bool IsCollected() const { return _isCollected; }

  engine::Color GetGradeColor() const { return GetGradeColor(_grade); }
  // The configured colour of a grade; a value outside the list gets the Normal colour.
  static engine::Color GetGradeColor(GRADE i_grade);

  // Collects the relic and raises its count by one, never past _levelMax. Returns the count.
  int AddCount();

  // Count and collected flag from the preferences store, and back. SaveCollected writes
  // only the flag.
  void LoadData();
  void SaveData() const;
  void SaveCollected(bool i_flag);

  // The description of the buff at the current count (rich text, one line per buff).
  std::string GetInfoText() const;

  // Applies the buff of a collected relic, scaled by its count; nothing when not collected.
  // The battle passes its rates and the mercenary manager.
  void SetEffect(CharCore& io_core, const RelicEffectTargets& i_targets) const;

  // The first buff, or none.
  const BUF* FirstBuf() const { return _listBuf.empty() ? nullptr : &_listBuf.front(); }

  std::vector<BUF> _listBuf;
  bool _isActive = true;  // read from the table; no rule uses it
  std::string _iconPath;
  GRADE _grade = GRADE::NORMAL;
  int _randNum = 1;  // read from the table; no rule uses it
  int _level = 0;    // read from the table; no rule uses it
  int _levelMax = kDefaultLevelMax;
  int _exp = 0;  // read from the table; no rule uses it
  int _count = 0;
  bool _isCollected = false;
};

// A plain (id, count) pair.
struct Relic {
  int _id = 0;
  int _count = 0;
};

// Member names, byte for byte; "" for a value that is no member.
std::string_view ToString(RelicInfo::GRADE i_value);
std::string_view ToString(RelicInfo::TYPE i_value);
// By exact member name (letter case counts); none for anything else.
std::optional<RelicInfo::GRADE> ParseRelicGrade(std::string_view i_name);
std::optional<RelicInfo::TYPE> ParseRelicType(std::string_view i_name);
bool Parse(std::string_view i_name, RelicInfo::GRADE& o_value);
bool Parse(std::string_view i_name, RelicInfo::TYPE& o_value);

}  // namespace rb
