// The storage writes the game makes while it plays: one wallet value (a double), one save
// header, and a preferences flush of 50 changed keys. Each is durable when it returns, so
// these figures are mostly the cost of the disk's sync.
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

void BM_SaveStoreWriteDouble(benchmark::State& state) {
  BenchDataDir dir;
  double gold = 1e9;
  engine::SaveStore::SaveDouble("gold", gold, "pow.dat");  // the file exists in play
  for (auto _ : state) {
    gold += 1.5;
    benchmark::DoNotOptimize(engine::SaveStore::SaveDouble("gold", gold, "pow.dat"));
  }
}
BENCHMARK(BM_SaveStoreWriteDouble)->Unit(benchmark::kMicrosecond);

// The game rewrites the same version at every full save; SQLite skips the unchanged page,
// so this is the cost of a write that finds nothing to change.
void BM_SaveHeader(benchmark::State& state) {
  BenchDataDir dir;
  rb::DataHeader header("pow.dat", 0.12f);
  header.SaveHeader();
  for (auto _ : state) header.SaveHeader();
}
BENCHMARK(BM_SaveHeader)->Unit(benchmark::kMicrosecond);

void BM_PrefsFlush50Keys(benchmark::State& state) {
  BenchDataDir dir;
  std::vector<std::string> keys;
  for (int i = 0; i < 50; ++i) keys.push_back("pd_stat_" + std::to_string(i));
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (const std::string& key : keys) engine::PlayerPrefs::SetInt(key, round);
    benchmark::DoNotOptimize(engine::PlayerPrefs::Save());
  }
}
BENCHMARK(BM_PrefsFlush50Keys)->Unit(benchmark::kMicrosecond);

void BM_SaveStoreReadDouble(benchmark::State& state) {
  BenchDataDir dir;
  engine::SaveStore::SaveDouble("gold", 5.0, "pow.dat");
  for (auto _ : state) benchmark::DoNotOptimize(engine::SaveStore::LoadDouble("gold", 0, "pow.dat"));
}
BENCHMARK(BM_SaveStoreReadDouble)->Unit(benchmark::kMicrosecond);

}  // namespace
