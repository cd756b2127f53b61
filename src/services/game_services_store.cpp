#include "services/game_services_store.hpp"

#include <cmath>
#include <system_error>
#include <utility>

#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/storage_db.hpp"
#include "engine/storage_faults.hpp"

namespace rb::detail {

namespace {

// Run on each writable open, so it must stay harmless on a file that already has its tables; IF
// NOT EXISTS also means that a column edited here does not reach an existing file. The CHECK on
// slot limits profile to one row, and the key (board, player_id) is what the ON CONFLICT clause in
// ReportScore relies on. A new table must also be named in the list in TryOpen, or the file would
// count as a database of another kind at its next open.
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

// Owns one prepared statement for the length of a scope. Test Ok() before binding or stepping.
// Bind indexes start at 1 and column indexes at 0, as SQLite has it. It must go out of scope
// before its connection is closed, because sqlite3_close refuses while a statement is still alive.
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
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the view may end before Step. The
    // explicit length means the text needs no terminating zero.
    sqlite3_bind_text(_stmt, i_index, i_text.data(), static_cast<int>(i_text.size()), SQLITE_TRANSIENT);
  }
  void Int(int i_index, int64_t i_value) { sqlite3_bind_int64(_stmt, i_index, i_value); }
  void Real(int i_index, double i_value) { sqlite3_bind_double(_stmt, i_index, i_value); }
  void Blob(int i_index, const std::vector<uint8_t>& i_bytes) {
    // A zero-length blob still has to be a blob, not NULL.
    static const uint8_t s_none = 0;
    // A null pointer would bind NULL, which the NOT NULL data column refuses; an empty vector may
    // well return one from data().
    sqlite3_bind_blob(_stmt, i_index, i_bytes.empty() ? &s_none : i_bytes.data(),
                      static_cast<int>(i_bytes.size()), SQLITE_TRANSIENT);
  }
  int Step() { return sqlite3_step(_stmt); }
  std::string ColumnText(int i_col) const {
    // The text is fetched before its byte count, since fetching may convert the value and so
    // change its length. NULL comes back as an empty string.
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

// Tells a file that is itself bad from a passing failure such as a lock or a full disk; Open moves
// the file aside only for the former. Extended codes carry the primary code in their low byte: 267
// (SQLITE_CORRUPT_VTAB) & 0xff gives 11, SQLITE_CORRUPT.
bool IsDamage(int i_code) {
  const int primary = i_code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

constexpr std::string_view kLabel = "GameServices";

// Opens the file, checks its health and makes sure its tables are there; the SQLite code of
// the failure. A file that held a database of another kind counts as damaged.
int TryOpen(const std::filesystem::path& i_path, bool i_readOnly, sqlite3*& o_db, std::string& o_error) {
  // On success the caller owns o_db and must close it; on failure it is always null again and
  // o_error holds the reason.
  o_db = nullptr;
  const int flags = i_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // Read-only mode is for backups: nothing is created or altered in them. NOFOLLOW refuses a path
  // that is a symbolic link.
  int rc = sqlite3_open_v2(i_path.c_str(), &o_db, flags | SQLITE_OPEN_NOFOLLOW, engine::StorageFaults::VfsName());
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(o_db, 1);
    // Waits up to 1000 ms for another connection's lock before giving up with SQLITE_BUSY.
    sqlite3_busy_timeout(o_db, 1000);
    Stmt check(o_db, "PRAGMA quick_check");
    rc = check.Ok() ? check.Step() : sqlite3_errcode(o_db);
    if (rc == SQLITE_ROW) {
      // quick_check reports a healthy file as the single row "ok"; otherwise the first row
      // describes the first problem found, and it goes into the error text.
      rc = check.ColumnText(0) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
      if (rc != SQLITE_OK) o_error = "health check: " + check.ColumnText(0);
    } else if (rc != SQLITE_OK) {
      o_error = sqlite3_errmsg(o_db);
    }
  } else {
    o_error = o_db != nullptr ? sqlite3_errmsg(o_db) : sqlite3_errstr(rc);
  }
  if (rc == SQLITE_OK) {
    // One table outside the three known names is enough to refuse the file. SQLITE_NOTADB is
    // chosen so that IsDamage accepts it and Open moves the file aside instead of adding tables to
    // it.
    Stmt foreign(o_db,
                 "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                 "name NOT IN ('profile', 'scores', 'saved_games')");
    if (foreign.Ok() && foreign.Step() == SQLITE_ROW && foreign.ColumnInt(0) > 0) {
      rc = SQLITE_NOTADB;
      o_error = "a database of another kind";
    }
  }
  if (rc == SQLITE_OK && i_readOnly) {
    // Preparing alone proves that the table exists, so the statement is never stepped. A writable
    // open needs no such test, as it creates the tables below.
    Stmt ours(o_db, "SELECT 1 FROM scores LIMIT 0");
    if (!ours.Ok()) {
      rc = SQLITE_NOTADB;
      o_error = "no tables of ours";
    }
  }
  if (rc == SQLITE_OK && !i_readOnly) {
    char* message = nullptr;
    // A small WAL, checkpointed often: one sync per write, nothing that grows for long.
    rc = sqlite3_exec(o_db,
                      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=64; "
                      "PRAGMA journal_size_limit=131072;",
                      nullptr, nullptr, &message);
    if (rc == SQLITE_OK) rc = sqlite3_exec(o_db, kSchema, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) o_error = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
  }
  if (rc != SQLITE_OK) {
    // SQLite usually returns a handle even when opening failed, and it has to be closed too. The
    // message was copied into o_error earlier because it belongs to the handle.
    sqlite3_close(o_db);
    o_db = nullptr;
  }
  return rc;
}

// Counts rows over the three tables; one row anywhere is enough. A query that fails counts as
// holding nothing.
bool HoldsAnything(sqlite3* i_db) {
  Stmt any(i_db, "SELECT (SELECT count(*) FROM profile) + (SELECT count(*) FROM scores) + "
                 "(SELECT count(*) FROM saved_games)");
  return any.Ok() && any.Step() == SQLITE_ROW && any.ColumnInt(0) > 0;
}

// The newest backup that opens cleanly and holds something, copied over i_path.
std::optional<int> RestoreNewest(const std::filesystem::path& i_path) {
  // Index 1 is tried first and the first usable backup wins; its index is returned for the log. A
  // backup that fails to copy is logged and the next one is tried.
  for (int i = 1; i <= engine::SaveStore::kBackupCount; ++i) {
    const std::filesystem::path backup = engine::StorageDb::BackupPath(i_path, i);
    std::error_code ec;
    if (!std::filesystem::exists(backup, ec)) continue;
    sqlite3* source = nullptr;
    std::string error;
    // After a failed TryOpen the handle is null: the || then skips HoldsAnything, and closing null
    // does nothing.
    if (TryOpen(backup, true, source, error) != SQLITE_OK || !HoldsAnything(source)) {
      sqlite3_close(source);
      continue;
    }
    const bool copied = engine::StorageDb::CopyInto(source, i_path, error);
    sqlite3_close(source);
    if (copied) return i;
    engine::LogWarning(std::string(kLabel) + " : could not restore " + backup.string() + " (" + error + ")");
  }
  return std::nullopt;
}

// Applies the same test as RestoreNewest but copies nothing, so Open can know whether a backup is
// worth having before it touches the main file.
bool HasGoodBackup(const std::filesystem::path& i_path) {
  for (int i = 1; i <= engine::SaveStore::kBackupCount; ++i) {
    sqlite3* source = nullptr;
    std::string error;
    const std::filesystem::path backup = engine::StorageDb::BackupPath(i_path, i);
    std::error_code ec;
    if (!std::filesystem::exists(backup, ec)) continue;
    const bool good = TryOpen(backup, true, source, error) == SQLITE_OK && HoldsAnything(source);
    sqlite3_close(source);
    if (good) return true;
  }
  return false;
}

}  // namespace

// Works in a fixed order: restore a missing file, open it, treat an empty one as damaged if a
// backup has content, move a damaged one aside and restore, then back up. A failure that is not
// damage, such as a locked file, leaves the file where it is and returns no store.
std::optional<GameServicesStore> GameServicesStore::Open(const std::filesystem::path& i_path) {
  std::error_code ec;
  std::filesystem::create_directories(i_path.parent_path(), ec);
  // Taken before anything can create the file, since TryOpen would. It stays false after a
  // restore, so a file just restored from a backup is neither judged for emptiness nor backed up
  // again below.
  const bool existed = std::filesystem::exists(i_path, ec);
  const bool backedUp = HasGoodBackup(i_path);
  sqlite3* db = nullptr;
  std::string error;
  if (!existed && backedUp) {
    // Lost (a kill amid a restore, or removed): the newest good backup comes back.
    if (auto index = RestoreNewest(i_path)) {
      engine::LogError(std::string(kLabel) + " : " + i_path.string() + " is missing; restored the backup " +
                       engine::StorageDb::BackupPath(i_path, *index).string());
    }
  }
  int rc = TryOpen(i_path, false, db, error);
  if (rc == SQLITE_OK && existed && !HoldsAnything(db) && backedUp) {
    // Empty while a backup holds the scores and cloud copies: worth less than the backup.
    sqlite3_close(db);
    db = nullptr;
    // A damage code is set by hand so that the branch below handles the empty file like a broken
    // one.
    rc = SQLITE_NOTADB;
    error = "it holds nothing";
  }
  if (rc != SQLITE_OK && IsDamage(rc)) {
    // Never written over: moved aside under a name of its own, then the newest good backup.
    const auto aside = engine::StorageDb::MoveAside(i_path);
    std::string what = std::string(kLabel) + " : " + i_path.string() + " is damaged (" + error + ")";
    if (aside) what += ", moved to " + aside->string();
    // Restoring copies over i_path, so it is attempted only once the old file has been moved out
    // of the way.
    if (auto index = aside ? RestoreNewest(i_path) : std::nullopt) {
      what += "; restored the backup " + engine::StorageDb::BackupPath(i_path, *index).string();
    } else {
      what += "; no good backup, starting a fresh one";
    }
    engine::LogError(what);
    // Opens whatever is at the path now: the restored copy, or a new file that gets its tables
    // here.
    rc = TryOpen(i_path, false, db, error);
  }
  if (rc != SQLITE_OK) {
    engine::LogError("GameServices : cannot open " + i_path.string() + " : " + error);
    return std::nullopt;
  }
  // Backups rotate only from a sound file that holds something.
  if (existed && HoldsAnything(db)) engine::StorageDb::BackUp(db, i_path, kLabel);
  return GameServicesStore(db, i_path);
}

// The kept statements belong to the connection and must move with it. The source is left with
// nulls, so its destructor closes nothing.
GameServicesStore::GameServicesStore(GameServicesStore&& i_other) noexcept
    : _db(std::exchange(i_other._db, nullptr)),
      _path(std::move(i_other._path)),
      _reportScore(std::exchange(i_other._reportScore, nullptr)),
      _syncNormal(std::exchange(i_other._syncNormal, nullptr)),
      _syncFull(std::exchange(i_other._syncFull, nullptr)) {}

GameServicesStore& GameServicesStore::operator=(GameServicesStore&& i_other) noexcept {
  // Without this test a self-assignment would close the connection it is about to keep.
  if (this != &i_other) {
    Close();
    _db = std::exchange(i_other._db, nullptr);
    _path = std::move(i_other._path);
    _reportScore = std::exchange(i_other._reportScore, nullptr);
    _syncNormal = std::exchange(i_other._syncNormal, nullptr);
    _syncFull = std::exchange(i_other._syncFull, nullptr);
  }
  return *this;
}

GameServicesStore::~GameServicesStore() { Close(); }

// Statements go first, as sqlite3_close would otherwise fail and leave the connection open.
// Everything is set to null, so a second call, or the destructor after a move, does nothing.
void GameServicesStore::Close() {
  for (sqlite3_stmt** stmt : {&_reportScore, &_syncNormal, &_syncFull}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (_db != nullptr) sqlite3_close(_db);
  _db = nullptr;
}

// Prepares the statement on first use and returns the same one afterwards. Null means there is no
// database or preparing failed; the slot then stays null and the next call tries again. The store
// keeps ownership, so callers reset the statement but never finalize it.
sqlite3_stmt* GameServicesStore::Kept(sqlite3_stmt*& io_stmt, const char* i_sql) {
  if (io_stmt == nullptr && _db != nullptr && sqlite3_prepare_v2(_db, i_sql, -1, &io_stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(io_stmt);
    io_stmt = nullptr;
  }
  return io_stmt;
}

// sqlite3_errmsg describes the latest call on the connection, so call this straight after the
// failure, before another SQLite call replaces the message.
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
  // An empty id counts as no profile, just like a missing row.
  if (profile.id.empty()) return std::nullopt;
  return profile;
}

bool GameServicesStore::SaveProfile(const Profile& i_profile) {
  // The slot is always 1, so REPLACE overwrites the one profile instead of adding another.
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

// The upsert itself decides whether the score counts. With 500 stored, 600 replaces value, time
// and name, while 400 or another 500 leaves the row as it was, including its older time. A score
// that is not higher still ends in SQLITE_DONE, so true means that the report was handled, not
// that it was a new best.
bool GameServicesStore::ReportScore(std::string_view i_board, const Profile& i_player, int64_t i_value,
                                    int64_t i_nowMs) {
  sqlite3_stmt* stmt =
      Kept(_reportScore,
           "INSERT INTO scores(board, player_id, player_name, value, updated_ms) VALUES (?1, ?2, ?3, ?4, ?5) "
           "ON CONFLICT(board, player_id) DO UPDATE SET value = excluded.value, "
           "updated_ms = excluded.updated_ms, player_name = excluded.player_name "
           "WHERE excluded.value > scores.value");
  if (stmt == nullptr) {
    LogFailure("reporting a score");
    return false;
  }
  const auto text = [&](int i_index, std::string_view i_text) {
    sqlite3_bind_text(stmt, i_index, i_text.data(), static_cast<int>(i_text.size()), SQLITE_TRANSIENT);
  };
  text(1, i_board);
  text(2, i_player.id);
  text(3, i_player.name);
  sqlite3_bind_int64(stmt, 4, i_value);
  sqlite3_bind_int64(stmt, 5, i_nowMs);
  // A board keeps the highest score and the game reports again with every rise: a score
  // need not reach the disk before the game goes on (it is reported from the frame's rules).
  // Its commit is written to the WAL without a sync, so a kill loses nothing; the next
  // durable write or checkpoint syncs it, and a power cut may lose only the last scores.
  const auto pragma = [](sqlite3_stmt* i_pragma) {
    if (i_pragma == nullptr) return;
    while (sqlite3_step(i_pragma) == SQLITE_ROW) {
    }
    sqlite3_reset(i_pragma);
  };
  pragma(Kept(_syncNormal, "PRAGMA synchronous=NORMAL"));
  const int rc = sqlite3_step(stmt);
  // The failure's message is read before the reset.
  if (rc != SQLITE_DONE) LogFailure("reporting a score");
  // A kept statement must be reset before it can be bound and run again; clearing the bindings
  // also releases the copied texts.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  // Runs after success and failure alike, because profile and saved game writes share this
  // connection and count on a full sync.
  pragma(Kept(_syncFull, "PRAGMA synchronous=FULL"));
  return rc == SQLITE_DONE;
}

// Equal scores are ordered by time, so whoever reached the value first ranks higher: 900 at time 3
// comes before 900 at time 5. SQLite reads a negative limit as no limit, and 0 gives an empty
// list. The limit applies before bad rows are skipped, so fewer than i_maxCount may come back.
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
    LeaderboardScore score{stmt.ColumnText(0), stmt.ColumnText(1), stmt.ColumnInt(2), stmt.ColumnInt(3)};
    // Scores only count up from 0; a row that says otherwise is not shown.
    if (score.value < 0 || score.playerId.empty()) {
      engine::LogError("GameServices : a score of board \"" + std::string(i_board) + "\" in " + _path.string() +
                       " holds " + std::to_string(score.value) + "; it is skipped");
      continue;
    }
    scores.push_back(std::move(score));
  }
  return scores;
}

// An empty result has two meanings that o_error separates: false means that no such saved game is
// stored, true that it could not be read. Callers need the difference so as not to take an
// unreadable game for a new one.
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
  SavedGame game{stmt.ColumnBlob(0), stmt.ColumnText(1), stmt.ColumnReal(2), stmt.ColumnInt(3)};
  // isfinite is needed because NaN < 0.0 is false and would slip through. Only the bad field is
  // replaced, say -3.5 by 0; the game's bytes are still returned.
  if (!std::isfinite(game.playedSeconds) || game.playedSeconds < 0.0) {
    engine::LogError("GameServices : \"played_seconds\" of saved game \"" + std::string(i_name) + "\" in " +
                     _path.string() + " holds " + std::to_string(game.playedSeconds) + "; 0 is used");
    game.playedSeconds = 0.0;
  }
  if (game.modifiedMs < 0) {
    engine::LogError("GameServices : \"modified_ms\" of saved game \"" + std::string(i_name) + "\" in " +
                     _path.string() + " holds " + std::to_string(game.modifiedMs) + "; 0 is used");
    game.modifiedMs = 0;
  }
  return game;
}

// Replaces the whole row for this player and name, so i_game must carry every field, not just the
// changed ones. The single statement is its own transaction: if it fails, the earlier version
// stays, and on success it is committed under the full sync set in TryOpen.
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
