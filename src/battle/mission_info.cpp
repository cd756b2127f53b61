/*
 * Turns an area's table row and its saved progress text into fields, and the progress back into
 * text. Columns fills the table fields; LoadES reads progress from the save file, Load from the
 * older preference keys. AddClearCount, SetActivate, SetClear and Reset change memory only and
 * mark the area dirty, and Save writes the text and drops the mark. EnemyMax works the quota out
 * on each call, so an area can become ready for its boss without its count moving.
 */
#include "battle/mission_info.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string_view>

#include "battle/game_manager.hpp"
#include "engine/column_map.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/save_store.hpp"
#include "player/data_header.hpp"
#include "player/save_manager.hpp"

namespace rb {

namespace {

// The result is a view into the caller's characters. The casts matter because isspace is undefined
// for negative char values.
std::string_view Trim(std::string_view i_text) {
  while (!i_text.empty() && std::isspace(static_cast<unsigned char>(i_text.front()))) i_text.remove_prefix(1);
  while (!i_text.empty() && std::isspace(static_cast<unsigned char>(i_text.back()))) i_text.remove_suffix(1);
  return i_text;
}

// "True" / "False", in any case, as the saves of every version wrote them.
std::optional<bool> ParseFlag(std::string_view i_text) {
  const std::string_view text = Trim(i_text);
  // Only the saved side is lowered, so i_word has to be given in lower case.
  auto equalsNoCase = [&](std::string_view i_word) {
    if (text.size() != i_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(text[i])) != i_word[i]) return false;
    }
    return true;
  };
  if (equalsNoCase("true")) return true;
  if (equalsNoCase("false")) return false;
  return std::nullopt;
}

// Empty parts are kept: "12,,True" gives "12", "" and "True", and an empty text gives one empty
// part. The parts point into i_text, which has to outlive them.
std::vector<std::string_view> Split(std::string_view i_text, char i_separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = i_text.find(i_separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(i_text.substr(start));
      return parts;
    }
    parts.push_back(i_text.substr(start, at - start));
    start = at + 1;
  }
}

// A column whose empty cell keeps the field's default.
template <class F>
std::function<void(MissionInfo&, std::string_view)> KeepDefaultWhenEmpty(F i_set) {
  return [i_set](MissionInfo& io_info, std::string_view i_cell) {
    // Blanks count as empty. This keeps an ordinary area's _idBoss at -1, where 0 would already
    // make it a boss area.
    if (Trim(i_cell).empty()) return;
    i_set(io_info, i_cell);
  };
}

std::string OldPrefKey(int i_id, const char* i_what) { return "msn_" + std::to_string(i_id) + "_" + i_what; }

}  // namespace

// A quota of 10 with a reduction of 4 gives 6; a reduction of 10 or more gives 1. Without a
// GameManager nothing is taken off.
int MissionInfo::EnemyMax() const {
  const GameManager* game = GameManager::Instance();
  // At least one rock: a boss area whose quota fell to 0 would count as done before its boss
  // landed, and the next-area button would leave the fight with the rocks unattackable.
  return std::max(1, _enemyMax - (game != nullptr ? game->ReduceEnemyCount() : 0));
}

// A kind listed twice is drawn twice as often: {1, 1, 2} gives kind 1 in two draws of three.
int MissionInfo::GetRandomEnemy() const {
  if (_idEnemy.empty()) return 0;
  return _idEnemy[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_idEnemy.size())))];
}

// The count may run past the quota, and reaching the quota does not set _isCleared; that takes a
// call to SetClear.
int MissionInfo::AddClearCount() {
  ++_clearCount;
  _isDirty = true;
  return _clearCount;
}

void MissionInfo::SetActivate(bool i_isActivated) {
  _isActivated = i_isActivated;
  _isDirty = true;
}

void MissionInfo::SetClear(bool i_isCleared) {
  _isCleared = i_isCleared;
  _isDirty = true;
}

// Closes area 0 as well, so ClearLevel has to open it again afterwards.
void MissionInfo::Reset() {
  _clearCount = 0;
  _isCleared = false;
  _isActivated = false;
  _isDirty = true;
}

// LoadES reads the parts by position, so the order has to stay count, activated, cleared: 12 rocks
// in an open, uncleared area give "12,True,False".
std::string MissionInfo::ProgressText() const {
  return std::to_string(_clearCount) + "," + (_isActivated ? "True" : "False") + "," +
         (_isCleared ? "True" : "False");
}

bool MissionInfo::LoadES(DataHeader& i_header) {
  const engine::SaveSettings& file = i_header.Settings();
  const std::string key = SaveKey();
  if (!engine::SaveStore::KeyExists(key, file)) return true;
  const std::string text = engine::SaveStore::LoadString(key, "", file);
  if (text.empty()) return true;
  const std::vector<std::string_view> parts = Split(text, ',');
  // A short value is what an interrupted write of an old version left: no progress.
  if (parts.size() < 3) return true;

  const std::optional<int32_t> count = engine::ParseIntCell(parts[0]);
  const std::optional<bool> activated = ParseFlag(parts[1]);
  const std::optional<bool> cleared = ParseFlag(parts[2]);
  // The fields are taken only when all three parts parse, so "12,True,maybe" does not keep the 12.
  // Parts after the third are ignored.
  if (!count || *count < 0 || !activated || !cleared) {
    engine::LogError("MissionInfo.LoadES : area " + std::to_string(_id) + ": saved progress \"" + text +
                     "\" cannot be read; the area starts without progress");
    _clearCount = 0;
    _isActivated = false;
    _isCleared = false;
    return false;
  }
  _clearCount = *count;
  _isActivated = *activated;
  _isCleared = *cleared;
  return true;
}

void MissionInfo::Load() {
  const SaveManager& prefs = SaveManager::Instance();
  _clearCount = prefs.GetInt(OldPrefKey(_id, "clearcount"), 0);
  _isActivated = prefs.GetBool(OldPrefKey(_id, "isactivated"), false);
  _isCleared = prefs.GetBool(OldPrefKey(_id, "iscleared"), false);
  // Older saves move into the file at the next save; an area never played has nothing
  // to move.
  if (_clearCount != 0 || _isActivated || _isCleared) _isDirty = true;
}

// Writes whether or not the area is dirty; SaveData picks out the dirty ones.
void MissionInfo::Save(DataHeader& i_header) {
  engine::SaveStore::SaveString(SaveKey(), ProgressText(), i_header.Settings());
  _isDirty = false;
}

// _idEnemy has no entry here because MissionInfoManager::LoadInfo parses that list itself.
void MissionInfo::Columns(engine::ColumnMap<MissionInfo>& io_map) {
  BaseColumns(io_map);
  io_map.Float("_xPos", &MissionInfo::_xPos)
      .Float("_yPos", &MissionInfo::_yPos)
      .Custom("_bossRate", KeepDefaultWhenEmpty([](MissionInfo& r, std::string_view c) {
                r._bossRate = engine::CellToFloat(c, engine::ColumnType::FLOAT);
              }))
      .Custom("_enemyMax", KeepDefaultWhenEmpty([](MissionInfo& r, std::string_view c) {
                r._enemyMax = engine::CellToInt(c, engine::ColumnType::INT);
              }))
      .Text("_info", &MissionInfo::_info)
      .Custom("_idBoss", KeepDefaultWhenEmpty([](MissionInfo& r, std::string_view c) {
                r._idBoss = engine::CellToInt(c, engine::ColumnType::INT);
              }))
      .Custom("_idBack", KeepDefaultWhenEmpty([](MissionInfo& r, std::string_view c) {
                r._idBack = engine::CellToInt(c, engine::ColumnType::INT);
              }))
      .Text("_floorMaterial", &MissionInfo::_floorMaterial);
}

}  // namespace rb
