// Building the draw list of battle frames: a quiet frame, a frame with a smashed rock's
// 897 pieces in flight, and the burst alone.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "battle/game_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "look/draw_list.hpp"
#include "look/rock_burst.hpp"
#include "look/world_painter.hpp"
#include "player/user_data.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/game_setup.hpp"

namespace {

// Times how long it takes to turn the battle into a draw list, without drawing it. Two benchmarks
// share the running game, painter and list that Running() creates once, and they paint a world
// that stands still while the clock runs. The third needs no game: it paints a burst built by hand
// into a list of its own.
constexpr float kFrame = 1.f / 60.f;

struct Battle {
  rb::GameManager* game = nullptr;
  rb::look::WorldPainter painter;
  rb::look::DrawList list;
};

Battle& Running() {
  static Battle* s_battle = [] {
    engine::SetAssetDir(RB_ASSET_DIR);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "rb_look_bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::SetDataDir(data);
    engine::LogHub::SetStderrEnabled(false);
    rb::GameSetup::RegisterAll();
    engine::SceneManager::LoadScene(rb::GameScene::kName);
    engine::World::Current().Step(kFrame);
    auto* battle = new Battle;
    battle->game = rb::GameManager::Instance();
    battle->game->StartGame();
    engine::World::Current().Run(2.f, kFrame);
    return battle;
  }();
  return *s_battle;
}

void PaintFrame(Battle& i_battle) {
  // The list is reused from frame to frame, so it is emptied first; otherwise the triangles of
  // earlier frames would pile up in it and in the counter.
  i_battle.list.Clear();
  i_battle.painter.Paint(engine::World::Current(), i_battle.list);
}

void BM_PaintBattleFrame(benchmark::State& state) {
  Battle& battle = Running();
  // The world is not stepped in this loop, so each iteration paints the same moment and the
  // triangle count of the last one stands for them all.
  for (auto _ : state) {
    PaintFrame(battle);
    benchmark::DoNotOptimize(battle.list.vertices().data());
  }
  state.counters["triangles"] = static_cast<double>(battle.list.triangleCount());
}
BENCHMARK(BM_PaintBattleFrame)->Unit(benchmark::kMicrosecond);

// The rock smashed with the highest debris setting, its pieces caught mid-flight.
void BM_PaintBattleFrameWithBurst(benchmark::State& state) {
  Battle& battle = Running();
  // The setting has to be in place before the hit that breaks the rock, and it stays on for
  // whatever runs later in this process.
  rb::UserData::Instance()->SetValueFragment(rb::FRAGMENT::HIGH);
  if (rb::Rock* rock = battle.game->GetRockManager()->GetRock()) {
    // Twice the rock's full health is enough to break it whatever health it has left.
    battle.game->GetRockManager()->Hit(battle.game->Player(), rock->HP().Max() * 2.0, false);
  }
  // Twelve frames of 1/60 s put the pieces 0.2 s into their flight; the timed loop then holds them
  // there.
  for (int frame = 0; frame < 12; ++frame) {
    engine::World::Current().Step(kFrame);
    PaintFrame(battle);
  }
  for (auto _ : state) {
    PaintFrame(battle);
    benchmark::DoNotOptimize(battle.list.vertices().data());
  }
  state.counters["triangles"] = static_cast<double>(battle.list.triangleCount());
}
BENCHMARK(BM_PaintBattleFrameWithBurst)->Unit(benchmark::kMicrosecond);

void BM_Burst897(benchmark::State& state) {
  const rb::look::RockShape& shape = rb::look::RockShapeFor("Boulder");
  rb::look::RockBurst::Params params;
  params.pieceCount = 897;
  // Shape, palette, burst and view are made once before the loop, so only clearing the list and
  // painting the pieces is timed.
  const rb::look::RockBurst burst(shape, rb::look::RockPalette::For(shape, 1, "Boulder"), params);
  const auto view = rb::look::StageView::LookAt({-8.f, 5.f, 14.f}, {0.f, 3.f, 2.6f}, 60.f, rb::look::Viewport{});
  rb::look::DrawList list;
  for (auto _ : state) {
    list.Clear();
    benchmark::DoNotOptimize(burst.Paint(list, view, 0.3f, rb::look::Rgba::Hex(0xFFFFFF)));
  }
}
BENCHMARK(BM_Burst897)->Unit(benchmark::kMicrosecond);

}  // namespace
