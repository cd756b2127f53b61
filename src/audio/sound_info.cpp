#include "audio/sound_info.hpp"

#include <algorithm>

#include "audio/sound_bank.hpp"
#include "audio/sound_object.hpp"
#include "engine/enum_names.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/table_reader.hpp"

namespace rb {

void SoundInfo::Columns(engine::ColumnMap<SoundInfo>& o_map) {
  o_map.Int("_id", &SoundInfo::_id)
      .Text("_resPath", &SoundInfo::_resPath)
      .Text("_volumeTypeStr", &SoundInfo::_volumeTypeStr);
}

bool SoundInfo::ReadTable(std::map<int, std::shared_ptr<SoundInfo>>& o_infos) {
  std::optional<engine::Table> table = engine::Table::FromResource(kTablePath);
  if (!table || table->RowCount() < 1) return false;
  o_infos.clear();
  for (int row = 1; row < table->RowCount(); ++row) {
    auto info = std::make_shared<SoundInfo>(table->Fill<SoundInfo>(row));
    std::optional<TYPE> type = ParseSoundType(info->_volumeTypeStr);
    if (!type) {
      engine::LogError("SoundInfo : unknown volume class \"" + info->_volumeTypeStr + "\" in " + table->Where(row));
      continue;
    }
    info->_volumeType = *type;
    if (info->_id < 0) continue;
    if (!SoundBank::HasRecipe(info->_resPath)) {
      engine::LogError("SoundInfo : unknown sound recipe \"" + info->_resPath + "\" in " + table->Where(row));
      continue;
    }
    if (!o_infos.emplace(info->_id, info).second)
      engine::LogError("SoundInfo : id " + std::to_string(info->_id) + " appears twice, " + table->Where(row));
  }
  return true;
}

SoundObject* SoundInfo::ReusebleObject() const {
  for (SoundObject* obj : _listObj)
    if (!obj->IsPlaying()) return obj;
  return nullptr;
}

SoundObject* SoundInfo::Create() {
  SoundObject* obj = ReusebleObject();
  if (obj == nullptr) {
    SoundObject::RegisterPrefab();
    engine::Node* node = engine::Prefabs::Instantiate(SoundObject::kPrefabPath);
    if (node == nullptr) return nullptr;
    obj = node->GetComponent<SoundObject>();
    // A template that only carries the audio source still makes a player.
    if (obj == nullptr) obj = node->AddComponent<SoundObject>();
    _listObj.push_back(obj);
  }
  obj->_info = weak_from_this().lock();
  return obj;
}

void SoundInfo::Delete(SoundObject* i_obj) { std::erase(_listObj, i_obj); }

void SoundInfo::FadeOut() {
  // A copy: a fade may end a player, which may leave the pool.
  std::vector<SoundObject*> players = _listObj;
  for (SoundObject* obj : players) obj->FadeOut();
}

constexpr engine::EnumNames<SoundInfo::TYPE, 3> kTypeNames{{
    {SoundInfo::TYPE::SFX, "SFX"},
    {SoundInfo::TYPE::BGM, "BGM"},
    {SoundInfo::TYPE::VCE, "VCE"},
}};
static_assert(engine::enums::Unique(kTypeNames));

std::string_view ToString(SoundInfo::TYPE i_type) { return engine::enums::Name(kTypeNames, i_type); }

std::optional<SoundInfo::TYPE> ParseSoundType(std::string_view i_name) {
  return engine::enums::Parse(kTypeNames, i_name);
}

bool Parse(std::string_view i_name, SoundInfo::TYPE& o_type) {
  auto t = ParseSoundType(i_name);
  if (!t) return false;
  o_type = *t;
  return true;
}

}  // namespace rb
