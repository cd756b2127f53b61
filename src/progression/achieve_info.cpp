/*
 * Tracks progress through stepped achievements and keeps the number of claimed steps, _level, as
 * the one value that is saved. Load fetches _level, Process copies the matching play counter into
 * _achieveValueCur, and the queries compare that copy with the target _level selects. Nothing here
 * pays out: the manager's Claim reads the reward, credits it and then calls Reward to move on. A
 * level change sets _isDirty, which Save clears again, so a caller can write just the changed
 * records.
 */
#include "progression/achieve_info.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/enum_names.hpp"
#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "player/data_header.hpp"
#include "player/play_data.hpp"
#include "player/save_manager.hpp"
#include "player/user_data.hpp"

namespace rb {

namespace {

// These spellings are the table format: LoadInfo matches the _achieveTypeStr cell against them, so
// renaming one breaks the rows that use it. The array length is written out and has to grow with a
// new member.
constexpr std::array<std::pair<ACHIEVETYPE, std::string_view>, 16> kTypeNames{{
    {ACHIEVETYPE::NONE, "NONE"},
    {ACHIEVETYPE::CRUSH_COUNT, "CRUSH_COUNT"},
    {ACHIEVETYPE::GEMBOX_COUNT, "GEMBOX_COUNT"},
    {ACHIEVETYPE::LEVEL_UP, "LEVEL_UP"},
    {ACHIEVETYPE::TOTAL_GOLD, "TOTAL_GOLD"},
    {ACHIEVETYPE::REBIRTH_COUNT, "REBIRTH_COUNT"},
    {ACHIEVETYPE::MISSION_NUM, "MISSION_NUM"},
    {ACHIEVETYPE::ADCLICK_COUNT, "ADCLICK_COUNT"},
    {ACHIEVETYPE::TOTAL_RUBY, "TOTAL_RUBY"},
    {ACHIEVETYPE::TOTAL_DAMAGE, "TOTAL_DAMAGE"},
    {ACHIEVETYPE::TOUCH_COUNT, "TOUCH_COUNT"},
    {ACHIEVETYPE::BOSSKILL_COUNT, "BOSSKILL_COUNT"},
    {ACHIEVETYPE::MERC_DPS, "MERC_DPS"},
    {ACHIEVETYPE::MERC_LEVEL, "MERC_LEVEL"},
    {ACHIEVETYPE::MERC_COUNT, "MERC_COUNT"},
    {ACHIEVETYPE::CRITICAL_COUNT, "CRITICAL_COUNT"},
}};
static_assert(engine::enums::Unique(kTypeNames));

// The value is stored beside its name because NONE is -1 and could not serve as an array index.
constexpr std::array<std::pair<REWARDTYPE, std::string_view>, 3> kRewardNames{{
    {REWARDTYPE::NONE, "NONE"}, {REWARDTYPE::GOLD, "GOLD"}, {REWARDTYPE::RUBY, "RUBY"}}};
static_assert(engine::enums::Unique(kRewardNames));

}  // namespace

std::string_view ToString(ACHIEVETYPE i_value) { return engine::enums::Name(kTypeNames, i_value); }
std::string_view ToString(REWARDTYPE i_value) { return engine::enums::Name(kRewardNames, i_value); }
std::optional<ACHIEVETYPE> ParseAchieveType(std::string_view i_name) {
  return engine::enums::Parse(kTypeNames, i_name);
}
std::optional<REWARDTYPE> ParseRewardType(std::string_view i_name) {
  return engine::enums::Parse(kRewardNames, i_name);
}
// The type of o_value picks the name table, so "NONE" gives ACHIEVETYPE::NONE here and
// REWARDTYPE::NONE in the overload below.
bool Parse(std::string_view i_name, ACHIEVETYPE& o_value) {
  return engine::enums::Parse(kTypeNames, i_name, o_value);
}
bool Parse(std::string_view i_name, REWARDTYPE& o_value) {
  return engine::enums::Parse(kRewardNames, i_name, o_value);
}

// The type, target and reward columns are left out because they need converting;
// AchieveInfoManager::LoadInfo fills them.
void AchieveInfo::Columns(engine::ColumnMap<AchieveInfo>& io_map) {
  BaseColumns(io_map);
  io_map.Text("_iconPath", &AchieveInfo::_iconPath);
}

// With three rewards, levels 0, 1 and 2 give themselves and level 3 gives 2, the last step. With
// no rewards the result is -1, which the callers raise to 0.
int AchieveInfo::StepIndex() const {
  const int r = RewardCount();
  return _level < r ? _level : r - 1;
}

// The empty check has to come first: std::clamp is undefined when its upper bound, here
// TargetCount() - 1, lies below the lower one.
double AchieveInfo::AchieveValue() const {
  if (_achieveValue.empty()) return 0.0;
  const int index = std::clamp(StepIndex(), 0, TargetCount() - 1);
  return _achieveValue[static_cast<std::size_t>(index)];
}

// Only the lower end needs a bound, since StepIndex stays below RewardCount().
int AchieveInfo::RewardValue() const {
  if (_rewardValue.empty()) return 0;
  const int index = std::max(StepIndex(), 0);
  return _rewardValue[static_cast<std::size_t>(index)];
}

// Past the last step this writes a log line on each call, so code that polls should test
// IsLevelMax first, as IsClaimable does.
bool AchieveInfo::IsComplete() const {
  if (_level < RewardCount()) return _achieveValueCur >= AchieveValue();
  engine::Log("Level Max : " + std::to_string(_level));
  return false;
}

// The ratio is not capped: a counter of 150 against a target of 100 gives 1.5. The zero test also
// keeps the division from running on a target of 0.
double AchieveInfo::ProgressRate() const {
  const double target = AchieveValue();
  if (IsLevelMax() || target == 0.0) return 1.0;
  return _achieveValueCur / target;
}

// The returned view points at a string literal, so it stays valid after the call.
std::string_view AchieveInfo::StepNumeral(int i_step) {
  static constexpr std::array<std::string_view, 10> kNumerals{"I", "II", "III", "IV", "V",
                                                               "VI", "VII", "VIII", "IX", "X"};
  if (i_step < 0 || i_step >= static_cast<int>(kNumerals.size())) return {};
  return kNumerals[static_cast<std::size_t>(i_step)];
}

bool AchieveInfo::IsClaimable() const { return !IsLevelMax() && IsComplete(); }

double AchieveInfo::CounterValue(ACHIEVETYPE i_type) {
  // The level lives in the user's character data, not in PlayData, so it is answered before the
  // PlayData check and works without a PlayData instance.
  if (i_type == ACHIEVETYPE::LEVEL_UP) {
    const UserData* user = UserData::Instance();
    return user != nullptr ? user->charData().Level() : 0.0;
  }
  const PlayData* play = PlayData::Instance();
  if (play == nullptr) return 0.0;
  switch (i_type) {
    case ACHIEVETYPE::CRUSH_COUNT: return play->_breakCount;
    case ACHIEVETYPE::GEMBOX_COUNT: return play->_gemboxCount;
    case ACHIEVETYPE::TOTAL_GOLD: return play->_alltimeGold;
    case ACHIEVETYPE::REBIRTH_COUNT: return play->_rebirthCount;
    case ACHIEVETYPE::MISSION_NUM: return play->_missionNum;
    case ACHIEVETYPE::ADCLICK_COUNT: return play->_clickAD;
    case ACHIEVETYPE::TOUCH_COUNT: return play->_touchCount;
    case ACHIEVETYPE::BOSSKILL_COUNT: return play->_bossKillCount;
    case ACHIEVETYPE::MERC_DPS: return play->_totalMercDPS;
    case ACHIEVETYPE::MERC_LEVEL: return play->_totalMercLevel;
    case ACHIEVETYPE::MERC_COUNT: return play->_totalMercCount;
    case ACHIEVETYPE::CRITICAL_COUNT: return play->_criHitCount;
    // The remaining members are listed instead of using a default, so a compiler that warns about
    // unhandled enum values can point out a new one.
    case ACHIEVETYPE::LEVEL_UP:
    case ACHIEVETYPE::NONE:
    case ACHIEVETYPE::TOTAL_RUBY:
    case ACHIEVETYPE::TOTAL_DAMAGE:
      break;
  }
  return 0.0;
}

void AchieveInfo::Process() {
  switch (_achieveType) {
    // Returning early matters: CounterValue gives 0 for these types, and passing that on would
    // wipe the current value.
    case ACHIEVETYPE::NONE:
    case ACHIEVETYPE::TOTAL_RUBY:
    case ACHIEVETYPE::TOTAL_DAMAGE:
      return;  // not refreshed: the value stays as it is
    default:
      CheckValue(CounterValue(_achieveType));
  }
}

// Moves the step without paying. RewardValue follows _level, so the reward has to be read before
// this call.
void AchieveInfo::Reward() {
  _level += 1;
  _isDirty = true;
}

// _achieveValueCur is kept, so a counter already past the first target makes step 0 claimable
// again at once.
void AchieveInfo::Reset() {
  _level = 0;
  _isDirty = true;
}

// The header's load result picks the source for the level. The key contains the row's _id (id 7
// reads "lv_7"), so renumbering a table row would hand its saved level to another achievement.
void AchieveInfo::Load(DataHeader& i_header) {
  if (i_header.IsLoadSuccess()) {
    _level = engine::SaveStore::LoadInt(kKeyLevel + std::to_string(_id), 0, 0, std::max(0, TargetCount()),
                                        i_header.Settings());
    return;
  }
  _level = SaveManager::Instance().GetInt(kOldKeyLevel + std::to_string(_id), 0, 0, std::max(0, TargetCount()));
  _isDirty = true;
}

// Clearing the flag makes SaveAll pass over this record until its level is set again.
void AchieveInfo::Save(DataHeader& i_header) {
  _isDirty = false;
  engine::SaveStore::SaveInt(kKeyLevel + std::to_string(_id), _level, i_header.Settings());
}

}  // namespace rb
