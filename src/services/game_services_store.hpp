#pragma once
// The game-services stand-in's SQLite file: the local profile, the leaderboard scores and
// the saved games. Every value is bound, never pasted into SQL; every write is its own
// transaction, durable when the call returns (a small WAL), but for a score, which the next
// durable write or checkpoint syncs (a kill loses none). A damaged, foreign, emptied or
// lost file is moved aside as "<file>.corrupt-N" and its newest good backup restored, or a
// fresh one started; backups rotate at open from a file that holds something. Rows are
// checked when read. Internal to services/.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/game_services.hpp"

namespace rb::detail {

class GameServicesStore {
 public:
  struct Profile {
    std::string id;
    std::string name;
  };
  struct SavedGame {
    std::vector<uint8_t> data;
    std::string description;
    double playedSeconds = 0.0;
    int64_t modifiedMs = 0;
  };

  // Opens (creating) the file; none, with an error logged, when it cannot be used.
  static std::optional<GameServicesStore> Open(const std::filesystem::path& i_path);

  GameServicesStore(GameServicesStore&& i_other) noexcept;
  GameServicesStore& operator=(GameServicesStore&& i_other) noexcept;
  GameServicesStore(const GameServicesStore&) = delete;
  GameServicesStore& operator=(const GameServicesStore&) = delete;
  ~GameServicesStore();

  const std::filesystem::path& path() const { return _path; }

  std::optional<Profile> LoadProfile();
  bool SaveProfile(const Profile& i_profile);

  // Keeps the higher of the stored and the new score; false on a database error.
  bool ReportScore(std::string_view i_board, const Profile& i_player, int64_t i_value, int64_t i_nowMs);
  std::vector<LeaderboardScore> LoadScores(std::string_view i_board, int i_maxCount);

  // none when there is no such saved game; o_error tells a database error from absence.
  std::optional<SavedGame> LoadSavedGame(std::string_view i_playerId, std::string_view i_name, bool& o_error);
  bool WriteSavedGame(std::string_view i_playerId, std::string_view i_name, const SavedGame& i_game);

 private:
  GameServicesStore(sqlite3* i_db, std::filesystem::path i_path) : _db(i_db), _path(std::move(i_path)) {}
  void Close();
  void LogFailure(std::string_view i_what) const;
  // A statement prepared once for the life of the connection (a score comes at every
  // level-up); none when it cannot be prepared.
  sqlite3_stmt* Kept(sqlite3_stmt*& io_stmt, const char* i_sql);

  sqlite3* _db = nullptr;
  std::filesystem::path _path;
  sqlite3_stmt* _reportScore = nullptr;
  sqlite3_stmt* _syncNormal = nullptr;
  sqlite3_stmt* _syncFull = nullptr;
};

}  // namespace rb::detail
