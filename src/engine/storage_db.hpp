#pragma once
// The SQLite file underneath the save store and the preferences store: opening with a
// health check, the store's layout migrations, moving a damaged file aside, rotating
// backups made with the online backup API, and the exact encoding of stored values.
// Internal to engine/; game code uses SaveStore and PlayerPrefs.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/save_store.hpp"

namespace engine {

// One prepared statement; keys and values are always bound, never pasted into SQL.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* i_db, const char* i_sql);
  ~Statement();
  Statement(Statement&& i_other) noexcept;
  Statement& operator=(Statement&& i_other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return _stmt != nullptr; }
  sqlite3_stmt* Get() const { return _stmt; }
  // Clears the bindings and rewinds, ready for the next use.
  void Reset();

  void BindText(int i_index, std::string_view i_text);
  void BindInt(int i_index, int64_t i_value);
  void BindBlob(int i_index, std::string_view i_bytes);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();

 private:
  sqlite3_stmt* _stmt = nullptr;
};

// A layout change of the store's own table, applied in order by user_version.
struct SchemaMigration {
  int toVersion;
  const char* what;
  const char* sql;
};

// The store's migrations, oldest first; the last one's version is SaveStore::kSchemaVersion.
std::span<const SchemaMigration> StoreMigrations();

// Brings the database from its user_version up to the last migration's version, each step
// in its own transaction with its version bump. SQLITE_OK, or the failing step's code (that
// step rolled back, the earlier ones kept) with the reason in o_error.
int MigrateSchema(sqlite3* i_db, std::span<const SchemaMigration> i_migrations,
                  std::string& o_error);

// -1 when it cannot be read.
int ReadUserVersion(sqlite3* i_db);

// Exact bit encodings of floating values as blobs (big-endian IEEE 754).
std::string EncodeDouble(double i_value);
std::string EncodeFloat(float i_value);
std::optional<double> DecodeDouble(std::string_view i_bytes);
std::optional<float> DecodeFloat(std::string_view i_bytes);

class StorageDb {
 public:
  struct Options {
    int busyTimeoutMs = 1000;
    bool autoBackup = true;
    // The save journal: a small WAL, never restored from or backed up.
    bool wal = false;
    // A file without this key (or without any value when none) counts as holding no save.
    const char* requiredKey = nullptr;
    // The fuzzer only, whose files are scratch copies nothing else opens: each connection
    // keeps its file locked until it closes (no lock calls per transaction) and keeps its
    // rollback journal in memory, not in a file made and removed at each transaction. A
    // crash may then damage a file, so the game never sets it.
    bool scratch = false;
  };
  // Shared by the save store and the preferences store.
  static Options& DefaultOptions();

  // Opens the database at i_path, checking, migrating and recovering it as needed.
  // i_label names the store in log lines ("SaveStore", "PlayerPrefs"). With i_create false
  // an absent file stays absent (the result has no connection and the state CLOSED).
  // o_state tells what happened; the result holds a connection only when the file is usable.
  static std::unique_ptr<StorageDb> Open(const std::filesystem::path& i_path,
                                         std::string_view i_label, bool i_create,
                                         const Options& i_options, SaveFileState& o_state);

  ~StorageDb();
  StorageDb(const StorageDb&) = delete;
  StorageDb& operator=(const StorageDb&) = delete;

  sqlite3* Handle() const { return _db; }
  const std::filesystem::path& Path() const { return _path; }
  // Runs SQL without results; false (and the error text) on failure.
  bool Exec(const char* i_sql, std::string* o_error = nullptr);
  std::string LastError() const;

  // Rotates "<file>.bak1".."<file>.bak3" and writes a fresh "<file>.bak1" of this database.
  bool CreateBackup(std::string_view i_label);

  static std::filesystem::path BackupPath(const std::filesystem::path& i_path, int i_index);
  // Replaces the (closed) file at i_path by its newest good backup; the backup's index, or
  // none when there is no good one.
  static std::optional<int> RestoreNewestBackup(const std::filesystem::path& i_path,
                                                std::string_view i_label);
  // A backup that opens cleanly and holds at least one value.
  static bool HasGoodBackup(const std::filesystem::path& i_path);
  // Makes a rename in the folder durable.
  static bool SyncDir(const std::filesystem::path& i_dir);
  // Backups of any database of ours (the game services' file too): rotates
  // "<file>.bak1".."<file>.bak3" and writes a fresh "<file>.bak1" of i_db.
  static bool BackUp(sqlite3* i_db, const std::filesystem::path& i_path, std::string_view i_label);
  // Copies the database i_source to i_target under a temporary name, synced, then renamed.
  static bool CopyInto(sqlite3* i_source, const std::filesystem::path& i_target, std::string& o_error);
  // Renames a damaged file (and its journal) to "<file>.corrupt-<n>"; the new path, or none.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& i_path);
  // Removes the file with its journal, WAL and shared-memory files.
  static bool RemoveFiles(const std::filesystem::path& i_path);
  // Failure codes that mean the file itself is bad.
  static bool IsDamageCode(int i_code);
  static bool IsBusyCode(int i_code);

 private:
  StorageDb(sqlite3* i_db, std::filesystem::path i_path) : _db(i_db), _path(std::move(i_path)) {}

  sqlite3* _db = nullptr;
  std::filesystem::path _path;
};

}  // namespace engine
