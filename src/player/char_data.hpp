#pragma once
// CharData: the fighter's saved record: level, experience toward the next level, the
// highest relic level and the skills she has learned. Owned by UserData; written into
// "pow.dat" under keys prefixed "char_0_".
//
// Experience curve: the next level needs 60 x 1.2^level - 62 (single precision), so level
// 1 needs 10, level 2 needs 24.4. One level at most is gained per write of Exp.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/event.hpp"
#include "player/skill_data.hpp"

namespace rb {

class DataHeader;
class SkillInfo;

// The fighter's fixed numbers: the experience curve and her base stats.
class CharInfo {
 public:
  CharInfo() = default;

  float _levelSlope = 60.f;
  float _levelExp = 1.2f;
  float _levelAdd = -62.f;
  double _power = 20.0;
  float _atkSpeed = 1.2f;
  float _criRate = 5.f;
  float _criPower = 1.5f;
};

class CharData {
 public:
  // Listeners take the record that levelled up: void OnEventLevelUp(CharData& i_charData).
  using OnEventLevelUp = engine::Event<CharData&>;

  static constexpr const char* kSaveID = "char_0_";
  // Skill positions read when no skill table is loaded.
  static constexpr int32_t kMaxSkillCount = 1000;
  // Stored positions allowed beyond the table's skills (skills removed from the table).
  static constexpr int32_t kSkillCountSlack = 100;

  CharData() = default;
  CharData(const CharData&) = delete;
  CharData& operator=(const CharData&) = delete;

  // The save file that Exp writes level and experience into at every change (UserData
  // sets its "pow.dat" header). Without one, experience changes are not written.
  void SetSaveHeader(DataHeader* i_header) { _saveHeader = i_header; }

  int32_t Level() const { return _level; }
  float Exp() const { return _exp; }
  // Stores, runs one level-up check, then writes level and experience.
  void SetExp(float i_value);
  // Experience the current level needs.
  float LevelLimit() const;
  int32_t RelicLevel() const { return _relicLevel; }
  void SetRelicLevel(int32_t i_level) { _relicLevel = i_level; }
  const char* SaveID() const { return kSaveID; }

  // Learned skills in the order they were added.
  const std::vector<std::unique_ptr<SkillData>>& SkillList() const { return _listSkillData; }
  int SkillCount() const { return static_cast<int>(_listSkillData.size()); }

  // One level-up check: when the experience reaches the limit, take it off, gain a level
  // and raise _delLevelUp.
  void LevelUP();

  // The record of a learned skill; nullptr for a negative or unknown id.
  SkillData* GetSkillData(int32_t i_idSkill) const;
  // Adds a record (not learned) for the skill, or returns the one already there; nullptr
  // when the info is missing or its id is negative.
  SkillData* EquipSkillData(const SkillInfo* i_skillInfo);
  void DeleteSkillData(SkillData* i_skillData);
  // Forgets every skill (rebirth, data clear).
  void ClearSkillData();
  // Load-time form of EquipSkillData: adds the skill of that id with its stored level and
  // drops it again when that level is below 0.
  void EquipSkill(int32_t i_idSkill);

  // Level and experience.
  bool LoadLevelES(DataHeader& i_header);
  bool SaveLevelES(DataHeader& i_header);
  // The whole record with its skills. SaveES writes only the skills that changed and
  // returns false (writing nothing) on a low battery.
  bool LoadES(DataHeader& i_header);
  bool SaveES(DataHeader& i_header);

  // Direct set, used by the cloud load (no level-up check, no write).
  void SetLevelAndExp(int32_t i_level, float i_exp);

  // "char_0_" + i_suffix, or "char_0_" + i_suffix + i_index.
  static std::string Key(const char* i_suffix);
  static std::string Key(const char* i_suffix, int32_t i_index);

  CharInfo _info;
  OnEventLevelUp _delLevelUp;

 private:
  int32_t _level = 1;
  float _exp = 0.f;
  int32_t _relicLevel = 0;
  // Owns the records in insertion order; the index finds them by id.
  std::vector<std::unique_ptr<SkillData>> _listSkillData;
  std::unordered_map<int32_t, SkillData*> _dicSkillData;
  DataHeader* _saveHeader = nullptr;
};

}  // namespace rb
