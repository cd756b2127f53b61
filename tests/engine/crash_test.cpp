// A process killed at any moment never leaves a save half-written: a child writes the
// wallet and flushes preferences in a loop, reporting each completed write through a pipe,
// and is killed with SIGKILL at random moments. After every kill, every reported write is on
// disk, SQLite's integrity check passes and the files open without any recovery.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/storage_faults.hpp"
#include "engine/storage_test_util.hpp"

namespace {

using engine::PlayerPrefs;
using engine::SaveStore;

constexpr const char* kWalletKeys[] = {"gold", "crystal", "rebirthCoin"};
constexpr uint32_t kPrefsSlot = 3;
constexpr int kSlots = 4;

struct Report {
  uint32_t slot;
  uint32_t value;
};

[[noreturn]] void ChildLoop(int i_out) {
  SaveStore::SetAutoBackup(true);
  // Continue from whatever is on disk, as the game would after a restart.
  std::array<uint32_t, kSlots> next{};
  for (int k = 0; k < 3; ++k)
    next[static_cast<size_t>(k)] =
        static_cast<uint32_t>(SaveStore::LoadDouble(kWalletKeys[k], 0.0, "pow.dat")) + 1;
  next[kPrefsSlot] = static_cast<uint32_t>(PlayerPrefs::GetInt("pd_hitCount", 0)) + 1;

  for (int round = 0; round < 1000000; ++round) {
    std::array<uint32_t, kSlots> values{};
    for (uint32_t k = 0; k < 3; ++k) {
      values[k] = next[k]++;
      SaveStore::SaveDouble(kWalletKeys[k], values[k], "pow.dat");
    }
    SaveStore::SaveFloat("fileVer", 0.12f, "pow.dat");
    // Two keys of the preferences and three of pow.dat in one save point: they must land
    // together or not at all.
    values[kPrefsSlot] = next[kPrefsSlot]++;
    PlayerPrefs::SetInt("pd_hitCount", static_cast<int32_t>(values[kPrefsSlot]));
    PlayerPrefs::SetString("pd_totalGold", std::to_string(values[kPrefsSlot]));
    // Now and then a deep one, which also writes the files themselves.
    const auto kind = round % 7 == 6 ? engine::SavePointKind::DEEP : engine::SavePointKind::QUICK;
    if (!SaveStore::SavePoint(kind)) _exit(5);
    for (uint32_t k = 0; k < kSlots; ++k) {
      Report r{k, values[k]};
      if (write(i_out, &r, sizeof r) != sizeof r) _exit(4);
    }
  }
  _exit(0);
}

// Reads reports until i_count more have arrived or the pipe closes; false on a timeout.
bool ReadReports(int i_fd, int i_count, std::array<uint32_t, kSlots>& io_last, int& o_read) {
  o_read = 0;
  while (i_count < 0 || o_read < i_count) {
    pollfd p{i_fd, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) return false;
    Report r{};
    ssize_t n = read(i_fd, &r, sizeof r);
    if (n == 0) return true;
    if (n != static_cast<ssize_t>(sizeof r) || r.slot >= kSlots) return false;
    io_last[r.slot] = r.value;
    ++o_read;
  }
  return true;
}

void SleepMicros(int i_micros) {
  timespec t{0, static_cast<long>(i_micros) * 1000L};
  nanosleep(&t, nullptr);
}

class CrashTest : public storagetest::StorageFixture {};

TEST_F(CrashTest, KilledWriterNeverLeavesAHalfWrittenValue) {
  constexpr int kKills = 1000;
  std::mt19937 rng(20240611);
  std::array<uint32_t, kSlots> stored{};  // what the disk held after the previous kill
  // The checks below open the files too; only the writer makes backups, as the game would.
  SaveStore::SetAutoBackup(false);

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // Only read what the child left; the child alone writes, as the game would.
    SaveStore::Discard();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      ChildLoop(fds[1]);
    }
    close(fds[1]);

    std::array<uint32_t, kSlots> reported = stored;
    int got = 0;
    // Some kills land during start-up (opening, checking, the backup), most amid writes.
    if (rng() % 3 == 0) {
      SleepMicros(static_cast<int>(rng() % 3000));
    } else {
      ASSERT_TRUE(ReadReports(fds[0], static_cast<int>(1 + rng() % 12), reported, got));
      SleepMicros(static_cast<int>(rng() % 400));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);
    ASSERT_TRUE(ReadReports(fds[0], -1, reported, got));
    close(fds[0]);

    for (const char* name : {"pow.dat", "prefs.db", SaveStore::kJournalName}) {
      if (std::filesystem::exists(File(name))) {
        ASSERT_EQ(storagetest::RawQuery(File(name), "PRAGMA integrity_check"), "ok") << name;
      }
    }

    for (int k = 0; k < 3; ++k) {
      auto slot = static_cast<size_t>(k);
      auto value = static_cast<uint32_t>(SaveStore::LoadDouble(kWalletKeys[k], 0.0, "pow.dat"));
      // Every reported write is there; at most the one after it (done, not yet reported).
      ASSERT_GE(value, reported[slot]) << kWalletKeys[k];
      ASSERT_LE(value, reported[slot] + 1) << kWalletKeys[k];
      stored[slot] = value;
    }
    if (std::filesystem::exists(File("pow.dat"))) {
      ASSERT_EQ(SaveStore::State("pow.dat"), engine::SaveFileState::OK);
    }

    auto hits = static_cast<uint32_t>(PlayerPrefs::GetInt("pd_hitCount", 0));
    // One save point: the wallet and the preferences moved together.
    ASSERT_EQ(hits, stored[0]) << "the files disagree";
    ASSERT_EQ(PlayerPrefs::GetString("pd_totalGold", "0"), std::to_string(hits))
        << "a flush landed in part";
    ASSERT_GE(hits, reported[kPrefsSlot]);
    ASSERT_LE(hits, reported[kPrefsSlot] + 1);
    stored[kPrefsSlot] = hits;
  }
  // The kills really landed amid writes, not only before the first one.
  EXPECT_GT(stored[0], static_cast<uint32_t>(kKills / 4));
}

// The engine's own save points, the timed deep ones folding on the writer thread: killed at
// a random write or sync (on either thread), the files agree and hold the last commit the
// game was told of, or the one under way.
struct Commit {
  uint32_t done;  // 0: about to commit, 1: committed
  uint32_t value;
};

uint32_t g_current = 0;

[[noreturn]] void FoldingChild(int i_out, long i_killAfter) {
  SaveStore::SetAutoBackup(true);
  uint32_t next = static_cast<uint32_t>(SaveStore::LoadDouble("gold", 0.0, "pow.dat")) + 1;
  SaveStore::SetCommitObserver([i_out](bool i_done) {
    static uint32_t s_begun = 0;
    if (!i_done) s_begun = g_current;
    Commit c{i_done ? 1u : 0u, s_begun};
    if (write(i_out, &c, sizeof c) != sizeof c) _exit(4);
  });
  engine::StorageFaults::KillAfterWrites(i_killAfter);
  for (int round = 0; round < 10000000; ++round) {
    g_current = next++;
    SaveStore::SaveDouble("gold", g_current, "pow.dat");
    SaveStore::SaveInt("merc0", static_cast<int32_t>(g_current), "merc.dat");
    PlayerPrefs::SetInt("pd_hitCount", static_cast<int32_t>(g_current));
    SaveStore::EndOfFrame(round % 3 == 2 ? SaveStore::kDeepSavePointInterval : SaveStore::kSavePointDelay);
  }
  _exit(0);
}

TEST_F(CrashTest, AKillAmidABackgroundFoldLosesNothingCommitted) {
  constexpr int kLoops = 200;
  std::mt19937 rng(20261224);
  uint32_t committed = 0;
  int kills = 0;
  for (int loop = 0; loop < kLoops; ++loop) {
    SCOPED_TRACE("loop " + std::to_string(loop));
    SaveStore::Discard();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const long killAfter = static_cast<long>(1 + rng() % 160);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      FoldingChild(fds[1], killAfter);
    }
    close(fds[1]);
    uint32_t pending = committed;
    bool hasPending = false;
    for (;;) {
      pollfd p{fds[0], POLLIN, 0};
      ASSERT_GT(poll(&p, 1, 20000), 0) << "the child hangs";
      Commit c{};
      ssize_t n = read(fds[0], &c, sizeof c);
      if (n == 0) break;
      ASSERT_EQ(n, static_cast<ssize_t>(sizeof c));
      if (c.done == 1) {
        committed = c.value;
        hasPending = false;
      } else {
        pending = c.value;
        hasPending = true;
      }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
    ++kills;

    for (const char* name : {"pow.dat", "merc.dat", "prefs.db", SaveStore::kJournalName}) {
      if (std::filesystem::exists(File(name))) {
        ASSERT_EQ(storagetest::RawQuery(File(name), "PRAGMA integrity_check"), "ok") << name;
      }
    }
    const auto gold = static_cast<uint32_t>(SaveStore::LoadDouble("gold", 0.0, "pow.dat"));
    ASSERT_TRUE(gold == committed || (hasPending && gold == pending))
        << "read " << gold << ", committed " << committed << ", under way " << pending;
    // One save point: the three files moved together.
    ASSERT_EQ(static_cast<uint32_t>(SaveStore::LoadInt("merc0", 0, "merc.dat")), gold) << "the files disagree";
    ASSERT_EQ(static_cast<uint32_t>(PlayerPrefs::GetInt("pd_hitCount", 0)), gold) << "the files disagree";
    committed = gold;
  }
  SaveStore::Discard();
  EXPECT_EQ(kills, kLoops);
  // The folds really ran: the file itself holds a value, not only the journal.
  EXPECT_EQ(storagetest::RawQuery(File("pow.dat"), "SELECT count(*) FROM kv WHERE key = 'gold'"), "1");
  EXPECT_GT(committed, 0u);
}

}  // namespace
