#pragma once
// UserDataToCloud: the cloud record of the user: the wallet, the fighter's level and
// experience and her learned skills.
//
//   <UserDataToCloud><_fileVer>0.12</_fileVer><_gold>1500</_gold><_crystal>3</_crystal>
//     <_rebirthCoin>0</_rebirthCoin><_level>7</_level><_exp>2.5</_exp>
//     <_listSkillData><DataLevel><_id>1</_id><_level>0</_level></DataLevel></_listSkillData>
//   </UserDataToCloud>
//
// A record with a negative or non-finite amount, a level below 1 or past kMaxLevel, or a
// negative experience is refused whole. LoadChecked also drops, one log line each, skill
// entries whose skill is not in the skill table, whose level is not one of its levels, or
// whose id came before.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/data_level.hpp"
#include "player/data_to_cloud.hpp"

namespace rb {

class UserData;

class UserDataToCloud : public DataToCloud<UserDataToCloud> {
 public:
  static constexpr std::string_view kRootName = "UserDataToCloud";
  // Far beyond any level the experience curve can reach.
  static constexpr int32_t kMaxLevel = 100000;

  UserDataToCloud() = default;

  // The record of the user as it is now (skills in the character record's order).
  static UserDataToCloud Capture(UserData& i_user);
  // StringToObject, then the skill entries checked against the skill table.
  static std::optional<UserDataToCloud> LoadChecked(std::string_view i_text);
  // Drops the skill entries the table does not know; returns how many were dropped.
  int DropUnknownSkills();

  void WriteFields(pugi::xml_node i_root) const;
  bool ReadFields(pugi::xml_node i_root, std::string& o_error);

  float _fileVer = 0.f;
  double _gold = 0.0;
  double _crystal = 0.0;
  double _rebirthCoin = 0.0;
  int32_t _level = 1;
  float _exp = 0.f;
  std::vector<DataLevel> _listSkillData;
};

}  // namespace rb
