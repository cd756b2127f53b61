/*
 * Steps the game, draws it into a surface in memory and writes that as a PNG, ending in a process
 * exit code. RunScreenshot starts SDL, picks a data folder, starts a session and gives Capture a
 * hook that sets debris and taps before each step; SavePng then stores the picture. Capture works
 * on World::Current(), so the world must be set up before the call. On the way out the session
 * stops first, then a temporary data folder is removed, then SDL shuts down.
 */
#include "sdl/screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/log.hpp"
#include "player/user_data.hpp"
#include "sdl/auto_tapper.hpp"
#include "engine/world.hpp"
#include "sdl/device_bridge.hpp"
#include "sdl/font_library.hpp"
#include "sdl/frame_renderer.hpp"
#include "sdl/frame_stats.hpp"
#include "sdl/front_end.hpp"
#include "sdl/game_session.hpp"

namespace rb::sdl {

SDL_Surface* Capture(FontLibrary& i_fonts, const CaptureOptions& i_options, std::string& o_error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, i_options.width, i_options.height, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) {
    o_error = std::string("cannot make a picture of that size: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    o_error = std::string("no software renderer: ") + SDL_GetError();
    SDL_FreeSurface(surface);
    return nullptr;
  }
  {
    using Clock = FrameStats::Clock;
    const auto ms = [](Clock::duration i_d) { return std::chrono::duration<double, std::milli>(i_d).count(); };
    // Built on the renderer, so the enclosing block ends its life before SDL_DestroyRenderer runs.
    FrameRenderer frame(renderer, i_fonts, surface);
    const float dt = i_options.frameTime > 0.f ? i_options.frameTime : 1.f / 60.f;
    // Part of a frame counts as a whole one, while the 1e-3 keeps float rounding from adding
    // another: a quotient of 30.0001 still gives 30 steps, 30.6 gives 31, and zero seconds gives
    // none.
    const int frames = std::max(0, static_cast<int>(std::ceil(i_options.seconds / dt - 1e-3f)));
    engine::World& world = engine::World::Current();
    const auto draw = [&] {
      const Clock::time_point start = Clock::now();
      frame.Render(world);
      // SDL may hold draw commands back until the present, so it is called and timed here although
      // no window shows the result.
      SDL_RenderPresent(renderer);
      if (i_options.stats != nullptr) i_options.stats->AddDraw(ms(Clock::now() - start), frame.lastTriangles());
    };
    for (int i = 0; i < frames; ++i) {
      if (i_options.beforeFrame) i_options.beforeFrame(i);
      const Clock::time_point start = Clock::now();
      world.Step(dt);
      if (i_options.stats != nullptr) i_options.stats->AddStep(ms(Clock::now() - start));
      // The last frame is left to the draw after the loop; drawing it here too would count it
      // twice in the stats.
      if (i_options.drawEveryFrame && i + 1 < frames) draw();
    }
    draw();
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

bool SavePng(SDL_Surface* i_surface, const std::filesystem::path& i_file, std::string& o_error) {
  std::error_code ec;
  const std::filesystem::path parent = i_file.parent_path();
  if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
    o_error = "the folder " + parent.string() + " does not exist";
    return false;
  }
  // Written beside the target, so the rename stays within one folder: shot.png starts as
  // shot.png.part, and an existing picture is replaced only once the new one is complete.
  std::filesystem::path temp = i_file;
  temp += ".part";
  if (IMG_SavePNG(i_surface, temp.string().c_str()) != 0) {
    o_error = "cannot write " + i_file.string() + ": " + IMG_GetError();
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, i_file, ec);
  if (ec) {
    o_error = "cannot write " + i_file.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

int RunScreenshot(const WindowOptions& i_options) {
  const FrameStats::Clock::time_point started = i_options.processStart.value_or(FrameStats::Clock::now());
  // No subsystem is requested, since a software renderer on a memory surface needs no video.
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "rockbreaker: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  // A picture must not touch the player's saves: without a data folder it gets a fresh one.
  std::filesystem::path dataDir;
  std::filesystem::path tempDir;
  // An empty ROCKBREAKER_DATA counts as unset. When a folder was chosen, tempDir stays empty,
  // which keeps the cleanup at the end from deleting that folder.
  if (const char* env = std::getenv("ROCKBREAKER_DATA"); !i_options.dataDir.empty() || (env && *env)) {
    dataDir = ResolveDataDir(i_options.dataDir, env, {});
  } else {
    std::error_code ec;
    tempDir = std::filesystem::temp_directory_path(ec) /
              ("rockbreaker-shot-" + std::to_string(static_cast<unsigned long long>(SDL_GetPerformanceCounter())));
    dataDir = tempDir;
  }

  // Becomes 0 only after the PNG is written, so a failed start, capture or save exits with 1.
  int code = 1;
  {
    DeviceBridge device(nullptr);
    device.Install();
    GameSession session;
    std::string error;
    if (!session.Start(i_options, dataDir, error)) {
      std::fprintf(stderr, "rockbreaker: %s\n", error.c_str());
    } else {
      FontLibrary fonts;
      fonts.InstallMeasureHooks();
      CaptureOptions capture;
      capture.width = i_options.width > 0 ? i_options.width : 720;
      capture.height = i_options.height > 0 ? i_options.height : 1280;
      // At least one frame, so the scene is loaded and has started.
      capture.seconds = std::max(i_options.afterSeconds, capture.frameTime);
      AutoTapper tapper(i_options.taps);
      const int debris = i_options.debris;
      capture.beforeFrame = [&tapper, debris, dt = capture.frameTime](int i_frame) {
        // After the first frame the scene has made the user record.
        if (debris >= 0 && i_frame > 0) {
          // Repeated before each step after the first, not set once; a negative debris or a
          // missing user record skips it.
          if (UserData* user = UserData::Instance()) user->SetValueFragment(static_cast<FRAGMENT>(debris));
        }
        tapper.BeforeFrame(dt);
      };
      FrameStats stats(started);
      // Without the stats option the earlier frames are only stepped, as just the last one reaches
      // the PNG.
      capture.drawEveryFrame = i_options.stats;
      capture.stats = &stats;
      SDL_Surface* picture = Capture(fonts, capture, error);
      if (picture != nullptr && i_options.stats) {
        const std::string summary = stats.Summary() + "; taps " + std::to_string(tapper.taps());
        std::printf("%s\n", summary.c_str());
        engine::Log("Screenshot : " + summary);
      }
      // A null picture skips SavePng, so error still holds the reason from Capture when it is
      // printed below.
      if (picture != nullptr && SavePng(picture, i_options.screenshotFile, error)) {
        std::printf("Wrote %s (%dx%d, scene %s, %.2f s of game time)\n", i_options.screenshotFile.string().c_str(),
                    capture.width, capture.height, i_options.scene.c_str(), static_cast<double>(capture.seconds));
        code = 0;
      } else {
        std::fprintf(stderr, "rockbreaker: %s\n", error.c_str());
      }
      if (picture != nullptr) SDL_FreeSurface(picture);
    }
    session.Stop();
  }
  if (!tempDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
  }
  TTF_Quit();
  SDL_Quit();
  return code;
}

}  // namespace rb::sdl
