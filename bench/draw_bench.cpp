// Drawing battle frames at 720 x 1280 the way the front end does, timing only the drawing:
//   - bursts: the battle started and tapped 8 times a second with the highest debris setting
//     (as tools/front_end_timing.sh plays it), so rocks
//     keep smashing into 897 pieces while clouds drift and damage numbers rise;
//   - quiet: the start panel, where only the idle fighter moves.
// Each on two targets: a picture (our rasteriser into a surface, as --screenshot) and a window
// on SDL's dummy video driver (SDL's software renderer: our rasteriser into a streaming
// texture, the screens kept as a layer of their own, as the player's window runs there). The
// counters say how much of the frame, and of the kept scenery under it, was drawn again.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/node.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/game_setup.hpp"
#include "sdl/auto_tapper.hpp"
#include "sdl/font_library.hpp"
#include "sdl/frame_renderer.hpp"
#include "sdl/window_canvas.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kTapsPerSecond = 8.f;

rb::sdl::FontLibrary& Fonts() {
  static rb::sdl::FontLibrary* s_fonts = [] {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
    auto* fonts = new rb::sdl::FontLibrary();
    fonts->InstallMeasureHooks();
    return fonts;
  }();
  return *s_fonts;
}

// A fresh game in its battle scene, on its start panel.
void LoadBattle() {
  Fonts();
  engine::SetAssetDir(RB_ASSET_DIR);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "rb_draw_bench";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::SetDataDir(data);
  engine::LogHub::SetStderrEnabled(false);
  engine::Random::InitState(1);
  static bool s_registered = false;
  if (!s_registered) {
    rb::GameSetup::RegisterAll();
    // The taps reach the start panel's button through the event system, as in the window.
    engine::Node* events = engine::World::Current().CreateNode("EventSystem");
    events->AddComponent<engine::ui::EventSystem>();
    engine::World::DontDestroyOnLoad(events);
    s_registered = true;
  }
  engine::SceneManager::LoadScene(rb::GameScene::kName);
  engine::World::Current().Step(kFrame);
  if (rb::UserData* user = rb::UserData::Instance()) user->SetValueFragment(rb::FRAGMENT::HIGH);
}

// Where a frame is drawn: a picture, or a window on the dummy driver.
class Target {
 public:
  explicit Target(bool i_window) {
    if (i_window) {
      _window = SDL_CreateWindow("draw bench", 0, 0, 720, 1280, SDL_WINDOW_HIDDEN);
      if (_window != nullptr) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
      if (_renderer != nullptr) _canvas = std::make_unique<rb::sdl::WindowCanvas>(_renderer, Fonts());
      return;
    }
    _surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface != nullptr) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (_renderer != nullptr) _picture = std::make_unique<rb::sdl::FrameRenderer>(_renderer, Fonts(), _surface);
  }
  ~Target() {
    _canvas.reset();
    _picture.reset();
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    if (_surface != nullptr) SDL_FreeSurface(_surface);
  }
  bool ok() const { return _canvas != nullptr || _picture != nullptr; }

  // Draws the world as the front end would; the frame renderer used.
  rb::sdl::FrameRenderer* Draw() {
    engine::World& world = engine::World::Current();
    if (_picture) {
      _picture->Render(world);
      SDL_RenderPresent(_renderer);
      return _picture.get();
    }
    rb::sdl::FrameRenderer* frame = _canvas->Frame();
    const bool drawn = frame != nullptr && frame->Render(world);
    if (drawn) _canvas->Present(true, true);
    return frame;
  }

 private:
  SDL_Window* _window = nullptr;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<rb::sdl::WindowCanvas> _canvas;
  std::unique_ptr<rb::sdl::FrameRenderer> _picture;
};

// range(0): 1 for the window, 0 for a picture; range(1): 1 for bursts, 0 for the quiet start panel.
void BM_DrawFrame(benchmark::State& state) {
  const bool bursts = state.range(1) != 0;
  LoadBattle();
  Target target(state.range(0) != 0);
  if (!target.ok()) {
    state.SkipWithError("no SDL target");
    return;
  }
  engine::World& world = engine::World::Current();
  // The first taps press the start button, the rest smash rocks.
  rb::sdl::AutoTapper tapper(bursts ? kTapsPerSecond : 0.f);
  const auto step = [&] {
    tapper.BeforeFrame(kFrame);
    world.Step(kFrame);
  };
  // Settle: the scene has faded in, the first rocks have broken.
  for (int i = 0; i < 240; ++i) {
    step();
    target.Draw();
  }
  double pixels = 0.0, frames = 0.0, triangles = 0.0;
  double wholeTime = 0.0, wholeFrames = 0.0;
  double sceneryPixels = 0.0, sceneryWholeFrames = 0.0;
  for (auto _ : state) {
    step();
    const auto start = std::chrono::steady_clock::now();
    rb::sdl::FrameRenderer* drawn = target.Draw();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    if (drawn != nullptr) {
      const auto drawnPixels = static_cast<double>(drawn->painter().lastDrawnPixels());
      pixels += drawnPixels;
      if (drawnPixels >= 720.0 * 1280.0) {
        wholeTime += seconds;
        wholeFrames += 1.0;
      }
      triangles = std::max(triangles, static_cast<double>(drawn->lastTriangles()));
      const auto layerPixels = static_cast<double>(drawn->painter().lastLayerPixels());
      sceneryPixels += layerPixels;
      if (layerPixels >= 720.0 * 1280.0) sceneryWholeFrames += 1.0;
    }
    frames += 1.0;
  }
  state.counters["drawn_share"] = frames > 0.0 ? pixels / frames / (720.0 * 1280.0) : 0.0;
  state.counters["most_triangles"] = triangles;
  // Frames drawn whole (the quake moves the whole battle picture on screen).
  state.counters["whole_share"] = frames > 0.0 ? wholeFrames / frames : 0.0;
  state.counters["whole_ms"] = wholeFrames > 0.0 ? wholeTime / wholeFrames * 1000.0 : 0.0;
  // How much of the kept scenery was drawn again (a moved picture moves its pixels), and
  // how often all of it.
  state.counters["scenery_share"] = frames > 0.0 ? sceneryPixels / frames / (720.0 * 1280.0) : 0.0;
  state.counters["scenery_whole_share"] = frames > 0.0 ? sceneryWholeFrames / frames : 0.0;
}
BENCHMARK(BM_DrawFrame)
    ->ArgNames({"window", "bursts"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Iterations(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
