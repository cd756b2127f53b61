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

// The whole text must be the number.
std::optional<double> ParseNumber(std::string_view i_text) {
  if (i_text.empty()) return std::nullopt;
  const std::string text(i_text);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> ParseSeed(std::string_view i_text) {
  if (i_text.empty() || i_text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : i_text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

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
            std::to_string(s.achieveClaims);
  }
  std::puts(line.c_str());
  std::fflush(stdout);
}

}  // namespace

const char* HeadlessUsage() {
  return "  --headless --seconds N [--taps R] [--bot greedy|none] [--seed S] [--data-dir DIR] [--lang en|ko]\n"
         "      play N seconds of game time without a window, tapping R times a second (default 5);\n"
         "      the greedy bot also buys upgrades and moves on through the areas. Saves go to DIR\n"
         "      (default: $ROCKBREAKER_DATA, else ./rockbreaker-data).\n";
}

std::optional<HeadlessOptions> ParseHeadlessArgs(int i_argc, const char* const* i_argv, std::string& o_error) {
  HeadlessOptions options;
  bool hasSeconds = false;
  bool hasDataDir = false;
  for (int i = 1; i < i_argc; ++i) {
    const std::string_view arg = i_argv[i];
    if (arg == "--headless") continue;
    auto value = [&](std::string_view& o_value) {
      if (i + 1 >= i_argc) {
        o_error = std::string(arg) + " needs a value";
        return false;
      }
      o_value = i_argv[++i];
      return true;
    };
    std::string_view text;
    if (arg == "--seconds") {
      if (!value(text)) return std::nullopt;
      const std::optional<double> seconds = ParseNumber(text);
      if (!seconds || *seconds <= 0.0 || *seconds > HeadlessOptions::kMaxSeconds) {
        o_error = "--seconds needs a number of seconds above 0 (at most a year), not \"" + std::string(text) + "\"";
        return std::nullopt;
      }
      options.seconds = *seconds;
      hasSeconds = true;
    } else if (arg == "--taps") {
      if (!value(text)) return std::nullopt;
      const std::optional<double> taps = ParseNumber(text);
      if (!taps || *taps < 0.0 || *taps > HeadlessOptions::kMaxTaps) {
        o_error = "--taps needs taps per second from 0 to 60, not \"" + std::string(text) + "\"";
        return std::nullopt;
      }
      options.taps = *taps;
    } else if (arg == "--seed") {
      if (!value(text)) return std::nullopt;
      const std::optional<std::uint32_t> seed = ParseSeed(text);
      if (!seed) {
        o_error = "--seed needs a whole number from 0 to 4294967295, not \"" + std::string(text) + "\"";
        return std::nullopt;
      }
      options.seed = *seed;
    } else if (arg == "--bot") {
      if (!value(text)) return std::nullopt;
      if (text == "greedy") {
        options.greedyBot = true;
      } else if (text == "none") {
        options.greedyBot = false;
      } else {
        o_error = "--bot knows \"greedy\" and \"none\", not \"" + std::string(text) + "\"";
        return std::nullopt;
      }
    } else if (arg == "--data-dir") {
      if (!value(text)) return std::nullopt;
      if (text.empty()) {
        o_error = "--data-dir needs a folder";
        return std::nullopt;
      }
      options.dataDir = std::filesystem::path(std::string(text));
      hasDataDir = true;
    } else if (arg == "--lang") {
      if (!value(text)) return std::nullopt;
      if (text != "en" && text != "ko") {
        o_error = "--lang knows \"en\" and \"ko\", not \"" + std::string(text) + "\"";
        return std::nullopt;
      }
      options.language = std::string(text);
    } else {
      o_error = "unknown option \"" + std::string(arg) + "\" for a headless run";
      return std::nullopt;
    }
  }
  if (!hasSeconds) {
    o_error = "a headless run needs --seconds N (game seconds to play)";
    return std::nullopt;
  }
  if (!hasDataDir) options.dataDir = DefaultDataDir();
  return options;
}

int RunHeadless(const HeadlessOptions& i_options) {
  std::error_code error;
  std::filesystem::create_directories(i_options.dataDir, error);
  if (error || !std::filesystem::is_directory(i_options.dataDir)) {
    std::fprintf(stderr, "rockbreaker: cannot use the data folder \"%s\": %s\n", i_options.dataDir.string().c_str(),
                 error ? error.message().c_str() : "not a folder");
    return 1;
  }
  const std::filesystem::path assets = AssetDirectory();
  if (!std::filesystem::is_directory(assets / "Tables")) {
    std::fprintf(stderr, "rockbreaker: no game data in \"%s\" (set ROCKBREAKER_ASSETS to the assets folder)\n",
                 assets.string().c_str());
    return 1;
  }
  engine::SetDataDir(std::filesystem::absolute(i_options.dataDir, error));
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
      PrintProgress(static_cast<double>(frame + 1) * kFrameTime, bot, false);
    }
  }
  const double played = static_cast<double>(frame) * kFrameTime;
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
