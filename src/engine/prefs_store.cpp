/*
 * Holds typed key-value preferences in memory and carries their changes to an SQLite file by way
 * of the save journal. The first access loads the database and lays the journaled rows over it;
 * later reads and writes work on the map. A changed key starts in dirty, moves through PrefsTake
 * and PrefsSettle to staged once its journal commit succeeds, and leaves staged when a fold has
 * written it to the database. A fold runs either in one go in PrefsFold, or as a FoldWork filled
 * by PrefsFoldBegin and closed by PrefsFoldEnd.
 */
#include "engine/prefs_store.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/static_resets.hpp"
#include "engine/save_journal.hpp"
#include "engine/save_store_reuse.hpp"
#include "engine/save_store.hpp"
#include "engine/storage_db.hpp"

namespace engine {
namespace {

constexpr std::string_view kLabel = "PlayerPrefs";

struct Value {
  SaveType type = SaveType::INT;
  int32_t integer = 0;
  float real = 0.f;
  std::string text;
};

using detail::KeySet;

// dirty and staged hold only keys: the value is looked up in values when it is needed, and a key
// missing there counts as deleted. A key is in both sets when it changes again after being
// journaled.
struct PrefsState {
  bool loaded = false;
  std::filesystem::path path;
  std::unique_ptr<StorageDb> db;
  bool blocked = false;  // left untouched for the rest of the run
  std::map<std::string, Value, std::less<>> values;
  KeySet dirty;   // set or deleted since the last save point
  KeySet staged;  // in the save journal, not yet in prefs.db
  bool wipe = false;                          // write every value (the file was replaced)
  // Keys whose type mismatch has been logged; setting a key takes it out, so a later mismatch is
  // logged again.
  std::set<std::string, std::less<>> warned;
};

PrefsState& S() {
  static PrefsState state;
  // Its changes are saved by the save store's reset, which runs whichever registered first.
  static const bool s_reset = StaticResets::Register([] {
    std::error_code ec;
    if (std::filesystem::is_directory(DataDir(), ec)) SaveStore::CloseAll();
    PlayerPrefs::Close();
  });
  (void)s_reset;
  return state;
}

// A failure outside these three leaves blocked unset, so a later fold may try to open the file
// again.
bool IsBlockingState(SaveFileState i_state) {
  return i_state == SaveFileState::LOCKED || i_state == SaveFileState::UNSUPPORTED ||
         i_state == SaveFileState::UNREADABLE;
}

// db may be null afterwards. Loading passes false for i_create; a fold, which has something to
// write, passes true.
void OpenDb(bool i_create) {
  PrefsState& s = S();
  SaveFileState state = SaveFileState::CLOSED;
  s.db = StorageDb::Open(s.path, kLabel, i_create, StorageDb::DefaultOptions(), state);
  if (IsBlockingState(state)) s.blocked = true;
}

void ReadAll() {
  PrefsState& s = S();
  Statement st(s.db->Handle(), "SELECT key, type, value FROM kv");
  // A statement that failed to prepare skips the loop and still reaches the error log below, as rc
  // is then not SQLITE_DONE.
  int rc = st.Ok() ? SQLITE_ROW : SQLITE_ERROR;
  while (st.Ok() && (rc = st.Step()) == SQLITE_ROW) {
    sqlite3_stmt* q = st.Get();
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(q, 0)));
    int type = sqlite3_column_int(q, 1);
    // Read before the value itself, because SQLite leaves the reported type undefined once a
    // column has been converted.
    int storage = sqlite3_column_type(q, 2);
    Value v;
    bool ok = false;
    if (type == static_cast<int>(SaveType::INT) && storage == SQLITE_INTEGER) {
      v.type = SaveType::INT;
      v.integer = static_cast<int32_t>(sqlite3_column_int64(q, 2));
      ok = true;
    } else if (type == static_cast<int>(SaveType::FLOAT) && storage == SQLITE_BLOB) {
      auto real = DecodeFloat(std::string_view(static_cast<const char*>(sqlite3_column_blob(q, 2)),
                                               static_cast<size_t>(sqlite3_column_bytes(q, 2))));
      v.type = SaveType::FLOAT;
      v.real = real.value_or(0.f);
      ok = real.has_value();
    } else if (type == static_cast<int>(SaveType::STRING) &&
               (storage == SQLITE_TEXT || storage == SQLITE_NULL)) {
      v.type = SaveType::STRING;
      if (storage == SQLITE_TEXT)
        v.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(q, 2)),
                      static_cast<size_t>(sqlite3_column_bytes(q, 2)));
      ok = true;
    }
    if (ok) {
      s.values[key] = std::move(v);
    } else {
      LogWarning(std::string(kLabel) + " : \"" + key + "\" holds a value of unknown type; skipped");
    }
  }
  if (rc != SQLITE_DONE)
    LogError(std::string(kLabel) + " : could not read \"" + s.path.string() + "\" (" +
             s.db->LastError() + "); some keys read as their defaults");
}

PrefsState& Loaded() {
  PrefsState& s = S();
  if (s.loaded) return s;
  // Set before the work, so a file that fails to open is not tried again on every read.
  s.loaded = true;
  s.path = DataDir() / PlayerPrefs::kFileName;
  OpenDb(false);
  if (s.db) ReadAll();
  // What the last save point committed before a crash kept it from prefs.db.
  for (detail::JournalRow& row : detail::TakeReplay("")) {
    const detail::StoredValue& v = row.value;
    Value value;
    bool ok = true;
    if (v.type == static_cast<int>(SaveType::INT) && v.storage == SQLITE_INTEGER) {
      value.type = SaveType::INT;
      value.integer = static_cast<int32_t>(v.integer);
    } else if (v.type == static_cast<int>(SaveType::FLOAT) && v.storage == SQLITE_BLOB) {
      value.type = SaveType::FLOAT;
      auto real = DecodeFloat(v.bytes);
      ok = real.has_value();
      value.real = real.value_or(0.f);
    } else if (v.type == static_cast<int>(SaveType::STRING)) {
      value.type = SaveType::STRING;
      value.text = v.bytes;
    } else {
      ok = v.type == 0;
    }
    // A row that cannot be decoded changes nothing: the value read from prefs.db stands and the
    // key is not staged.
    if (!ok) continue;
    // Type 0 is a deletion; its key is staged below like the others, so that the next fold removes
    // the row from prefs.db.
    if (v.type == 0) {
      s.values.erase(row.key);
    } else {
      s.values[row.key] = std::move(value);
    }
    s.staged.insert(row.key);
  }
  return s;
}

// Types are not converted: after SetInt("volume", 3), GetFloat("volume", 0.5) logs a warning the
// first time and gives 0.5. The pointer refers to the map entry and holds until that key is erased
// or the state is replaced.
const Value* Find(std::string_view i_key, SaveType i_type) {
  PrefsState& s = Loaded();
  auto it = s.values.find(i_key);
  if (it == s.values.end()) return nullptr;
  if (it->second.type != i_type) {
    if (s.warned.emplace(i_key).second)
      LogWarning(std::string(kLabel) + " : \"" + std::string(i_key) + "\" holds " +
                 std::string(ToString(it->second.type)) + ", read as " +
                 std::string(ToString(i_type)) + "; the default is used");
    return nullptr;
  }
  return &it->second;
}

// In place: a key set again keeps its entry and its text's buffer.
Value& Set(std::string_view i_key, SaveType i_type) {
  PrefsState& s = Loaded();
  auto it = s.values.find(i_key);
  if (it == s.values.end()) it = s.values.emplace(std::string(i_key), Value{}).first;
  Value& value = it->second;
  // What the old type left behind is cleared, and the caller then fills the field that matches
  // i_type. The key becomes dirty even when the same value is set again.
  value.type = i_type;
  value.integer = 0;
  value.real = 0.f;
  value.text.clear();
  s.dirty.insert(i_key);
  if (const auto warned = s.warned.find(i_key); warned != s.warned.end()) s.warned.erase(warned);
  detail::MarkChanged();
  return value;
}

// Into a value reused from an earlier save point: every field is set, its buffer kept.
void StoreInto(detail::StoredValue& o_value, const Value& i_value) {
  o_value.type = static_cast<int>(i_value.type);
  o_value.integer = 0;
  switch (i_value.type) {
    // A float travels as encoded bytes, the only form in which ReadAll and Loaded accept one.
    case SaveType::FLOAT:
      o_value.storage = SQLITE_BLOB;
      o_value.bytes.assign(EncodeFloat(i_value.real));
      break;
    case SaveType::STRING:
      o_value.storage = SQLITE_TEXT;
      o_value.bytes.assign(i_value.text);
      break;
    default:
      o_value.storage = SQLITE_INTEGER;
      o_value.integer = i_value.integer;
      o_value.bytes.clear();
      break;
  }
}

detail::StoredValue Stored(const Value& i_value) {
  detail::StoredValue v;
  StoreInto(v, i_value);
  return v;
}

// Writes the changes in one transaction, so a failure leaves the table as it was, and gives
// SQLITE_OK or an error code. The database must be open. Clearing staged and wipe is left to the
// caller.
int WriteChanges() {
  PrefsState& s = S();
  sqlite3* db = s.db->Handle();
  std::string error;
  // Takes the write lock at once, so a busy database shows up here rather than halfway through the
  // writes.
  if (!s.db->Exec("BEGIN IMMEDIATE", &error)) return sqlite3_errcode(db);
  Statement upsert(db,
                   "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  Statement remove(db, "DELETE FROM kv WHERE key = ?1");
  int rc = upsert.Ok() && remove.Ok() ? SQLITE_OK : sqlite3_errcode(db);
  // A rewrite empties the table and then inserts each value in memory, so deleted keys need no
  // statement of their own.
  if (rc == SQLITE_OK && s.wipe && !s.db->Exec("DELETE FROM kv")) rc = sqlite3_errcode(db);
  KeySet all;
  if (s.wipe)
    for (const auto& [key, value] : s.values) all.insert(key);
  const auto& keys = s.wipe ? all : s.staged;
  for (auto key = keys.begin(); rc == SQLITE_OK && key != keys.end(); ++key) {
    // The value in memory is written, even if it is newer than the journaled one. With a and b
    // staged and only a in values, a is upserted and b's row is deleted.
    auto it = s.values.find(*key);
    Statement& st = it == s.values.end() ? remove : upsert;
    st.Reset();
    st.BindText(1, *key);
    if (it != s.values.end()) {
      const Value& v = it->second;
      st.BindInt(2, static_cast<int>(v.type));
      switch (v.type) {
        case SaveType::FLOAT: st.BindBlob(3, EncodeFloat(v.real)); break;
        case SaveType::STRING: st.BindText(3, v.text); break;
        default: st.BindInt(3, v.integer); break;
      }
    }
    int step = st.Step();
    st.Reset();
    if (step != SQLITE_DONE) rc = step;
  }
  upsert = Statement();
  remove = Statement();
  if (rc == SQLITE_OK && !s.db->Exec("COMMIT")) rc = sqlite3_errcode(db);
  // SQLite rolls some errors back by itself; autocommit is off only while a transaction is still
  // open, and only then is a ROLLBACK due.
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) s.db->Exec("ROLLBACK");
  return rc;
}

}  // namespace

int32_t PlayerPrefs::GetInt(std::string_view i_key, int32_t i_default) {
  const Value* v = Find(i_key, SaveType::INT);
  return v ? v->integer : i_default;
}

void PlayerPrefs::SetInt(std::string_view i_key, int32_t i_value) { Set(i_key, SaveType::INT).integer = i_value; }

float PlayerPrefs::GetFloat(std::string_view i_key, float i_default) {
  const Value* v = Find(i_key, SaveType::FLOAT);
  return v ? v->real : i_default;
}

void PlayerPrefs::SetFloat(std::string_view i_key, float i_value) { Set(i_key, SaveType::FLOAT).real = i_value; }

std::string PlayerPrefs::GetString(std::string_view i_key, std::string_view i_default) {
  const Value* v = Find(i_key, SaveType::STRING);
  return v ? v->text : std::string(i_default);
}

void PlayerPrefs::SetString(std::string_view i_key, std::string_view i_value) {
  Set(i_key, SaveType::STRING).text.assign(i_value.data(), i_value.size());
}

bool PlayerPrefs::HasKey(std::string_view i_key) {
  PrefsState& s = Loaded();
  return s.values.find(i_key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view i_key) {
  PrefsState& s = Loaded();
  auto it = s.values.find(i_key);
  // Deleting an unknown key is no change, so nothing becomes dirty.
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty.insert(i_key);
  detail::MarkChanged();
}

void PlayerPrefs::DeleteAll() {
  PrefsState& s = Loaded();
  // Each key needs a deletion row of its own in the journal. Keys deleted earlier may already be
  // dirty, so the check below can hold even when values was empty.
  for (const auto& [key, value] : s.values) s.dirty.insert(key);
  s.values.clear();
  s.warned.clear();
  if (!s.dirty.empty()) detail::MarkChanged();
}

void PlayerPrefs::Save() {
  // Committed with every other change at the end of this frame, on the writer thread: no
  // caller acts on the preferences being on disk.
  SaveStore::RequestBackgroundSavePoint();
}

// Looks at the state without loading it. Staged keys do not count, since the journal already holds
// them.
bool PlayerPrefs::HasUnsavedChanges() {
  const PrefsState& s = S();
  return !s.dirty.empty();
}

namespace detail {

// The taken keys are no longer dirty from here on, so the same rows have to reach PrefsSettle;
// otherwise a failed commit would leave their changes untracked.
void PrefsTake(std::vector<JournalRow>& o_rows) {
  PrefsState& s = S();
  for (const std::string& key : s.dirty) {
    JournalRow& row = AppendRow(o_rows);
    row.file.clear();
    row.key.assign(key);
    auto it = s.values.find(key);
    if (it == s.values.end()) {
      ClearValue(row.value);
    } else {
      StoreInto(row.value, it->second);
    }
  }
  s.dirty.clear();
}

// A failed commit puts the keys back in dirty, and the next take picks up their values as they are
// by then. While the state is unloaded, as after Close, the rows are ignored.
void PrefsSettle(const std::vector<JournalRow>& i_rows, bool i_committed) {
  PrefsState& s = S();
  if (!s.loaded) return;
  for (const JournalRow& row : i_rows) {
    if (!row.file.empty()) continue;
    (i_committed ? s.staged : s.dirty).insert(row.key);
  }
}

bool PrefsHasFoldWork() {
  const PrefsState& s = S();
  return !s.staged.empty() || s.wipe;
}

// A failure keeps staged as it is, so the next fold tries the same keys again.
int PrefsFold() {
  PrefsState& s = S();
  if (!s.loaded || !PrefsHasFoldWork()) return SQLITE_OK;
  if (s.blocked) return SQLITE_BUSY;  // left untouched for this run: the journal keeps them
  if (!s.db) {
    OpenDb(true);
    if (!s.db) return s.blocked ? SQLITE_BUSY : SQLITE_CANTOPEN;
  }
  int rc = WriteChanges();
  if (rc != SQLITE_OK && StorageDb::IsDamageCode(rc)) {
    // Reopening moves the damaged file aside; memory is then the whole truth, so write it all.
    s.db.reset();
    OpenDb(true);
    if (!s.db) return SQLITE_CANTOPEN;
    // Stays set if this write fails too, so the next fold rewrites the whole table instead of just
    // the staged keys.
    s.wipe = true;
    rc = WriteChanges();
  }
  if (rc != SQLITE_OK) return rc;
  s.staged.clear();
  s.wipe = false;
  return SQLITE_OK;
}

// Copies what a fold has to write into o_work, so the writing need not touch the live map. Rows
// still being committed are not staged yet, so their keys are added here: with a staged and b
// committing, both go in.
int PrefsFoldBegin(FoldWork& o_work, const std::vector<JournalRow>& i_committing) {
  PrefsState& s = S();
  o_work = FoldWork{};
  std::set<std::string, std::less<>> keys(s.staged.begin(), s.staged.end());
  for (const JournalRow& row : i_committing)
    if (row.file.empty()) keys.insert(row.key);
  if (!s.loaded || (keys.empty() && !s.wipe)) return SQLITE_OK;
  if (s.blocked) return SQLITE_BUSY;  // left untouched for this run: the journal keeps them
  if (!s.db) {
    OpenDb(true);
    if (!s.db) return s.blocked ? SQLITE_BUSY : SQLITE_CANTOPEN;
  }
  // Borrowed, not owned: the work must not use it after the state has dropped its connection.
  o_work.db = s.db.get();
  o_work.rewrite = s.wipe;
  o_work.keys.assign(keys.begin(), keys.end());
  // On a rewrite the rows are all the values in memory, and a deleted key has none. Otherwise a
  // deleted key gets a row with a default StoredValue.
  if (s.wipe) {
    for (const auto& [key, value] : s.values) o_work.rows.push_back(JournalRow{"", key, Stored(value)});
  } else {
    for (const std::string& key : keys) {
      auto it = s.values.find(key);
      o_work.rows.push_back(JournalRow{"", key, it == s.values.end() ? StoredValue{} : Stored(it->second)});
    }
  }
  return SQLITE_OK;
}

void PrefsFoldEnd(const FoldWork& i_work) {
  PrefsState& s = S();
  // A failed fold, or one made on a connection that has since been replaced, leaves its keys
  // staged for another try.
  if (i_work.rc != SQLITE_OK || i_work.db != s.db.get()) return;
  // The rows committed along with this fold should be settled before this point, or PrefsSettle
  // would stage their keys afterwards and they would be written a second time.
  for (const std::string& key : i_work.keys) s.staged.erase(key);
  if (i_work.rewrite) s.wipe = false;
}

}  // namespace detail

void PlayerPrefs::Reload() { Close(); }

// Writes nothing itself: keys still dirty are dropped, which is why the reset in S() calls
// SaveStore::CloseAll first. The next access loads from disk again.
void PlayerPrefs::Close() {
  // A commit under way may hold some of its changes: let it settle first.
  SaveStore::WaitForBackgroundSavePoint();
  S() = PrefsState{};
}

}  // namespace engine
