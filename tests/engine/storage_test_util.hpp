/*
 * StorageFixture closes both static stores before it changes the data folder, so nothing left open
 * by an earlier test can write into the new one. RawQuery and the byte helpers bypass the stores,
 * which makes them independent witnesses of what was written. ForeignLock uses a real second
 * process and two pipes, so a test knows whether the lock is held before it goes on.
 */
#pragma once
// Helpers for the storage tests: a fresh data folder, raw SQLite access to check what is
// really on disk, file bytes, and another process holding a database locked.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/paths.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "support/temp_dir.hpp"

namespace storagetest {

// A file that is missing or cannot be opened gives an empty string.
inline std::string ReadBytes(const std::filesystem::path& i_path) {
  std::ifstream in(i_path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteBytes(const std::filesystem::path& i_path, std::string_view i_bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the function returns.
  std::ofstream(i_path, std::ios::binary | std::ios::trunc)
      .write(i_bytes.data(), static_cast<std::streamsize>(i_bytes.size()));
}

// Runs SQL on a file through a connection of its own; the first column of the first row.
inline std::string RawQuery(const std::filesystem::path& i_path, const std::string& i_sql) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(i_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
      SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    const char* tail = i_sql.c_str();
    while (tail && *tail) {
      if (sqlite3_prepare_v2(db, tail, -1, &st, &tail) != SQLITE_OK) {
        result = std::string("error: ") + sqlite3_errmsg(db);
        break;
      }
      // No error and no statement means that only blanks or comments were left.
      if (!st) break;
      int rc;
      bool first = true;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && sqlite3_column_count(st) > 0) {
          const unsigned char* text = sqlite3_column_text(st, 0);
          // SQL NULL becomes an empty string.
          result = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
      }
      if (rc != SQLITE_DONE) result = std::string("error: ") + sqlite3_errmsg(db);
      sqlite3_finalize(st);
      st = nullptr;
    }
  }
  sqlite3_close_v2(db);
  return result;
}

inline uint64_t Bits(double i_value) { return std::bit_cast<uint64_t>(i_value); }
inline uint32_t Bits(float i_value) { return std::bit_cast<uint32_t>(i_value); }

// A fresh data folder for each test; every store closed around it.
class StorageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SaveStore::CloseAll();
    engine::PlayerPrefs::Close();
    engine::SetDataDir(_dir.path());
  }
  void TearDown() override {
    engine::SaveStore::CloseAll();
    engine::PlayerPrefs::Close();
    // These settings are static and would otherwise carry over from a test that changed them.
    engine::SaveStore::SetAutoBackup(true);
    engine::SaveStore::SetBusyTimeout(1000);
  }
  std::filesystem::path File(std::string_view i_name) const { return _dir.path() / i_name; }

  rbtest::TempDir _dir{"storage"};
};

// Another process that holds an exclusive lock on a database until destroyed.
class ForeignLock {
 public:
  explicit ForeignLock(const std::filesystem::path& i_path) {
    // ready carries the child's verdict to the parent; release carries the order to finish back to
    // the child.
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    _pid = fork();
    if (_pid == 0) {
      close(ready[0]);
      close(release[1]);
      sqlite3* db = nullptr;
      char ok = 'n';
      if (sqlite3_open(i_path.c_str(), &db) == SQLITE_OK &&
          sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                       nullptr) == SQLITE_OK)
        ok = 'y';
      (void)!write(ready[1], &ok, 1);
      // Blocks while holding the lock, until the parent writes a byte or closes its end.
      char c;
      (void)!read(release[0], &c, 1);
      // Leaves at once, without running the exit handlers copied from the test process.
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    _release = release[1];
    char ok = 'n';
    // Waits until the child has tried to lock, so Locked() is settled once the constructor
    // returns.
    if (read(ready[0], &ok, 1) == 1) _locked = ok == 'y';
    close(ready[0]);
  }
  ~ForeignLock() {
    if (_pid <= 0) return;
    char c = 'x';
    (void)!write(_release, &c, 1);
    close(_release);
    int status = 0;
    // The lock ends with the child process, so after this wait the file is free again.
    waitpid(_pid, &status, 0);
  }
  ForeignLock(const ForeignLock&) = delete;
  ForeignLock& operator=(const ForeignLock&) = delete;

  bool Locked() const { return _locked; }

 private:
  // Stays -1 if the pipes could not be made, and the destructor then has nothing to release.
  pid_t _pid = -1;
  int _release = -1;
  bool _locked = false;
};

}  // namespace storagetest
