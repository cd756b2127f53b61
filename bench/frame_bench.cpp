// A steady battle frame of the whole game (every screen built, 30 mercenaries hired, the
// player tapping 5 times a second), with the heap allocations it makes, counted by this
// program's operator new. Two cases: a rock that never breaks, and rocks breaking.
//
// Counters (the game's thread only): allocs/frame over all frames; allocs/tap, what a tap
// adds; allocs/save point, what the frames with a save store commit (every 5 s) make beyond
// the others; allocs/frame w/o save point, the frames without one (the game's own frame
// rules); and writer allocs/save point, what the save store's writer thread makes per commit
// beside the game.
//
// Two more cases on the same game: allocs/level-up (the celebration, the sounds, the
// analytics event and the score report with its answer a frame later) and allocs/ad reload
// (an expired ad asked for again, up to its answer), each over the frames that follow it
// until it is done, save point frames left out.
//
// RB_ALLOC_TRACE=1 prints a backtrace of every allocation made inside a measured second
// (once the bench has settled), to find where they come from, each frame's followed by a
// line that says whether it was a save point's.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "ads/admob_provider.hpp"
#include "battle/game_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/random.hpp"
#include "engine/save_store.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "player/char_data.hpp"
#include "player/user_data.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/merc_manager.hpp"
#include "progression/relic_info_manager.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/game_setup.hpp"

namespace {
// Every thread's, and this thread's own: the writer thread's commits are not the frame's.
std::atomic<long long> g_allocations{0};
thread_local long long t_allocations = 0;
bool g_trace = false;
bool g_inTrace = false;
thread_local bool t_traced = false;

void Count() {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  ++t_allocations;
}

void Trace() {
  if (!g_trace || !t_traced || g_inTrace) return;
  g_inTrace = true;
  void* frames[24];
  const int count = backtrace(frames, 24);
  static const char kRule[] = "-- allocation\n";
  (void)!write(2, kRule, sizeof kRule - 1);
  backtrace_symbols_fd(frames, count, 2);
  g_inTrace = false;
}
}  // namespace

// GCC sees the malloc/free pair through the replaced operators and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t i_size) {
  Count();
  Trace();
  if (void* p = std::malloc(i_size == 0 ? 1 : i_size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t i_size) { return operator new(i_size); }
void* operator new(std::size_t i_size, std::align_val_t i_align) {
  Count();
  Trace();
  const auto align = static_cast<std::size_t>(i_align);
  if (void* p = std::aligned_alloc(align, (i_size + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t i_size, std::align_val_t i_align) { return operator new(i_size, i_align); }
void operator delete(void* i_ptr) noexcept { std::free(i_ptr); }
void operator delete[](void* i_ptr) noexcept { std::free(i_ptr); }
void operator delete(void* i_ptr, std::size_t) noexcept { std::free(i_ptr); }
void operator delete[](void* i_ptr, std::size_t) noexcept { std::free(i_ptr); }
void operator delete(void* i_ptr, std::align_val_t) noexcept { std::free(i_ptr); }
void operator delete[](void* i_ptr, std::align_val_t) noexcept { std::free(i_ptr); }
void operator delete(void* i_ptr, std::size_t, std::align_val_t) noexcept { std::free(i_ptr); }
void operator delete[](void* i_ptr, std::size_t, std::align_val_t) noexcept { std::free(i_ptr); }

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFramesPerTap = 12;  // 5 taps a second

rb::GameManager& Battle() {
  static rb::GameManager* s_game = [] {
    engine::SetAssetDir(RB_ASSET_DIR);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "rb_frame_bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::SetDataDir(data);
    engine::LogHub::SetStderrEnabled(false);
    engine::Random::InitState(1);
    engine::Localization::Load();

    rb::GameSetup::RegisterAll();
    rb::RelicInfoManager::Register();
    rb::ArtifactInfoManager::Register();
    rb::AchieveInfoManager::Register();
    engine::SceneManager::LoadScene(rb::GameScene::kName);
    engine::World::Current().Step(kFrame);
    rb::GameManager* game = rb::GameManager::Instance();
    if (rb::MercManager* mercs = rb::MercManager::Instance()) {
      int hired = 0;
      for (rb::Merc* merc : mercs->List()) {
        if (hired == 30) break;
        merc->SetLevel(hired * 13);
        ++hired;
      }
      mercs->UpdateDps();
    }
    game->StartGame();
    engine::World::Current().Run(2.f, kFrame);
    return game;
  }();
  return *s_game;
}

void HardenRock(rb::GameManager& i_game) {
  if (rb::Rock* rock = i_game.GetRockManager()->GetRock()) rock->_hp.Set(1e300, 1e300);
}

struct Tally {
  long long allocations = 0;
  long long frames = 0;
  long long saveFrames = 0;  // frames in which a save point began or was taken
  long long saveFrameAllocations = 0;
  long long rocks = 0;  // rocks gone (broken) during the measured frames
};

bool g_commitSeen = false;

// One frame of play; a tap at every 12th when tapping.
void PlayFrame(rb::GameManager& i_game, engine::World& i_world, bool i_breaking, bool i_tapping, int i_frame,
               Tally* o_tally) {
  if (!i_breaking) HardenRock(i_game);
  const bool tap = i_tapping && i_frame % kFramesPerTap == 0;
  if (tap) i_game.Attack();
  const bool hadRock = i_game.GetRockManager()->GetRock() != nullptr;
  g_commitSeen = false;
  const long long before = t_allocations;
  i_world.Step(kFrame);
  const long long made = t_allocations - before;
  if (g_trace && made > 0) {
    // Which of the traced allocations above belong to a save point's frame.
    const char* const kEnd = g_commitSeen ? "-- end of a save point frame\n" : "-- end of a frame\n";
    (void)!write(2, kEnd, std::strlen(kEnd));
  }
  if (o_tally == nullptr) return;
  o_tally->allocations += made;
  ++o_tally->frames;
  if (hadRock && i_game.GetRockManager()->GetRock() == nullptr) ++o_tally->rocks;
  if (g_commitSeen) {
    ++o_tally->saveFrames;
    o_tally->saveFrameAllocations += made;
  }
}

// One second of play per iteration: 60 frames, a tap every 12th (none with taps 0).
// range(0): rocks break (1) or not (0); range(1): taps a second (0 or 5).
void BM_BattleFrame(benchmark::State& state) {
  rb::GameManager& game = Battle();
  engine::World& world = engine::World::Current();
  const bool breaking = state.range(0) != 0;
  const bool tapping = state.range(1) != 0;
  engine::SaveStore::SetCommitObserver([](bool) { g_commitSeen = true; });
  // A rock hardened by a case before this one must go, or no rock would ever break.
  if (rb::Rock* rock = game.GetRockManager()->GetRock(); breaking && rock != nullptr && rock->HP().Max() > 1e299) {
    rock->DPSHit(rock->HP().Value());
  }
  // Settle: the pools and buffers have grown to what this play needs; with rocks breaking,
  // long enough for every kind of rock to have come once.
  const int settleSeconds = breaking ? 120 : 5;
  for (int i = 0; i < settleSeconds; ++i) {
    for (int f = 0; f < 60; ++f) PlayFrame(game, world, breaking, tapping, f, nullptr);
  }
  g_trace = std::getenv("RB_ALLOC_TRACE") != nullptr;
  t_traced = true;
  Tally tally;
  const long long allBefore = g_allocations.load(std::memory_order_relaxed);
  const long long ownBefore = t_allocations;
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f) PlayFrame(game, world, breaking, tapping, f, &tally);
  }
  g_trace = false;
  // What the writer has still under way belongs to these commits too.
  engine::SaveStore::WaitForBackgroundSavePoint();
  const long long writerAllocations =
      g_allocations.load(std::memory_order_relaxed) - allBefore - (t_allocations - ownBefore);
  engine::SaveStore::SetCommitObserver({});
  state.SetLabel(std::string(breaking ? "rocks breaking" : "rock never breaks") +
                 (tapping ? ", 5 taps/s" : ", no taps"));
  const auto per = [](long long i_count, long long i_of) {
    return static_cast<double>(i_count) / static_cast<double>(std::max(1ll, i_of));
  };
  const double perFrame = per(tally.allocations, tally.frames);
  const long long quietFrames = tally.frames - tally.saveFrames;
  const double perQuietFrame = per(tally.allocations - tally.saveFrameAllocations, quietFrames);
  state.counters["allocs/frame"] = perFrame;
  state.counters["allocs/frame w/o save point"] = perQuietFrame;
  state.counters["allocs/save point"] =
      tally.saveFrames > 0 ? per(tally.saveFrameAllocations, tally.saveFrames) - perQuietFrame : 0.0;
  // Per tap: what a tapped second makes beyond the same second without taps (measured by the
  // case before this one), outside the save points.
  static double s_quietPerFrame[2] = {-1.0, -1.0};
  if (!tapping) s_quietPerFrame[breaking ? 1 : 0] = perQuietFrame;
  if (tapping && s_quietPerFrame[breaking ? 1 : 0] >= 0.0) {
    state.counters["allocs/tap"] = (perQuietFrame - s_quietPerFrame[breaking ? 1 : 0]) * kFramesPerTap;
  }
  state.counters["writer allocs/save point"] =
      tally.saveFrames > 0 ? per(writerAllocations, tally.saveFrames) : 0.0;
  state.counters["rocks/s"] = per(tally.rocks * 60, tally.frames);
  state.counters["us/frame"] = benchmark::Counter(static_cast<double>(tally.frames) * 1e-6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["mercs"] = rb::MercManager::Instance()->TotalCount();
}
BENCHMARK(BM_BattleFrame)
    ->ArgsProduct({{0, 1}, {0, 5}})
    ->ArgNames({"breaking", "taps"})
    ->Unit(benchmark::kMillisecond);

// Frames of quiet play (the rock never breaks, no taps); what they allocate outside the save
// point frames is added to o_allocations.
void QuietFrames(rb::GameManager& i_game, engine::World& i_world, int i_frames, long long* o_allocations) {
  for (int f = 0; f < i_frames; ++f) {
    HardenRock(i_game);
    g_commitSeen = false;
    const long long before = t_allocations;
    i_world.Step(kFrame);
    if (o_allocations != nullptr && !g_commitSeen) *o_allocations += t_allocations - before;
  }
}

// Allocations per event: three events to warm up, then one an iteration (each counting as
// i_eventsEach) followed by i_frames quiet frames, whose allocations count too.
template <typename Event>
double AllocationsPerEvent(benchmark::State& state, int i_frames, long long i_eventsEach, Event&& i_event) {
  rb::GameManager& game = Battle();
  engine::World& world = engine::World::Current();
  engine::SaveStore::SetCommitObserver([](bool) { g_commitSeen = true; });
  for (int i = 0; i < 3; ++i) {
    i_event();
    QuietFrames(game, world, i_frames, nullptr);
  }
  long long allocations = 0;
  long long events = 0;
  g_trace = std::getenv("RB_ALLOC_TRACE") != nullptr;
  t_traced = true;
  for (auto _ : state) {
    const long long before = t_allocations;
    i_event();
    allocations += t_allocations - before;
    events += i_eventsEach;
    QuietFrames(game, world, i_frames, &allocations);
  }
  g_trace = false;
  engine::SaveStore::SetCommitObserver({});
  return static_cast<double>(allocations) / static_cast<double>(std::max(1ll, events));
}

// One level-up per iteration, from the same level each time, then 3 s of play: the
// celebration has ended and gone back to the pool before the next.
void BM_LevelUp(benchmark::State& state) {
  Battle();
  rb::CharData& character = rb::UserData::Instance()->charData();
  const int level = character.Level();
  state.counters["allocs/level-up"] = AllocationsPerEvent(state, 180, 1, [&] {
    character.SetExp(character.LevelLimit());
    // Back to where it was, so the numbers stay the same from one iteration to the next.
    character.SetLevelAndExp(level, 0.f);
  });
  state.SetLabel("a level-up and 3 s of play after it");
}
BENCHMARK(BM_LevelUp)->Unit(benchmark::kMillisecond);

// Each iteration asks the rewarded and the interstitial loaders for a new ad, as when theirs
// expires, and plays 2 s: the test network answers after 1 s.
void BM_AdReload(benchmark::State& state) {
  Battle();
  const auto rewarded = engine::World::FindObjectsOfType<qor::ad::AdmobRewardedLoader>();
  const auto interstitial = engine::World::FindObjectsOfType<qor::ad::AdmobInterstitialLoader>();
  const auto loaders = static_cast<long long>(rewarded.size() + interstitial.size());
  state.counters["allocs/ad reload"] = AllocationsPerEvent(state, 120, loaders, [&] {
    for (auto* loader : rewarded) loader->SendRequest();
    for (auto* loader : interstitial) loader->SendRequest();
  });
  state.counters["loaders"] = static_cast<double>(loaders);
  state.SetLabel("an expired ad asked for again and 2 s of play");
}
BENCHMARK(BM_AdReload)->Unit(benchmark::kMillisecond);

}  // namespace
