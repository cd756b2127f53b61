// The window: events to input, the frame loop at the game's frame rate, pause and resume.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio_device.hpp"
#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/scene_manager.hpp"
#include "engine/static_resets.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "sdl/auto_tapper.hpp"
#include "sdl/device_bridge.hpp"
#include "sdl/font_library.hpp"
#include "sdl/frame_pacer.hpp"
#include "sdl/frame_renderer.hpp"
#include "sdl/frame_stats.hpp"
#include "sdl/front_end.hpp"
#include "sdl/game_session.hpp"
#include "sdl/key_map.hpp"
#include "sdl/pointer_queue.hpp"
#include "sdl/sdl_audio_device.hpp"
#include "sdl/window_canvas.hpp"
#include "sdl/window_geometry.hpp"
#include "sdl/window_script.hpp"

namespace rb::sdl {
namespace {

// Longer frames are cut to this much game time, so a stall does not jump the battle ahead.
constexpr float kMaxFrameTime = 0.25f;
// The frame of a scripted run.
constexpr float kScriptFrameTime = 1.f / 60.f;
// Motion slower than this reads the same at the pacer's slow rate: output pixels and colour
// steps a second (an idle breath moves her outline about a pixel a frame at 60 frames).
constexpr float kSlowPixelsPerSecond = 90.f;
constexpr float kSlowColourPerSecond = 180.f;
// Points that may move faster meanwhile (a blink), as a share of those that move.
constexpr std::size_t kFastShare = 20;

double Now() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

std::filesystem::path UserFolder() {
  std::filesystem::path out;
  if (char* pref = SDL_GetPrefPath("Rockbreaker", "Rockbreaker")) {
    out = pref;
    SDL_free(pref);
  }
  return out;
}

// SDL's drivers that draw into memory: nobody sees the window or can close it.
bool DummyVideo() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen");
}

// Waits up to i_ms for an event. SDL's dummy and offscreen drivers cannot block on their
// events, so SDL_WaitEventTimeout polls them every millisecond (a thousand wake-ups a second
// on a still screen); nothing but a quit reaches such a window, so the wait is slept through
// and the queue looked at once.
bool WaitForEvent(SDL_Event& o_event, int i_ms) {
  if (!DummyVideo()) return SDL_WaitEventTimeout(&o_event, i_ms) != 0;
  SDL_Delay(static_cast<Uint32>(std::max(0, i_ms)));
  return SDL_PollEvent(&o_event) != 0;
}

// Portrait, as tall as the desktop comfortably allows.
void InitialSize(const WindowOptions& i_options, int& o_width, int& o_height) {
  if (i_options.width > 0 && i_options.height > 0) {
    o_width = i_options.width;
    o_height = i_options.height;
    return;
  }
  // A script without a display: the canvas one to one, so its pictures and taps are exact.
  if (!i_options.scriptFile.empty() && DummyVideo()) {
    o_width = 720;
    o_height = 1280;
    return;
  }
  SDL_Rect usable{0, 0, 720, 1280};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 800};
  o_height = std::clamp(static_cast<int>(static_cast<float>(usable.h) * 0.92f), 320, 1280);
  o_width = o_height * 9 / 16;
}

class Window {
 public:
  Window(const WindowOptions& i_options, std::vector<ScriptStep> i_script, FrameStats::Clock::time_point i_started)
      : _options(i_options), _script(std::move(i_script)), _stats(i_started) {}
  ~Window() { Close(); }

  int Run();

 private:
  bool Open(std::string& o_error);
  // The session again from the title (an imported saved game); false when it cannot start.
  bool RestartSession(const std::filesystem::path& i_dataDir);
  void Close();
  void HandleEvent(const SDL_Event& i_event);
  void HandleWindowEvent(const SDL_WindowEvent& i_event);
  void SetPaused(bool i_paused);
  // Window points to engine::Input's canvas coordinates.
  engine::Vec2 FromWindow(float i_x, float i_y) const;
  void ApplyFrameRate();
  // The script's steps due by the game time stepped so far; the frame is drawn, not shown.
  bool RunScript(int& o_code);

  WindowOptions _options;
  ScriptPlayer _script;
  double _scriptClock = 0.0;  // game seconds stepped
  bool _scriptEnded = false;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<FontLibrary> _fonts;
  std::unique_ptr<WindowCanvas> _canvas;
  std::unique_ptr<DeviceBridge> _device;
  GameSession _session;
  PointerQueue _pointer;
  FramePacer _pacer;
  FrameStats _stats;
  bool _quit = false;
  bool _focused = true;
  bool _minimised = false;
  bool _paused = false;
  bool _redraw = false;
  int _vsync = -1;  // as applied to the renderer
  bool _ttf = false;
  bool _audio = false;
};

bool Window::Open(std::string& o_error) {
  int w = 0, h = 0;
  InitialSize(_options, w, h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  _window = SDL_CreateWindow("Rockbreaker", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (_window == nullptr) {
    o_error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(_window, 180, 320);
  if (!_options.softwareRenderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
  if (_renderer == nullptr) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (_renderer == nullptr) {
    o_error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  if (TTF_Init() != 0) {
    o_error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return false;
  }
  _ttf = true;
  _device = std::make_unique<DeviceBridge>(_window);
  _device->Install();
  engine::AudioDevice::Install(OpenAudioDevice());
  _audio = true;
  return true;
}

void Window::Close() {
  // Before the session stops: it writes the preferences on its way out. A scripted window
  // is not the player's: its size is not kept.
  if (_session.running() && _window != nullptr && _options.scriptFile.empty()) StoreGeometry(_window);
  _session.Stop();
  if (_audio) engine::AudioDevice::Install(nullptr);
  _audio = false;
  _device.reset();
  _canvas.reset();
  _fonts.reset();
  if (_ttf) TTF_Quit();
  _ttf = false;
  if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
  _renderer = nullptr;
  if (_window != nullptr) SDL_DestroyWindow(_window);
  _window = nullptr;
}

bool Window::RestartSession(const std::filesystem::path& i_dataDir) {
  engine::Log("Window : starting again with the saved game in the data folder");
  _session.Stop();
  // Every record is read anew, as at a first start.
  engine::StaticResets::RunAll();
  engine::SceneManager::ResetState();
  engine::Input::Reset();
  _fonts->InstallMeasureHooks();
  WindowOptions options = _options;
  options.scene = "Title";
  std::string error;
  if (_session.Start(options, i_dataDir, error)) return true;
  std::fprintf(stderr, "rockbreaker: %s\n", error.c_str());
  return false;
}

engine::Vec2 Window::FromWindow(float i_x, float i_y) const {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(_window, &ww, &wh);
  SDL_GetRendererOutputSize(_renderer, &pw, &ph);
  const Letterbox box(pw, ph);
  // High-dpi windows have more pixels than points.
  const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.f;
  const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.f;
  return box.ToInput({i_x * sx, i_y * sy});
}

void Window::SetPaused(bool i_paused) {
  if (i_paused == _paused) return;
  _paused = i_paused;
  if (_paused) _pointer.Release();
  engine::Log(_paused ? "Window : paused" : "Window : resumed");
  engine::World::Current().SendApplicationPause(_paused);
  _redraw = true;
}

void Window::HandleWindowEvent(const SDL_WindowEvent& i_event) {
  switch (i_event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: _minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: _minimised = false; break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: _redraw = true; break;
    default: break;
  }
}

void Window::HandleEvent(const SDL_Event& i_event) {
  switch (i_event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: _quit = true; break;
    case SDL_APP_WILLENTERBACKGROUND: _minimised = true; break;
    case SDL_APP_DIDENTERFOREGROUND: _minimised = false; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(i_event.window); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (_canvas) _canvas->Reset();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches come as finger events; SDL's copies of them as mouse events are skipped.
      if (i_event.button.which != SDL_TOUCH_MOUSEID && i_event.button.button == SDL_BUTTON_LEFT) {
        _pointer.Down(PointerQueue::kMouse, FromWindow(static_cast<float>(i_event.button.x), static_cast<float>(i_event.button.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (i_event.button.which != SDL_TOUCH_MOUSEID && i_event.button.button == SDL_BUTTON_LEFT) {
        _pointer.Up(PointerQueue::kMouse, FromWindow(static_cast<float>(i_event.button.x), static_cast<float>(i_event.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (i_event.motion.which != SDL_TOUCH_MOUSEID) {
        _pointer.Move(PointerQueue::kMouse, FromWindow(static_cast<float>(i_event.motion.x), static_cast<float>(i_event.motion.y)));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = 1, wh = 1;
      SDL_GetWindowSize(_window, &ww, &wh);
      const engine::Vec2 at = FromWindow(i_event.tfinger.x * static_cast<float>(ww), i_event.tfinger.y * static_cast<float>(wh));
      const auto finger = static_cast<std::int64_t>(i_event.tfinger.fingerId);
      if (i_event.type == SDL_FINGERDOWN) _pointer.Down(finger, at);
      else if (i_event.type == SDL_FINGERUP) _pointer.Up(finger, at);
      else _pointer.Move(finger, at);
      break;
    }
    case SDL_KEYDOWN: {
      if (i_event.key.repeat != 0) break;
      const SDL_Keycode key = i_event.key.keysym.sym;
      if (key == SDLK_F11) {
        const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
      }
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) engine::Device::SetBackKeyDown(true);
      if (const auto mapped = MapKey(key)) engine::Input::SetKeyDown(*mapped);
      break;
    }
    case SDL_MOUSEWHEEL: {
      const float notches = static_cast<float>(i_event.wheel.y) *
                            (i_event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
      if (notches != 0.f) engine::Input::AddScrollWheel(notches);
      break;
    }
    case SDL_KEYUP:
      if (const auto mapped = MapKey(i_event.key.keysym.sym)) engine::Input::SetKeyUp(*mapped);
      break;
    default: break;
  }
}

bool Window::RunScript(int& o_code) {
  for (const ScriptStep& step : _script.Due(_scriptClock)) {
    std::string error;
    switch (step.kind) {
      case ScriptStep::Kind::TAP:
      case ScriptStep::Kind::KEY: PushScriptInput(step, _window, _renderer); break;
      case ScriptStep::Kind::SHOT:
      case ScriptStep::Kind::UI: {
        const bool shot = step.kind == ScriptStep::Kind::SHOT;
        const bool ok = shot ? SaveWindowPicture(_renderer, *_fonts, step.file, error)
                             : SaveWidgetTree(_fonts.get(), _scriptClock, step.file, error);
        if (!ok) {
          std::fprintf(stderr, "rockbreaker: %s:%d: %s\n", _options.scriptFile.string().c_str(), step.line,
                       error.c_str());
          o_code = 1;
          return false;
        }
        std::printf("Wrote %s (%.2f s of game time)\n", step.file.string().c_str(), _scriptClock);
        engine::Log("Script : wrote " + step.file.string());
        break;
      }
      case ScriptStep::Kind::QUIT: return false;
    }
  }
  // Without a display nobody can close the window: the end of the script ends the run, one
  // frame later, so the last line's tap or key still reaches the game.
  if (!_script.finished() || !DummyVideo()) return true;
  if (_scriptEnded) return false;
  _scriptEnded = true;
  return true;
}

void Window::ApplyFrameRate() {
  const int vsync = engine::Device::vSyncCount() > 0 ? 1 : 0;
  if (vsync != _vsync) {
    SDL_RenderSetVSync(_renderer, vsync);
    _vsync = vsync;
  }
  SDL_DisplayMode mode{};
  const int refresh = SDL_GetWindowDisplayMode(_window, &mode) == 0 ? mode.refresh_rate : 60;
  _pacer.SetTarget(engine::Device::targetFrameRate(), vsync == 1, refresh);
}

int Window::Run() {
  std::string error;
  if (!Open(error)) {
    std::fprintf(stderr, "rockbreaker: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path dataDir = ResolveDataDir(_options.dataDir, std::getenv("ROCKBREAKER_DATA"), UserFolder());
  if (!_session.Start(_options, dataDir, error)) {
    std::fprintf(stderr, "rockbreaker: %s\n", error.c_str());
    return 2;
  }
  // The place and size of the last run, unless this one was given a size (a script always
  // runs at its own size, so its pictures and taps do not depend on the last run).
  if (_options.width <= 0 && !_options.fullscreen && _options.scriptFile.empty()) RestoreGeometry(_window);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(_renderer, &info) == 0) {
    const char* driver = SDL_GetCurrentVideoDriver();
    engine::Log(std::string("Window : renderer ") + info.name + ", video " + (driver != nullptr ? driver : "?"));
  }
  // After the session, so the font choice is in the log file; before the first frame, so the
  // scene's layout rules measure with the real font.
  _fonts = std::make_unique<FontLibrary>();
  _fonts->InstallMeasureHooks();
  // A script draws its frames as pictures do, so what it checks and saves stays as it was.
  _canvas = std::make_unique<WindowCanvas>(_renderer, *_fonts, _script.empty());
  if (_canvas->streaming()) engine::Log("Window : frames drawn by the game's rasteriser");
  engine::World& world = engine::World::Current();
  AutoTapper tapper(_options.taps);
  const bool scripted = !_script.empty();
  int code = 0;
  double last = Now();
  bool firstFrame = true;
  while (!_quit) {
    ApplyFrameRate();
    SDL_Event event;
    if (_paused && WaitForEvent(event, 250)) HandleEvent(event);
    bool events = false;
    while (SDL_PollEvent(&event) != 0) {
      HandleEvent(event);
      events = true;
    }
    if (events) _pacer.Wake();
    if (_quit) break;
    // Decided once per batch of events, so a window that flickers (hidden and shown again at
    // start) does not pay the absence or charge the rage for nothing.
    SetPaused(!_focused || _minimised);
    if (_paused) {
      // Nothing moves while paused; the picture is kept up to date for the window manager.
      if (_redraw) {
        FrameRenderer* frame = _canvas->Frame();
        const bool drawn = frame != nullptr && frame->Render(world, true, !_canvas->streaming());
        _canvas->Present(drawn);
        _redraw = false;
      }
      last = Now();
      continue;
    }
    const double now = Now();
    // A script runs in game time: every frame the same step, however long it took to draw.
    const float dt = scripted ? kScriptFrameTime
                              : static_cast<float>(std::clamp(now - last, 0.0, static_cast<double>(kMaxFrameTime)));
    last = now;
    _pacer.FrameStarted(now);
    _pointer.ApplyFrame();
    tapper.BeforeFrame(dt);
    _device->Update(now);
    world.Step(dt);
    _scriptClock += static_cast<double>(dt);
    const double stepped = Now();
    // After the first frame the scene has made the user record.
    if (_options.debris >= 0) {
      if (UserData* user = UserData::Instance()) user->SetValueFragment(static_cast<FRAGMENT>(_options.debris));
    }
    if (_options.stats) _stats.AddStep((stepped - now) * 1000.0);
    if (engine::Device::quitRequested()) break;
    if (engine::Device::restartRequested()) {
      engine::Device::ClearRestart();
      if (!RestartSession(dataDir)) break;
      last = Now();
      continue;
    }
    // A frame like the last one is neither drawn nor shown, unless the window asks.
    FrameRenderer* frame = _canvas->Frame();
    const bool drawn = frame != nullptr && frame->Render(world, false, _redraw && !_canvas->streaming());
    if (drawn || _redraw) _canvas->Present(drawn, !_redraw);
    if (scripted && !RunScript(code)) break;
    // Only the first frame is kept unless asked: a long session would pile them up.
    if (_options.stats || firstFrame) {
      _stats.AddDraw((Now() - stepped) * 1000.0, frame != nullptr ? frame->lastTriangles() : 0);
    }
    if (firstFrame) {
      engine::Log("Window : first frame drawn " + std::to_string(static_cast<int>(_stats.firstFrameMs())) +
                  " ms after start");
      firstFrame = false;
    }
    // A still screen idles and slow motion comes at a lower rate (not a script: it runs on
    // game time, as fast as it may; nor with the auto tapper, whose taps are no events).
    const bool busy = scripted || _options.taps > 0.f;
    bool slow = false;
    if (drawn && !busy && !_redraw && frame != nullptr) {
      const float step = std::max(dt, kScriptFrameTime);
      const Painter::Motion motion =
          frame->painter().LastMotion(kSlowPixelsPerSecond * step, static_cast<int>(kSlowColourPerSecond * step));
      slow = motion.only && motion.fast * kFastShare <= motion.moved;
    }
    _pacer.FrameShown(busy || drawn || _redraw, slow);
    _redraw = false;
    // Without a display a script runs as fast as it can draw.
    if (scripted && DummyVideo()) continue;
    if (_pacer.idle()) {
      // Until the game's next timer or the idle period, and at once on an event.
      const double wait = _pacer.IdleWaitTime(Now(), world.SecondsToNextScheduled());
      if (wait >= 0.001 && WaitForEvent(event, static_cast<int>(wait * 1000.0))) {
        HandleEvent(event);
        _pacer.Wake();
      }
      continue;
    }
    const double wait = _pacer.WaitTime(Now());
    if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  }
  if (_options.stats) {
    const std::string summary = _stats.Summary() + "; taps " + std::to_string(tapper.taps());
    std::printf("%s\n", summary.c_str());
    engine::Log("Window : " + summary);
  }
  Close();
  return code;
}

}  // namespace

std::filesystem::path WindowDataDir(const std::filesystem::path& i_option) {
  return ResolveDataDir(i_option, std::getenv("ROCKBREAKER_DATA"), UserFolder());
}

int RunWindow(const WindowOptions& i_options) {
  const FrameStats::Clock::time_point clockStart = i_options.processStart.value_or(FrameStats::Clock::now());
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Every line of a script is read before anything opens, so a typo costs no run.
  std::vector<ScriptStep> script;
  if (!i_options.scriptFile.empty()) {
    WindowScript loaded = LoadWindowScript(i_options.scriptFile);
    if (!loaded.ok()) {
      std::fprintf(stderr, "rockbreaker: %s\n", loaded.error.c_str());
      return 2;
    }
    script = std::move(loaded.steps);
  }
  bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
  // A script needs no display: SDL's dummy driver draws the same frames into memory.
  if (!started && !i_options.scriptFile.empty()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
    if (started) engine::Log("Window : no display, the script runs on the dummy video driver");
  }
  if (!started) {
    std::fprintf(stderr,
                 "rockbreaker: no display (%s); to play without a window run: "
                 "rockbreaker --headless --seconds 600 --taps 5 --bot greedy\n",
                 SDL_GetError());
    return 3;
  }
  int code = 0;
  {
    Window window(i_options, std::move(script), clockStart);
    code = window.Run();
  }
  SDL_Quit();
  return code;
}

}  // namespace rb::sdl
