/*
 * Opens a SQLite file for a store and decides what to do when it is missing, damaged, locked or
 * too new. StorageDb::Open drives the work: TryOpen checks, migrates and configures a connection
 * and reports a Probe kind, and Open then hands the connection over, leaves the file alone, or
 * moves it aside and looks for a backup. Backups and restores share one pattern: copy into a
 * temporary name, close, then rename into place. Raw connections pass between the helpers by hand,
 * so whoever holds one must close it or give it to a StorageDb, whose destructor closes it.
 */
#include "engine/storage_db.hpp"

#include <bit>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "engine/log.hpp"
#include "engine/storage_faults.hpp"

namespace engine {
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// Statement

Statement::Statement(sqlite3* i_db, const char* i_sql) {
  // The length -1 reads the SQL up to its terminating zero, and PERSISTENT tells SQLite the
  // statement will be kept and reused. A failure is not thrown: it leaves _stmt null, so callers
  // test Ok().
  if (sqlite3_prepare_v3(i_db, i_sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(_stmt);
    _stmt = nullptr;
  }
}

// Finalizing null does nothing, so moved-from, default-built and failed statements need no special
// case.
Statement::~Statement() { sqlite3_finalize(_stmt); }

Statement::Statement(Statement&& i_other) noexcept : _stmt(i_other._stmt) {
  i_other._stmt = nullptr;
}

// Assigning an empty Statement() is how this code finalizes a statement early, before its
// connection is closed or used for the next step. The self-assignment test keeps the statement
// from being finalized and then kept.
Statement& Statement::operator=(Statement&& i_other) noexcept {
  if (this != &i_other) {
    sqlite3_finalize(_stmt);
    _stmt = i_other._stmt;
    i_other._stmt = nullptr;
  }
  return *this;
}

void Statement::Reset() {
  if (!_stmt) return;
  // A reset alone keeps the old bindings, so they are cleared separately; otherwise a parameter
  // left unbound next time would reuse the previous value.
  sqlite3_reset(_stmt);
  sqlite3_clear_bindings(_stmt);
}

// Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite take its own copy, so i_text need
// only live until this call returns.
void Statement::BindText(int i_index, std::string_view i_text) {
  // A null pointer would bind NULL instead of the empty text.
  sqlite3_bind_text64(_stmt, i_index, i_text.data() ? i_text.data() : "", i_text.size(),
                      SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::BindInt(int i_index, int64_t i_value) {
  sqlite3_bind_int64(_stmt, i_index, i_value);
}

void Statement::BindBlob(int i_index, std::string_view i_bytes) {
  sqlite3_bind_blob64(_stmt, i_index, i_bytes.data(), i_bytes.size(), SQLITE_TRANSIENT);
}

// Without a statement the result is an error code, so a caller comparing it with SQLITE_ROW or
// SQLITE_DONE takes its failure path.
int Statement::Step() { return _stmt ? sqlite3_step(_stmt) : SQLITE_MISUSE; }

// ---------------------------------------------------------------------------------------
// Layout and migrations

namespace {

// Version 0 is a database without the values table (a new file, or one made by hand).
constexpr SchemaMigration kMigrations[] = {
    {1, "values table",
     "CREATE TABLE IF NOT EXISTS kv("
     "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID"},
};
// Ties the table to the version TryOpen accepts: adding a migration without raising
// kSchemaVersion, or the reverse, stops the build.
static_assert(std::size(kMigrations) > 0 &&
              std::end(kMigrations)[-1].toVersion == SaveStore::kSchemaVersion);

int ExecCode(sqlite3* i_db, const char* i_sql, std::string* o_error) {
  char* message = nullptr;
  int rc = sqlite3_exec(i_db, i_sql, nullptr, nullptr, &message);
  // SQLite may fail without giving a message, so the code's general text stands in. On success
  // o_error is left as it was.
  if (rc != SQLITE_OK && o_error) *o_error = message ? message : sqlite3_errstr(rc);
  // The message belongs to SQLite's allocator and must be freed there; freeing null is harmless.
  sqlite3_free(message);
  return rc;
}

}  // namespace

std::span<const SchemaMigration> StoreMigrations() { return kMigrations; }

// A new database reads as 0, which is why failure needs a negative value of its own.
int ReadUserVersion(sqlite3* i_db) {
  Statement st(i_db, "PRAGMA user_version");
  if (!st.Ok() || st.Step() != SQLITE_ROW) return -1;
  return sqlite3_column_int(st.Get(), 0);
}

int MigrateSchema(sqlite3* i_db, std::span<const SchemaMigration> i_migrations,
                  std::string& o_error) {
  int version = ReadUserVersion(i_db);
  if (version < 0) {
    o_error = sqlite3_errmsg(i_db);
    int rc = sqlite3_errcode(i_db);
    // The caller takes SQLITE_OK as migrated, so an unread version must come back as an error even
    // if the connection recorded none.
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
  }
  for (const SchemaMigration& step : i_migrations) {
    // A file at version 0 runs the step to 1, since 1 <= 0 is false; a file already at 1 skips it
    // and is not written to. The table must stay in ascending order for this test to work.
    if (step.toVersion <= version) continue;
    std::string error;
    // IMMEDIATE takes the write lock at once, so another writer shows up here, before the step has
    // changed anything.
    int rc = ExecCode(i_db, "BEGIN IMMEDIATE", &error);
    if (rc == SQLITE_OK) rc = ExecCode(i_db, step.sql, &error);
    if (rc == SQLITE_OK) {
      // The version is one of our own constants, never outside text.
      std::string bump = "PRAGMA user_version = " + std::to_string(step.toVersion);
      // The version is set inside the same transaction as the step, so a kill leaves either both
      // or neither.
      rc = ExecCode(i_db, bump.c_str(), &error);
    }
    if (rc == SQLITE_OK) rc = ExecCode(i_db, "COMMIT", &error);
    if (rc != SQLITE_OK) {
      // Autocommit is already on when BEGIN failed or SQLite rolled back by itself; a ROLLBACK
      // would then only fail.
      if (!sqlite3_get_autocommit(i_db)) ExecCode(i_db, "ROLLBACK", nullptr);
      o_error = "migration to layout " + std::to_string(step.toVersion) + " (" + step.what +
                ") failed: " + error;
      return rc;
    }
    version = step.toVersion;
  }
  return SQLITE_OK;
}

// ---------------------------------------------------------------------------------------
// Value encodings

std::string EncodeDouble(double i_value) {
  // Works on the bit pattern, so -0.0 and NaN payloads are kept. The lowest byte goes to the last
  // place first: 1.0 is 0x3FF0000000000000 and is stored as 3F F0 followed by six zero bytes.
  auto bits = std::bit_cast<uint64_t>(i_value);
  std::string bytes(8, '\0');
  for (int i = 7; i >= 0; --i, bits >>= 8) bytes[static_cast<size_t>(i)] = static_cast<char>(bits & 0xFF);
  return bytes;
}

std::string EncodeFloat(float i_value) {
  // The same layout in four bytes: 1.0f is 0x3F800000 and is stored as 3F 80 00 00.
  auto bits = std::bit_cast<uint32_t>(i_value);
  std::string bytes(4, '\0');
  for (int i = 3; i >= 0; --i, bits >>= 8) bytes[static_cast<size_t>(i)] = static_cast<char>(bits & 0xFF);
  return bytes;
}

std::optional<double> DecodeDouble(std::string_view i_bytes) {
  // The length tells the two encodings apart: a four-byte float blob is refused here instead of
  // being read as a wrong double.
  if (i_bytes.size() != 8) return std::nullopt;
  uint64_t bits = 0;
  // The cast to unsigned char matters where char is signed: a byte F0 would otherwise widen to a
  // negative number and set the bits already read above it.
  for (char c : i_bytes) bits = (bits << 8) | static_cast<unsigned char>(c);
  return std::bit_cast<double>(bits);
}

std::optional<float> DecodeFloat(std::string_view i_bytes) {
  if (i_bytes.size() != 4) return std::nullopt;
  uint32_t bits = 0;
  for (char c : i_bytes) bits = (bits << 8) | static_cast<unsigned char>(c);
  return std::bit_cast<float>(bits);
}

// ---------------------------------------------------------------------------------------
// Opening and recovery

namespace {

// What TryOpen found. OK is the one kind that comes with a connection, and DAMAGED the one on
// which Open moves the file aside; LOCKED, NEWER and UNREADABLE leave it where it is.
enum class Probe { OK, ABSENT, DAMAGED, LOCKED, NEWER, UNREADABLE };

// The db pointer is not closed by this struct: the receiver closes it or passes it to a StorageDb.
// It is null for kinds other than OK.
struct ProbeResult {
  Probe kind = Probe::UNREADABLE;
  sqlite3* db = nullptr;
  std::string why;
};

fs::path WithSuffix(const fs::path& i_path, std::string_view i_suffix) {
  fs::path p = i_path;
  // Appends to the file name itself, so "a.db" with ".bak1" gives "a.db.bak1"; the / operator
  // would make a child path.
  p += std::string(i_suffix);
  return p;
}

bool Exists(const fs::path& i_path) {
  std::error_code ec;
  // The error_code overload does not throw on a file system error; a path that cannot be examined
  // counts as absent.
  return fs::exists(i_path, ec);
}

// Codes that are neither damage nor contention, such as a permission or I/O error, become
// UNREADABLE, so a passing system problem does not get a file moved aside.
Probe Classify(int i_code) {
  if (StorageDb::IsDamageCode(i_code)) return Probe::DAMAGED;
  if (StorageDb::IsBusyCode(i_code)) return Probe::LOCKED;
  return Probe::UNREADABLE;
}

// The reason is taken by value because callers pass sqlite3_errmsg text, which belongs to the
// connection closed here. The v2 close also accepts a statement still in scope in the caller: the
// connection is released once that is finalized.
ProbeResult Fail(sqlite3* i_db, Probe i_kind, std::string i_why) {
  sqlite3_close_v2(i_db);
  return ProbeResult{i_kind, nullptr, std::move(i_why)};
}

// Runs a health check; SQLITE_OK with an empty o_why when the file is sound.
int QuickCheck(sqlite3* i_db, std::string& o_why) {
  Statement st(i_db, "PRAGMA quick_check");
  // Preparing can already fail, because SQLite reads the schema for it.
  if (!st.Ok()) {
    o_why = sqlite3_errmsg(i_db);
    return sqlite3_errcode(i_db);
  }
  int rc = st.Step();
  if (rc != SQLITE_ROW) {
    o_why = sqlite3_errmsg(i_db);
    // The check gives at least one row, so finishing without one is treated as corruption.
    return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  }
  const unsigned char* first = sqlite3_column_text(st.Get(), 0);
  std::string result = first ? reinterpret_cast<const char*>(first) : "";
  if (result != "ok") {
    // A report can span several lines; joining them keeps the log entry on one.
    for (char& c : result)
      if (c == '\n') c = ';';
    o_why = "health check: " + result;
    return SQLITE_CORRUPT;
  }
  return SQLITE_OK;
}

// The steps depend on their order: health check before the version is trusted, version before
// migrating, migration before the table is looked for, and the journal mode last. Failure exits
// after the open go through Fail, which closes the connection.
ProbeResult TryOpen(const fs::path& i_path, bool i_create, int i_busyMs, bool i_readOnly = false,
                    bool i_wal = false, bool i_rejectForeign = false) {
  std::error_code ec;
  bool existed = fs::exists(i_path, ec);
  if (!existed && !i_create) return ProbeResult{Probe::ABSENT, nullptr, {}};
  // A folder or device under this name is reported as unreadable, so Open does not rename it.
  if (existed && !fs::is_regular_file(i_path, ec))
    return ProbeResult{Probe::UNREADABLE, nullptr, "not a regular file"};

  int flags = i_readOnly ? SQLITE_OPEN_READONLY
                         : SQLITE_OPEN_READWRITE | (i_create ? SQLITE_OPEN_CREATE : 0);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(i_path.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW,
                           StorageFaults::VfsName());
  // A failed open usually still returns a handle holding the error text, which must be closed; it
  // is null when SQLite could not allocate one.
  if (rc != SQLITE_OK) return Fail(db, Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db, 1);
  // Set before the first read, so the check and the migration also wait for a lock. With 0, as for
  // backups, a locked file fails at once.
  sqlite3_busy_timeout(db, i_busyMs);
  // Before the first read: the lock mode is taken when the file is first locked.
  const bool scratch = StorageDb::DefaultOptions().scratch;
  if (scratch)
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);

  std::string why;
  // Opening does not read the file's content, so a file that is not a database is first noticed
  // here.
  rc = QuickCheck(db, why);
  if (rc != SQLITE_OK) return Fail(db, Classify(rc), why);

  int version = ReadUserVersion(db);
  if (version < 0) return Fail(db, Classify(sqlite3_errcode(db)), sqlite3_errmsg(db));
  if (version > SaveStore::kSchemaVersion)
    return Fail(db, Probe::NEWER, "layout " + std::to_string(version));
  // With a backup at hand, or when probing a backup, a version 0 file holding one table "users"
  // counts 1 and is refused. A new, empty file counts 0 and goes on.
  if (version == 0 && (i_rejectForeign || i_readOnly)) {
    // A database of someone else's (tables of its own, none of ours) is not a save of ours.
    Statement tables(db, "SELECT count(*) FROM sqlite_master WHERE name <> 'kv'");
    if (tables.Ok() && tables.Step() == SQLITE_ROW && sqlite3_column_int(tables.Get(), 0) > 0) {
      tables = Statement();
      return Fail(db, Probe::DAMAGED, "a database of another layout");
    }
  }
  if (version < SaveStore::kSchemaVersion) {
    // A read-only connection cannot migrate, so a backup below the current layout is not used.
    if (i_readOnly) return Fail(db, Probe::DAMAGED, "layout " + std::to_string(version));
    rc = MigrateSchema(db, StoreMigrations(), why);
    if (rc != SQLITE_OK) return Fail(db, Classify(rc), why);
  }
  {
    // Preparing is enough to resolve the table and its three columns; the version number alone
    // does not prove they exist.
    Statement probe(db, "SELECT key, type, value FROM kv LIMIT 0");
    if (!probe.Ok()) return Fail(db, Probe::DAMAGED, "no values table");
  }
  if (!i_readOnly && !scratch) {
    // The save files use a rollback journal: no WAL that grows before its checkpoint, and
    // nothing beside the file between commits. The save journal itself is a WAL kept small
    // (one sync per save point, checkpointed every 256 pages, trimmed to 256 KiB after).
    Statement mode(db, i_wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
    rc = mode.Ok() ? mode.Step() : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) return Fail(db, Classify(rc), sqlite3_errmsg(db));
    mode = Statement();
    if (ExecCode(db, "PRAGMA synchronous=FULL", &why) != SQLITE_OK)
      return Fail(db, Probe::UNREADABLE, why);
    if (i_wal && ExecCode(db,
                          "PRAGMA wal_autocheckpoint=256; PRAGMA journal_size_limit=262144",
                          &why) != SQLITE_OK)
      return Fail(db, Probe::UNREADABLE, why);
  }
  return ProbeResult{Probe::OK, db, {}};
}

std::string Quote(const fs::path& i_path) {
  const std::string& text = i_path.native();
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '"').append(text).append(1, '"');
  return quoted;
}

}  // namespace

// The object is shared and can be changed, and TryOpen reads scratch from here, not from the
// options given to Open. It must therefore be set before files are opened.
StorageDb::Options& StorageDb::DefaultOptions() {
  static Options options;
  return options;
}

bool StorageDb::IsDamageCode(int i_code) {
  // Connections use extended codes, whose low byte is the primary one: SQLITE_CORRUPT_INDEX is
  // 779, and 779 & 0xFF is 11, SQLITE_CORRUPT.
  int primary = i_code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

bool StorageDb::IsBusyCode(int i_code) {
  int primary = i_code & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Index 1 is the newest backup; higher indexes are older.
fs::path StorageDb::BackupPath(const fs::path& i_path, int i_index) {
  return WithSuffix(i_path, ".bak" + std::to_string(i_index));
}

std::optional<fs::path> StorageDb::MoveAside(const fs::path& i_path) {
  fs::path target;
  for (int n = 1;; ++n) {
    target = WithSuffix(i_path, ".corrupt-" + std::to_string(n));
    // The side files are checked too: a stray "-wal" or "-journal" under the chosen name would be
    // taken by SQLite as part of the moved database.
    if (!Exists(target) && !Exists(WithSuffix(target, "-wal")) &&
        !Exists(WithSuffix(target, "-journal")))
      break;
    if (n > 100000) return std::nullopt;
  }
  std::error_code ec;
  // The main file goes first, so if its rename fails nothing has moved and the caller can leave
  // everything in place.
  fs::rename(i_path, target, ec);
  if (ec) return std::nullopt;
  // The journal may hold the last writes; keep it beside the file it belongs to.
  for (std::string_view suffix : {"-wal", "-journal"}) {
    fs::path journal = WithSuffix(i_path, suffix);
    if (Exists(journal)) fs::rename(journal, WithSuffix(target, suffix), ec);
  }
  // The shared-memory file is just an index of the WAL, which SQLite rebuilds, so it is not worth
  // keeping.
  fs::remove(WithSuffix(i_path, "-shm"), ec);
  return target;
}

// Side files go first, so that a journal is not left behind for a later file of the same name. The
// result depends on the main file alone, and one that was already absent counts as removed.
bool StorageDb::RemoveFiles(const fs::path& i_path) {
  std::error_code ec;
  for (std::string_view suffix : {"-wal", "-shm", "-journal"})
    fs::remove(WithSuffix(i_path, suffix), ec);
  fs::remove(i_path, ec);
  return !Exists(i_path);
}

bool StorageDb::SyncDir(const fs::path& i_dir) {
  // The parent path of a bare file name is empty and stands for the current folder.
  int fd = ::open(i_dir.empty() ? "." : i_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool StorageDb::HasGoodBackup(const fs::path& i_path) {
  for (int i = 1; i <= SaveStore::kBackupCount; ++i) {
    fs::path backup = BackupPath(i_path, i);
    if (!Exists(backup)) continue;
    // Opened read-only, so the probe does not alter the backup, and without waiting, so a locked
    // one is passed over.
    ProbeResult source = TryOpen(backup, false, 0, true);
    if (source.kind != Probe::OK) continue;
    Statement rows(source.db, "SELECT 1 FROM kv LIMIT 1");
    bool any = rows.Ok() && rows.Step() == SQLITE_ROW;
    rows = Statement();
    sqlite3_close_v2(source.db);
    if (any) return true;
  }
  return false;
}

std::optional<int> StorageDb::RestoreNewestBackup(const fs::path& i_path,
                                                  std::string_view i_label) {
  // Goes from newest to oldest. With ".bak1" damaged and ".bak2" good, the result is 2, and both
  // backups stay where they are.
  for (int i = 1; i <= SaveStore::kBackupCount; ++i) {
    fs::path backup = BackupPath(i_path, i);
    if (!Exists(backup)) continue;
    ProbeResult source = TryOpen(backup, false, 0, true);
    if (source.kind == Probe::OK) {
      // An empty backup is no better than the empty file it would replace.
      Statement rows(source.db, "SELECT 1 FROM kv LIMIT 1");
      if (!rows.Ok() || rows.Step() != SQLITE_ROW) {
        // The statement is finalized before its connection closes, and the result is then turned
        // into a failure so that the branch below logs it and goes on.
        rows = Statement();
        sqlite3_close_v2(source.db);
        source = ProbeResult{Probe::DAMAGED, nullptr, "it holds no values"};
      }
    }
    if (source.kind != Probe::OK) {
      LogWarning(std::string(i_label) + " : backup " + Quote(backup) + " is not usable (" +
                 source.why + "); trying an older one");
      continue;
    }
    // Copied under a temporary name, synced, then renamed into place: a kill meanwhile
    // leaves the backups as they were and no half-restored file.
    std::string error;
    const bool restored = CopyInto(source.db, i_path, error);
    sqlite3_close_v2(source.db);
    if (restored) return i;
    LogWarning(std::string(i_label) + " : could not restore " + Quote(backup) + " (" + error +
               ")");
  }
  return std::nullopt;
}

namespace {

// True when the file holds at least one value (and i_requiredKey, when given).
bool HoldsSave(sqlite3* i_db, const char* i_requiredKey) {
  Statement st(i_db, i_requiredKey ? "SELECT 1 FROM kv WHERE key = ?1" : "SELECT 1 FROM kv LIMIT 1");
  // A query that cannot run counts as holding no save, as does a step that ends in an error.
  if (!st.Ok()) return false;
  if (i_requiredKey) st.BindText(1, i_requiredKey);
  return st.Step() == SQLITE_ROW;
}

}  // namespace

std::unique_ptr<StorageDb> StorageDb::Open(const fs::path& i_path, std::string_view i_label,
                                           bool i_create, const Options& i_options,
                                           SaveFileState& o_state) {
  const std::string label(i_label);
  const bool existed = Exists(i_path);
  // A WAL store skips the missing-file restore, the emptiness test and the backup; when damaged,
  // it goes straight to a fresh file.
  const bool canRestore = !i_options.wal;
  // A file that is gone while a good backup of it exists (a kill amid a restore, a file
  // lost by the system) comes back from the backup instead of starting over.
  if (!existed && canRestore && HasGoodBackup(i_path)) {
    if (auto index = RestoreNewestBackup(i_path, i_label)) {
      // The restored copy goes through the normal open, so it is checked and configured like
      // another save file. Returning here also skips CreateBackup, so the restore does not rotate
      // the backups.
      ProbeResult restored = TryOpen(i_path, true, i_options.busyTimeoutMs);
      if (restored.kind == Probe::OK) {
        o_state = SaveFileState::RESTORED;
        LogError(label + " : " + Quote(i_path) + " is missing; restored the backup " +
                 Quote(BackupPath(i_path, *index)));
        return std::unique_ptr<StorageDb>(new StorageDb(restored.db, i_path));
      }
      // The pointer is null after a failed probe, and closing null does nothing. Control then
      // falls through to the ordinary open.
      sqlite3_close_v2(restored.db);
    }
  }
  // A database of another layout is adopted (our table added beside its own) unless a good
  // backup of ours is there to come back to.
  const bool backedUp = existed && canRestore && HasGoodBackup(i_path);
  ProbeResult probe =
      TryOpen(i_path, i_create, i_options.busyTimeoutMs, false, i_options.wal, backedUp);
  // A file just created is naturally empty, so this test is for files that existed before.
  if (probe.kind == Probe::OK && existed && canRestore && !HoldsSave(probe.db, i_options.requiredKey)) {
    // Empty, or without its version stamp: worth less than a good backup.
    if (backedUp) {
      // Closed before the file is renamed, then relabelled as damaged so that it takes the same
      // move-aside and restore path below.
      sqlite3_close_v2(probe.db);
      probe = ProbeResult{Probe::DAMAGED, nullptr,
                          i_options.requiredKey
                              ? std::string("it holds no \"") + i_options.requiredKey + "\""
                              : std::string("it holds no values")};
    } else {
      // Returns before the switch, so an empty file does not push a good backup out of the
      // rotation.
      o_state = SaveFileState::OK;
      return std::unique_ptr<StorageDb>(new StorageDb(probe.db, i_path));
    }
  }
  switch (probe.kind) {
    case Probe::ABSENT:
      o_state = SaveFileState::CLOSED;
      return nullptr;
    case Probe::OK: {
      o_state = SaveFileState::OK;
      std::unique_ptr<StorageDb> db(new StorageDb(probe.db, i_path));
      // Backups rotate only from a file that holds a save, never from an empty one.
      if (existed && i_options.autoBackup && canRestore) db->CreateBackup(i_label);
      return db;
    }
    case Probe::LOCKED:
      o_state = SaveFileState::LOCKED;
      LogError(label + " : " + Quote(i_path) + " is locked by another process (" + probe.why +
               "); it is left untouched and this run uses defaults for it");
      return nullptr;
    case Probe::NEWER:
      o_state = SaveFileState::UNSUPPORTED;
      LogError(label + " : " + Quote(i_path) + " was written by a newer version of the game (" +
               probe.why + "); it is left untouched and this run uses defaults for it");
      return nullptr;
    case Probe::UNREADABLE:
      o_state = SaveFileState::UNREADABLE;
      LogError(label + " : " + Quote(i_path) + " cannot be opened (" + probe.why +
               "); it is left untouched and this run uses defaults for it");
      return nullptr;
    case Probe::DAMAGED: break;
  }

  // Damaged: never write over it. Move it aside first, then bring back a backup.
  auto moved = MoveAside(i_path);
  if (!moved) {
    // Without the move, opening a new database here would write over the damaged one, so no
    // connection is given.
    o_state = SaveFileState::UNREADABLE;
    LogError(label + " : " + Quote(i_path) + " is damaged (" + probe.why +
             ") and could not be moved aside; it is left untouched and this run uses defaults "
             "for it");
    return nullptr;
  }
  if (auto index = canRestore ? RestoreNewestBackup(i_path, i_label) : std::nullopt) {
    ProbeResult restored = TryOpen(i_path, true, i_options.busyTimeoutMs);
    if (restored.kind == Probe::OK) {
      o_state = SaveFileState::RESTORED;
      LogError(label + " : " + Quote(i_path) + " is damaged (" + probe.why + "); moved it to " +
               Quote(*moved) + " and restored the backup " + Quote(BackupPath(i_path, *index)));
      return std::unique_ptr<StorageDb>(new StorageDb(restored.db, i_path));
    }
    // The restored copy did not open, so it is cleared away for a fresh start. The damaged
    // original is already under its new name, and the backups are not touched.
    RemoveFiles(i_path);
  }
  o_state = SaveFileState::RESET;
  LogError(label + " : " + Quote(i_path) + " is damaged (" + probe.why + "); moved it to " +
           Quote(*moved) + "; no good backup, so it starts from defaults");
  // A caller that did not ask for creation gets no connection, with the state still RESET.
  if (!i_create) return nullptr;
  ProbeResult fresh = TryOpen(i_path, true, i_options.busyTimeoutMs, false, i_options.wal);
  if (fresh.kind != Probe::OK) {
    o_state = SaveFileState::UNREADABLE;
    LogError(label + " : " + Quote(i_path) + " cannot be created (" + fresh.why + ")");
    return nullptr;
  }
  return std::unique_ptr<StorageDb>(new StorageDb(fresh.db, i_path));
}

// The v2 close lets statements outlive this object: SQLite frees the connection after the last one
// is finalized.
StorageDb::~StorageDb() { sqlite3_close_v2(_db); }

bool StorageDb::Exec(const char* i_sql, std::string* o_error) {
  return ExecCode(_db, i_sql, o_error) == SQLITE_OK;
}

std::string StorageDb::LastError() const { return sqlite3_errmsg(_db); }

bool StorageDb::CreateBackup(std::string_view i_label) { return BackUp(_db, _path, i_label); }

bool StorageDb::CopyInto(sqlite3* i_source, const fs::path& i_target, std::string& o_error) {
  fs::path temp = WithSuffix(i_target, ".restore");
  // Clears what an interrupted copy may have left, so the new copy starts from an empty file.
  RemoveFiles(temp);
  sqlite3* dest = nullptr;
  int rc = sqlite3_open_v2(temp.c_str(), &dest,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           StorageFaults::VfsName());
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(dest, 1000);
    ExecCode(dest, "PRAGMA synchronous=FULL", nullptr);
    sqlite3_backup* copy = sqlite3_backup_init(dest, "main", i_source, "main");
    if (copy) {
      // A page count of -1 copies the whole database in one call. Success is SQLITE_DONE, which is
      // why the tests below do not look for SQLITE_OK.
      rc = sqlite3_backup_step(copy, -1);
      sqlite3_backup_finish(copy);
    } else {
      rc = sqlite3_errcode(dest);
    }
    // The copied header carries the source's WAL mode; switching to DELETE leaves a single file
    // that can be renamed alone.
    if (rc == SQLITE_DONE) ExecCode(dest, "PRAGMA journal_mode=DELETE", nullptr);
  }
  // Read before the close, which frees the text. It is also set when the copy succeeds, so callers
  // should read it only after a false result.
  o_error = dest ? sqlite3_errmsg(dest) : sqlite3_errstr(rc);
  sqlite3_close_v2(dest);
  if (rc == SQLITE_DONE) {
    std::error_code ec;
    // The temporary file lies in the target's folder, so the rename replaces the target in one
    // step.
    fs::rename(temp, i_target, ec);
    if (!ec) {
      SyncDir(i_target.parent_path());
      return true;
    }
    o_error = ec.message();
  }
  RemoveFiles(temp);
  return false;
}

bool StorageDb::BackUp(sqlite3* i_db, const fs::path& i_path, std::string_view i_label) {
  // Written under a temporary name first, so a crash never costs the newest good backup.
  fs::path fresh = WithSuffix(i_path, ".bak-new");
  RemoveFiles(fresh);
  sqlite3* dest = nullptr;
  int rc = sqlite3_open_v2(fresh.c_str(), &dest,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           StorageFaults::VfsName());
  if (rc == SQLITE_OK) {
    sqlite3_backup* copy = sqlite3_backup_init(dest, "main", i_db, "main");
    if (copy) {
      rc = sqlite3_backup_step(copy, -1);
      sqlite3_backup_finish(copy);
    } else {
      rc = sqlite3_errcode(dest);
    }
    // A backup is one plain file: no WAL beside it.
    if (rc == SQLITE_DONE) ExecCode(dest, "PRAGMA journal_mode=DELETE", nullptr);
  }
  std::string error = dest ? sqlite3_errmsg(dest) : sqlite3_errstr(rc);
  sqlite3_close_v2(dest);
  // The rotation below starts only after a complete copy, so a failed one leaves the existing
  // backups as they were.
  if (rc != SQLITE_DONE) {
    RemoveFiles(fresh);
    LogWarning(std::string(i_label) + " : could not back up " + Quote(i_path) + " (" + error +
               ")");
    return false;
  }
  std::error_code ec;
  // Moves the oldest first so that none is overwritten before it has moved: with three backups,
  // ".bak2" becomes ".bak3", then ".bak1" becomes ".bak2", which frees ".bak1" for the new copy.
  // Missing ones are skipped.
  for (int i = SaveStore::kBackupCount; i > 1; --i) {
    fs::path older = BackupPath(i_path, i - 1);
    if (Exists(older)) fs::rename(older, BackupPath(i_path, i), ec);
  }
  fs::rename(fresh, BackupPath(i_path, 1), ec);
  if (ec) {
    LogWarning(std::string(i_label) + " : could not back up " + Quote(i_path) + " (" +
               ec.message() + ")");
    return false;
  }
  return true;
}

}  // namespace engine
