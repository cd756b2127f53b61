/*
 * Turns the sound table into records by id and lends out the players of each record. Loading
 * gathers rows in a local map and hands it over at the end or at the first broken row, so the
 * caller's map is replaced as a whole. Playing goes through Create, which takes an idle player
 * from the record's list before it spawns a new one. The list holds plain pointers, so a player
 * that goes away has to be taken out with Delete first.
 */
#include "audio/sound_info.hpp"

#include <algorithm>

#include "audio/sound_bank.hpp"
#include "audio/sound_object.hpp"
#include "engine/enum_names.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/object_pool.hpp"
#include "engine/prefabs.hpp"
#include "engine/table_reader.hpp"

namespace rb {

// These names must match the table's header: ReadRows gives up when one is missing. The volume
// class is read as text and turned into _volumeType afterwards.
void SoundInfo::Columns(engine::ColumnMap<SoundInfo>& o_map) {
  o_map.Int("_id", &SoundInfo::_id)
      .Text("_resPath", &SoundInfo::_resPath)
      .Text("_volumeTypeStr", &SoundInfo::_volumeTypeStr);
}

bool SoundInfo::ReadTable(std::map<int, std::shared_ptr<SoundInfo>>& o_infos) {
  std::optional<engine::Table> table = engine::Table::FromResource(kTablePath);
  if (!table) return false;
  return ReadRows(*table, o_infos);
}

bool SoundInfo::ReadRows(const engine::Table& i_table, std::map<int, std::shared_ptr<SoundInfo>>& o_infos) {
  std::map<int, std::shared_ptr<SoundInfo>> infos;
  // A broken row ends the load; the sounds read before it stay.
  auto fail = [&](int i_row, const std::string& i_reason) {
    // The message is built before the map is moved away, as it reports how many sounds were kept.
    engine::LogError("SoundInfo : " + i_table.Where(i_row) + ": " + i_reason + "; " + std::to_string(infos.size()) +
                     " sounds kept, the rest not loaded");
    o_infos = std::move(infos);
    return false;
  };
  const engine::ColumnMap<SoundInfo>& columns = engine::ColumnMap<SoundInfo>::Of();
  if (const std::string missing = i_table.MissingColumn(columns); !missing.empty())
    return fail(0, "the header has no column " + missing);
  // Row 0 is the header, so the data starts at 1.
  for (int row = 1; row < i_table.RowCount(); ++row) {
    if (std::string shape = i_table.ShapeProblem(row); !shape.empty()) return fail(row, shape);
    if (std::string cell = i_table.CellProblemIn(row, columns); !cell.empty()) return fail(row, cell);
    // Blanks and tabs count as empty too. Such a row ends the load like any broken row, rather
    // than being skipped.
    if (i_table.GetString(row, "_id").find_first_not_of(" \t") == std::string::npos)
      return fail(row, "column _id is empty");
    auto info = std::make_shared<SoundInfo>(i_table.Fill<SoundInfo>(row));
    std::optional<TYPE> type = ParseSoundType(info->_volumeTypeStr);
    if (!type) {
      engine::LogError("SoundInfo : unknown volume class \"" + info->_volumeTypeStr + "\" in " + i_table.Where(row));
      continue;
    }
    info->_volumeType = *type;
    if (info->_id < 0) continue;
    if (!SoundBank::HasRecipe(info->_resPath)) {
      engine::LogError("SoundInfo : unknown sound recipe \"" + info->_resPath + "\" in " + i_table.Where(row));
      continue;
    }
    // emplace leaves an existing entry alone, so of two rows with id 5 the first one stays and the
    // second is reported.
    if (!infos.emplace(info->_id, info).second)
      engine::LogError("SoundInfo : id " + std::to_string(info->_id) + " appears twice, " + i_table.Where(row));
  }
  if (infos.empty()) {
    engine::LogError("SoundInfo : table \"" + i_table.Name() + "\" holds no sounds");
    o_infos.clear();
    return false;
  }
  o_infos = std::move(infos);
  return true;
}

// Being idle is read from the player itself, so nobody has to hand a player back after its sound
// ends.
SoundObject* SoundInfo::ReusebleObject() const {
  for (SoundObject* obj : _listObj)
    if (!obj->IsPlaying()) return obj;
  return nullptr;
}

// The list grows to the largest number of players of this id that were busy at once. Null leaves
// the list as it was.
SoundObject* SoundInfo::Create() {
  SoundObject* obj = ReusebleObject();
  if (obj == nullptr) {
    SoundObject::RegisterPrefab();
    engine::Node* node = engine::ObjectPool::SpawnAsNew(SoundObject::kPrefabPath);
    if (node == nullptr) return nullptr;
    obj = node->GetComponent<SoundObject>();
    // A template that only carries the audio source still makes a player.
    if (obj == nullptr) obj = node->AddComponent<SoundObject>();
    _listObj.push_back(obj);
  }
  // Set on reused players as well as new ones. The lock gives null when no shared pointer owns
  // this record, so records must be made as shared objects.
  obj->_info = weak_from_this().lock();
  return obj;
}

void SoundInfo::Delete(SoundObject* i_obj) { std::erase(_listObj, i_obj); }

void SoundInfo::FadeOut() {
  // A copy: a fade may end a player, which may leave the pool.
  std::vector<SoundObject*> players = _listObj;
  for (SoundObject* obj : players) obj->FadeOut();
}

// The size is part of the type, so a new volume class needs the count raised along with its entry.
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

// o_type keeps its value when the name is unknown.
bool Parse(std::string_view i_name, SoundInfo::TYPE& o_type) {
  auto t = ParseSoundType(i_name);
  if (!t) return false;
  o_type = *t;
  return true;
}

}  // namespace rb
