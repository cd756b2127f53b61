// The progression's start-up loads and its once-a-second work: reading the skill
// definitions and every progression table, and the mercenaries' strike with 30 of them hired
// (the sum of their DPS, the potion and rebirth factors, the statistics).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "data/skill_info_loader.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/resources.hpp"
#include "engine/table_reader.hpp"
#include "engine/world.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"
#include "progression/merc_info_manager.hpp"
#include "progression/merc_manager.hpp"

namespace {

void Prepare() {
  engine::SetAssetDir(RB_ASSET_DIR);
  static const std::filesystem::path s_data = std::filesystem::temp_directory_path() / "rb_progression_bench";
  std::filesystem::create_directories(s_data);
  engine::SetDataDir(s_data);
  engine::LogHub::SetStderrEnabled(false);
}

void BM_LoadSkillInfo(benchmark::State& state) {
  Prepare();
  int count = 0;
  for (auto _ : state) {
    rb::SkillInfoDictionary dic;
    rb::SkillInfoLoader::LoadSkillInfo("Tables/SkillInfo", dic, true);
    count = dic.Count();
    benchmark::DoNotOptimize(count);
  }
  state.counters["skills"] = count;
}
BENCHMARK(BM_LoadSkillInfo)->Unit(benchmark::kMicrosecond);

void BM_LoadMercInfo(benchmark::State& state) {
  Prepare();
  int rows = 0;
  for (auto _ : state) {
    rb::MercInfoManager registry;
    registry.Load();
    rows = registry.Count();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_LoadMercInfo)->Unit(benchmark::kMicrosecond);

// Every table of the progression read and split into rows (those not shipped yet are skipped).
void BM_LoadEveryProgressionTable(benchmark::State& state) {
  Prepare();
  const char* tables[] = {"Tables/MercInfo", "Tables/RelicInfo", "Tables/ArtifactInfo", "Tables/AchieveInfo"};
  int rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (const char* name : tables) {
      if (std::optional<std::string> text = engine::Resources::TryLoadText(name)) {
        rows += engine::Table::Parse(*text, name).RowCount();
      }
    }
    rb::SkillInfoDictionary dic;
    rb::SkillInfoLoader::LoadSkillInfo("Tables/SkillInfo", dic, true);
    rows += dic.Count();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_LoadEveryProgressionTable)->Unit(benchmark::kMicrosecond);

// 30 of the shipped mercenaries hired at levels spread over the milestone bands.
rb::MercManager& HiredMercenaries() {
  static rb::MercManager* s_mercs = [] {
    Prepare();
    engine::Node* node = engine::World::Current().CreateNode("Bench");
    node->AddComponent<rb::MercInfoManager>();
    rb::UserData::Instance();
    rb::PlayData::Instance();
    auto* mercs = node->AddComponent<rb::MercManager>();
    mercs->CreateAll();
    int hired = 0;
    for (rb::Merc* merc : mercs->List()) {
      if (hired == 30) break;
      merc->SetLevel(hired * 13);
      ++hired;
    }
    mercs->UpdateDps();
    return mercs;
  }();
  return *s_mercs;
}

void BM_MercStrike(benchmark::State& state) {
  rb::MercManager& mercs = HiredMercenaries();
  for (auto _ : state) {
    mercs.Process(nullptr, 1.0001f);  // one strike per call
    benchmark::DoNotOptimize(mercs.DPS());
  }
  state.counters["hired"] = mercs.TotalCount();
}
BENCHMARK(BM_MercStrike);

// The frames between strikes: one addition and one comparison each.
void BM_MercFrame(benchmark::State& state) {
  rb::MercManager& mercs = HiredMercenaries();
  for (auto _ : state) {
    mercs.Process(nullptr, 1.f / 600.f);
    benchmark::DoNotOptimize(mercs.StrikeTime());
  }
}
BENCHMARK(BM_MercFrame);

}  // namespace
