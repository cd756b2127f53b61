#pragma once
// Pictures of the game without a display: the software renderer draws into a surface in
// memory. RunScreenshot (front_end.hpp) is the command-line form; Capture is for tests and
// tools that set the world up themselves.
#include <filesystem>
#include <functional>
#include <string>

struct SDL_Surface;

namespace rb::sdl {

class FontLibrary;
class FrameStats;

struct CaptureOptions {
  int width = 720;  // the picture in pixels; the canvas is letterboxed into it
  int height = 1280;
  float seconds = 0.f;  // game time stepped before the picture (0: the world as it stands)
  float frameTime = 1.f / 60.f;
  // Called before each frame is stepped, with the frame's index (taps, scripted moves).
  std::function<void(int i_frame)> beforeFrame;
  // Draw every frame, not only the last (as a window would).
  bool drawEveryFrame = false;
  // Steps and drawings measured into it when set.
  FrameStats* stats = nullptr;
};

// Steps the current world and draws its last frame; the picture (32-bit ARGB), which the
// caller frees with SDL_FreeSurface, or null with the reason in o_error.
SDL_Surface* Capture(FontLibrary& i_fonts, const CaptureOptions& i_options, std::string& o_error);

// Writes a picture as a PNG (through a temporary file, so a failed write leaves no half file).
bool SavePng(SDL_Surface* i_surface, const std::filesystem::path& i_file, std::string& o_error);

}  // namespace rb::sdl
