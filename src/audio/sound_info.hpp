#pragma once
// SoundInfo: one row of "Tables/SoundInfo" (id, resource, volume class) and the pool of
// players that play it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/column_map.hpp"
#include "engine/table_reader.hpp"

namespace rb {

class SoundObject;

// Kept in shared pointers (the manager's map), so that the players it hands out can hold
// on to their record.
class SoundInfo : public std::enable_shared_from_this<SoundInfo> {
 public:
  // The volume class: which of the user's three volume settings applies.
  enum class TYPE : int { SFX = 0, BGM = 1, VCE = 2 };

  SoundInfo() = default;

  int _id = -1;
  TYPE _volumeType = TYPE::SFX;
  std::string _volumeTypeStr;
  std::string _resPath;
  // Players of this id; each lives on its own node under the sound manager.
  std::vector<SoundObject*> _listObj;

  static void Columns(engine::ColumnMap<SoundInfo>& o_map);

  static constexpr const char* kTablePath = "Tables/SoundInfo";
  // Reads the sound table into o_infos. Rows with an unknown volume class or recipe, a
  // negative id or an id seen before are left out, each with an error line. A dropped
  // column, a short row or a typed cell that does not hold its type ends the load with one
  // error line; o_infos then holds the sounds read before it. False when the table is
  // missing (o_infos untouched), broken or holds no sound.
  static bool ReadTable(std::map<int, std::shared_ptr<SoundInfo>>& o_infos);
  // The same from a table already read.
  static bool ReadRows(const engine::Table& i_table, std::map<int, std::shared_ptr<SoundInfo>>& o_infos);

  // The first pooled player that is not playing, or null.
  SoundObject* ReusebleObject() const;
  // A free pooled player, or a new one from "Prefabs/Effect/SoundObject" added to the pool;
  // handed out for this record. Null only when the template cannot be made.
  SoundObject* Create();
  // Takes a player out of the pool (it stays alive).
  void Delete(SoundObject* i_obj);
  // Fades out every pooled player.
  void FadeOut();
};

std::string_view ToString(SoundInfo::TYPE i_type);
// "SFX", "BGM", "VCE", matched exactly.
std::optional<SoundInfo::TYPE> ParseSoundType(std::string_view i_name);
bool Parse(std::string_view i_name, SoundInfo::TYPE& o_type);

}  // namespace rb
