// The two cloud records on any bytes, as a download from the saved games would bring them:
// first the records alone (none, or a record within its limits that reads back the same),
// then applied to a live user record and achievement table, which must be left as they
// were or in a state the game can reach.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/skill_info_manager.hpp"
#include "engine/world.hpp"
#include "fuzz_env.hpp"
#include "player/achieve_to_cloud.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"
#include "player/user_data_to_cloud.hpp"
#include "progression/achieve_info_manager.hpp"

namespace {

[[noreturn]] void Fail() { std::abort(); }

// Compares the stored bytes, so 0.0 and -0.0 count as different while a NaN equals an identical
// NaN; with == both answers would be reversed.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The finite test is needed beside the sign test because positive infinity would pass >= 0.0. Zero
// is a valid amount.
bool IsAmount(double i_value) { return std::isfinite(i_value) && i_value >= 0.0; }

// insert() reports false in its second member when the id is already in the set, so the first
// repeat ends the scan. An empty list passes.
bool UniqueIds(const std::vector<rb::DataLevel>& i_list) {
  std::unordered_set<int32_t> seen;
  for (const rb::DataLevel& entry : i_list)
    if (!seen.insert(entry._id).second) return false;
  return true;
}

// A skill level the skill table allows: not learned (-1) or one of its levels.
bool IsSkillLevel(int32_t i_id, int32_t i_level, bool i_allowUnlearned) {
  if (i_allowUnlearned && i_level == -1) return true;
  // Instance() is dereferenced without a test here; Setup() has already stopped the program if it
  // is null, so Setup() must run first.
  const rb::SkillInfo* info = rb::SkillInfoManager::Instance()->Get(i_id);
  if (info == nullptr || i_level < 0 || i_level > rb::UserDataToCloud::kMaxLevel) return false;
  // A skill with endless levels is still held to kMaxLevel by the line above; the others also stop
  // at their own table maximum.
  return info->_level._isInfinity || i_level <= info->_level.MaxLevel();
}

// Numbers must match bit for bit, and the skill lists must match in order as well as content.
bool SameRecord(const rb::UserDataToCloud& a, const rb::UserDataToCloud& b) {
  return SameBits(a._fileVer, b._fileVer) && SameBits(a._gold, b._gold) && SameBits(a._crystal, b._crystal) &&
         SameBits(a._rebirthCoin, b._rebirthCoin) && a._level == b._level && SameBits(a._exp, b._exp) &&
         a._listSkillData == b._listSkillData;
}

// Works on the text alone, without touching the live user, but needs the skill table for the last
// loop.
void CheckUserRecord(std::string_view i_text) {
  rb::cloud_xml::PARSE_ERROR error = rb::cloud_xml::PARSE_ERROR::NONE;
  const std::optional<rb::UserDataToCloud> record = rb::UserDataToCloud::StringToObject(i_text, &error);
  // The two results must agree: a record comes with NONE, and no record comes with some other
  // error.
  if (record.has_value() != (error == rb::cloud_xml::PARSE_ERROR::NONE)) Fail();
  if (!record) return;
  if (!IsAmount(record->_gold) || !IsAmount(record->_crystal) || !IsAmount(record->_rebirthCoin)) Fail();
  if (record->_level < 1 || record->_level > rb::UserDataToCloud::kMaxLevel) Fail();
  if (!std::isfinite(record->_exp) || record->_exp < 0.f || !std::isfinite(record->_fileVer)) Fail();

  const auto back = rb::UserDataToCloud::StringToObject(rb::UserDataToCloud::ObjectToString(*record));
  if (!back || !SameRecord(*back, *record)) Fail();

  // Any text that parsed above must also pass LoadChecked. Only this checked form is required to
  // have unique skill ids and levels the table allows; for the plain record neither is tested.
  const std::optional<rb::UserDataToCloud> checked = rb::UserDataToCloud::LoadChecked(i_text);
  if (!checked) Fail();
  if (!UniqueIds(checked->_listSkillData)) Fail();
  for (const rb::DataLevel& entry : checked->_listSkillData)
    if (!IsSkillLevel(entry._id, entry._level, false)) Fail();
}

// Unlike the user record, unique ids are demanded of the plainly parsed record here, and level 0
// is the lowest allowed.
void CheckAchieveRecord(std::string_view i_text) {
  rb::cloud_xml::PARSE_ERROR error = rb::cloud_xml::PARSE_ERROR::NONE;
  const std::optional<rb::AchieveToCloud> record = rb::AchieveToCloud::StringToObject(i_text, &error);
  if (record.has_value() != (error == rb::cloud_xml::PARSE_ERROR::NONE)) Fail();
  if (!record) return;
  if (!UniqueIds(record->_listInfo)) Fail();
  for (const rb::DataLevel& entry : record->_listInfo)
    if (entry._level < 0 || entry._level > rb::AchieveToCloud::kMaxLevel) Fail();
  const auto back = rb::AchieveToCloud::StringToObject(rb::AchieveToCloud::ObjectToString(*record));
  if (!back || back->_listInfo != record->_listInfo) Fail();
}

// What the cloud record touches of the user, for comparing before and after.
struct UserState {
  double gold, crystal, rebirthCoin;
  int32_t level;
  float exp;
  std::vector<rb::DataLevel> skills;

  static UserState Of(rb::UserData& i_user) {
    UserState s{i_user.Gold(), i_user.Crystal(), i_user.RebirthCoin(), i_user.charData().Level(),
                i_user.charData().Exp(), {}};
    // Empty slots are skipped, but unlearned skills stay in the copy with level -1.
    for (const auto& skill : i_user.charData().SkillList())
      if (skill) s.skills.emplace_back(skill->ID(), skill->Level());
    return s;
  }
  bool operator==(const UserState& o) const {
    return SameBits(gold, o.gold) && SameBits(crystal, o.crystal) && SameBits(rebirthCoin, o.rebirthCoin) &&
           level == o.level && SameBits(exp, o.exp) && skills == o.skills;
  }
};

// Entries follow the dictionary's iteration order, so two results are meant to be compared only
// when taken from the same table.
std::vector<rb::DataLevel> AchieveLevels(const rb::AchieveInfoManager& i_table) {
  std::vector<rb::DataLevel> levels;
  for (const auto& [id, info] : i_table.GetDictionary()) levels.emplace_back(id, info.Level());
  return levels;
}

// The pointers are borrowed: nothing here deletes them. The two strings are the saved starting
// state that Restore() loads back.
struct Live {
  rb::UserData* user = nullptr;
  rb::AchieveInfoManager* achieve = nullptr;
  std::string userStart;
  std::string achieveStart;
};

// The static's initialiser runs once, on the first call; later inputs get the same objects and
// starting strings.
Live& Setup() {
  static Live live = [] {
    rbfuzz::Env();
    Live l;
    if (rb::SkillInfoManager::Instance() == nullptr || rb::PlayData::Instance() == nullptr) Fail();
    l.user = rb::UserData::Instance();
    if (l.user == nullptr) Fail();
    l.user->Init();
    engine::Node* node = engine::World::Current().CreateNode("InfoManager");
    l.achieve = node->AddComponent<rb::AchieveInfoManager>();
    // With an empty table the achievement loops would have nothing to visit and pass without
    // testing anything.
    if (l.achieve == nullptr || l.achieve->Count() == 0) Fail();
    // A fresh player, as the records read it; restored before every input.
    l.userStart = l.user->SaveToString();
    l.achieveStart = l.achieve->SaveToString();
    return l;
  }();
  return live;
}

// Skills are cleared before the load so that none from the previous input lingers. The strings
// came from SaveToString(), so a refusal here is a failure, not an ordinary outcome.
void Restore(Live& io_live) {
  io_live.user->charData().ClearSkillData();
  if (!io_live.user->LoadFromString(io_live.userStart)) Fail();
  if (!io_live.achieve->LoadFromString(io_live.achieveStart)) Fail();
}

void CheckLiveUser(rb::UserData& io_user, std::string_view i_text) {
  const UserState before = UserState::Of(io_user);
  // A refused load must change nothing, down to the bits of each amount and the order of the
  // skills.
  if (!io_user.LoadFromString(i_text)) {
    if (!(UserState::Of(io_user) == before)) Fail();
    return;
  }
  const UserState after = UserState::Of(io_user);
  if (!IsAmount(after.gold) || !IsAmount(after.crystal) || !IsAmount(after.rebirthCoin)) Fail();
  if (after.level < 1 || after.level > rb::UserDataToCloud::kMaxLevel) Fail();
  if (!std::isfinite(after.exp) || after.exp < 0.f) Fail();
  for (const rb::DataLevel& skill : after.skills)
    if (!IsSkillLevel(skill._id, skill._level, true)) Fail();
  // What the player now has must itself upload and come back whole.
  const std::string again = io_user.SaveToString();
  io_user.charData().ClearSkillData();
  if (!io_user.LoadFromString(again)) Fail();
  // Unlearned skills are not expected back after the clear and reload: levels 3, -1, 5 before
  // saving must reread as 3, 5, in that order.
  std::vector<rb::DataLevel> learned;
  for (const rb::DataLevel& skill : after.skills)
    if (skill._level >= 0) learned.push_back(skill);
  const UserState reread = UserState::Of(io_user);
  if (!SameBits(reread.gold, after.gold) || reread.level != after.level || reread.skills != learned) Fail();
}

void CheckLiveAchieve(rb::AchieveInfoManager& io_table, std::string_view i_text) {
  const std::vector<rb::DataLevel> before = AchieveLevels(io_table);
  if (!io_table.LoadFromString(i_text)) {
    if (AchieveLevels(io_table) != before) Fail();
    return;
  }
  const std::vector<rb::DataLevel> after = AchieveLevels(io_table);
  // Loading may change levels but must not add or drop achievements.
  if (after.size() != before.size()) Fail();
  for (const rb::DataLevel& entry : after)
    if (entry._level < 0 || entry._level > rb::AchieveToCloud::kMaxLevel) Fail();
  // The screens and the counter refresh read every step of every achievement.
  volatile double sink = io_table.ClaimableCount();
  for (const auto& [id, info] : io_table.GetDictionary())
    sink = sink + info.AchieveValue() + info.RewardValue() + info.IsClaimable() + info.IsLevelMax();
  // Runs after the load, so the periodic work meets the levels this input produced.
  io_table.Process(rb::AchieveInfoManager::kCheckInterval);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  Live& live = Setup();
  const std::string_view text = rbfuzz::AsText(i_data, i_size);
  CheckUserRecord(text);
  CheckAchieveRecord(text);

  // Each input starts from the same state, so a failure can be repeated from that input alone.
  Restore(live);
  CheckLiveUser(*live.user, text);
  CheckLiveAchieve(*live.achieve, text);
  // Also a check: whatever the input left behind, the starting state must still load.
  Restore(live);
  return 0;
}
