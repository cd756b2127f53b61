/*
 * Brings the engine up around a front end and takes it down again. Start checks the folders before
 * it touches any engine setting, then sets folders, log, language and seed, registers the scenes
 * and loads the first one. Stop runs the same session down in a fixed order: quit message, world,
 * records, save files, log. The running flag ties the two together, so Stop acts only after a
 * Start that succeeded.
 */
#include "sdl/game_session.hpp"

#include <chrono>
#include <fstream>
#include <system_error>

#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/prefs_store.hpp"
#include "engine/random.hpp"
#include "engine/save_store.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/world.hpp"
#include "scenes/game_setup.hpp"
#include "sdl/test_ads_window.hpp"

namespace rb::sdl {
namespace {

// Tests by really writing a small file, since a folder that exists may still refuse writes.
bool Writable(const std::filesystem::path& i_dir) {
  std::error_code ec;
  std::filesystem::create_directories(i_dir, ec);
  if (!std::filesystem::is_directory(i_dir, ec)) return false;
  const std::filesystem::path probe = i_dir / ".write-test";
  {
    // The inner scope closes the file before it is removed, as some systems refuse to delete an
    // open one.
    std::ofstream out(probe);
    if (!out) return false;
    out << "ok";
    if (!out) return false;
  }
  std::filesystem::remove(probe, ec);
  return true;
}

}  // namespace

bool GameSession::Start(const WindowOptions& i_options, const std::filesystem::path& i_dataDir, std::string& o_error) {
  std::error_code ec;
  const std::filesystem::path assets = i_options.assetDir.empty() ? std::filesystem::path("assets") : i_options.assetDir;
  if (!std::filesystem::is_directory(assets / "Tables", ec)) {
    o_error = "no game tables in " + assets.string() + " (give the assets folder with --assets DIR)";
    return false;
  }
  if (i_dataDir.empty() || !Writable(i_dataDir)) {
    o_error = "cannot write to the data folder \"" + i_dataDir.string() + "\" (choose one with --data-dir DIR)";
    return false;
  }
  engine::SetAssetDir(assets);
  engine::SetDataDir(i_dataDir);
  engine::LogHub::SetFileSink(i_dataDir / kLogFileName);
  engine::Log("Rockbreaker " + engine::Device::applicationVersion() + " : data in " + i_dataDir.string());

  const std::string language = i_options.language.empty() ? engine::Device::systemLanguage() : i_options.language;
  engine::Localization::SetLanguage(language);

  if (i_options.seed) {
    engine::Random::InitState(*i_options.seed);
  } else {
    // Two clocks are mixed and cut to 32 bits, so runs without a given seed differ.
    engine::Random::InitState(static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^
        std::chrono::system_clock::now().time_since_epoch().count()));
  }

  rb::GameSetup::RegisterAll();
  // Asked after RegisterAll, which is what makes the scene names known.
  if (!engine::SceneManager::IsRegistered(i_options.scene)) {
    o_error = "there is no scene \"" + i_options.scene + "\" (try Title, Intro or Game10)";
    return false;
  }
  // One pointer handler for every scene, made before the screens so it runs first each frame.
  if (engine::ui::EventSystem::current() == nullptr) {
    engine::Node* events = engine::World::Current().CreateNode("EventSystem");
    events->AddComponent<engine::ui::EventSystem>();
    engine::World::DontDestroyOnLoad(events);
  }
  InstallTestAdsWindow();
  engine::SceneManager::LoadScene(i_options.scene);
  // Set last, so a Start that failed leaves Stop with nothing to do.
  _running = true;
  return true;
}

void GameSession::Stop() {
  if (!_running) return;
  // Cleared before the work, so the destructor's call after an explicit Stop returns at once.
  _running = false;
  engine::World& world = engine::World::Current();
  world.SendApplicationQuit();
  // Destroying the scene lets every component finish; what they write is saved below.
  world.Reset();
  engine::PlayerPrefs::Save();
  engine::SaveStore::CloseAll();
  engine::Log("Rockbreaker : quit");
  // The file is let go last, so the quit line still reaches it.
  engine::LogHub::SetFileSink({});
}

}  // namespace rb::sdl
