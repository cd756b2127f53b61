#include "services/game_services_store.hpp"

#include <system_error>
#include <utility>

#include "engine/log.hpp"

namespace rb::detail {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS profile("
    "  slot INTEGER PRIMARY KEY CHECK (slot = 1),"
    "  player_id TEXT NOT NULL, player_name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores("
    "  board TEXT NOT NULL, player_id TEXT NOT NULL, player_name TEXT NOT NULL,"
    "  value INTEGER NOT NULL, updated_ms INTEGER NOT NULL,"
    "  PRIMARY KEY (board, player_id));"
    "CREATE TABLE IF NOT EXISTS saved_games("
    "  player_id TEXT NOT NULL, name TEXT NOT NULL, data BLOB NOT NULL,"
    "  description TEXT NOT NULL, played_seconds REAL NOT NULL, modified_ms INTEGER NOT NULL,"
    "  PRIMARY KEY (player_id, name));";

class Stmt {
 public:
  Stmt(sqlite3* i_db, const char* i_sql) {
    if (sqlite3_prepare_v2(i_db, i_sql, -1, &_stmt, nullptr) != SQLITE_OK) _stmt = nullptr;
  }
  ~Stmt() { sqlite3_finalize(_stmt); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  bool Ok() const { return _stmt != nullptr; }
  void Text(int i_index, std::string_view i_text) {
    sqlite3_bind_text(_stmt, i_index, i_text.data(), static_cast<int>(i_text.size()), SQLITE_TRANSIENT);
  }
  void Int(int i_index, int64_t i_value) { sqlite3_bind_int64(_stmt, i_index, i_value); }
  void Real(int i_index, double i_value) { sqlite3_bind_double(_stmt, i_index, i_value); }
  void Blob(int i_index, const std::vector<uint8_t>& i_bytes) {
    // A zero-length blob still has to be a blob, not NULL.
    static const uint8_t s_none = 0;
    sqlite3_bind_blob(_stmt, i_index, i_bytes.empty() ? &s_none : i_bytes.data(),
                      static_cast<int>(i_bytes.size()), SQLITE_TRANSIENT);
  }
  int Step() { return sqlite3_step(_stmt); }
  std::string ColumnText(int i_col) const {
    const auto* text = sqlite3_column_text(_stmt, i_col);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                         static_cast<std::size_t>(sqlite3_column_bytes(_stmt, i_col)))
                           : std::string{};
  }
  int64_t ColumnInt(int i_col) const { return sqlite3_column_int64(_stmt, i_col); }
  double ColumnReal(int i_col) const { return sqlite3_column_double(_stmt, i_col); }
  std::vector<uint8_t> ColumnBlob(int i_col) const {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(_stmt, i_col));
    const int size = sqlite3_column_bytes(_stmt, i_col);
    if (data == nullptr || size <= 0) return {};
    return std::vector<uint8_t>(data, data + size);
  }

 private:
  sqlite3_stmt* _stmt = nullptr;
};

bool IsDamage(int i_code) {
  const int primary = i_code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Opens the file and makes sure its tables are there; the SQLite code of the failure.
int TryOpen(const std::filesystem::path& i_path, sqlite3*& o_db, std::string& o_error) {
  o_db = nullptr;
  int rc = sqlite3_open_v2(i_path.c_str(), &o_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(o_db, 1000);
    char* message = nullptr;
    rc = sqlite3_exec(o_db, kSchema, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) o_error = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
  } else {
    o_error = o_db != nullptr ? sqlite3_errmsg(o_db) : sqlite3_errstr(rc);
  }
  if (rc != SQLITE_OK) {
    sqlite3_close(o_db);
    o_db = nullptr;
  }
  return rc;
}

}  // namespace

std::optional<GameServicesStore> GameServicesStore::Open(const std::filesystem::path& i_path) {
  std::error_code ec;
  std::filesystem::create_directories(i_path.parent_path(), ec);
  sqlite3* db = nullptr;
  std::string error;
  int rc = TryOpen(i_path, db, error);
  if (rc != SQLITE_OK && IsDamage(rc)) {
    // Scores and cloud copies can be made again; a broken file must not block sign-in.
    std::filesystem::path aside = i_path;
    aside += ".corrupt";
    std::filesystem::rename(i_path, aside, ec);
    engine::LogError("GameServices : " + i_path.string() + " is damaged (" + error + "), moved to " +
                     aside.string() + ", starting a fresh one");
    rc = TryOpen(i_path, db, error);
  }
  if (rc != SQLITE_OK) {
    engine::LogError("GameServices : cannot open " + i_path.string() + " : " + error);
    return std::nullopt;
  }
  return GameServicesStore(db, i_path);
}

GameServicesStore::GameServicesStore(GameServicesStore&& i_other) noexcept
    : _db(std::exchange(i_other._db, nullptr)), _path(std::move(i_other._path)) {}

GameServicesStore& GameServicesStore::operator=(GameServicesStore&& i_other) noexcept {
  if (this != &i_other) {
    Close();
    _db = std::exchange(i_other._db, nullptr);
    _path = std::move(i_other._path);
  }
  return *this;
}

GameServicesStore::~GameServicesStore() { Close(); }

void GameServicesStore::Close() {
  if (_db != nullptr) sqlite3_close(_db);
  _db = nullptr;
}

void GameServicesStore::LogFailure(std::string_view i_what) const {
  engine::LogError("GameServices : " + std::string(i_what) + " failed: " +
                   (_db != nullptr ? sqlite3_errmsg(_db) : "no database"));
}

std::optional<GameServicesStore::Profile> GameServicesStore::LoadProfile() {
  Stmt stmt(_db, "SELECT player_id, player_name FROM profile WHERE slot = 1");
  if (!stmt.Ok()) {
    LogFailure("reading the profile");
    return std::nullopt;
  }
  if (stmt.Step() != SQLITE_ROW) return std::nullopt;
  Profile profile{stmt.ColumnText(0), stmt.ColumnText(1)};
  if (profile.id.empty()) return std::nullopt;
  return profile;
}

bool GameServicesStore::SaveProfile(const Profile& i_profile) {
  Stmt stmt(_db, "INSERT OR REPLACE INTO profile(slot, player_id, player_name) VALUES (1, ?1, ?2)");
  if (!stmt.Ok()) {
    LogFailure("writing the profile");
    return false;
  }
  stmt.Text(1, i_profile.id);
  stmt.Text(2, i_profile.name);
  if (stmt.Step() != SQLITE_DONE) {
    LogFailure("writing the profile");
    return false;
  }
  return true;
}

bool GameServicesStore::ReportScore(std::string_view i_board, const Profile& i_player, int64_t i_value,
                                    int64_t i_nowMs) {
  Stmt stmt(_db,
            "INSERT INTO scores(board, player_id, player_name, value, updated_ms) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(board, player_id) DO UPDATE SET value = excluded.value, "
            "updated_ms = excluded.updated_ms, player_name = excluded.player_name "
            "WHERE excluded.value > scores.value");
  if (!stmt.Ok()) {
    LogFailure("reporting a score");
    return false;
  }
  stmt.Text(1, i_board);
  stmt.Text(2, i_player.id);
  stmt.Text(3, i_player.name);
  stmt.Int(4, i_value);
  stmt.Int(5, i_nowMs);
  if (stmt.Step() != SQLITE_DONE) {
    LogFailure("reporting a score");
    return false;
  }
  return true;
}

std::vector<LeaderboardScore> GameServicesStore::LoadScores(std::string_view i_board, int i_maxCount) {
  std::vector<LeaderboardScore> scores;
  Stmt stmt(_db,
            "SELECT player_id, player_name, value, updated_ms FROM scores WHERE board = ?1 "
            "ORDER BY value DESC, updated_ms ASC LIMIT ?2");
  if (!stmt.Ok()) {
    LogFailure("reading scores");
    return scores;
  }
  stmt.Text(1, i_board);
  stmt.Int(2, i_maxCount);
  while (stmt.Step() == SQLITE_ROW) {
    scores.push_back({stmt.ColumnText(0), stmt.ColumnText(1), stmt.ColumnInt(2), stmt.ColumnInt(3)});
  }
  return scores;
}

std::optional<GameServicesStore::SavedGame> GameServicesStore::LoadSavedGame(std::string_view i_playerId,
                                                                            std::string_view i_name,
                                                                            bool& o_error) {
  o_error = false;
  Stmt stmt(_db,
            "SELECT data, description, played_seconds, modified_ms FROM saved_games "
            "WHERE player_id = ?1 AND name = ?2");
  if (!stmt.Ok()) {
    LogFailure("reading a saved game");
    o_error = true;
    return std::nullopt;
  }
  stmt.Text(1, i_playerId);
  stmt.Text(2, i_name);
  const int rc = stmt.Step();
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    LogFailure("reading a saved game");
    o_error = true;
    return std::nullopt;
  }
  return SavedGame{stmt.ColumnBlob(0), stmt.ColumnText(1), stmt.ColumnReal(2), stmt.ColumnInt(3)};
}

bool GameServicesStore::WriteSavedGame(std::string_view i_playerId, std::string_view i_name,
                                       const SavedGame& i_game) {
  Stmt stmt(_db,
            "INSERT OR REPLACE INTO saved_games(player_id, name, data, description, played_seconds, modified_ms) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  if (!stmt.Ok()) {
    LogFailure("writing a saved game");
    return false;
  }
  stmt.Text(1, i_playerId);
  stmt.Text(2, i_name);
  stmt.Blob(3, i_game.data);
  stmt.Text(4, i_game.description);
  stmt.Real(5, i_game.playedSeconds);
  stmt.Int(6, i_game.modifiedMs);
  if (stmt.Step() != SQLITE_DONE) {
    LogFailure("writing a saved game");
    return false;
  }
  return true;
}

}  // namespace rb::detail
