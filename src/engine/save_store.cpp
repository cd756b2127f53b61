#include "engine/save_store.hpp"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "engine/enum_names.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_journal.hpp"
#include "engine/save_store_reuse.hpp"
#include "engine/static_resets.hpp"
#include "engine/storage_db.hpp"
#include "engine/storage_faults.hpp"

namespace engine {
namespace {

using detail::JournalRow;
using detail::KeySet;
using detail::StoredValue;
using Row = StoredValue;

constexpr std::string_view kLabel = "SaveStore";

struct FileEntry {
  std::string name;
  std::filesystem::path path;
  std::unique_ptr<StorageDb> db;
  std::map<std::string, Row, std::less<>> rows;  // the file's values, as the game sees them
  KeySet dirty;   // changed since the last save point
  KeySet staged;  // in the journal, not yet in the file
  std::map<std::string, Row, std::less<>> disk;  // what the file itself holds
  bool rewrite = false;  // the file was replaced underneath: write every value at the fold
  SaveFileState state = SaveFileState::CLOSED;
  bool loaded = false;
  bool blocked = false;  // left untouched for the rest of the run
};

struct StoreState {
  std::map<std::string, FileEntry, std::less<>> files;  // by name
  std::set<std::string, std::less<>> refused;  // names already reported as unusable
  // The journal.
  std::filesystem::path journalPath;
  std::unique_ptr<StorageDb> journal;
  bool journalRead = false;
  std::map<std::string, std::vector<JournalRow>> replay;  // by file, until the file loads
  bool journalHasRows = false;
  // The save points.
  bool changed = false;          // a change waits for a save point
  bool requested = false;        // a durable save point is asked for at the end of this frame
  bool requestedInBackground = false;  // one that may commit while the game goes on
  float sinceChange = 0.f;       // unscaled seconds since the oldest waiting change
  float sinceDeep = 0.f;         // since the last deep save point
  SaveNotice health = SaveNotice::SAVING_AGAIN;
  std::function<void(SaveNotice, std::string_view)> notice;
  std::function<void(bool)> observer;
  // The rows of finished commits, kept for the next ones (with their strings' buffers), and
  // the largest list that held them.
  std::vector<JournalRow> spareRows;
  std::vector<JournalRow> spareList;
};

StoreState& S() {
  static StoreState state;
  // Each test gets a fresh data folder: drop the connections to the old one.
  static const bool s_reset = StaticResets::Register([] {
    // A clean restart, as after a quit: what changed is saved first (while its folder is
    // still there), then everything is closed.
    StorageFaults::SetMode(StorageFaults::Mode::NONE);
    StorageFaults::KillAfterWrites(0);
    std::error_code ec;
    if (std::filesystem::is_directory(DataDir(), ec)) {
      SaveStore::CloseAll();
    } else {
      SaveStore::Discard();
    }
    SaveStore::SetNoticeHandler({});
    SaveStore::SetCommitObserver({});
  });
  (void)s_reset;
  return state;
}

std::string Quote(std::string_view i_text) {
  std::string quoted;
  quoted.reserve(i_text.size() + 2);
  quoted.append(1, '"').append(i_text).append(1, '"');
  return quoted;
}

// Takes the result of the commit under way on the writer thread (waiting for it): before
// anything else touches the journal, or the state its rows came from.
void WaitForWriter();

void Notify(SaveNotice i_notice, std::string_view i_file) {
  if (S().notice) S().notice(i_notice, i_file);
}

// Save files are plain names inside the data folder.
bool IsPlainName(std::string_view i_name) {
  if (i_name.empty() || i_name == "." || i_name == "..") return false;
  for (char c : i_name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return i_name != SaveStore::kJournalName;
}

void RefuseOnce(const std::string& i_name, std::string_view i_reason) {
  if (S().refused.insert(i_name).second)
    LogError(std::string(kLabel) + " : " + Quote(i_name) + " " + std::string(i_reason) +
             "; it is not read or written");
}

bool Usable(const SaveSettings& i_file) {
  if (!IsPlainName(i_file.path)) {
    RefuseOnce(i_file.path, "is not a plain file name inside the data folder");
    return false;
  }
  if (i_file.IsEncrypted()) {
    RefuseOnce(i_file.path, "asks for encryption, which this build does not support");
    return false;
  }
  return true;
}

StorageDb::Options FileOptions() {
  StorageDb::Options options = StorageDb::DefaultOptions();
  options.requiredKey = SaveStore::kVersionKey;
  return options;
}

bool IsBlocking(SaveFileState i_state) {
  return i_state == SaveFileState::LOCKED || i_state == SaveFileState::UNSUPPORTED ||
         i_state == SaveFileState::UNREADABLE;
}

// --- the journal -------------------------------------------------------------------------

constexpr const char* kJournalSchema =
    "CREATE TABLE IF NOT EXISTS journal(file TEXT NOT NULL, key TEXT NOT NULL, "
    "type INTEGER NOT NULL, value, PRIMARY KEY(file, key)) WITHOUT ROWID";

Row ReadValue(sqlite3_stmt* i_st, int i_typeCol, int i_valueCol) {
  Row row;
  row.type = sqlite3_column_int(i_st, i_typeCol);
  row.storage = sqlite3_column_type(i_st, i_valueCol);
  if (row.storage == SQLITE_INTEGER) {
    row.integer = sqlite3_column_int64(i_st, i_valueCol);
  } else if (row.storage == SQLITE_BLOB || row.storage == SQLITE_TEXT) {
    const void* data = row.storage == SQLITE_BLOB ? sqlite3_column_blob(i_st, i_valueCol)
                                                  : sqlite3_column_text(i_st, i_valueCol);
    int size = sqlite3_column_bytes(i_st, i_valueCol);
    if (data && size > 0) row.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
  }
  return row;
}

void BindValue(Statement& i_st, int i_index, const Row& i_row) {
  switch (i_row.storage) {
    case SQLITE_INTEGER: i_st.BindInt(i_index, i_row.integer); break;
    case SQLITE_BLOB: i_st.BindBlob(i_index, i_row.bytes); break;
    case SQLITE_TEXT: i_st.BindText(i_index, i_row.bytes); break;
    default: break;  // NULL
  }
}

// Opens the journal (creating it only when i_create) and reads what a crash left in it.
StorageDb* Journal(bool i_create) {
  StoreState& s = S();
  if (s.journal) return s.journal.get();
  if (s.journalPath.empty()) s.journalPath = DataDir() / SaveStore::kJournalName;
  std::error_code ec;
  if (!i_create && !std::filesystem::exists(s.journalPath, ec)) {
    s.journalRead = true;
    return nullptr;
  }
  StorageDb::Options options = StorageDb::DefaultOptions();
  options.wal = true;
  options.autoBackup = false;
  SaveFileState state = SaveFileState::CLOSED;
  s.journal = StorageDb::Open(s.journalPath, "SaveJournal", true, options, state);
  if (!s.journal) return nullptr;
  std::string error;
  if (!s.journal->Exec(kJournalSchema, &error)) {
    LogError("SaveJournal : cannot use " + Quote(s.journalPath.string()) + " (" + error + ")");
    s.journal.reset();
    return nullptr;
  }
  if (!s.journalRead) {
    s.journalRead = true;
    Statement st(s.journal->Handle(), "SELECT file, key, type, value FROM journal");
    int rows = 0;
    while (st.Ok() && st.Step() == SQLITE_ROW) {
      JournalRow row;
      const unsigned char* file = sqlite3_column_text(st.Get(), 0);
      const unsigned char* key = sqlite3_column_text(st.Get(), 1);
      row.file = file ? reinterpret_cast<const char*>(file) : "";
      row.key = key ? reinterpret_cast<const char*>(key) : "";
      row.value = ReadValue(st.Get(), 2, 3);
      s.replay[row.file].push_back(std::move(row));
      ++rows;
    }
    if (rows > 0) {
      s.journalHasRows = true;
      Log("SaveJournal : " + std::to_string(rows) +
          " values of the last save point were not yet in their files; replaying them");
    }
  }
  return s.journal.get();
}

void ReadJournalOnce() {
  if (!S().journalRead) Journal(false);
}

void ApplyReplay(FileEntry& e) {
  ReadJournalOnce();
  auto it = S().replay.find(e.name);
  if (it == S().replay.end()) return;
  for (JournalRow& row : it->second) {
    if (row.value.type == 0) {
      e.rows.erase(row.key);
    } else {
      e.rows[row.key] = std::move(row.value);
    }
    e.staged.insert(row.key);
  }
  S().replay.erase(it);
}

// --- files -------------------------------------------------------------------------------

bool Prepare(FileEntry& e) {
  Statement st(e.db->Handle(), "SELECT key, type, value FROM kv");
  if (!st.Ok()) return false;
  int rc;
  while ((rc = st.Step()) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(st.Get(), 0);
    int size = sqlite3_column_bytes(st.Get(), 0);
    std::string name(key ? reinterpret_cast<const char*>(key) : "", static_cast<size_t>(size));
    e.rows[std::move(name)] = ReadValue(st.Get(), 1, 2);
  }
  e.disk = e.rows;
  return rc == SQLITE_DONE;
}

void OpenEntry(FileEntry& e, bool i_create) {
  SaveFileState state = SaveFileState::CLOSED;
  e.db = StorageDb::Open(e.path, kLabel, i_create, FileOptions(), state);
  if (e.state == SaveFileState::CLOSED || state != SaveFileState::CLOSED) e.state = state;
  if (IsBlocking(state)) {
    e.blocked = true;
    return;
  }
  if (state == SaveFileState::RESTORED) Notify(SaveNotice::RESTORED, e.name);
}

// The entry of a usable file, its values loaded (none when the file is absent); null when the
// name is unusable.
FileEntry* Use(const SaveSettings& i_file) {
  if (!Usable(i_file)) return nullptr;
  auto& files = S().files;
  auto it = files.find(i_file.path);
  if (it == files.end()) {
    it = files.emplace(i_file.path, FileEntry{}).first;
    it->second.name = i_file.path;
    it->second.path = DataDir() / i_file.path;
  }
  FileEntry& e = it->second;
  if (!e.loaded) {
    e.loaded = true;
    OpenEntry(e, false);
    if (e.db && !Prepare(e)) {
      LogError(std::string(kLabel) + " : " + Quote(e.path.string()) + " cannot be read (" +
               e.db->LastError() + "); it is left untouched and this run uses defaults for it");
      e.db.reset();
      e.rows.clear();
      e.disk.clear();
      e.state = SaveFileState::UNREADABLE;
      e.blocked = true;
    }
    if (!e.blocked) ApplyReplay(e);
  }
  return &e;
}

const Row* Find(std::string_view i_key, const SaveSettings& i_file) {
  FileEntry* e = Use(i_file);
  if (!e) return nullptr;
  auto it = e->rows.find(i_key);
  return it == e->rows.end() ? nullptr : &it->second;
}

// In place: a key written again keeps its entry and its text's buffer.
void Put(std::string_view i_key, const SaveSettings& i_file, SaveType i_type, int i_storage,
         int64_t i_integer, std::string_view i_bytes) {
  FileEntry* e = Use(i_file);
  if (!e) return;
  if (e->blocked) return;  // its opening said why, once
  auto it = e->rows.find(i_key);
  if (it == e->rows.end()) it = e->rows.emplace(std::string(i_key), Row{}).first;
  Row& row = it->second;
  row.type = static_cast<int>(i_type);
  row.storage = i_storage;
  row.integer = i_integer;
  row.bytes.assign(i_bytes);
  e->dirty.insert(i_key);
  detail::MarkChanged();
}

void PutInt(std::string_view i_key, const SaveSettings& i_file, SaveType i_type, int64_t i_value) {
  Put(i_key, i_file, i_type, SQLITE_INTEGER, i_value, {});
}

void PutBytes(std::string_view i_key, const SaveSettings& i_file, SaveType i_type, int i_storage,
              std::string_view i_bytes) {
  Put(i_key, i_file, i_type, i_storage, 0, i_bytes);
}

void Mismatch(std::string_view i_key, const SaveSettings& i_file, const Row& i_row,
              SaveType i_wanted) {
  auto stored = i_row.type >= 1 && i_row.type <= 5 ? ToString(static_cast<SaveType>(i_row.type))
                                                    : std::string_view("an unknown type");
  LogWarning(std::string(kLabel) + " : " + Quote(i_key) + " in " + Quote(i_file.path) +
             " holds " + std::string(stored) + ", read as " + std::string(ToString(i_wanted)) +
             "; the default is used");
}

bool Is(const Row& i_row, SaveType i_type, int i_storage) {
  return i_row.type == static_cast<int>(i_type) && i_row.storage == i_storage;
}

template <class T>
std::string Text(T i_value) {
  std::ostringstream out;
  out.precision(std::numeric_limits<T>::max_digits10);
  out << i_value;
  return out.str();
}

template <class T>
T Checked(std::string_view i_key, T i_value, T i_default, T i_min, T i_max,
          const SaveSettings& i_file) {
  bool bad = !(i_value >= i_min && i_value <= i_max);
  if constexpr (std::is_floating_point_v<T>) bad = bad || !std::isfinite(i_value);
  if (!bad) return i_value;
  LogError(std::string(kLabel) + " : " + Quote(i_key) + " in " + Quote(i_file.path) + " holds " +
           Text(i_value) + ", outside " + Text(i_min) + " .. " + Text(i_max) + "; the default " +
           Text(i_default) + " is used");
  return i_default;
}

bool RefuseNonFinite(std::string_view i_key, const SaveSettings& i_file, double i_value) {
  if (std::isfinite(i_value)) return false;
  LogError(std::string(kLabel) + " : refused to write " + Text(i_value) + " as " + Quote(i_key) +
           " in " + Quote(i_file.path) + "; the previous value is kept");
  return true;
}

}  // namespace

namespace detail {

void MarkChanged() {
  StoreState& s = S();
  if (!s.changed) {
    s.changed = true;
    s.sinceChange = 0.f;
  }
}

std::vector<JournalRow> TakeReplay(const std::string& i_file) {
  WaitForWriter();
  ReadJournalOnce();
  std::vector<JournalRow> rows;
  auto it = S().replay.find(i_file);
  if (it != S().replay.end()) {
    rows = std::move(it->second);
    S().replay.erase(it);
    return rows;
  }
  // Taken before (the preferences were reloaded as after a kill): what the journal holds now.
  StorageDb* journal = S().journal.get();
  if (!journal) return rows;
  Statement st(journal->Handle(), "SELECT key, type, value FROM journal WHERE file = ?1");
  st.BindText(1, i_file);
  while (st.Ok() && st.Step() == SQLITE_ROW) {
    JournalRow row;
    row.file = i_file;
    const unsigned char* key = sqlite3_column_text(st.Get(), 0);
    row.key = key ? reinterpret_cast<const char*>(key) : "";
    row.value = ReadValue(st.Get(), 1, 2);
    rows.push_back(std::move(row));
  }
  return rows;
}

JournalRow& AppendRow(std::vector<JournalRow>& io_rows) {
  std::vector<JournalRow>& spare = S().spareRows;
  if (spare.empty()) {
    JournalRow& row = io_rows.emplace_back();
    row.key.reserve(KeySet::kKeyRoom);
    return row;
  }
  io_rows.push_back(std::move(spare.back()));
  spare.pop_back();
  return io_rows.back();
}

}  // namespace detail

namespace {

// --- save points -------------------------------------------------------------------------

SaveNotice Classify(int i_code, int i_errno) {
  int primary = i_code & 0xFF;
  if (primary == SQLITE_FULL || i_errno == ENOSPC || i_errno == EDQUOT) return SaveNotice::DISK_FULL;
  if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH ||
      i_errno == EROFS || i_errno == EACCES || i_errno == EPERM)
    return SaveNotice::READ_ONLY;
  if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_ERROR) {
    // A file that could not be made or grown: look at the folder itself.
    struct statvfs fs {};
    if (StorageFaults::GetMode() == StorageFaults::Mode::DISK_FULL ||
        (::statvfs(DataDir().c_str(), &fs) == 0 &&
         static_cast<unsigned long long>(fs.f_bavail) * fs.f_bsize < (1ull << 20)))
      return SaveNotice::DISK_FULL;
    // A journal that cannot be made: most often a folder we may not write to.
    if (::access(DataDir().c_str(), W_OK) != 0 ||
        StorageFaults::GetMode() == StorageFaults::Mode::READ_ONLY)
      return SaveNotice::READ_ONLY;
  }
  return SaveNotice::FAILING;
}

void Failed(std::string_view i_what, int i_code, int i_errno) {
  StoreState& s = S();
  SaveNotice kind = Classify(i_code, i_errno);
  if (s.health == kind) return;  // told already
  s.health = kind;
  LogError(std::string(kLabel) + " : " + std::string(i_what) + " (" + sqlite3_errstr(i_code) +
           "); every change stays in memory and is tried again at the next save point");
  Notify(kind, "");
}

void Worked() {
  StoreState& s = S();
  if (s.health == SaveNotice::SAVING_AGAIN) return;
  s.health = SaveNotice::SAVING_AGAIN;
  Log(std::string(kLabel) + " : saving works again");
  Notify(SaveNotice::SAVING_AGAIN, "");
}

int SystemErrno(StorageDb* i_db) { return i_db ? sqlite3_system_errno(i_db->Handle()) : 0; }

bool SameRow(const Row& i_a, const Row& i_b) {
  return i_a.type == i_b.type && i_a.storage == i_b.storage && i_a.integer == i_b.integer &&
         i_a.bytes == i_b.bytes;
}

// --- folds: the journal's values into the files ------------------------------------------

// A file's share of a whole fold. A file that does not exist yet (and has no backups, so
// there is nothing to restore or rotate) is made where the fold runs, on the writer thread.
struct FileFold {
  detail::FoldWork work;
  bool create = false;
  std::filesystem::path path;
  StorageDb::Options options;
  std::unique_ptr<StorageDb> created;
  SaveFileState createdState = SaveFileState::CLOSED;
};

bool IsFresh(const FileEntry& e) {
  std::error_code ec;
  if (std::filesystem::exists(e.path, ec) || ec) return false;
  for (int i = 1; i <= SaveStore::kBackupCount; ++i)
    if (std::filesystem::exists(StorageDb::BackupPath(e.path, i), ec) || ec) return false;
  return true;
}

// What one file's fold writes: its staged keys (with those of i_committing, a journal
// commit that runs first in the same job), leaving out values the file already holds.
// Main thread: it may open the file, or leave a new one to o_fold to create.
detail::FoldWork FoldWorkOf(FileEntry& e, const std::vector<JournalRow>& i_committing,
                            FileFold* o_fold = nullptr) {
  detail::FoldWork work;
  work.file = e.name;
  std::set<std::string, std::less<>> keys(e.staged.begin(), e.staged.end());
  for (const JournalRow& row : i_committing)
    if (row.file == e.name) keys.insert(row.key);
  if (keys.empty() && !e.rewrite) return work;
  if (!e.db && !e.blocked && o_fold && IsFresh(e)) {
    o_fold->create = true;
    o_fold->path = e.path;
    o_fold->options = FileOptions();
    work.rewrite = true;
    work.keys.assign(keys.begin(), keys.end());
    for (const auto& [key, row] : e.rows) work.rows.push_back(JournalRow{e.name, key, row});
    return work;
  }
  if (!e.db) {
    OpenEntry(e, true);
    if (!e.db) {
      work.rc = e.blocked ? SQLITE_OK : SQLITE_CANTOPEN;
      return work;
    }
    // A file that came back (or appeared) underneath: memory is the whole truth.
    e.rewrite = true;
  }
  work.db = e.db.get();
  work.rewrite = e.rewrite;
  work.keys.assign(keys.begin(), keys.end());
  if (work.rewrite) {
    for (const auto& [key, row] : e.rows) work.rows.push_back(JournalRow{e.name, key, row});
    return work;
  }
  for (const std::string& key : work.keys) {
    auto now = e.rows.find(key);
    auto held = e.disk.find(key);
    const bool inMemory = now != e.rows.end();
    const bool inFile = held != e.disk.end();
    // Changed and changed back, or deleted before it ever reached the file: nothing to write.
    if (!inMemory && !inFile) continue;
    if (inMemory && inFile && SameRow(now->second, held->second)) continue;
    work.rows.push_back(JournalRow{e.name, key, inMemory ? now->second : Row{}});
  }
  return work;
}

// One transaction of the file with the work's values. Runs on the writer thread or the main
// thread: it touches the work and its connection only, and logs nothing.
int WriteFold(detail::FoldWork& io_work) {
  if (!io_work.db || (io_work.rows.empty() && !io_work.rewrite)) return SQLITE_OK;
  StorageDb& file = *io_work.db;
  sqlite3* db = file.Handle();
  int rc = file.Exec("BEGIN IMMEDIATE") ? SQLITE_OK : sqlite3_extended_errcode(db);
  if (rc == SQLITE_OK && io_work.rewrite && !file.Exec("DELETE FROM kv")) rc = sqlite3_extended_errcode(db);
  {
    Statement put(db,
                  "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                  "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement remove(db, "DELETE FROM kv WHERE key = ?1");
    if (rc == SQLITE_OK && !(put.Ok() && remove.Ok())) rc = sqlite3_extended_errcode(db);
    for (std::size_t i = 0; rc == SQLITE_OK && i < io_work.rows.size(); ++i) {
      const JournalRow& row = io_work.rows[i];
      const bool deleted = row.value.type == 0;
      Statement& st = deleted ? remove : put;
      st.Reset();
      st.BindText(1, row.key);
      if (!deleted) {
        st.BindInt(2, row.value.type);
        BindValue(st, 3, row.value);
      }
      if (st.Step() != SQLITE_DONE) rc = sqlite3_extended_errcode(db);
    }
  }
  if (rc == SQLITE_OK && !file.Exec("COMMIT")) rc = sqlite3_extended_errcode(db);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) file.Exec("ROLLBACK");
  return rc;
}

// A written fold: its keys are in the file now, and the file holds what the work wrote.
void SettleFold(FileEntry& e, const detail::FoldWork& i_work) {
  for (const std::string& key : i_work.keys) e.staged.erase(key);
  if (i_work.rewrite) {
    e.disk.clear();
    e.rewrite = false;
  }
  for (const JournalRow& row : i_work.rows) {
    if (row.value.type == 0) {
      e.disk.erase(row.key);
    } else {
      e.disk[row.key] = row.value;
    }
  }
}

// Writes the staged values of one file into it, in one transaction, on the main thread.
int FoldFile(FileEntry& e) {
  detail::FoldWork work = FoldWorkOf(e, {});
  if (work.rc != SQLITE_OK) return work.rc;
  work.rc = WriteFold(work);
  if (work.rc == SQLITE_OK) SettleFold(e, work);
  return work.rc;
}

// A whole fold: every file's work and the preferences', then the journal emptied once all of
// them are in their files.
struct FoldJob {
  std::vector<FileFold> files;
  detail::FoldWork prefs;
  int prefsRc = SQLITE_OK;    // of taking the preferences' work; SQLITE_BUSY: left untouched
  bool keepJournal = false;   // values for a file left untouched this run wait in it
  bool emptyJournal = false;  // the journal holds rows, to be dropped once all are written
  StorageDb* journal = nullptr;
  bool journalEmptied = false;
  int journalRc = SQLITE_OK;
  int journalErrno = 0;
};

// Main thread: every file and the preferences opened and their work copied.
FoldJob PrepareFold(const std::vector<JournalRow>& i_committing) {
  StoreState& s = S();
  // Values of files this run never opened still wait in the journal.
  ReadJournalOnce();
  std::vector<std::string> waiting;
  bool prefsWaiting = false;
  for (const auto& [name, rows] : s.replay) {
    if (name.empty()) {
      prefsWaiting = true;
    } else {
      waiting.push_back(name);
    }
  }
  for (const std::string& name : waiting) Use(SaveSettings(name));
  // The preferences too: loading them takes their rows, or emptying the journal would lose them.
  if (prefsWaiting) (void)PlayerPrefs::HasKey("");

  FoldJob job;
  job.files.reserve(s.files.size());
  for (auto& [name, e] : s.files) {
    FileFold& fold = job.files.emplace_back();
    fold.work = FoldWorkOf(e, i_committing, &fold);
  }
  job.prefsRc = detail::PrefsFoldBegin(job.prefs, i_committing);
  // A file left untouched (locked, newer) kept its journal rows out of memory: keep them.
  job.keepJournal = job.prefsRc == SQLITE_BUSY || !s.replay.empty();
  job.emptyJournal = s.journalHasRows || !i_committing.empty();
  job.journal = s.journal.get();
  return job;
}

// Writes the fold. Runs on the writer thread or the main thread (see WriteFold).
void RunFold(FoldJob& io_job) {
  bool all = true;
  for (FileFold& fold : io_job.files) {
    detail::FoldWork& work = fold.work;
    if (fold.create) {
      fold.created = StorageDb::Open(fold.path, kLabel, true, fold.options, fold.createdState);
      work.db = fold.created.get();
      if (!work.db) work.rc = SQLITE_CANTOPEN;
    }
    if (work.rc == SQLITE_OK) work.rc = WriteFold(work);
    all = all && work.rc == SQLITE_OK;
  }
  if (io_job.prefsRc == SQLITE_OK) {
    io_job.prefs.rc = WriteFold(io_job.prefs);
    all = all && io_job.prefs.rc == SQLITE_OK;
  } else if (io_job.prefsRc != SQLITE_BUSY) {
    all = false;
  }
  if (!all || io_job.keepJournal || !io_job.emptyJournal || !io_job.journal) return;
  if (!io_job.journal->Exec("DELETE FROM journal")) {
    io_job.journalRc = sqlite3_extended_errcode(io_job.journal->Handle());
    io_job.journalErrno = SystemErrno(io_job.journal);
    return;
  }
  io_job.journal->Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  io_job.journalEmptied = true;
}

// Main thread: what the fold did. A file found damaged is reopened (moved aside, its backup
// brought back) and written whole from memory; every failure is told.
bool FinishFold(FoldJob& io_job) {
  StoreState& s = S();
  bool all = true;
  for (FileFold& fold : io_job.files) {
    detail::FoldWork& work = fold.work;
    auto it = s.files.find(work.file);
    if (it == s.files.end()) continue;  // deleted since
    FileEntry& e = it->second;
    if (fold.create && !e.db) {
      // Made by the fold: the entry takes the connection, as OpenEntry would.
      if (e.state == SaveFileState::CLOSED || fold.createdState != SaveFileState::CLOSED)
        e.state = fold.createdState;
      if (IsBlocking(fold.createdState)) e.blocked = true;
      e.db = std::move(fold.created);
      if (!e.db && e.blocked) {
        io_job.keepJournal = true;  // left untouched: its values wait in the journal
        continue;
      }
    }
    int rc = work.rc;
    if (rc == SQLITE_OK) {
      if (work.db == e.db.get()) SettleFold(e, work);
      continue;
    }
    if (StorageDb::IsDamageCode(rc)) {
      e.db.reset();
      e.state = SaveFileState::CLOSED;
      rc = FoldFile(e);
    }
    if (rc != SQLITE_OK) {
      all = false;
      Failed("could not write " + Quote(work.file), rc, SystemErrno(e.db.get()));
    }
  }
  int prefs = io_job.prefsRc;
  if (prefs == SQLITE_OK) {
    if (io_job.prefs.rc == SQLITE_OK) {
      detail::PrefsFoldEnd(io_job.prefs);
    } else {
      prefs = detail::PrefsFold();  // again here, where a damaged prefs.db can be replaced
    }
  }
  if (prefs != SQLITE_OK && prefs != SQLITE_BUSY) {
    all = false;
    Failed("could not write the preferences", prefs, 0);
  }
  if (!all || io_job.keepJournal || !io_job.emptyJournal) return all;
  if (io_job.journalEmptied) {
    s.journalHasRows = false;
    return true;
  }
  if (io_job.journalRc == SQLITE_OK) {
    // Written only after a retry here: empty the journal now.
    StorageDb* journal = Journal(false);
    if (!journal) return true;
    if (journal->Exec("DELETE FROM journal")) {
      journal->Exec("PRAGMA wal_checkpoint(TRUNCATE)");
      s.journalHasRows = false;
      return true;
    }
    io_job.journalRc = sqlite3_extended_errcode(journal->Handle());
    io_job.journalErrno = SystemErrno(journal);
  }
  Failed("could not empty the save journal", io_job.journalRc, io_job.journalErrno);
  return false;
}

// One commit of the save journal: a snapshot of the changed values and what became of it;
// for a deep save point, the fold after it.
struct CommitJob {
  StorageDb* journal = nullptr;
  std::vector<JournalRow> rows;
  int rc = SQLITE_OK;
  int sysErrno = 0;
  std::optional<FoldJob> fold;
};

// The journal's transaction, and the fold when the job has one and the commit worked. Runs
// on the writer thread or the main thread: it touches the connections and the job only, and
// logs nothing.
void WriteJournal(CommitJob& io_job) {
  StorageDb* journal = io_job.journal;
  int rc = SQLITE_OK;
  if (!io_job.rows.empty()) {
    sqlite3* db = journal->Handle();
    rc = journal->Exec("BEGIN IMMEDIATE") ? SQLITE_OK : sqlite3_extended_errcode(db);
    if (rc == SQLITE_OK) {
      Statement put(db, "INSERT OR REPLACE INTO journal(file, key, type, value) VALUES(?1, ?2, ?3, ?4)");
      rc = put.Ok() ? SQLITE_OK : sqlite3_extended_errcode(db);
      for (std::size_t i = 0; rc == SQLITE_OK && i < io_job.rows.size(); ++i) {
        const JournalRow& row = io_job.rows[i];
        put.Reset();
        put.BindText(1, row.file);
        put.BindText(2, row.key);
        put.BindInt(3, row.value.type);
        BindValue(put, 4, row.value);
        if (put.Step() != SQLITE_DONE) rc = sqlite3_extended_errcode(db);
      }
      put = Statement();
      if (rc == SQLITE_OK && !journal->Exec("COMMIT")) rc = sqlite3_extended_errcode(db);
    }
    if (rc != SQLITE_OK) {
      io_job.sysErrno = SystemErrno(journal);
      if (!sqlite3_get_autocommit(db)) journal->Exec("ROLLBACK");
    }
  }
  io_job.rc = rc;
  // The files are written only once the journal holds every value: a kill in between is
  // replayed from it.
  if (rc == SQLITE_OK && io_job.fold) RunFold(*io_job.fold);
}

// The one commit that may run beside the game, on a writer thread of its own: handed over at
// a frame's save point, its result taken on the main thread. Between commits the thread
// waits for the next one (starting a thread per commit cost more than many a commit). Before
// a fork it finishes the commit under way and stops, so nothing idles across a fork (the
// child would find the journal mid-transaction with no thread to finish it); the next commit
// starts it again, in the parent and the child alike.
class JournalWriter {
 public:
  JournalWriter() { ::pthread_atfork([] { Instance().Stop(); }, nullptr, nullptr); }
  ~JournalWriter() { Stop(); }
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  static JournalWriter& Instance() {
    (void)S();  // the store outlives the writer: a commit still running at exit is joined first
    static JournalWriter s_writer;
    return s_writer;
  }

  // False when no thread could be started: the caller commits the job itself.
  bool Start(CommitJob& io_job) {
    if (!_thread.joinable()) {
      try {
        _thread = std::thread([this] { Loop(); });
      } catch (const std::system_error&) {
        return false;
      }
    }
    {
      std::lock_guard lock(_mutex);
      _job = std::move(io_job);
      _hasJob = true;
      _finished.store(false, std::memory_order_relaxed);
    }
    _wake.notify_all();
    _pending = true;
    return true;
  }
  // A commit was started and its result not yet taken.
  bool Pending() const { return _pending; }
  // Its result can be taken without waiting.
  bool Finished() const { return _pending && _finished.load(std::memory_order_acquire); }
  // Waits for the commit and hands back its job.
  CommitJob Take() {
    std::unique_lock lock(_mutex);
    _wake.wait(lock, [this] { return !_hasJob; });
    _pending = false;
    return std::move(_job);
  }

 private:
  void Loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [this] { return _hasJob || _stop; });
      if (!_hasJob) return;  // asked to stop, nothing under way
      // The main thread leaves the job alone until it is done.
      lock.unlock();
      WriteJournal(_job);
      lock.lock();
      _hasJob = false;
      _finished.store(true, std::memory_order_release);
      _wake.notify_all();
    }
  }
  // Lets the commit under way finish, then ends the thread.
  void Stop() {
    if (!_thread.joinable()) return;
    {
      std::lock_guard lock(_mutex);
      _stop = true;
    }
    _wake.notify_all();
    _thread.join();
    _stop = false;
  }

  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _hasJob = false;  // under _mutex
  bool _stop = false;    // under _mutex
  std::atomic<bool> _finished{false};
  bool _pending = false;  // main thread only
  CommitJob _job;
};

// Takes every change since the last save point out of the dirty sets: a copy of each
// changed value (a deleted key as a row of type 0).
std::vector<JournalRow> TakeChanges() {
  StoreState& s = S();
  std::vector<JournalRow> rows = std::move(s.spareList);
  rows.clear();
  for (auto& [name, e] : s.files) {
    for (const std::string& key : e.dirty) {
      JournalRow& row = detail::AppendRow(rows);
      row.file.assign(name);
      row.key.assign(key);
      auto it = e.rows.find(key);
      if (it == e.rows.end()) {
        detail::ClearValue(row.value);
      } else {
        detail::AssignValue(row.value, it->second);
      }
    }
    e.dirty.clear();
  }
  detail::PrefsTake(rows);
  return rows;
}

// A finished commit's rows, kept for the next commits.
void Recycle(std::vector<JournalRow>& io_rows) {
  StoreState& s = S();
  for (JournalRow& row : io_rows) s.spareRows.push_back(std::move(row));
  io_rows.clear();
  if (io_rows.capacity() > s.spareList.capacity()) s.spareList = std::move(io_rows);
}

// What a commit did with its rows: on disk now (staged for the files), or back among the
// changes for the next save point.
bool Settle(const CommitJob& i_job, std::string_view i_failure = "a save point failed") {
  StoreState& s = S();
  const bool ok = i_job.rc == SQLITE_OK;
  for (const JournalRow& row : i_job.rows) {
    if (row.file.empty()) continue;
    auto it = s.files.find(row.file);
    if (it == s.files.end()) continue;  // deleted meanwhile
    (ok ? it->second.staged : it->second.dirty).insert(row.key);
  }
  detail::PrefsSettle(i_job.rows, ok);
  if (!ok) {
    s.changed = true;
    s.sinceChange = 0.f;  // tried again after the next delay
    Failed(i_failure, i_job.rc, i_job.sysErrno);
    return false;
  }
  if (i_job.rows.empty()) return true;
  s.journalHasRows = true;
  if (s.observer) s.observer(true);
  Worked();
  return true;
}

// A job's whole result: the commit, then the fold it carried.
bool FinishJob(CommitJob& io_job) {
  if (!Settle(io_job)) return false;
  if (!io_job.fold) return true;
  if (!FinishFold(*io_job.fold)) return false;
  Worked();
  return true;
}

bool Finish(CommitJob i_job) {
  const bool ok = FinishJob(i_job);
  Recycle(i_job.rows);
  return ok;
}

// Takes the result of a commit under way on the writer thread, waiting for it if needed.
void WaitForWriter() {
  JournalWriter& writer = JournalWriter::Instance();
  if (writer.Pending()) (void)Finish(writer.Take());
}

// Starts a commit of every change since the last save point: the snapshot. None when there
// is nothing to commit, or when the journal cannot be opened (o_ok false, changes kept).
std::optional<CommitJob> BeginCommit(bool& o_ok) {
  o_ok = true;
  WaitForWriter();  // one commit at a time, in order
  CommitJob job;
  job.rows = TakeChanges();
  if (job.rows.empty()) {
    Recycle(job.rows);
    return std::nullopt;
  }
  if (S().observer) S().observer(false);
  job.journal = Journal(true);
  if (!job.journal) {
    job.sysErrno = errno;
    job.rc = SQLITE_CANTOPEN;
    o_ok = Settle(job, "the save journal cannot be opened");
    Recycle(job.rows);
    return std::nullopt;
  }
  return job;
}

// One transaction of the journal with every change since the last save point, durable on
// return when true.
bool CommitJournal() {
  bool ok = true;
  std::optional<CommitJob> job = BeginCommit(ok);
  if (!job) return ok;
  WriteJournal(*job);
  const bool settled = Settle(*job);
  Recycle(job->rows);
  return settled;
}

// The same handed to the writer thread: the game goes on while it syncs. Its result is
// taken at a later frame's end or by the next save point. A deep one also folds the journal
// into the files there, from a copy of their values taken now.
void CommitInBackground(bool i_deep) {
  bool ok = true;
  std::optional<CommitJob> job = BeginCommit(ok);
  StoreState& s = S();
  if (!ok) {
    s.sinceChange = 0.f;
    return;
  }
  s.changed = false;
  s.sinceChange = 0.f;
  if (i_deep) {
    s.sinceDeep = 0.f;
    if (!job) {
      job.emplace();
      job->journal = s.journal.get();
    }
    job->fold = PrepareFold(job->rows);
  }
  if (!job) return;
  if (JournalWriter::Instance().Start(*job)) return;
  WriteJournal(*job);
  (void)Finish(std::move(*job));
}

// Every staged value into its file; the journal emptied once all of them are there.
bool Fold() {
  WaitForWriter();
  FoldJob job = PrepareFold({});
  RunFold(job);
  return FinishFold(job);
}

}  // namespace

constexpr engine::EnumNames<SaveType, 5> kSaveTypeNames{{
    {SaveType::INT, "INT"},
    {SaveType::FLOAT, "FLOAT"},
    {SaveType::DOUBLE, "DOUBLE"},
    {SaveType::BOOL, "BOOL"},
    {SaveType::STRING, "STRING"},
}};
static_assert(engine::enums::Unique(kSaveTypeNames));

std::string_view ToString(SaveType i_type) { return engine::enums::Name(kSaveTypeNames, i_type, "INT"); }

std::optional<SaveType> ParseSaveType(std::string_view i_name) {
  return engine::enums::Parse(kSaveTypeNames, i_name);
}

constexpr engine::EnumNames<SaveFileState, 7> kSaveFileStateNames{{
    {SaveFileState::CLOSED, "CLOSED"},
    {SaveFileState::OK, "OK"},
    {SaveFileState::RESTORED, "RESTORED"},
    {SaveFileState::RESET, "RESET"},
    {SaveFileState::LOCKED, "LOCKED"},
    {SaveFileState::UNSUPPORTED, "UNSUPPORTED"},
    {SaveFileState::UNREADABLE, "UNREADABLE"},
}};
static_assert(engine::enums::Unique(kSaveFileStateNames));

std::string_view ToString(SaveFileState i_state) {
  return engine::enums::Name(kSaveFileStateNames, i_state, "CLOSED");
}

std::optional<SaveFileState> ParseSaveFileState(std::string_view i_name) {
  return engine::enums::Parse(kSaveFileStateNames, i_name);
}

void SaveStore::SaveInt(std::string_view i_key, int32_t i_value, const SaveSettings& i_file) {
  PutInt(i_key, i_file, SaveType::INT, i_value);
}

void SaveStore::SaveFloat(std::string_view i_key, float i_value, const SaveSettings& i_file) {
  if (RefuseNonFinite(i_key, i_file, static_cast<double>(i_value))) return;
  PutBytes(i_key, i_file, SaveType::FLOAT, SQLITE_BLOB, EncodeFloat(i_value));
}

void SaveStore::SaveDouble(std::string_view i_key, double i_value, const SaveSettings& i_file) {
  if (RefuseNonFinite(i_key, i_file, i_value)) return;
  PutBytes(i_key, i_file, SaveType::DOUBLE, SQLITE_BLOB, EncodeDouble(i_value));
}

void SaveStore::SaveBool(std::string_view i_key, bool i_value, const SaveSettings& i_file) {
  PutInt(i_key, i_file, SaveType::BOOL, i_value ? 1 : 0);
}

void SaveStore::SaveString(std::string_view i_key, std::string_view i_value,
                           const SaveSettings& i_file) {
  PutBytes(i_key, i_file, SaveType::STRING, SQLITE_TEXT, i_value);
}

int32_t SaveStore::LoadInt(std::string_view i_key, int32_t i_default, const SaveSettings& i_file) {
  const Row* row = Find(i_key, i_file);
  if (!row) return i_default;
  if (!Is(*row, SaveType::INT, SQLITE_INTEGER) ||
      row->integer < std::numeric_limits<int32_t>::min() ||
      row->integer > std::numeric_limits<int32_t>::max()) {
    Mismatch(i_key, i_file, *row, SaveType::INT);
    return i_default;
  }
  return static_cast<int32_t>(row->integer);
}

float SaveStore::LoadFloat(std::string_view i_key, float i_default, const SaveSettings& i_file) {
  const Row* row = Find(i_key, i_file);
  if (!row) return i_default;
  std::optional<float> value;
  if (Is(*row, SaveType::FLOAT, SQLITE_BLOB)) value = DecodeFloat(row->bytes);
  if (!value) {
    Mismatch(i_key, i_file, *row, SaveType::FLOAT);
    return i_default;
  }
  return *value;
}

double SaveStore::LoadDouble(std::string_view i_key, double i_default, const SaveSettings& i_file) {
  const Row* row = Find(i_key, i_file);
  if (!row) return i_default;
  std::optional<double> value;
  if (Is(*row, SaveType::DOUBLE, SQLITE_BLOB)) value = DecodeDouble(row->bytes);
  if (!value) {
    Mismatch(i_key, i_file, *row, SaveType::DOUBLE);
    return i_default;
  }
  return *value;
}

int32_t SaveStore::LoadInt(std::string_view i_key, int32_t i_default, int32_t i_min,
                           int32_t i_max, const SaveSettings& i_file) {
  return Checked(i_key, LoadInt(i_key, i_default, i_file), i_default, i_min, i_max, i_file);
}

float SaveStore::LoadFloat(std::string_view i_key, float i_default, float i_min, float i_max,
                           const SaveSettings& i_file) {
  return Checked(i_key, LoadFloat(i_key, i_default, i_file), i_default, i_min, i_max, i_file);
}

double SaveStore::LoadDouble(std::string_view i_key, double i_default, double i_min,
                             double i_max, const SaveSettings& i_file) {
  return Checked(i_key, LoadDouble(i_key, i_default, i_file), i_default, i_min, i_max, i_file);
}

bool SaveStore::LoadBool(std::string_view i_key, bool i_default, const SaveSettings& i_file) {
  const Row* row = Find(i_key, i_file);
  if (!row) return i_default;
  if (!Is(*row, SaveType::BOOL, SQLITE_INTEGER)) {
    Mismatch(i_key, i_file, *row, SaveType::BOOL);
    return i_default;
  }
  return row->integer != 0;
}

std::string SaveStore::LoadString(std::string_view i_key, std::string_view i_default,
                                  const SaveSettings& i_file) {
  const Row* row = Find(i_key, i_file);
  if (!row) return std::string(i_default);
  if (!Is(*row, SaveType::STRING, SQLITE_TEXT) &&
      !(row->type == static_cast<int>(SaveType::STRING) && row->storage == SQLITE_NULL)) {
    Mismatch(i_key, i_file, *row, SaveType::STRING);
    return std::string(i_default);
  }
  return row->bytes;
}

std::string SaveStore::LoadString(std::string_view i_key, const SaveSettings& i_file) {
  if (!KeyExists(i_key, i_file)) {
    LogWarning(std::string(kLabel) + " : " + Quote(i_key) + " is not in " + Quote(i_file.path) +
               "; read as empty text");
    return {};
  }
  return LoadString(i_key, "", i_file);
}

bool SaveStore::KeyExists(std::string_view i_key, const SaveSettings& i_file) {
  return Find(i_key, i_file) != nullptr;
}

std::optional<SaveType> SaveStore::KeyType(std::string_view i_key, const SaveSettings& i_file) {
  const Row* row = Find(i_key, i_file);
  if (!row || row->type < 1 || row->type > 5) return std::nullopt;
  return static_cast<SaveType>(row->type);
}

std::vector<std::string> SaveStore::Keys(const SaveSettings& i_file) {
  std::vector<std::string> keys;
  FileEntry* e = Use(i_file);
  if (!e) return keys;
  keys.reserve(e->rows.size());
  for (const auto& [key, row] : e->rows) keys.push_back(key);
  return keys;
}

bool SaveStore::FileExists(const SaveSettings& i_file) {
  if (!IsPlainName(i_file.path)) return false;
  // Opening first: a file lost while a good backup of it exists comes back here.
  FileEntry* e = Use(i_file);
  if (e && (e->db || !e->rows.empty() || !e->staged.empty() || !e->dirty.empty())) return true;
  std::error_code ec;
  return std::filesystem::is_regular_file(DataDir() / i_file.path, ec);
}

bool SaveStore::DeleteFile(const SaveSettings& i_file) {
  if (!IsPlainName(i_file.path)) return false;
  WaitForWriter();
  std::filesystem::path path = DataDir() / i_file.path;
  auto& files = S().files;
  if (auto it = files.find(i_file.path); it != files.end()) files.erase(it);
  S().replay.erase(i_file.path);
  // Its values must not come back from the journal or a backup on the next start.
  if (StorageDb* journal = Journal(false)) {
    Statement st(journal->Handle(), "DELETE FROM journal WHERE file = ?1");
    st.BindText(1, i_file.path);
    if (st.Step() != SQLITE_DONE)
      LogError(std::string(kLabel) + " : could not drop " + Quote(i_file.path) +
               " from the save journal (" + journal->LastError() + ")");
  }
  for (int i = 1; i <= kBackupCount; ++i) StorageDb::RemoveFiles(StorageDb::BackupPath(path, i));
  return StorageDb::RemoveFiles(path);
}

void SaveStore::DeleteKey(std::string_view i_key, const SaveSettings& i_file) {
  FileEntry* e = Use(i_file);
  if (!e || e->blocked) return;
  auto it = e->rows.find(i_key);
  if (it == e->rows.end()) return;
  e->rows.erase(it);
  e->dirty.insert(i_key);
  detail::MarkChanged();
}

bool SaveStore::CreateBackup(const SaveSettings& i_file) {
  FileEntry* e = Use(i_file);
  if (!e) return false;
  WaitForWriter();
  // The backup is of the file: bring it up to date first.
  if (!e->dirty.empty() || !e->staged.empty()) {
    if (!SavePoint(SavePointKind::DEEP)) return false;
  }
  return e->db && e->db->CreateBackup(kLabel);
}

bool SaveStore::RestoreBackup(const SaveSettings& i_file) {
  if (!Usable(i_file)) return false;
  WaitForWriter();
  std::filesystem::path path = DataDir() / i_file.path;
  auto& files = S().files;
  if (auto it = files.find(i_file.path); it != files.end()) files.erase(it);
  auto index = StorageDb::RestoreNewestBackup(path, kLabel);
  if (!index) return false;
  Log(std::string(kLabel) + " : restored " + Quote(path.string()) + " from " +
      Quote(StorageDb::BackupPath(path, *index).string()));
  return true;
}

SaveFileState SaveStore::State(const SaveSettings& i_file) {
  if (!Usable(i_file)) return SaveFileState::UNSUPPORTED;
  auto& files = S().files;
  auto it = files.find(i_file.path);
  return it == files.end() ? SaveFileState::CLOSED : it->second.state;
}

bool SaveStore::SavePoint(SavePointKind i_kind) {
  StoreState& s = S();
  bool ok = CommitJournal();
  if (ok && (i_kind == SavePointKind::DEEP)) ok = Fold();
  if (ok) {
    s.changed = false;
    s.sinceChange = 0.f;
    if (i_kind == SavePointKind::DEEP) s.sinceDeep = 0.f;
    Worked();
  } else {
    // Tried again after the next delay.
    s.sinceChange = 0.f;
  }
  return ok;
}

void SaveStore::EndOfFrame(float i_unscaledDeltaTime) {
  StoreState& s = S();
  // A commit the writer has finished: its result, without waiting. In a run without faults
  // nothing of it reaches the game.
  if (JournalWriter::Instance().Finished()) WaitForWriter();
  if (i_unscaledDeltaTime > 0.f) s.sinceDeep += i_unscaledDeltaTime;
  if (!s.changed) {
    s.requested = false;
    s.requestedInBackground = false;
    return;
  }
  if (i_unscaledDeltaTime > 0.f) s.sinceChange += i_unscaledDeltaTime;
  if (s.sinceChange < kSavePointDelay && !s.requested && !s.requestedInBackground) return;
  const bool deep = s.sinceDeep >= kDeepSavePointInterval;
  // The writer still commits the last one: these changes join the commit after it, a frame
  // or two later, rather than hold up the frame.
  if (!s.requested && JournalWriter::Instance().Pending()) return;
  const bool durable = s.requested;
  s.requested = false;
  s.requestedInBackground = false;
  if (durable) {
    (void)SavePoint(deep ? SavePointKind::DEEP : SavePointKind::QUICK);
  } else {
    // The timed deep one too: nobody waits on the files, and the journal keeps every value
    // safe until the fold is done.
    CommitInBackground(deep);
  }
}

bool SaveStore::HasUnsavedChanges() { return S().changed; }

void SaveStore::RequestSavePoint() { S().requested = true; }

void SaveStore::RequestBackgroundSavePoint() { S().requestedInBackground = true; }

void SaveStore::WaitForBackgroundSavePoint() { WaitForWriter(); }

void SaveStore::SetNoticeHandler(std::function<void(SaveNotice, std::string_view)> i_handler) {
  S().notice = std::move(i_handler);
}

SaveNotice SaveStore::Health() { return S().health; }

void SaveStore::SetCommitObserver(std::function<void(bool)> i_observer) {
  S().observer = std::move(i_observer);
}

void SaveStore::CloseAll() {
  WaitForWriter();
  if (S().changed || S().journalHasRows) (void)SavePoint(SavePointKind::DEEP);
  Discard();
}

void SaveStore::Discard() {
  // A commit under way is let finish (as a kill a moment later would), never cut off.
  if (JournalWriter::Instance().Pending()) (void)JournalWriter::Instance().Take();
  PlayerPrefs::Close();
  StoreState& s = S();
  auto notice = std::move(s.notice);
  auto observer = std::move(s.observer);
  s = StoreState{};
  s.notice = std::move(notice);
  s.observer = std::move(observer);
}

void SaveStore::SetAutoBackup(bool i_enabled) { StorageDb::DefaultOptions().autoBackup = i_enabled; }

void SaveStore::SetBusyTimeout(int i_milliseconds) {
  StorageDb::DefaultOptions().busyTimeoutMs = i_milliseconds < 0 ? 0 : i_milliseconds;
}

}  // namespace engine
