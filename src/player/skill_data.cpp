/*
 * Keeps a skill's saved level and passes level changes on to the run-time skill of the same id.
 * The record knows only the id: the definition comes from SkillInfoManager and the run-time skill
 * through the installed SkillLinks, both looked up on each call. Upgrade marks the record dirty
 * and SaveES clears the mark.
 */
#include "player/skill_data.hpp"

#include <string>
#include <utility>

#include "data/skill_info.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/static_resets.hpp"
#include "player/char_data.hpp"
#include "player/data_header.hpp"

namespace rb {

SkillData::SkillData(const SkillInfo& i_skillInfo) : _id(i_skillInfo._id) {}

const SkillInfo* SkillData::GetSkillInfo() const {
  if (_id < 0) return nullptr;
  SkillInfoManager* manager = SkillInfoManager::Instance();
  return manager != nullptr ? manager->Get(_id) : nullptr;
}

namespace {
SkillData::SkillLinks& TheSkillLinks() {
  static SkillData::SkillLinks s_links;
  // Registered on first use, together with the links, so the reset drops the installed functions.
  // Until SetSkillLinks runs again, GetSkill returns nullptr.
  static const bool s_reset = engine::StaticResets::Register([] { s_links = {}; });
  (void)s_reset;
  return s_links;
}
}  // namespace

void SkillData::SetSkillLinks(SkillLinks i_links) { TheSkillLinks() = std::move(i_links); }

Skill* SkillData::GetSkill() const {
  if (_id < 0) return nullptr;
  const SkillLinks& links = TheSkillLinks();
  return links.find ? links.find(_id) : nullptr;
}

int32_t SkillData::Upgrade() {
  const SkillInfo* info = GetSkillInfo();
  if (info == nullptr) return -1;
  // _maxLevel itself can be reached: with 5, level 4 goes up to 5 and the next call returns -1.
  // The first upgrade takes -1 to 0, so 0 is a success.
  if (!info->_level._isInfinity && _level >= info->_level._maxLevel) return -1;
  _level += 1;
  _isDirty = true;
  if (Skill* skill = GetSkill()) {
    // setLevel is tested separately because links may be installed with find alone.
    if (TheSkillLinks().setLevel) TheSkillLinks().setLevel(*skill, _level);
  }
  engine::Log("SkillData.Upgrade : " + std::to_string(_id) + ", " + std::to_string(_level));
  return _level;
}

bool SkillData::LoadES(const CharData& /*i_charData*/, DataHeader& i_header) {
  // A skill without a saved level loads as -1, not learned. Loading sets this record only;
  // setLevel is called from Upgrade alone.
  _level = engine::SaveStore::LoadInt(CharData::Key("sklevel_", _id), -1, -1, kMaxSavedLevel,
                                      i_header.Settings());
  engine::Log("Skill " + std::to_string(_id) + " , level = " + std::to_string(_level));
  return true;
}

bool SkillData::SaveES(const CharData& /*i_charData*/, DataHeader& i_header) {
  _isDirty = false;
  engine::SaveStore::SaveInt(CharData::Key("sklevel_", _id), _level, i_header.Settings());
  return true;
}

}  // namespace rb
