#pragma once
// SkillData: one skill the fighter has learned, kept inside CharData. The level is
// zero-based (-1 = not learned); the dirty flag says the level changed since the last
// write, so CharData::SaveES writes only the skills that changed.
#include <cstdint>
#include <functional>

namespace rb {

class CharData;
class DataHeader;
class Skill;
class SkillInfo;

class SkillData {
 public:
  // The highest level a save file may hold for a skill.
  static constexpr int32_t kMaxSavedLevel = 100000;
  SkillData() = default;
  // Id of the info, not learned yet.
  explicit SkillData(const SkillInfo& i_skillInfo);
  SkillData(int32_t i_id, int32_t i_level) : _id(i_id), _level(i_level) {}

  int32_t ID() const { return _id; }
  int32_t Level() const { return _level; }
  bool IsDirty() const { return _isDirty; }

  // The definition from the skill table; nullptr when the id is not in it.
  const SkillInfo* GetSkillInfo() const;
  // The run-time skill of this id; nullptr when there is none.
  Skill* GetSkill() const;

  // The run-time skills belong to the skill rules, which install how one is found by id and
  // how its level follows this record's.
  struct SkillLinks {
    std::function<Skill*(int32_t)> find;
    std::function<void(Skill&, int32_t)> setLevel;
  };
  static void SetSkillLinks(SkillLinks i_links);

  // One level up; the new level, or -1 when the skill is unknown or already at its top.
  int32_t Upgrade();

  // The level under "char_0_sklevel_<id>" of the character's save file.
  bool LoadES(const CharData& i_charData, DataHeader& i_header);
  // Clears the dirty flag and writes the level.
  bool SaveES(const CharData& i_charData, DataHeader& i_header);

  int32_t _id = -1;
  int32_t _level = -1;
  bool _isDirty = false;
};

}  // namespace rb
