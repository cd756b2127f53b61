#pragma once
// The save library: typed values under string keys in named files ("pow.dat") in the data
// folder. Each file is one SQLite database holding a table of (key, type, value).
//
// - Values live in memory: a write only changes the value and marks it changed, a read never
//   touches the disk after the file's first use.
// - A save point commits every changed value of every file and of the preferences store in
//   one transaction of the save journal ("saves.journal", one sync): after a crash at any
//   moment the files agree with each other. The journal is folded into the files themselves
//   at the deep save points (pause, quit, scene change, every few minutes) and replayed on
//   the next start when a crash came first. The engine makes a save point at the end of any
//   frame that follows a change by kSavePointDelay; SavePoint() makes one at once.
// - The engine's timed save points commit on a writer thread: the frame only takes a copy of
//   the changed values and the game goes on while the journal syncs; the timed deep one
//   (every kDeepSavePointInterval of play) folds the journal into the files there too. The
//   next save point waits for that work if it has not finished. SavePoint(), any other deep
//   save point and a RequestSavePoint() commit before they return, for the callers that act
//   on the result. A fold writes only values the file does not hold already.
// - A failed save point keeps every change in memory and is retried at the next one; the
//   notice handler hears once when saving starts failing and once when it works again.
// - Doubles and floats are stored as their exact bits (-0.0 and subnormals included); a
//   non-finite value is refused with a log line and the previous value kept.
// - Reading a key with another type than it was written with gives the default and a warning.
// - A damaged file is moved aside ("pow.dat.corrupt-1") and replaced by its newest good
//   backup ("pow.dat.bak1".."pow.dat.bak3", made with SQLite's backup API the first time the
//   file opens in a run), or else the file starts empty; the log says which. A file locked by
//   another process, or written by a newer game, is left untouched: reads give defaults and
//   writes are dropped for the rest of the run.
// - Nothing throws into game code. Everything but the writer's commit runs on the main
//   thread, and the commit's result reaches the game there (at a frame's end or the next
//   save point).
#include <cstdint>
#include <functional>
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

// How the save points fare, told to the player through the notice handler.
enum class SaveNotice {
  DISK_FULL = 1,     // saving started failing: the disk is full
  READ_ONLY = 2,     // saving started failing: the data folder is read-only
  FAILING = 3,       // saving started failing for another reason
  SAVING_AGAIN = 4,  // a save point worked again after failures
  RESTORED = 5,      // a damaged or missing file came back from its backup (file named)
};

enum class SavePointKind {
  QUICK,  // into the save journal: one transaction, one sync
  DEEP,   // also written into the files themselves, journal emptied
};

class SaveStore {
 public:
  // The store's own layout version (PRAGMA user_version), migrated in order on open.
  static constexpr int kSchemaVersion = 1;
  static constexpr int kBackupCount = 3;
  // The version stamp every save file holds; a file without it holds no save of ours.
  static constexpr const char* kVersionKey = "fileVer";
  static constexpr const char* kJournalName = "saves.journal";
  // A change is committed at most this long (unscaled seconds of play) after it was made.
  static constexpr float kSavePointDelay = 5.f;
  // Deep save points during long play.
  static constexpr float kDeepSavePointInterval = 600.f;

  // Writes change the value in memory for the next save point. Nobody can act on a write
  // that is refused (an unusable file, a non-finite number): it is logged and dropped.
  static void SaveInt(std::string_view i_key, int32_t i_value, const SaveSettings& i_file);
  static void SaveFloat(std::string_view i_key, float i_value, const SaveSettings& i_file);
  static void SaveDouble(std::string_view i_key, double i_value, const SaveSettings& i_file);
  static void SaveBool(std::string_view i_key, bool i_value, const SaveSettings& i_file);
  static void SaveString(std::string_view i_key, std::string_view i_value,
                         const SaveSettings& i_file);

  // Commits every change of every file and of the preferences store together. True when
  // they are durably on disk (or there were none); on false they stay for the next try.
  [[nodiscard]] static bool SavePoint(SavePointKind i_kind = SavePointKind::QUICK);
  // Asks for a save point at the end of this frame, durable before the next frame starts
  // (rebirth, awards).
  static void RequestSavePoint();
  // Asks for a save point at the end of this frame that commits on the writer thread while
  // the game goes on (the preferences' flush).
  static void RequestBackgroundSavePoint();
  // Waits for a commit under way on the writer thread and takes its result (notices,
  // retries). Tests and tools; every save point and CloseAll do it themselves.
  static void WaitForBackgroundSavePoint();
  // Called by the engine at the end of every frame with the frame's unscaled time.
  static void EndOfFrame(float i_unscaledDeltaTime);
  // True while a change waits for a save point.
  static bool HasUnsavedChanges();
  // Receives the notices about saving (one handler; empty to remove).
  static void SetNoticeHandler(std::function<void(SaveNotice, std::string_view)> i_handler);
  // Hears every save point that has changes: false right before its commit (the values it
  // commits are the ones in memory then), true once it is durably done (for a commit on the
  // writer thread, when its result is taken: then memory may have moved on). Always on the
  // main thread, in order, false and true in pairs (kill tests and diagnostics; one observer,
  // empty to remove).
  static void SetCommitObserver(std::function<void(bool i_done)> i_observer);
  // The notice of the save points' current trouble, or SAVING_AGAIN when they work.
  static SaveNotice Health();

  // The stored value, or the default when the key (or the file) is absent or holds
  // another type.
  static int32_t LoadInt(std::string_view i_key, int32_t i_default, const SaveSettings& i_file);
  static float LoadFloat(std::string_view i_key, float i_default, const SaveSettings& i_file);
  static double LoadDouble(std::string_view i_key, double i_default, const SaveSettings& i_file);
  // The same, checked: a value outside [i_min, i_max] (or not finite) gives the default with
  // one log line naming the file and the key.
  static int32_t LoadInt(std::string_view i_key, int32_t i_default, int32_t i_min, int32_t i_max,
                         const SaveSettings& i_file);
  static float LoadFloat(std::string_view i_key, float i_default, float i_min, float i_max,
                         const SaveSettings& i_file);
  static double LoadDouble(std::string_view i_key, double i_default, double i_min, double i_max,
                           const SaveSettings& i_file);
  static bool LoadBool(std::string_view i_key, bool i_default, const SaveSettings& i_file);
  static std::string LoadString(std::string_view i_key, std::string_view i_default,
                                const SaveSettings& i_file);
  // Without a default: call after KeyExists. An absent key gives "" and a warning.
  static std::string LoadString(std::string_view i_key, const SaveSettings& i_file);

  static bool KeyExists(std::string_view i_key, const SaveSettings& i_file);
  static std::optional<SaveType> KeyType(std::string_view i_key, const SaveSettings& i_file);
  // Every key of the file, sorted.
  static std::vector<std::string> Keys(const SaveSettings& i_file);
  // True when the file is on disk or holds values waiting for a save point.
  static bool FileExists(const SaveSettings& i_file);
  // Removes the file, its backups and its waiting changes at once. True when it is gone.
  [[nodiscard]] static bool DeleteFile(const SaveSettings& i_file);
  static void DeleteKey(std::string_view i_key, const SaveSettings& i_file);

  // Rotates the backups and writes a fresh one of the file. False when the file is absent
  // or unusable.
  [[nodiscard]] static bool CreateBackup(const SaveSettings& i_file);
  // Replaces the file by its newest good backup. False when there is none.
  [[nodiscard]] static bool RestoreBackup(const SaveSettings& i_file);

  static SaveFileState State(const SaveSettings& i_file);

  // Makes a deep save point, then closes every connection (app quit, tests).
  static void CloseAll();
  // Forgets every unsaved change and closes, as a kill would (tests, data folder change).
  static void Discard();

  // Backup of each file on its first open in a run (on by default; the preferences
  // database follows the same setting).
  static void SetAutoBackup(bool i_enabled);
  // How long a locked file is retried before giving up (default 1000 ms).
  static void SetBusyTimeout(int i_milliseconds);
};

}  // namespace engine
