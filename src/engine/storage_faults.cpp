/*
 * Registers a SQLite VFS that forwards to the default one and injects faults on the way. Shim()
 * builds it once; SQLite then calls Open, which sets up the system layer's file behind a ShimFile
 * and hands out kMethods, so later reads, writes and syncs on that file pass through the functions
 * here. The setters only store into atomics that these functions load on each call, so a change
 * also reaches files already open. That state is shared by all connections using this VFS.
 */
#include "engine/storage_faults.hpp"

#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace engine {
namespace {

std::atomic<StorageFaults::Mode> g_mode{StorageFaults::Mode::NONE};
std::atomic<bool> g_noSync{false};
// Writes and syncs left until the kill; zero or below means off.
std::atomic<long> g_killIn{0};
std::atomic<long> g_writes{0};
std::atomic<long> g_syncs{0};

constexpr const char* kName = "rb-storage";

// SQLite knows only the sqlite3_file pointer, and the casts between the two types need base to
// stay the first member.
struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;  // the system layer's file, allocated right behind this one
};

sqlite3_vfs* g_real = nullptr;  // the system layer, found when the shim registers

sqlite3_vfs* Real() { return g_real; }

sqlite3_file* RealOf(sqlite3_file* i_file) { return reinterpret_cast<ShimFile*>(i_file)->real; }

void CountDown() {
  long left = g_killIn.load();
  // fetch_sub returns the old value, so of several threads only the one taking the counter from 1
  // to 0 raises the signal. With 3 set, two calls pass and the third dies before its data reaches
  // the system layer.
  if (left > 0 && g_killIn.fetch_sub(1) == 1) ::raise(SIGKILL);
}

int FailCode() {
  switch (g_mode.load()) {
    case StorageFaults::Mode::DISK_FULL: return SQLITE_FULL;
    case StorageFaults::Mode::READ_ONLY: return SQLITE_READONLY;
    case StorageFaults::Mode::NONE: break;
  }
  return SQLITE_OK;
}

int Close(sqlite3_file* f) {
  sqlite3_file* real = RealOf(f);
  int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
  return RealOf(f)->pMethods->xRead(RealOf(f), p, n, o);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  // A write refused here is neither counted nor moves the kill countdown.
  if (int rc = FailCode(); rc != SQLITE_OK) return rc;
  // Counted before the real call, so a write that the system layer then rejects is included.
  ++g_writes;
  CountDown();
  return RealOf(f)->pMethods->xWrite(RealOf(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 s) {
  if (int rc = FailCode(); rc != SQLITE_OK) return rc;
  return RealOf(f)->pMethods->xTruncate(RealOf(f), s);
}
int Sync(sqlite3_file* f, int flags) {
  // Skipped syncs leave both the sync count and the kill countdown alone.
  if (g_noSync.load()) return SQLITE_OK;
  ++g_syncs;
  CountDown();
  return RealOf(f)->pMethods->xSync(RealOf(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* s) {
  return RealOf(f)->pMethods->xFileSize(RealOf(f), s);
}
int Lock(sqlite3_file* f, int l) { return RealOf(f)->pMethods->xLock(RealOf(f), l); }
int Unlock(sqlite3_file* f, int l) { return RealOf(f)->pMethods->xUnlock(RealOf(f), l); }
int CheckReserved(sqlite3_file* f, int* r) {
  return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), r);
}
int FileControl(sqlite3_file* f, int op, void* a) {
  return RealOf(f)->pMethods->xFileControl(RealOf(f), op, a);
}
int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
int DeviceChars(sqlite3_file* f) {
  return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}
int ShmMap(sqlite3_file* f, int r, int s, int e, void volatile** p) {
  return RealOf(f)->pMethods->xShmMap(RealOf(f), r, s, e, p);
}
int ShmLock(sqlite3_file* f, int o, int n, int fl) {
  return RealOf(f)->pMethods->xShmLock(RealOf(f), o, n, fl);
}
void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
int ShmUnmap(sqlite3_file* f, int d) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), d); }

// Version 2: shared memory for the WAL, no memory-mapped I/O.
const sqlite3_io_methods kMethods = {
    2,           Close,      Read,          Write,       Truncate,  Sync,        FileSize,
    Lock,        Unlock,     CheckReserved, FileControl, SectorSize, DeviceChars, ShmMap,
    ShmLock,     ShmBarrier, ShmUnmap,      nullptr,     nullptr};

int Open(sqlite3_vfs* i_vfs, const char* i_name, sqlite3_file* i_file, int i_flags,
         int* o_flags) {
  auto* shim = reinterpret_cast<ShimFile*>(i_file);
  // SQLite calls xClose after a failed open if pMethods is set, so it must be null before the
  // early return below.
  shim->base.pMethods = nullptr;
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  // Zeroed so that a non-null pMethods after xOpen can only come from the system layer.
  std::memset(shim->real, 0, static_cast<size_t>(Real()->szOsFile));
  const bool writes = (i_flags & (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) != 0;
  if (writes && g_mode.load() == StorageFaults::Mode::READ_ONLY) {
    // A read-only folder: journals cannot be made, databases open read-only.
    if ((i_flags & SQLITE_OPEN_MAIN_DB) == 0) return SQLITE_CANTOPEN;
    i_flags = (i_flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  (void)i_vfs;
  int rc = Real()->xOpen(Real(), i_name, shim->real, i_flags, o_flags);
  // Tested instead of rc: a failed xOpen may still set pMethods, and then SQLite must reach Close
  // to release the real file.
  if (shim->real->pMethods) shim->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* n, int d) {
  // Only the read-only mode blocks deletion; with DISK_FULL, files can still be removed.
  if (FailCode() == SQLITE_READONLY) return SQLITE_IOERR_DELETE;
  // This flag asks for a sync of the directory after the delete, so it is dropped along with the
  // other syncs.
  if (g_noSync.load()) d = 0;
  return Real()->xDelete(Real(), n, d);
}
int Access(sqlite3_vfs*, const char* n, int f, int* r) { return Real()->xAccess(Real(), n, f, r); }
int FullPath(sqlite3_vfs*, const char* n, int s, char* o) {
  return Real()->xFullPathname(Real(), n, s, o);
}
void* DlOpen(sqlite3_vfs*, const char* n) { return Real()->xDlOpen(Real(), n); }
void DlError(sqlite3_vfs*, int n, char* m) { Real()->xDlError(Real(), n, m); }
void (*DlSym(sqlite3_vfs*, void* h, const char* s))(void) { return Real()->xDlSym(Real(), h, s); }
void DlClose(sqlite3_vfs*, void* h) { Real()->xDlClose(Real(), h); }
int Randomness(sqlite3_vfs*, int n, char* o) { return Real()->xRandomness(Real(), n, o); }
int SleepFor(sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); }
int CurrentTime(sqlite3_vfs*, double* t) { return Real()->xCurrentTime(Real(), t); }
int LastError(sqlite3_vfs*, int n, char* m) {
  return Real()->xGetLastError ? Real()->xGetLastError(Real(), n, m) : 0;
}
int CurrentTime64(sqlite3_vfs*, sqlite3_int64* t) {
  return Real()->xCurrentTimeInt64(Real(), t);
}

sqlite3_vfs* Shim() {
  // The static's initializer runs once, even when several threads make the first call together.
  static sqlite3_vfs* s_vfs = [] {
    sqlite3_initialize();
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    // Must be set before the registration below, since the callbacks reach the system layer
    // through it.
    g_real = real;
    static sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file, so it has to cover both structures: a
    // 16-byte ShimFile before a 100-byte system file needs 116.
    vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = kName;
    vfs.pAppData = real;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPath;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = SleepFor;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = LastError;
    vfs.xCurrentTimeInt64 = CurrentTime64;
    // The 0 keeps the system layer as the default, so only connections that name this VFS get the
    // faults.
    sqlite3_vfs_register(&vfs, 0);
    return &vfs;
  }();
  return s_vfs;
}

}  // namespace

const char* StorageFaults::VfsName() { return Shim()->zName; }
void StorageFaults::SetMode(Mode i_mode) { g_mode = i_mode; }
StorageFaults::Mode StorageFaults::GetMode() { return g_mode.load(); }
void StorageFaults::SetNoSync(bool i_enabled) { g_noSync = i_enabled; }
// Negative counts become 0, which is off; 1 kills at the very next write or sync.
void StorageFaults::KillAfterWrites(long i_count) { g_killIn = i_count < 0 ? 0 : i_count; }
long StorageFaults::WriteCount() { return g_writes.load(); }
long StorageFaults::SyncCount() { return g_syncs.load(); }

}  // namespace engine
