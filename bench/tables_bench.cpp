// Loading the data tables at start: each registry on its own, then all of them, as the
// shared "InfoManager" node does when the run starts. Registries of other subsystems
// join the list below.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/mission_info_manager.hpp"
#include "data/back_info_manager.hpp"
#include "data/obj_info_manager.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/resources.hpp"
#include "engine/table_reader.hpp"
#include "progression/merc_info_manager.hpp"

namespace {

struct TableLoad {
  const char* name;
  std::function<int()> load;  // rows loaded
};

template <class Registry>
int LoadWith() {
  Registry registry;
  registry.Load();
  return registry.Count();
}

const std::vector<TableLoad>& TableLoads() {
  static const std::vector<TableLoad> s_loads = {
      {"ObjInfo", LoadWith<rb::ObjInfoManager>},
      {"BackInfo", LoadWith<rb::BackInfoManager>},
      {"MissionInfo", LoadWith<rb::MissionInfoManager>},
      {"MercInfo", LoadWith<rb::MercInfoManager>},
  };
  return s_loads;
}

void Prepare() {
  engine::SetAssetDir(RB_ASSET_DIR);
  engine::LogHub::SetStderrEnabled(false);
}

void BM_LoadTable(benchmark::State& state) {
  Prepare();
  const TableLoad& table = TableLoads()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(table.name);
  int rows = 0;
  for (auto _ : state) {
    rows = table.load();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_LoadTable)
    ->DenseRange(0, static_cast<int>(TableLoads().size()) - 1)
    ->Unit(benchmark::kMicrosecond);

void BM_LoadEveryTable(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    int rows = 0;
    for (const TableLoad& table : TableLoads()) {
      rows += table.load();
    }
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_LoadEveryTable)->Unit(benchmark::kMicrosecond);

// The reader alone on the largest table: splitting rows and cells.
void BM_ParseAreas(benchmark::State& state) {
  Prepare();
  const std::optional<std::string> text = engine::Resources::TryLoadText(rb::MissionInfoManager::kTable);
  if (!text) {
    state.SkipWithError("no MissionInfo table");
    return;
  }
  for (auto _ : state) {
    engine::Table table = engine::Table::Parse(*text, "Tables/MissionInfo");
    benchmark::DoNotOptimize(table.RowCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text->size()));
}
BENCHMARK(BM_ParseAreas)->Unit(benchmark::kMicrosecond);

}  // namespace
