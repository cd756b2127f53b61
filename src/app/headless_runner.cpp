#include "app/headless_runner.hpp"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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
#include "scenes/game_scene.hpp"
#include "scenes/game_setup.hpp"

namespace rb {

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr const char* kLogFile = "rockbreaker.log";

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

std::filesystem::path DefaultDataDir() {
  const char* fromEnv = std::getenv(HeadlessOptions::kDataDirVariable);
  if (fromEnv != nullptr && *fromEnv != '\0') return fromEnv;
  return HeadlessOptions::kDefaultDataDir;
}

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
  std::fflush(stdout);
}

}  // namespace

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
  engine::SetDataDir(std::filesystem::absolute(dataDir, error));
  engine::SetAssetDir(assets);
  engine::LogHub::SetFileSink(engine::DataDir() / kLogFile);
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
  GreedyBot* bot = nullptr;
  if (i_options.greedyBot) bot = world.CreateNode("GreedyBot")->AddComponent<GreedyBot>();
  // The start panel's closing: the battle runs.
  game->StartGame();

  g_interrupted = 0;
  auto previous = std::signal(SIGINT, &OnInterrupt);

  const auto startedAt = std::chrono::steady_clock::now();
  const long frames = std::lround(i_options.seconds / static_cast<double>(kFrameTime));
  const long framesPerReport = std::max(1l, std::lround(i_options.reportInterval / static_cast<double>(kFrameTime)));
  double tapBudget = 0.0;
  long frame = 0;
  for (; frame < frames && g_interrupted == 0; ++frame) {
    tapBudget += i_options.taps * static_cast<double>(kFrameTime);
    while (tapBudget >= 1.0) {
      tapBudget -= 1.0;
      if (GameManager* current = GameManager::Instance()) current->Attack();
    }
    world.Step(kFrameTime);
    if ((frame + 1) % framesPerReport == 0 && frame + 1 < frames) {
      PrintProgress(static_cast<double>(frame + 1) * static_cast<double>(kFrameTime), bot, false);
    }
  }
  const double played = static_cast<double>(frame) * static_cast<double>(kFrameTime);
  PrintProgress(played, bot, true);
  const double real =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
  std::printf("played %s of game time in %.1f s of real time%s\n", Clock(played).c_str(), real,
              g_interrupted != 0 ? " (interrupted)" : "");
  std::fflush(stdout);

  std::signal(SIGINT, previous);
  world.SendApplicationQuit();
  engine::PlayerPrefs::Save();
  world.Reset();
  engine::SaveStore::CloseAll();
  engine::LogHub::SetFileSink({});
  return 0;
}

}  // namespace rb
