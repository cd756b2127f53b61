#include "engine/save_store.hpp"

#include <limits>
#include <map>
#include <memory>
#include <set>

#include "engine/enum_names.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/static_resets.hpp"
#include "engine/storage_db.hpp"

namespace engine {
namespace {

constexpr std::string_view kLabel = "SaveStore";

struct FileEntry {
  std::unique_ptr<StorageDb> db;
  Statement get, put, remove, keys;
  SaveFileState state = SaveFileState::CLOSED;
  bool blocked = false;  // left untouched for the rest of the run

  void Close() {
    get = Statement();
    put = Statement();
    remove = Statement();
    keys = Statement();
    db.reset();
  }
};

struct StoreState {
  std::map<std::string, FileEntry, std::less<>> files;  // by full path
  std::set<std::string, std::less<>> refused;  // names already reported as unusable
};

StoreState& S() {
  static StoreState state;
  // Each test gets a fresh data folder: drop the connections to the old one.
  static const bool s_reset = StaticResets::Register([] { SaveStore::CloseAll(); });
  (void)s_reset;
  return state;
}

std::string Quote(std::string_view i_text) {
  std::string quoted;
  quoted.reserve(i_text.size() + 2);
  quoted.append(1, '"').append(i_text).append(1, '"');
  return quoted;
}

// Save files are plain names inside the data folder.
bool IsPlainName(std::string_view i_name) {
  if (i_name.empty() || i_name == "." || i_name == "..") return false;
  for (char c : i_name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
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

std::filesystem::path PathOf(const SaveSettings& i_file) { return DataDir() / i_file.path; }

bool Prepare(FileEntry& e) {
  sqlite3* db = e.db->Handle();
  e.get = Statement(db, "SELECT type, value FROM kv WHERE key = ?1");
  e.put = Statement(db,
                    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  e.remove = Statement(db, "DELETE FROM kv WHERE key = ?1");
  e.keys = Statement(db, "SELECT key FROM kv ORDER BY key");
  return e.get.Ok() && e.put.Ok() && e.remove.Ok() && e.keys.Ok();
}

void OpenEntry(FileEntry& e, const std::filesystem::path& i_path, bool i_create) {
  SaveFileState state = SaveFileState::CLOSED;
  e.db = StorageDb::Open(i_path, kLabel, i_create, StorageDb::DefaultOptions(), state);
  if (e.state == SaveFileState::CLOSED) e.state = state;
  if (state == SaveFileState::LOCKED || state == SaveFileState::UNSUPPORTED ||
      state == SaveFileState::UNREADABLE) {
    e.state = state;
    e.blocked = true;
  }
  if (e.db && !Prepare(e)) {
    LogError(std::string(kLabel) + " : " + Quote(i_path.string()) + " cannot be used (" +
             e.db->LastError() + "); it is left untouched and this run uses defaults for it");
    e.Close();
    e.state = SaveFileState::UNREADABLE;
    e.blocked = true;
  }
}

// The open entry of a file, or null when it is absent (and i_create is false) or unusable.
FileEntry* Use(const SaveSettings& i_file, bool i_create) {
  if (!Usable(i_file)) return nullptr;
  std::filesystem::path path = PathOf(i_file);
  FileEntry& e = S().files[path.string()];
  if (!e.db && !e.blocked) OpenEntry(e, path, i_create);
  return e.db ? &e : nullptr;
}

// A file found damaged while in use: reopening runs the health check, which moves it aside
// and restores a backup as on first open.
FileEntry* Recover(const SaveSettings& i_file, bool i_create) {
  std::filesystem::path path = PathOf(i_file);
  FileEntry& e = S().files[path.string()];
  e.Close();
  e.state = SaveFileState::CLOSED;
  OpenEntry(e, path, i_create);
  return e.db ? &e : nullptr;
}

struct Row {
  int type = 0;
  int storage = SQLITE_NULL;
  int64_t integer = 0;
  std::string bytes;
};

std::optional<Row> Read(std::string_view i_key, const SaveSettings& i_file) {
  FileEntry* e = Use(i_file, false);
  for (int attempt = 0; e && attempt < 2; ++attempt) {
    Statement& st = e->get;
    st.Reset();
    st.BindText(1, i_key);
    int rc = st.Step();
    if (rc == SQLITE_ROW) {
      Row row;
      row.type = sqlite3_column_int(st.Get(), 0);
      row.storage = sqlite3_column_type(st.Get(), 1);
      if (row.storage == SQLITE_INTEGER) {
        row.integer = sqlite3_column_int64(st.Get(), 1);
      } else if (row.storage == SQLITE_BLOB || row.storage == SQLITE_TEXT) {
        const void* data = row.storage == SQLITE_BLOB ? sqlite3_column_blob(st.Get(), 1)
                                                      : sqlite3_column_text(st.Get(), 1);
        int size = sqlite3_column_bytes(st.Get(), 1);
        if (data && size > 0) row.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
      }
      st.Reset();
      return row;
    }
    st.Reset();
    if (rc == SQLITE_DONE) return std::nullopt;
    if (attempt == 0 && StorageDb::IsDamageCode(rc)) {
      e = Recover(i_file, false);
      continue;
    }
    LogError(std::string(kLabel) + " : could not read " + Quote(i_key) + " from " +
             Quote(i_file.path) + " (" + sqlite3_errstr(rc) + "); the default is used");
    return std::nullopt;
  }
  return std::nullopt;
}

template <class Bind>
bool Write(std::string_view i_key, SaveType i_type, const SaveSettings& i_file, Bind&& i_bind) {
  FileEntry* e = Use(i_file, true);
  for (int attempt = 0; e && attempt < 2; ++attempt) {
    Statement& st = e->put;
    st.Reset();
    st.BindText(1, i_key);
    st.BindInt(2, static_cast<int>(i_type));
    i_bind(st);
    int rc = st.Step();
    st.Reset();
    if (rc == SQLITE_DONE) return true;
    if (attempt == 0 && StorageDb::IsDamageCode(rc)) {
      e = Recover(i_file, true);
      continue;
    }
    LogError(std::string(kLabel) + " : could not write " + Quote(i_key) + " to " +
             Quote(i_file.path) + " (" + sqlite3_errstr(rc) + ")");
    return false;
  }
  return false;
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

bool SaveStore::SaveInt(std::string_view i_key, int32_t i_value, const SaveSettings& i_file) {
  return Write(i_key, SaveType::INT, i_file, [&](Statement& st) { st.BindInt(3, i_value); });
}

bool SaveStore::SaveFloat(std::string_view i_key, float i_value, const SaveSettings& i_file) {
  return Write(i_key, SaveType::FLOAT, i_file,
               [&](Statement& st) { st.BindBlob(3, EncodeFloat(i_value)); });
}

bool SaveStore::SaveDouble(std::string_view i_key, double i_value, const SaveSettings& i_file) {
  return Write(i_key, SaveType::DOUBLE, i_file,
               [&](Statement& st) { st.BindBlob(3, EncodeDouble(i_value)); });
}

bool SaveStore::SaveBool(std::string_view i_key, bool i_value, const SaveSettings& i_file) {
  return Write(i_key, SaveType::BOOL, i_file, [&](Statement& st) { st.BindInt(3, i_value ? 1 : 0); });
}

bool SaveStore::SaveString(std::string_view i_key, std::string_view i_value,
                           const SaveSettings& i_file) {
  return Write(i_key, SaveType::STRING, i_file, [&](Statement& st) { st.BindText(3, i_value); });
}

int32_t SaveStore::LoadInt(std::string_view i_key, int32_t i_default, const SaveSettings& i_file) {
  auto row = Read(i_key, i_file);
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
  auto row = Read(i_key, i_file);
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
  auto row = Read(i_key, i_file);
  if (!row) return i_default;
  std::optional<double> value;
  if (Is(*row, SaveType::DOUBLE, SQLITE_BLOB)) value = DecodeDouble(row->bytes);
  if (!value) {
    Mismatch(i_key, i_file, *row, SaveType::DOUBLE);
    return i_default;
  }
  return *value;
}

bool SaveStore::LoadBool(std::string_view i_key, bool i_default, const SaveSettings& i_file) {
  auto row = Read(i_key, i_file);
  if (!row) return i_default;
  if (!Is(*row, SaveType::BOOL, SQLITE_INTEGER)) {
    Mismatch(i_key, i_file, *row, SaveType::BOOL);
    return i_default;
  }
  return row->integer != 0;
}

std::string SaveStore::LoadString(std::string_view i_key, std::string_view i_default,
                                  const SaveSettings& i_file) {
  auto row = Read(i_key, i_file);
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
  return Read(i_key, i_file).has_value();
}

std::optional<SaveType> SaveStore::KeyType(std::string_view i_key, const SaveSettings& i_file) {
  auto row = Read(i_key, i_file);
  if (!row || row->type < 1 || row->type > 5) return std::nullopt;
  return static_cast<SaveType>(row->type);
}

std::vector<std::string> SaveStore::Keys(const SaveSettings& i_file) {
  std::vector<std::string> keys;
  FileEntry* e = Use(i_file, false);
  if (!e) return keys;
  Statement& st = e->keys;
  st.Reset();
  int rc;
  while ((rc = st.Step()) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st.Get(), 0);
    int size = sqlite3_column_bytes(st.Get(), 0);
    keys.emplace_back(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(size));
  }
  st.Reset();
  if (rc != SQLITE_DONE)
    LogError(std::string(kLabel) + " : could not list the keys of " + Quote(i_file.path) + " (" +
             sqlite3_errstr(rc) + ")");
  return keys;
}

bool SaveStore::FileExists(const SaveSettings& i_file) {
  if (!IsPlainName(i_file.path)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(PathOf(i_file), ec);
}

bool SaveStore::DeleteFile(const SaveSettings& i_file) {
  if (!IsPlainName(i_file.path)) return false;
  std::filesystem::path path = PathOf(i_file);
  auto& files = S().files;
  if (auto it = files.find(path.string()); it != files.end()) {
    it->second.Close();
    files.erase(it);
  }
  return StorageDb::RemoveFiles(path);
}

bool SaveStore::DeleteKey(std::string_view i_key, const SaveSettings& i_file) {
  FileEntry* e = Use(i_file, false);
  if (!e) return Usable(i_file) && !FileExists(i_file);
  Statement& st = e->remove;
  st.Reset();
  st.BindText(1, i_key);
  int rc = st.Step();
  st.Reset();
  if (rc == SQLITE_DONE) return true;
  LogError(std::string(kLabel) + " : could not delete " + Quote(i_key) + " from " +
           Quote(i_file.path) + " (" + sqlite3_errstr(rc) + ")");
  return false;
}

bool SaveStore::CreateBackup(const SaveSettings& i_file) {
  FileEntry* e = Use(i_file, false);
  return e && e->db->CreateBackup(kLabel);
}

bool SaveStore::RestoreBackup(const SaveSettings& i_file) {
  if (!Usable(i_file)) return false;
  std::filesystem::path path = PathOf(i_file);
  auto& files = S().files;
  if (auto it = files.find(path.string()); it != files.end()) {
    it->second.Close();
    files.erase(it);
  }
  auto index = StorageDb::RestoreNewestBackup(path, kLabel);
  if (!index) return false;
  Log(std::string(kLabel) + " : restored " + Quote(path.string()) + " from " +
      Quote(StorageDb::BackupPath(path, *index).string()));
  return true;
}

SaveFileState SaveStore::State(const SaveSettings& i_file) {
  if (!Usable(i_file)) return SaveFileState::UNSUPPORTED;
  auto& files = S().files;
  auto it = files.find(PathOf(i_file).string());
  return it == files.end() ? SaveFileState::CLOSED : it->second.state;
}

void SaveStore::CloseAll() {
  S().files.clear();
  S().refused.clear();
}

void SaveStore::SetAutoBackup(bool i_enabled) { StorageDb::DefaultOptions().autoBackup = i_enabled; }

void SaveStore::SetBusyTimeout(int i_milliseconds) {
  StorageDb::DefaultOptions().busyTimeoutMs = i_milliseconds < 0 ? 0 : i_milliseconds;
}

}  // namespace engine
