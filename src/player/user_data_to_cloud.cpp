/*
 * Turns the wallet, level, experience and learned skills into a cloud record and checks a record
 * that comes back. Capture copies the live values out of UserData, WriteFields appends them as
 * XML, and ReadFields reads them by the same names, which therefore have to change in both. A bad
 * amount, level or experience refuses the whole record, whereas LoadChecked drops a bad skill
 * entry on its own and keeps the rest.
 */
#include "player/user_data_to_cloud.hpp"

#include <cmath>
#include <unordered_set>

#include "data/skill_info.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/log.hpp"
#include "player/user_data.hpp"

namespace rb {

namespace {

constexpr const char* kLogPrefix = "UserDataToCloud : ";

// Infinity is above 0 and would pass the second test alone, so isfinite is needed as well.
bool IsAmount(double i_value) { return std::isfinite(i_value) && i_value >= 0.0; }

}  // namespace

UserDataToCloud UserDataToCloud::Capture(UserData& i_user) {
  UserDataToCloud record;
  record._fileVer = i_user.HeaderSetting().FileVersion();
  record._gold = i_user.Gold();
  record._crystal = i_user.Crystal();
  record._rebirthCoin = i_user.RebirthCoin();
  const CharData& character = i_user.charData();
  record._level = character.Level();
  record._exp = character.Exp();
  for (const auto& skill : character.SkillList()) {
    // Records of skills not learned (-1) carry nothing worth restoring.
    if (skill != nullptr && skill->Level() >= 0) record._listSkillData.emplace_back(skill->ID(), skill->Level());
  }
  return record;
}

void UserDataToCloud::WriteFields(pugi::xml_node i_root) const {
  cloud_xml::AppendFloat(i_root, "_fileVer", _fileVer);
  cloud_xml::AppendDouble(i_root, "_gold", _gold);
  cloud_xml::AppendDouble(i_root, "_crystal", _crystal);
  cloud_xml::AppendDouble(i_root, "_rebirthCoin", _rebirthCoin);
  cloud_xml::AppendInt(i_root, "_level", _level);
  cloud_xml::AppendFloat(i_root, "_exp", _exp);
  cloud_xml::AppendLevels(i_root, "_listSkillData", _listSkillData);
}

bool UserDataToCloud::ReadFields(pugi::xml_node i_root, std::string& o_error) {
  if (!cloud_xml::ReadFloat(i_root, "_fileVer", _fileVer, o_error)) return false;
  if (!cloud_xml::ReadDouble(i_root, "_gold", _gold, o_error)) return false;
  if (!cloud_xml::ReadDouble(i_root, "_crystal", _crystal, o_error)) return false;
  if (!cloud_xml::ReadDouble(i_root, "_rebirthCoin", _rebirthCoin, o_error)) return false;
  if (!cloud_xml::ReadInt(i_root, "_level", _level, o_error)) return false;
  if (!cloud_xml::ReadFloat(i_root, "_exp", _exp, o_error)) return false;
  if (!cloud_xml::ReadLevels(i_root, "_listSkillData", _listSkillData, o_error)) return false;

  // A wallet or a fighter that no play can produce is a damaged or edited record: none of
  // it is taken, so the player keeps what they have.
  if (!IsAmount(_gold)) o_error = "negative gold";
  else if (!IsAmount(_crystal)) o_error = "negative crystals";
  else if (!IsAmount(_rebirthCoin)) o_error = "negative rebirth coins";
  else if (_level < 1 || _level > kMaxLevel) o_error = "level " + std::to_string(_level) + " out of range";
  else if (!(_exp >= 0.f)) o_error = "negative experience";
  // Success is judged by the text alone, so o_error has to be empty when the caller passes it in;
  // an old message would refuse a good record.
  return o_error.empty();
}

int UserDataToCloud::DropUnknownSkills() {
  const SkillInfoManager* skills = SkillInfoManager::Instance();
  std::unordered_set<int32_t> seen;
  int dropped = 0;
  std::erase_if(_listSkillData, [&](const DataLevel& i_entry) {
    // Without a SkillInfoManager, info is null for each entry, so the list ends up empty while the
    // wallet and level stay usable.
    const SkillInfo* info = skills != nullptr ? skills->Get(i_entry._id) : nullptr;
    std::string why;
    if (info == nullptr) {
      why = "is not in the skill table";
    } else if (i_entry._level < 0 || i_entry._level > kMaxLevel ||
               (!info->_level._isInfinity && i_entry._level > info->_level._maxLevel)) {
      // With a _maxLevel of 50, level 51 ends here; a skill marked _isInfinity is held only to
      // 0..kMaxLevel.
      why = "has no level " + std::to_string(i_entry._level);
    } else if (!seen.insert(i_entry._id).second) {
      // An id is remembered only after its level passed: skill 5 at level -1 followed by skill 5
      // at level 3 keeps the second entry.
      why = "came before";
    }
    if (why.empty()) return false;
    engine::LogWarning(std::string(kLogPrefix) + "skill " + std::to_string(i_entry._id) + " " + why +
                       ", entry skipped");
    ++dropped;
    return true;
  });
  return dropped;
}

std::optional<UserDataToCloud> UserDataToCloud::LoadChecked(std::string_view i_text) {
  std::optional<UserDataToCloud> record = StringToObject(i_text);
  if (record) record->DropUnknownSkills();
  return record;
}

}  // namespace rb
