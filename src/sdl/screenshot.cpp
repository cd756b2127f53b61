#include "sdl/screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "sdl/device_bridge.hpp"
#include "sdl/font_library.hpp"
#include "sdl/frame_renderer.hpp"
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
    FrameRenderer frame(renderer, i_fonts);
    const float dt = i_options.frameTime > 0.f ? i_options.frameTime : 1.f / 60.f;
    const int frames = std::max(0, static_cast<int>(std::ceil(i_options.seconds / dt - 1e-3f)));
    engine::World& world = engine::World::Current();
    for (int i = 0; i < frames; ++i) {
      if (i_options.beforeFrame) i_options.beforeFrame(i);
      world.Step(dt);
    }
    frame.Render(world);
    SDL_RenderPresent(renderer);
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
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "rockbreaker: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  // A picture must not touch the player's saves: without a data folder it gets a fresh one.
  std::filesystem::path dataDir;
  std::filesystem::path tempDir;
  if (const char* env = std::getenv("ROCKBREAKER_DATA"); !i_options.dataDir.empty() || (env && *env)) {
    dataDir = ResolveDataDir(i_options.dataDir, env, {});
  } else {
    std::error_code ec;
    tempDir = std::filesystem::temp_directory_path(ec) /
              ("rockbreaker-shot-" + std::to_string(static_cast<unsigned long long>(SDL_GetPerformanceCounter())));
    dataDir = tempDir;
  }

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
      SDL_Surface* picture = Capture(fonts, capture, error);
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
