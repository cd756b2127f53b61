// The battle's heavy moments: the power rebuild with every skill learned and every relic
// collected, and battle frames with 30 hired mercenaries, the frame of their once-a-second
// strike included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "battle/game_manager.hpp"
#include "battle/mission_info_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "progression/merc_manager.hpp"
#include "progression/relic_info_manager.hpp"
#include "progression/relic_manager.hpp"
#include "progression/skill_manager.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/game_setup.hpp"

namespace {

// Times the power rebuild, a second of battle frames and a lone mercenary strike, all on one
// shared game. Battle() builds that game on its first call and hands the same one to each
// benchmark, so play advanced by one carries over to the next. Each benchmark fetches it before
// its timed loop, which keeps the set-up out of the measurement.
constexpr float kFrame = 1.f / 60.f;

// The battle scene running, every skill learned, every relic collected, 30 mercenaries hired.
rb::GameManager& Battle() {
  // The lambda runs once, as the initialiser of a function-local static; later calls just return
  // the stored pointer.
  static rb::GameManager* s_game = [] {
    engine::SetAssetDir(RB_ASSET_DIR);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "rb_battle_bench";
    // Clearing the directory keeps data left by an earlier run out of this one, so it has to come
    // before the scene is loaded.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::SetDataDir(data);
    engine::LogHub::SetStderrEnabled(false);

    rb::GameSetup::RegisterAll();
    engine::SceneManager::LoadScene(rb::GameScene::kName);
    engine::World::Current().Step(kFrame);
    rb::GameManager* game = rb::GameManager::Instance();

    rb::CharData& record = rb::UserData::Instance()->charData();
    if (const rb::SkillInfoManager* infos = rb::SkillInfoManager::Instance()) {
      for (int i = 0; i < infos->Count(); ++i) {
        const rb::SkillInfo* info = infos->GetByIndex(i);
        rb::SkillData* learned = record.EquipSkillData(info);
        if (learned == nullptr) continue;
        // A MaxLevel() of 5 gives 4, one of 30 gives 29, which the next line cuts to 10, and an
        // endless skill goes from 50 to 10. The std::max keeps a MaxLevel() of 0 from giving -1.
        const int top = info->_level._isInfinity ? 50 : std::max(0, info->_level.MaxLevel() - 1);
        learned->_level = std::min(10, top);
      }
    }
    if (rb::SkillManager* skills = rb::SkillManager::Instance()) skills->InitSkillList();

    if (rb::RelicManager* relics = game->GetRelicManager(); relics != nullptr && rb::RelicInfoManager::Get()) {
      for (const auto& [id, relic] : rb::RelicInfoManager::Get()->GetDictionary()) {
        for (int n = 0; n < 5; ++n) relics->AwardRelic(id);
      }
    }

    if (rb::MercManager* mercs = rb::MercManager::Instance()) {
      int hired = 0;
      for (rb::Merc* merc : mercs->List()) {
        if (hired == 30) break;
        // Levels run 0, 13, 26 and so on, up to 29 * 13 = 377 for the thirtieth.
        merc->SetLevel(hired * 13);
        ++hired;
      }
      mercs->UpdateDps();
    }
    game->StartGame();
    engine::World::Current().Run(1.f, kFrame);
    return game;
  }();
  return *s_game;
}

// Keeps a rock in front of the fighter that never breaks.
void HardenRock(rb::GameManager& i_game) {
  // This reaches only the rock present now, so callers repeat it in each iteration, which also
  // refills what the last one took off. Between rocks there is nothing to set.
  if (rb::Rock* rock = i_game.GetRockManager()->GetRock()) rock->_hp.Set(1e300, 1e300);
}

void BM_InitPowerEffect(benchmark::State& state) {
  rb::GameManager& game = Battle();
  for (auto _ : state) {
    game.InitPowerEffect();
    benchmark::DoNotOptimize(game.Player());
  }
  const rb::SkillManager* skills = rb::SkillManager::Instance();
  state.counters["skills"] = skills != nullptr ? static_cast<double>(skills->List().size()) : 0.0;
  state.counters["relics"] = static_cast<double>(game.GetRelicManager()->ActiveRelics().size());
}
BENCHMARK(BM_InitPowerEffect)->Unit(benchmark::kMicrosecond);

// One second of battle frames: 59 quiet frames and the one with the mercenaries' strike.
void BM_BattleSecondWithMercenaries(benchmark::State& state) {
  rb::GameManager& game = Battle();
  engine::World& world = engine::World::Current();
  for (auto _ : state) {
    HardenRock(game);
    world.Run(1.f, kFrame);
  }
  state.counters["hired"] = rb::MercManager::Instance()->TotalCount();
  // Each iteration plays 60 frames and kIsRate divides the total by the elapsed time: 100
  // iterations in 2 s show as 3000.
  state.counters["frames/s"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleSecondWithMercenaries)->Unit(benchmark::kMillisecond);

// The strike itself through the rock manager onto the rock.
void BM_MercenaryStrikeOnRock(benchmark::State& state) {
  rb::GameManager& game = Battle();
  rb::MercManager* mercs = rb::MercManager::Instance();
  for (auto _ : state) {
    HardenRock(game);
    // A time step just over one second makes each call reach the once-a-second strike, so no
    // iteration measures a mere wait.
    mercs->Process(game.GetRockManager(), 1.0001f);
  }
  state.counters["hired"] = mercs->TotalCount();
}
BENCHMARK(BM_MercenaryStrikeOnRock);

}  // namespace
