// The storage work the game does while it plays. A gold change on the frame only changes the
// value in memory and marks it; the save point that follows commits every change of every
// file in one transaction of the save journal (one sync), and a deep save point also writes
// the files themselves. The save points are the cost of the disk's sync; the frame's timed
// ones pay only the handoff to the writer thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "player/data_header.hpp"

namespace {

// A data folder beside the program (on a real disk; a tmpfs /tmp would hide the syncs).
class BenchDataDir {
 public:
  BenchDataDir() {
    engine::LogHub::SetStderrEnabled(false);
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    _path = (ec ? std::filesystem::current_path() : exe.parent_path()) / "storage-bench-data";
    std::filesystem::remove_all(_path, ec);
    engine::SetDataDir(_path);
  }
  ~BenchDataDir() {
    engine::SaveStore::CloseAll();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }

 private:
  std::filesystem::path _path;
};

// What a gold change costs on the frame.
void BM_SaveStoreWriteDouble(benchmark::State& state) {
  BenchDataDir dir;
  double gold = 1e9;
  engine::SaveStore::SaveDouble("gold", gold, "pow.dat");  // the file exists in play
  for (auto _ : state) {
    gold += 1.5;
    engine::SaveStore::SaveDouble("gold", gold, "pow.dat");
  }
}
BENCHMARK(BM_SaveStoreWriteDouble)->Unit(benchmark::kMicrosecond);

// The game rewrites the same version at every full save.
void BM_SaveHeader(benchmark::State& state) {
  BenchDataDir dir;
  rb::DataHeader header("pow.dat", 0.12f);
  header.SaveHeader();
  for (auto _ : state) header.SaveHeader();
}
BENCHMARK(BM_SaveHeader)->Unit(benchmark::kMicrosecond);

// A steady-play save point: the wallet, a few mercenaries, an area's progress and 20
// statistics changed in the last 5 seconds, committed together.
void BM_SavePointQuick(benchmark::State& state) {
  BenchDataDir dir;
  double gold = 1e9;
  int round = 0;
  for (auto _ : state) {
    ++round;
    gold += 1.5;
    engine::SaveStore::SaveDouble("gold", gold, "pow.dat");
    engine::SaveStore::SaveFloat("rewardCoolTime", 0.f, "pow.dat");
    for (int m = 0; m < 3; ++m) engine::SaveStore::SaveInt("merc" + std::to_string(m), round, "merc.dat");
    engine::SaveStore::SaveString("msn3", std::to_string(round) + ",True,False", "msn.dat");
    for (int k = 0; k < 20; ++k) engine::PlayerPrefs::SetInt("pd_stat_" + std::to_string(k), round);
    if (!engine::SaveStore::SavePoint()) state.SkipWithError("save point failed");
  }
}
BENCHMARK(BM_SavePointQuick)->Unit(benchmark::kMicrosecond);

// The same save point as the frame makes it: the snapshot of the changed values handed to
// the writer thread. Timed is what the frame pays; the commit runs on the writer, waited
// for outside the timing.
void BM_SavePointHandoff(benchmark::State& state) {
  BenchDataDir dir;
  double gold = 1e9;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::SaveStore::WaitForBackgroundSavePoint();
    ++round;
    gold += 1.5;
    engine::SaveStore::SaveDouble("gold", gold, "pow.dat");
    engine::SaveStore::SaveFloat("rewardCoolTime", 0.f, "pow.dat");
    for (int m = 0; m < 3; ++m) engine::SaveStore::SaveInt("merc" + std::to_string(m), round, "merc.dat");
    engine::SaveStore::SaveString("msn3", std::to_string(round) + ",True,False", "msn.dat");
    for (int k = 0; k < 20; ++k) engine::PlayerPrefs::SetInt("pd_stat_" + std::to_string(k), round);
    engine::SaveStore::RequestBackgroundSavePoint();
    state.ResumeTiming();
    engine::SaveStore::EndOfFrame(0.f);
  }
  engine::SaveStore::WaitForBackgroundSavePoint();
  if (engine::SaveStore::HasUnsavedChanges()) state.SkipWithError("save point failed");
}
BENCHMARK(BM_SavePointHandoff)->Unit(benchmark::kMicrosecond);

// A deep save point (pause, quit, scene change): the journal folded into four files.
void BM_SavePointDeep(benchmark::State& state) {
  BenchDataDir dir;
  int round = 0;
  for (auto _ : state) {
    ++round;
    engine::SaveStore::SaveDouble("gold", round, "pow.dat");
    engine::SaveStore::SaveInt("merc0", round, "merc.dat");
    engine::SaveStore::SaveString("msn3", std::to_string(round) + ",True,False", "msn.dat");
    engine::PlayerPrefs::SetInt("pd_breakCount", round);
    if (!engine::SaveStore::SavePoint(engine::SavePointKind::DEEP)) state.SkipWithError("save point failed");
  }
}
BENCHMARK(BM_SavePointDeep)->Unit(benchmark::kMicrosecond);

// The deep save point that comes every ten minutes of play, as the frame makes it: ten
// minutes' worth of changes (every mercenary, many areas and achievements, the statistics)
// copied for the writer, which commits and folds them while the game goes on. Timed is what
// the frame pays; the fold is waited for outside the timing.
void BM_SavePointDeepHandoff(benchmark::State& state) {
  BenchDataDir dir;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::SaveStore::WaitForBackgroundSavePoint();
    ++round;
    engine::SaveStore::SaveDouble("gold", round, "pow.dat");
    for (int m = 0; m < 160; ++m) engine::SaveStore::SaveInt("merc" + std::to_string(m), round, "merc.dat");
    for (int a = 0; a < 100; ++a)
      engine::SaveStore::SaveString("msn" + std::to_string(a), std::to_string(round) + ",True,False", "msn.dat");
    for (int a = 0; a < 50; ++a) engine::SaveStore::SaveInt("lv_" + std::to_string(a), round, "ach.dat");
    for (int k = 0; k < 60; ++k) engine::PlayerPrefs::SetInt("pd_stat_" + std::to_string(k), round);
    state.ResumeTiming();
    engine::SaveStore::EndOfFrame(engine::SaveStore::kDeepSavePointInterval);
  }
  engine::SaveStore::WaitForBackgroundSavePoint();
  if (engine::SaveStore::HasUnsavedChanges()) state.SkipWithError("save point failed");
}
BENCHMARK(BM_SavePointDeepHandoff)->Unit(benchmark::kMicrosecond);

void BM_SaveStoreReadDouble(benchmark::State& state) {
  BenchDataDir dir;
  engine::SaveStore::SaveDouble("gold", 5.0, "pow.dat");
  for (auto _ : state) benchmark::DoNotOptimize(engine::SaveStore::LoadDouble("gold", 0, "pow.dat"));
}
BENCHMARK(BM_SaveStoreReadDouble)->Unit(benchmark::kMicrosecond);

}  // namespace
