#pragma once
// The save library: typed values under string keys in named files ("pow.dat") in the data
// folder. Each file is one SQLite database holding a table of (key, type, value).
//
// - Every write is its own transaction and is on disk when the call returns.
// - Doubles and floats are stored as their exact bits, so every value reads back as written
//   (-0.0, NaN and subnormals included).
// - Reading a key with another type than it was written with gives the default and a warning.
// - A damaged file is moved aside ("pow.dat.corrupt-1") and replaced by its newest good
//   backup ("pow.dat.bak1".."pow.dat.bak3", made with SQLite's backup API the first time the
//   file opens in a run), or else the file starts empty; the log says which. A file locked by
//   another process, or written by a newer game, is left untouched: reads give defaults and
//   writes are dropped for the rest of the run.
// - Nothing throws into game code. Everything runs on the main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a file is opened. Converts from a plain file name, so every operation takes either.
struct SaveSettings {
  SaveSettings() = default;
  SaveSettings(std::string i_path) : path(std::move(i_path)) {}  // NOLINT: implicit by design
  SaveSettings(std::string_view i_path) : path(i_path) {}        // NOLINT
  SaveSettings(const char* i_path) : path(i_path) {}             // NOLINT

  // File name inside the data folder ("pow.dat"); no folders, no "..".
  std::string path;
  // Held only in memory, never written or logged. This build has no encryption, so a file
  // asked to be encrypted is never touched (see SaveStore).
  std::string password;

  bool IsEncrypted() const { return !password.empty(); }
};

// Type codes as stored in the files; never renumber.
enum class SaveType { INT = 1, FLOAT = 2, DOUBLE = 3, BOOL = 4, STRING = 5 };
std::string_view ToString(SaveType i_type);
std::optional<SaveType> ParseSaveType(std::string_view i_name);

// What happened to a file when it was opened in this run.
enum class SaveFileState {
  CLOSED = 0,      // not opened yet (or absent)
  OK = 1,          // opened cleanly
  RESTORED = 2,    // was damaged, moved aside, restored from a backup
  RESET = 3,       // was damaged, moved aside, no good backup: starts empty
  LOCKED = 4,      // held by another process: left untouched, defaults for this run
  UNSUPPORTED = 5, // newer layout, encryption asked for, or a bad name: left untouched
  UNREADABLE = 6,  // cannot be opened or moved aside (permissions, I/O): left untouched
};
std::string_view ToString(SaveFileState i_state);
std::optional<SaveFileState> ParseSaveFileState(std::string_view i_name);

class SaveStore {
 public:
  // The store's own layout version (PRAGMA user_version), migrated in order on open.
  static constexpr int kSchemaVersion = 1;
  static constexpr int kBackupCount = 3;

  // Writes return true once the value is durably on disk.
  static bool SaveInt(std::string_view i_key, int32_t i_value, const SaveSettings& i_file);
  static bool SaveFloat(std::string_view i_key, float i_value, const SaveSettings& i_file);
  static bool SaveDouble(std::string_view i_key, double i_value, const SaveSettings& i_file);
  static bool SaveBool(std::string_view i_key, bool i_value, const SaveSettings& i_file);
  static bool SaveString(std::string_view i_key, std::string_view i_value,
                         const SaveSettings& i_file);

  // The stored value, or the default when the key (or the file) is absent or holds
  // another type.
  static int32_t LoadInt(std::string_view i_key, int32_t i_default, const SaveSettings& i_file);
  static float LoadFloat(std::string_view i_key, float i_default, const SaveSettings& i_file);
  static double LoadDouble(std::string_view i_key, double i_default, const SaveSettings& i_file);
  static bool LoadBool(std::string_view i_key, bool i_default, const SaveSettings& i_file);
  static std::string LoadString(std::string_view i_key, std::string_view i_default,
                                const SaveSettings& i_file);
  // Without a default: call after KeyExists. An absent key gives "" and a warning.
  static std::string LoadString(std::string_view i_key, const SaveSettings& i_file);

  static bool KeyExists(std::string_view i_key, const SaveSettings& i_file);
  static std::optional<SaveType> KeyType(std::string_view i_key, const SaveSettings& i_file);
  // Every key of the file, sorted.
  static std::vector<std::string> Keys(const SaveSettings& i_file);
  static bool FileExists(const SaveSettings& i_file);
  // Removes the file (backups stay). True when it is gone.
  static bool DeleteFile(const SaveSettings& i_file);
  static bool DeleteKey(std::string_view i_key, const SaveSettings& i_file);

  // Rotates the backups and writes a fresh one of the file. False when the file is absent
  // or unusable.
  static bool CreateBackup(const SaveSettings& i_file);
  // Replaces the file by its newest good backup. False when there is none.
  static bool RestoreBackup(const SaveSettings& i_file);

  static SaveFileState State(const SaveSettings& i_file);

  // Closes every cached connection (tests, before removing the data folder; app quit).
  static void CloseAll();

  // Backup of each file on its first open in a run (on by default; the preferences
  // database follows the same setting).
  static void SetAutoBackup(bool i_enabled);
  // How long a locked file is retried before giving up (default 1000 ms).
  static void SetBusyTimeout(int i_milliseconds);
};

}  // namespace engine
