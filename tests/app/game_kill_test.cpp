// The whole game is killed at random moments amid its saving and started again on the same
// folder. The child reports what each save point commits, when it begins and when it is done; after
// every kill the files pass SQLite's integrity check and the game reads back exactly one of
// the last two commits: never a part of one (the files agree), never anything older.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_runner.hpp"
#include "engine/paths.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/static_resets.hpp"
#include "engine/storage_faults.hpp"
#include "engine/storage_test_util.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::PlayerPrefs;
using engine::SaveStore;

// What the kill test compares: the player's progress across every file of the save.
struct Progress {
  double gold = 0, crystal = 0, rebirthCoin = 0, level = 0, clearMax = 0, mercLevels = 0,
         artifacts = 0, relics = 0, alltimeGold = 0, rebirths = 0;

  auto Values() const {
    return std::array<double, 10>{gold,       crystal,   rebirthCoin, level,       clearMax,
                                  mercLevels, artifacts, relics,      alltimeGold, rebirths};
  }
  bool operator==(const Progress& i_other) const { return Values() == i_other.Values(); }
  std::string Text() const {
    std::ostringstream out;
    out.precision(17);
    for (double v : Values()) out << v << " ";
    return out.str();
  }
};

// Read as the game reads: through the stores, which replay what a crash left in the journal.
Progress Read() {
  Progress p;
  p.gold = SaveStore::LoadDouble("gold", 0.0, "pow.dat");
  p.crystal = SaveStore::LoadDouble("crystal", 0.0, "pow.dat");
  p.rebirthCoin = SaveStore::LoadDouble("rebirthCoin", 0.0, "pow.dat");
  p.level = SaveStore::LoadInt("char_0_level", 1, "pow.dat");
  p.clearMax = SaveStore::LoadInt("clearMax", -1, "msn.dat");
  for (const std::string& key : SaveStore::Keys("merc.dat"))
    if (key.rfind("merc", 0) == 0) p.mercLevels += SaveStore::LoadInt(key, -1, "merc.dat") + 1;
  for (const std::string& key : SaveStore::Keys("art.dat"))
    if (key.rfind("purchaed_", 0) == 0 && SaveStore::LoadBool(key, false, "art.dat")) p.artifacts += 1;
  for (int id = 0; id < 200; ++id) p.relics += PlayerPrefs::GetInt("rc_cnt_" + std::to_string(id), 0);
  p.alltimeGold = std::strtod(PlayerPrefs::GetString("pd_alltimeGold", "0").c_str(), nullptr);
  p.rebirths = PlayerPrefs::GetInt("pd_rebirthCount", 0);
  return p;
}

struct Report {
  uint32_t done;  // 0: about to commit, 1: committed
  Progress progress;
};

[[noreturn]] void Child(const std::filesystem::path& i_dir, int i_out, long i_killAfter, uint32_t i_seed) {
  int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  ::setenv("ROCKBREAKER_ASSETS", RB_ASSET_DIR, 1);
  // A commit is told done when the game takes its result, maybe frames after its start (it
  // runs on the writer thread): what it committed is what memory held when it began.
  SaveStore::SetCommitObserver([i_out](bool i_done) {
    static Progress s_begun;
    if (!i_done) s_begun = Read();
    Report r{i_done ? 1u : 0u, s_begun};
    if (::write(i_out, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(4);
  });
  engine::StorageFaults::KillAfterWrites(i_killAfter);
  rb::HeadlessOptions options;
  options.seconds = 40.0;
  options.taps = 8.0;
  options.greedyBot = true;
  options.seed = i_seed;
  options.dataDir = i_dir;
  options.language = "en";
  ::_exit(rb::RunHeadless(options));
}

bool ReadAll(int i_fd, std::vector<Report>& o_reports) {
  for (;;) {
    pollfd p{i_fd, POLLIN, 0};
    if (::poll(&p, 1, 60000) <= 0) return false;
    Report r{};
    ssize_t n = ::read(i_fd, &r, sizeof r);
    if (n == 0) return true;
    if (n != static_cast<ssize_t>(sizeof r)) return false;
    o_reports.push_back(r);
  }
}

class GameKillTest : public ::testing::TestWithParam<int> {};

TEST_P(GameKillTest, TheFilesAgreeAndNothingGoesBackPastTheLastSavePoint) {
  constexpr int kLoops = 25;
  // The children are forks of this process: a game run before in it (another test) must not
  // leave them its ending state (singletons that refuse to come back once one was destroyed).
  engine::StaticResets::RunAll();
  rbtest::TempDir dir("kill");
  std::mt19937 rng(static_cast<uint32_t>(7919 * (GetParam() + 1)));
  engine::SetDataDir(dir.path());
  Progress committed = Read();  // what the last finished commit held: the defaults at first
  int kills = 0;
  for (int loop = 0; loop < kLoops; ++loop) {
    SCOPED_TRACE("loop " + std::to_string(loop));
    SaveStore::Discard();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Some kills land in the start (opening, replaying, backups), most amid the play.
    const long killAfter = rng() % 4 == 0 ? static_cast<long>(1 + rng() % 40) : static_cast<long>(1 + rng() % 200);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Child(dir.path(), fds[1], killAfter, static_cast<uint32_t>(rng()));
    }
    ::close(fds[1]);
    std::vector<Report> reports;
    ASSERT_TRUE(ReadAll(fds[0], reports));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
      ASSERT_EQ(WTERMSIG(status), SIGKILL);
      ++kills;
    } else {
      ASSERT_EQ(WEXITSTATUS(status), 0);
    }

    // The candidates: the last finished commit, or the one under way when the kill came.
    Progress pending = committed;
    bool hasPending = false;
    for (const Report& r : reports) {
      if (r.done == 1) {
        committed = r.progress;
        hasPending = false;
      } else {
        pending = r.progress;
        hasPending = true;
      }
    }

    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      const bool database = name.ends_with(".dat") || name == "prefs.db" || name == "saves.journal" ||
                            name == "game_services.db";
      if (database) {
        ASSERT_EQ(storagetest::RawQuery(entry.path(), "PRAGMA integrity_check"), "ok") << name;
      }
    }
    engine::SetDataDir(dir.path());
    const Progress now = Read();
    const bool isCommitted = now == committed;
    const bool isPending = hasPending && now == pending;
    ASSERT_TRUE(isCommitted || isPending) << "read    " << now.Text() << "\ncommitted " << committed.Text()
                                          << "\npending   " << pending.Text();
    committed = now;
  }
  SaveStore::Discard();
  // The kills really happened, most runs did not reach their end.
  EXPECT_GT(kills, kLoops / 2) << kills << " kills";
  EXPECT_GT(committed.alltimeGold, 0.0);
}

// Eight folders of 25 runs each: ctest runs them side by side.
INSTANTIATE_TEST_SUITE_P(Runs, GameKillTest, ::testing::Range(0, 8));

}  // namespace
