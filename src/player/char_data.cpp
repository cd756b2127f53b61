#include "player/char_data.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "data/skill_info.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/world.hpp"
#include "player/data_header.hpp"
#include "player/user_data.hpp"
#include "player/user_data_to_cloud.hpp"

namespace rb {

std::string CharData::Key(const char* i_suffix) { return std::string(kSaveID) + i_suffix; }

std::string CharData::Key(const char* i_suffix, int32_t i_index) {
  return std::string(kSaveID) + i_suffix + std::to_string(i_index);
}

float CharData::LevelLimit() const {
  return _info._levelSlope * std::pow(_info._levelExp, static_cast<float>(_level)) + _info._levelAdd;
}

void CharData::SetExp(float i_value) {
  _exp = i_value;
  LevelUP();
  if (_saveHeader != nullptr) SaveLevelES(*_saveHeader);
}

void CharData::SetLevelAndExp(int32_t i_level, float i_exp) {
  _level = i_level;
  _exp = i_exp;
}

void CharData::LevelUP() {
  const float limit = LevelLimit();
  if (_exp < limit) return;
  _exp -= limit;
  _level += 1;
  _delLevelUp.Raise(*this);
}

SkillData* CharData::GetSkillData(int32_t i_idSkill) const {
  if (i_idSkill < 0) return nullptr;
  auto it = _dicSkillData.find(i_idSkill);
  return it == _dicSkillData.end() ? nullptr : it->second;
}

SkillData* CharData::EquipSkillData(const SkillInfo* i_skillInfo) {
  if (i_skillInfo == nullptr || i_skillInfo->_id < 0) {
    engine::Log("Equip Skill failure... : Info is null ");
    return nullptr;
  }
  if (SkillData* existing = GetSkillData(i_skillInfo->_id)) {
    engine::Log("Skill already equipped... " + std::to_string(i_skillInfo->_id));
    return existing;
  }
  auto record = std::make_unique<SkillData>(*i_skillInfo);
  SkillData* raw = record.get();
  _listSkillData.push_back(std::move(record));
  _dicSkillData.emplace(raw->_id, raw);
  return raw;
}

void CharData::DeleteSkillData(SkillData* i_skillData) {
  if (i_skillData == nullptr) return;
  auto it = _dicSkillData.find(i_skillData->_id);
  if (it != _dicSkillData.end() && it->second == i_skillData) _dicSkillData.erase(it);
  std::erase_if(_listSkillData,
                [i_skillData](const std::unique_ptr<SkillData>& s) { return s.get() == i_skillData; });
}

void CharData::ClearSkillData() {
  _dicSkillData.clear();
  _listSkillData.clear();
}

void CharData::EquipSkill(int32_t i_idSkill) {
  if (i_idSkill < 0) return;
  SkillInfoManager* infos = SkillInfoManager::Instance();
  const bool known = GetSkillData(i_idSkill) != nullptr;
  SkillData* record = EquipSkillData(infos != nullptr ? infos->Get(i_idSkill) : nullptr);
  if (record == nullptr) return;
  if (_saveHeader == nullptr) {
    // Nothing to load the level from: a new record would stay unlearned, so drop it.
    if (!known) DeleteSkillData(record);
    return;
  }
  record->LoadES(*this, *_saveHeader);
  if (record->_level < 0) DeleteSkillData(record);
}

bool CharData::LoadLevelES(DataHeader& i_header) {
  _level = engine::SaveStore::LoadInt(Key("level"), 1, 1, UserDataToCloud::kMaxLevel, i_header.Settings());
  _exp = engine::SaveStore::LoadFloat(Key("exp"), 0.f, 0.f, std::numeric_limits<float>::max(),
                                      i_header.Settings());
  return true;
}

bool CharData::SaveLevelES(DataHeader& i_header) {
  // On a first start the experience is written before any wallet write; stamp the
  // version now so a crash in between does not leave a file that reads as empty.
  if (!engine::SaveStore::KeyExists(DataHeader::kVersionKey, i_header.Settings())) {
    i_header.SaveHeader();
  }
  engine::SaveStore::SaveInt(Key("level"), _level, i_header.Settings());
  engine::SaveStore::SaveFloat(Key("exp"), _exp, i_header.Settings());
  return true;
}

bool CharData::LoadES(DataHeader& i_header) {
  DataHeader* previous = _saveHeader;
  _saveHeader = &i_header;
  LoadLevelES(i_header);
  // Never far more positions than the skill table has skills (a few may have left the
  // table since): a huge count would stall the start. The table is not made here.
  const auto* skills = engine::World::FindObjectOfType<SkillInfoManager>(true);
  const int32_t most = skills != nullptr ? skills->Count() + kSkillCountSlack : kMaxSkillCount;
  const int32_t count = engine::SaveStore::LoadInt(Key("skCount"), 0, 0, most, i_header.Settings());
  engine::Log("CharData.Load - skill count : " + std::to_string(count));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = engine::SaveStore::LoadInt(Key("skId_", i), -1, i_header.Settings());
    const std::size_t before = _listSkillData.size();
    EquipSkill(id);
    // A dropped entry moves the later skills up one position; mark a moved one dirty
    // so the next save writes its id where the next load will look for it.
    if (_listSkillData.size() > before) {
      SkillData& added = *_listSkillData.back();
      if (static_cast<int32_t>(_listSkillData.size()) - 1 != i) added._isDirty = true;
    }
  }
  _saveHeader = previous != nullptr ? previous : &i_header;
  return true;
}

bool CharData::SaveES(DataHeader& i_header) {
  if (UserData::IsBatteryLow(UserData::kLowBatteryLevel)) return false;
  SaveLevelES(i_header);
  engine::SaveStore::SaveInt(Key("skCount"), static_cast<int32_t>(_listSkillData.size()),
                             i_header.Settings());
  int32_t position = 0;
  for (const auto& record : _listSkillData) {
    if (record && record->_isDirty) {
      engine::SaveStore::SaveInt(Key("skId_", position), record->_id, i_header.Settings());
      record->SaveES(*this, i_header);
    }
    ++position;
  }
  return true;
}

}  // namespace rb
