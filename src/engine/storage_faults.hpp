#pragma once
// A thin SQLite file layer under every store of the game. It passes everything to the
// system's own layer and lets tests (and the fuzzer) bend the disk: make writes fail as on a
// full disk or a read-only folder, skip every sync, or kill the process at the n-th write.
// Internal to engine/ and services/; game code never touches it.
namespace engine {

class StorageFaults {
 public:
  enum class Mode { NONE, DISK_FULL, READ_ONLY };

  // The name of the file layer to pass to sqlite3_open_v2 (registered on first use).
  static const char* VfsName();

  // Every write (and every new journal) fails from now on as the mode says.
  static void SetMode(Mode i_mode);
  static Mode GetMode();
  // Syncs return at once without touching the disk (fuzzing only: a crash may lose data).
  static void SetNoSync(bool i_enabled);
  // The process kills itself with SIGKILL at the i_count-th write or sync from now on
  // (0 switches it off). Kill tests use it to stop the game amid a save.
  static void KillAfterWrites(long i_count);
  // Writes and syncs seen since start (for tests and benchmarks).
  static long WriteCount();
  static long SyncCount();
};

}  // namespace engine
