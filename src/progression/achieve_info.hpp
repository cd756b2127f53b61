#pragma once
// AchieveInfo: one row of "Tables/AchieveInfo": a stepped goal on one play counter with a
// reward of gold or rubies per step. Progress is the counter itself; only the number of
// claimed steps (_level) is saved, in "ach.dat" as "lv_<id>" (older saves: the
// preference "ac_level_<id>").
//
// Columns: _id and _iconPath as they stand; _achieveTypeStr (ACHIEVETYPE member, also the
// name term "Achieve/ACHIEVE_<type>"), _valueStr (targets separated by spaces),
// _rewardTypeStr (REWARDTYPE member) and _rewardValueStr (rewards separated by ",").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/info_base.hpp"
#include "engine/column_map.hpp"

namespace rb {

class DataHeader;

// Numeric values as stored; they are not in declaration order.
enum class ACHIEVETYPE : int32_t {
  NONE = 0,
  CRUSH_COUNT = 1,
  GEMBOX_COUNT = 2,
  LEVEL_UP = 3,
  TOTAL_GOLD = 4,
  REBIRTH_COUNT = 5,
  MISSION_NUM = 6,
  ADCLICK_COUNT = 7,
  TOTAL_RUBY = 8,
  TOTAL_DAMAGE = 9,
  TOUCH_COUNT = 10,
  BOSSKILL_COUNT = 11,
  MERC_DPS = 12,
  MERC_LEVEL = 13,
  MERC_COUNT = 14,
  CRITICAL_COUNT = 15,
};

enum class REWARDTYPE : int32_t { NONE = -1, GOLD = 0, RUBY = 1 };

std::string_view ToString(ACHIEVETYPE i_value);
std::string_view ToString(REWARDTYPE i_value);
std::optional<ACHIEVETYPE> ParseAchieveType(std::string_view i_name);
std::optional<REWARDTYPE> ParseRewardType(std::string_view i_name);
bool Parse(std::string_view i_name, ACHIEVETYPE& o_value);
bool Parse(std::string_view i_name, REWARDTYPE& o_value);

class AchieveInfo : public InfoBase {
 public:
  static constexpr const char* kNameTerm = "Achieve/ACHIEVE_";
  static constexpr const char* kKeyLevel = "lv_";
  static constexpr const char* kOldKeyLevel = "ac_level_";

  static void Columns(engine::ColumnMap<AchieveInfo>& io_map);

  // The current step's target and reward (the last step's once every step is claimed).
  double AchieveValue() const;
  int RewardValue() const;
  // Every step claimed.
  bool IsLevelMax() const { return _level >= TargetCount(); }
  int MaxLevel() const { return RewardCount() - 1; }
  // The counter has reached the current target; false (and a log line) at the last step.
  bool IsComplete() const;
  // Complete and a step is left to claim.
  bool IsClaimable() const;
  // The bar of the achievement screen: counter / current target, 1 when the target is 0 or
  // every step is claimed.
  double ProgressRate() const;
  // The numeral of the step shown ("I" .. "X" for steps 0 .. 9, empty beyond): the claimed
  // steps, or MaxLevel once every step is claimed.
  std::string_view StepNumeral() const { return StepNumeral(IsLevelMax() ? MaxLevel() : _level); }
  static std::string_view StepNumeral(int i_step);
  int TargetCount() const { return static_cast<int>(_achieveValue.size()); }
  int RewardCount() const { return static_cast<int>(_rewardValue.size()); }
  int Level() const { return _level; }
  bool IsDirty() const { return _isDirty; }

  // Refreshes _achieveValueCur from the counter of its type.
  void Process() override;
  void CheckValue(double i_value) { _achieveValueCur = i_value; }
  // The current value of a counter (0 for the types nothing refreshes).
  static double CounterValue(ACHIEVETYPE i_type);

  // One step claimed / back to none; both mark the level for saving.
  void Reward();
  void Reset();
  // From "ach.dat" when its header loaded, else from the older preference key (then marked
  // for saving, so the next save moves it into the file).
  void Load(DataHeader& i_header);
  void Save(DataHeader& i_header);

  ACHIEVETYPE _achieveType = ACHIEVETYPE::NONE;
  std::string _iconPath;
  int _level = 0;
  double _achieveValueCur = 0.0;
  std::vector<double> _achieveValue;
  REWARDTYPE _rewardType = REWARDTYPE::NONE;
  std::vector<int> _rewardValue;
  bool _isDirty = false;

 private:
  int StepIndex() const;
};

}  // namespace rb
