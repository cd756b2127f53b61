#pragma once
// A script of input for the window (--script FILE), one step a line:
//
//   SECONDS tap X Y        a press and release at canvas units (720 x 1280, top left, y down)
//   SECONDS key NAME       a key press and release (SDL's key names: Escape, Backspace, Space,
//                          Return, 0-9, a-z ...)
//   SECONDS shot FILE.png  the window's picture as it is drawn
//   SECONDS ui FILE.json   the visible widget tree (widget_dump.hpp)
//   SECONDS quit           close the window
//
// SECONDS is game time since the program started, never earlier than the line before. Blank
// lines and lines starting with '#' are skipped. Paths are relative to the folder the program
// was started in.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rb::sdl {

struct ScriptStep {
  enum class Kind { TAP, KEY, SHOT, UI, QUIT };
  double at = 0.0;  // game seconds
  Kind kind = Kind::QUIT;
  float x = 0.f;  // tap, canvas units
  float y = 0.f;
  int key = 0;  // SDL_Keycode
  std::string keyName;
  std::filesystem::path file;  // shot, ui
  int line = 0;                // in the script, from 1
};

struct WindowScript {
  std::vector<ScriptStep> steps;
  std::string error;  // "FILE:LINE: what is wrong"; empty when every line was understood
  bool ok() const { return error.empty(); }
};

// Every line is checked before anything runs, so a typo near the end stops the run at once.
WindowScript ParseWindowScript(std::string_view i_text, std::string_view i_name);
// Reads the file first; a missing file is an error too.
WindowScript LoadWindowScript(const std::filesystem::path& i_file);

// Runs a script's steps as the game's clock passes them.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptStep> i_steps) : _steps(std::move(i_steps)) {}

  // The steps due at game time i_now, in order; each is handed out once.
  std::vector<ScriptStep> Due(double i_now);
  bool finished() const { return _next >= _steps.size(); }
  bool empty() const { return _steps.empty(); }

 private:
  std::vector<ScriptStep> _steps;
  std::size_t _next = 0;
};

}  // namespace rb::sdl

struct SDL_Window;
struct SDL_Renderer;

namespace rb::sdl {

class FontLibrary;

// A tap or key step as SDL events on the window's queue, so it takes the road a player's
// input takes (the tap at the window point under the canvas point).
void PushScriptInput(const ScriptStep& i_step, SDL_Window* i_window, SDL_Renderer* i_renderer);

// The world as it stands drawn at the window's pixel size (through the same frame renderer
// the screenshot mode uses), as a PNG.
bool SaveWindowPicture(SDL_Renderer* i_renderer, FontLibrary& i_fonts, const std::filesystem::path& i_file,
                       std::string& o_error);

// The visible widget tree (widget_dump.hpp) as a JSON file; i_fonts measures the texts.
bool SaveWidgetTree(FontLibrary* i_fonts, double i_seconds, const std::filesystem::path& i_file, std::string& o_error);

}  // namespace rb::sdl
