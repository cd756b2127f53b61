/*
 * Runs the battle scene in a fixed-step loop without a window and reports on it. RunHeadless
 * checks the folders and opens the trace, points the engine at its directories, loads the scene,
 * and then for each frame spends the due taps, steps the world and lets the trace and the progress
 * line read the result. Trace gathers damage and drops through events of the current GameManager
 * and writes them out as CSV rows. Game state is reached through singletons that may be null, so
 * the reporting code falls back to zeros. Teardown order matters: the trace goes before the world,
 * and the world before the save store and log.
 */
#include "app/headless_runner.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/bot.hpp"
#include "battle/game_manager.hpp"
#include "battle/mission_info.hpp"
#include "battle/mission_manager.hpp"
#include "data/initialize_manager.hpp"
#include "data/util.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/paths.hpp"
#include "engine/prefs_store.hpp"
#include "engine/random.hpp"
#include "engine/save_store.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "player/play_data.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/merc_manager.hpp"
#include "progression/rebirth.hpp"
#include "progression/relic_info_manager.hpp"
#include "progression/relic_manager.hpp"
#include "progression/drop_item.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/game_setup.hpp"

namespace rb {

namespace {

// Widened to double this is slightly more than 1/60, which is why the frame counts below are
// rounded and not cut off.
constexpr float kFrameTime = 1.f / 60.f;
constexpr const char* kLogFile = "rockbreaker.log";

// A signal handler may portably write only a type like this one. The frame loop polls it, so an
// interrupt ends the run between two frames and the normal saving still takes place.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

std::filesystem::path DefaultDataDir() {
  const char* fromEnv = std::getenv(HeadlessOptions::kDataDirVariable);
  // A variable that is set but empty counts as not set.
  if (fromEnv != nullptr && *fromEnv != '\0') return fromEnv;
  return HeadlessOptions::kDefaultDataDir;
}

// The environment comes first, then a folder fixed at build time, and last "assets" relative to
// the working directory.
std::filesystem::path AssetDirectory() {
  if (const char* fromEnv = std::getenv("ROCKBREAKER_ASSETS"); fromEnv != nullptr && *fromEnv != '\0') {
    return fromEnv;
  }
#ifdef RB_ASSET_DIR
  return RB_ASSET_DIR;
#else
  return "assets";
#endif
}

std::string Clock(double i_seconds) {
  // Rounds to the nearest second for times from zero up: 3661.6 becomes 3662 and prints as
  // 1:01:02. Hours are not wrapped into days.
  const long total = static_cast<long>(i_seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof(text), "%ld:%02ld:%02ld", total / 3600, (total / 60) % 60, total % 60);
  return text;
}

void PrintProgress(double i_gameSeconds, const GreedyBot* i_bot, bool i_isEnd) {
  const MissionManager* missions = MissionManager::Instance();
  const UserData* user = UserData::Instance();
  const MercManager* mercs = MercManager::Instance();
  const int area = missions != nullptr ? missions->CurMission() : 0;
  const int level = user != nullptr ? user->charData().Level() : 0;

  std::string line = (i_isEnd ? "end " : "") + std::string("[") + Clock(i_gameSeconds) + "]";
  // Areas count from 0 inside the game and from 1 in the output; Row does the same.
  line += "  area " + std::to_string(area + 1);
  line += "  level " + std::to_string(level);
  line += "  gold " + Util::GetMoneyString(user != nullptr ? user->Gold() : 0.0);
  line += "  rubies " + Util::GetMoneyString(user != nullptr ? user->Crystal() : 0.0);
  line += "  rebirth coins " + Util::GetMoneyString(user != nullptr ? user->RebirthCoin() : 0.0);
  // What a rebirth now would give for the gold of this run.
  if (const PlayData* play = PlayData::Instance()) {
    line += " (+" + Util::GetMoneyString(Rebirth::CoinsFor(play->_totalGold)) + ")";
  }
  line += "  merc DPS " + Util::GetMoneyString(mercs != nullptr ? mercs->StrikeDamage() : 0.0);
  if (i_bot != nullptr) {
    const GreedyBot::Stats& s = i_bot->GetStats();
    line += "  | bought merc " + std::to_string(s.mercBuys) + " skill " + std::to_string(s.skillBuys) +
            " artifact " + std::to_string(s.artifactBuys) + "  bosses won " + std::to_string(s.bossWins) +
            " lost " + std::to_string(s.bossFails) + "  rewards " + std::to_string(s.rewards) + " (relics " +
            std::to_string(s.relics) + ")  insects " + std::to_string(s.gemBoxes) + "  rages " +
            std::to_string(s.rages) + "  best area " + std::to_string(i_bot->BestArea() + 1) + "  rebirths " +
            std::to_string(s.rebirths) + " revive skills " + std::to_string(s.reviveBuys) + " achievements " +
            std::to_string(s.achieveClaims) + "  potions " + std::to_string(s.potionBuys) + " exchanges " +
            std::to_string(s.exchanges);
  }
  std::puts(line.c_str());
  // Flushed line by line, so a reader behind a pipe sees the progress while the run goes on.
  std::fflush(stdout);
}

// The balancing trace: one CSV row per game minute. Tap damage comes from the battle's damage
// event (the fighter's hits); the mercenaries' share is their strike damage, once a second.
class Trace {
 public:
  static constexpr double kInterval = 60.0;

  // Takes over an open, non-null file and closes it in the destructor. The header is flushed at
  // once, so even a run that stops early leaves a readable table.
  explicit Trace(std::FILE* i_file) : _file(i_file) {
    std::fprintf(_file, "%s\n", kTraceColumns);
    std::fflush(_file);
  }
  ~Trace() {
    // The handlers are removed only while the stored game is still the current one. Otherwise it
    // may be gone already, and its pointer must not be followed.
    if (_game != nullptr && _game == GameManager::Instance()) {
      _game->OnDamaged.Remove(this);
      if (_relics != nullptr) _relics->_delItemDrop.Remove(this);
    }
    std::fclose(_file);
  }
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Every frame: follows a battle scene that was loaded again, keeps the best area.
  void Watch() {
    GameManager* game = GameManager::Instance();
    // Subscribes once per GameManager: the handlers are added only when the instance differs from
    // the one seen last frame. Adding them each frame could count a hit several times.
    if (game != _game) {
      _game = game;
      if (_game != nullptr) {
        _game->OnDamaged.Add(this, [this](Rock*, double i_damage, bool) { _tapDamage += i_damage; });
        _relics = _game->GetRelicManager();
        if (_relics != nullptr) _relics->_delItemDrop.Add(this, [this] { CountDrops(); });
      }
    }
    if (const MissionManager* missions = MissionManager::Instance()) {
      _bestArea = std::max(_bestArea, missions->CurMission());
    }
  }

  // The boss reward roll: relics and potions are the rewards a player waits for.
  void CountDrops() {
    // Runs inside the drop event, when the relic manager still holds the items of that roll. Other
    // types of drop are not counted.
    for (int i = 0; i < _relics->NewDropCount(); ++i) {
      const DropItem::TYPE type = _relics->GetDropItem(i)._type;
      if (type == DropItem::TYPE::RELIC) ++_relicDrops;
      if (type == DropItem::TYPE::POTION) ++_potionDrops;
    }
  }

  void Row(double i_gameSeconds, const GreedyBot* i_bot) {
    const MissionManager* missions = MissionManager::Instance();
    const UserData* user = UserData::Instance();
    const MercManager* mercs = MercManager::Instance();
    const PlayData* play = PlayData::Instance();
    // The last row may cover less than a minute, so the real span is used. In a run of 90 seconds
    // the rows fall at 60 and 90, and 1500 tap damage in the second one is 1500 / 30 = 50 a
    // second.
    const double span = i_gameSeconds - _lastRow;
    const double tapDps = span > 0.0 ? _tapDamage / span : 0.0;
    // Without a bot these stay at their defaults, so every row keeps the same number of columns.
    GreedyBot::Stats stats;
    if (i_bot != nullptr) stats = i_bot->GetStats();
    // The values must stay in the order of kTraceColumns, 22 in each; a new column needs a change
    // to the header, the format and the arguments together. The purchases column is the sum of the
    // three before it.
    std::fprintf(_file, "%.0f,%d,%d,%d,%.6g,%.6g,%.6g,%.6g,%.6g,%.6g,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", i_gameSeconds,
                 (missions != nullptr ? missions->CurMission() : 0) + 1, _bestArea + 1,
                 user != nullptr ? user->charData().Level() : 0, user != nullptr ? user->Gold() : 0.0,
                 user != nullptr ? user->Crystal() : 0.0, user != nullptr ? user->RebirthCoin() : 0.0,
                 play != nullptr ? Rebirth::CoinsFor(play->_totalGold) : 0.0,
                 mercs != nullptr ? mercs->StrikeDamage() : 0.0, tapDps, stats.mercBuys, stats.skillBuys,
                 stats.artifactBuys, stats.mercBuys + stats.skillBuys + stats.artifactBuys,
                 play != nullptr ? play->_rebirthCount : 0, stats.bossWins, stats.bossFails, stats.rewards,
                 stats.relics, stats.gemBoxes, _relicDrops, _potionDrops);
    std::fflush(_file);
    // Only the tap damage starts again with each row. The drop counts and the bot's figures are
    // running totals, so the gain of one minute is the difference between two rows.
    _tapDamage = 0.0;
    _lastRow = i_gameSeconds;
  }

 private:
  std::FILE* _file;
  // The game whose events are subscribed to, not owned; null until the first Watch that finds one.
  GameManager* _game = nullptr;
  RelicManager* _relics = nullptr;
  int _relicDrops = 0;
  int _potionDrops = 0;
  double _tapDamage = 0.0;
  double _lastRow = 0.0;
  int _bestArea = 0;
};

}  // namespace

const char* const kTraceColumns =
    "seconds,area,best_area,level,gold,rubies,rebirth_coins,rebirth_gain,merc_dps,tap_dps,merc_buys,skill_buys,"
    "artifact_buys,purchases,rebirths,boss_wins,boss_fails,rewards,relics,insects,relic_drops,potion_drops";

// Everything that can fail cheaply, such as folders and the trace file, is tried before the engine
// is touched, so those exits need no engine teardown.
int RunHeadless(const HeadlessOptions& i_options) {
  const std::filesystem::path dataDir = i_options.dataDir.empty() ? DefaultDataDir() : i_options.dataDir;
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error || !std::filesystem::is_directory(dataDir)) {
    std::fprintf(stderr, "rockbreaker: cannot use the data folder \"%s\": %s\n", dataDir.string().c_str(),
                 error ? error.message().c_str() : "not a folder");
    return 1;
  }
  const std::filesystem::path assets = AssetDirectory();
  if (!std::filesystem::is_directory(assets / "Tables")) {
    std::fprintf(stderr, "rockbreaker: no game data in \"%s\" (set ROCKBREAKER_ASSETS to the assets folder)\n",
                 assets.string().c_str());
    return 1;
  }
  std::unique_ptr<Trace> trace;
  if (!i_options.traceFile.empty()) {
    // Mode "w" empties an existing file, so a trace never continues an earlier one.
    std::FILE* file = std::fopen(i_options.traceFile.string().c_str(), "w");
    if (file == nullptr) {
      std::fprintf(stderr, "rockbreaker: cannot write the trace \"%s\": %s\n", i_options.traceFile.string().c_str(),
                   std::strerror(errno));
      return 1;
    }
    trace = std::make_unique<Trace>(file);
  }
  // Made absolute, so a later change of the working directory cannot move the saves. The log sink
  // below reads DataDir() and must come after this.
  engine::SetDataDir(std::filesystem::absolute(dataDir, error));
  engine::SetAssetDir(assets);
  engine::LogHub::SetFileSink(engine::DataDir() / kLogFile);
  // Seeded before the scene is loaded, so random draws made during loading follow the seed too.
  if (i_options.seed) engine::Random::InitState(*i_options.seed);

  engine::Localization::Load();
  if (!i_options.language.empty()) engine::Localization::SetLanguage(i_options.language);

  GameSetup::RegisterAll();
  // The registries of relics, artifacts and achievements join the shared tables (adding one
  // twice does nothing).
  RelicInfoManager::Register();
  ArtifactInfoManager::Register();
  AchieveInfoManager::Register();
  engine::World& world = engine::World::Current();
  engine::SceneManager::LoadScene(GameScene::kName);
  // The scene gets one step before the checks below ask whether the game data loaded and a
  // GameManager exists.
  world.Step(kFrameTime);
  // Broken game data: say why and stop, rather than play an empty game.
  if (InitializeManager::HasFailed()) {
    std::fprintf(stderr, "rockbreaker: %s\n", InitializeManager::FailureMessage().c_str());
    world.Reset();
    engine::SaveStore::CloseAll();
    engine::LogHub::SetFileSink({});
    return 1;
  }
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    std::fprintf(stderr, "rockbreaker: the battle scene did not start\n");
    return 1;
  }
  // The bot is a component in the world, so this pointer must not be used after world.Reset().
  GreedyBot* bot = nullptr;
  if (i_options.greedyBot) bot = world.CreateNode("GreedyBot")->AddComponent<GreedyBot>();
  // The start panel's closing: the battle runs.
  game->StartGame();

  // Cleared before the handler is installed, so an interrupt left from an earlier run in this
  // process does not end this one at once.
  g_interrupted = 0;
  auto previous = std::signal(SIGINT, &OnInterrupt);

  const auto startedAt = std::chrono::steady_clock::now();
  // 3600 seconds divided by the float step is about 215999.99; rounding gives the intended 216000
  // frames where a cast would lose one.
  const long frames = std::lround(i_options.seconds / static_cast<double>(kFrameTime));
  // At least 1, because the value is a divisor in the loop: an interval of 0 would otherwise
  // divide by zero.
  const long framesPerReport = std::max(1l, std::lround(i_options.reportInterval / static_cast<double>(kFrameTime)));
  const long framesPerRow = std::lround(Trace::kInterval / static_cast<double>(kFrameTime));
  double tapBudget = 0.0;
  long frame = 0;
  for (; frame < frames && g_interrupted == 0; ++frame) {
    // Carries fractions of a tap from frame to frame. At 5 taps a second each frame adds about
    // 0.083, so roughly every twelfth frame attacks; rates above 60 would give several attacks in
    // some frames.
    tapBudget += i_options.taps * static_cast<double>(kFrameTime);
    while (tapBudget >= 1.0) {
      tapBudget -= 1.0;
      // Fetched anew for each tap, since the battle scene can be loaded again during the run and
      // the pointer from the start would be stale.
      if (GameManager* current = GameManager::Instance()) current->Attack();
    }
    world.Step(kFrameTime);
    if (trace) {
      // Watch comes before Row, so the best area in a row includes the frame just played.
      trace->Watch();
      if ((frame + 1) % framesPerRow == 0) trace->Row(static_cast<double>(frame + 1) * static_cast<double>(kFrameTime), bot);
    }
    // The last frame is left out, because the end line after the loop reports that moment.
    if ((frame + 1) % framesPerReport == 0 && frame + 1 < frames) {
      PrintProgress(static_cast<double>(frame + 1) * static_cast<double>(kFrameTime), bot, false);
    }
  }
  // Computed from the frames really played, so an interrupted run reports its true length and not
  // the one asked for.
  const double played = static_cast<double>(frame) * static_cast<double>(kFrameTime);
  PrintProgress(played, bot, true);
  // A run that stopped between two minutes still shows where it ended.
  if (trace && frame % framesPerRow != 0) trace->Row(played, bot);
  // The trace must go before world.Reset(): its destructor removes handlers from the live
  // GameManager.
  trace.reset();
  const double real =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
  std::printf("played %s of game time in %.1f s of real time%s\n", Clock(played).c_str(), real,
              g_interrupted != 0 ? " (interrupted)" : "");
  std::fflush(stdout);

  std::signal(SIGINT, previous);
  // Quit handlers run first, so what they put into the preferences is part of the Save that
  // follows. The log file is detached last and can still take messages from the steps before it.
  world.SendApplicationQuit();
  engine::PlayerPrefs::Save();
  world.Reset();
  engine::SaveStore::CloseAll();
  engine::LogHub::SetFileSink({});
  return 0;
}

}  // namespace rb
