/*
 * Turns script text into checked, timed steps and carries them out against an SDL window.
 * LoadWindowScript reads a file into ParseWindowScript, which splits each line with Words and has
 * ParseLine fill one ScriptStep; the first bad line discards the whole script. ScriptPlayer then
 * releases steps as the clock passes them and depends on the ascending times the parser enforces.
 * PushScriptInput acts on taps and keys only, SaveWindowPicture and SaveWidgetTree write the
 * files, and stopping on a QUIT step is left to the caller.
 */
#include "sdl/window_script.hpp"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/command_line.hpp"
#include "sdl/letterbox.hpp"
#include "sdl/screenshot.hpp"
#include "sdl/widget_dump.hpp"

namespace rb::sdl {
namespace {

// A script runs for at most a day of game time: beyond that a typo would step for hours.
constexpr double kMaxSeconds = 86400.0;

// The words are views into i_line, so the script text must outlive them. Runs of blanks count as
// one gap: "  1.5\ttap 10  20 " gives four words, and a blank line gives none.
std::vector<std::string_view> Words(std::string_view i_line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < i_line.size()) {
    while (i < i_line.size() && (i_line[i] == ' ' || i_line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < i_line.size() && i_line[i] != ' ' && i_line[i] != '\t') ++i;
    // Blanks at the end of the line leave nothing after them; without this test they would add an
    // empty word.
    if (i > start) out.push_back(i_line.substr(start, i - start));
  }
  return out;
}

// The line's step, or the reason it is not one.
std::string ParseLine(const std::vector<std::string_view>& i_words, double i_earliest, ScriptStep& o_step) {
  // The first word exists because the caller skips lines without words.
  const auto at = engine::cli::ParseDecimal(i_words[0]);
  if (!at || *at < 0.0 || *at > kMaxSeconds) {
    return "the line must start with the game seconds (0 to 86400), not " + engine::cli::Quote(i_words[0]);
  }
  // Equal times are allowed: two steps at 2.0 run in script order.
  if (*at < i_earliest) return "the time goes back (the line before runs later)";
  o_step.at = *at;
  if (i_words.size() < 2) return "a command must follow the seconds (tap, key, shot, ui or quit)";
  const std::string_view command = i_words[1];
  // Cannot wrap below zero, since fewer than two words returned above. "3 tap 10 20" has four
  // words, so two arguments.
  const std::size_t args = i_words.size() - 2;
  const auto count = [&](std::size_t i_want, std::string_view i_usage) -> std::string {
    if (args == i_want) return {};
    return std::string(command) + " takes " + std::string(i_usage);
  };
  if (command == "tap") {
    // The count has to pass before i_words[2] and i_words[3] are read.
    if (std::string e = count(2, "X Y in canvas units (0 to 720, 0 to 1280)"); !e.empty()) return e;
    const auto x = engine::cli::ParseDecimal(i_words[2]);
    const auto y = engine::cli::ParseDecimal(i_words[3]);
    if (!x || !y || *x < 0.0 || *x > 720.0 || *y < 0.0 || *y > 1280.0) {
      return "tap takes X Y in canvas units (0 to 720, 0 to 1280), not " + engine::cli::Quote(i_words[2]) + " " +
             engine::cli::Quote(i_words[3]);
    }
    o_step.kind = ScriptStep::Kind::TAP;
    o_step.x = static_cast<float>(*x);
    o_step.y = static_cast<float>(*y);
    return {};
  }
  if (command == "key") {
    if (std::string e = count(1, "one key name (Escape, Backspace, Space, Return, 0-9, a-z ...)"); !e.empty()) return e;
    // SDL wants a terminated string, which a view into the middle of a line is not.
    const std::string name(i_words[2]);
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return "unknown key " + engine::cli::Quote(name) + " (Escape, Backspace, Space, Return, 0-9, a-z ...)";
    o_step.kind = ScriptStep::Kind::KEY;
    o_step.key = static_cast<int>(key);
    o_step.keyName = name;
    return {};
  }
  if (command == "shot" || command == "ui") {
    const bool shot = command == "shot";
    if (std::string e = count(1, shot ? "one file name ending in .png" : "one file name ending in .json"); !e.empty())
      return e;
    const std::filesystem::path file{std::string(i_words[2])};
    // The comparison is case-sensitive, so "a.PNG" is refused.
    if (file.extension() != (shot ? ".png" : ".json")) {
      return std::string(command) + " takes a file name ending in " + (shot ? ".png" : ".json") + ", not " +
             engine::cli::Quote(i_words[2]);
    }
    o_step.kind = shot ? ScriptStep::Kind::SHOT : ScriptStep::Kind::UI;
    o_step.file = file;
    return {};
  }
  if (command == "quit") {
    if (std::string e = count(0, "nothing after it"); !e.empty()) return e;
    o_step.kind = ScriptStep::Kind::QUIT;
    return {};
  }
  return "unknown command " + engine::cli::Quote(command) + " (tap, key, shot, ui or quit)";
}

}  // namespace

WindowScript ParseWindowScript(std::string_view i_text, std::string_view i_name) {
  WindowScript out;
  double earliest = 0.0;
  int number = 0;
  std::size_t pos = 0;
  // With <= the text after the last line feed is a line too, even when empty. For "a\nb" pos goes
  // 0, 2, 4 and the loop ends after two lines.
  while (pos <= i_text.size()) {
    std::size_t end = i_text.find('\n', pos);
    if (end == std::string_view::npos) end = i_text.size();
    std::string_view line = i_text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    // Files with CRLF endings are read in binary, so the carriage return is still here and would
    // stick to the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    // Skipped lines have already been counted, so an error names the line an editor shows.
    if (words.empty() || words[0].starts_with('#')) continue;
    ScriptStep step;
    step.line = number;
    if (std::string why = ParseLine(words, earliest, step); !why.empty()) {
      // All or nothing: the good steps before the bad line are dropped too, so a caller cannot run
      // half a script.
      out.steps.clear();
      out.error = std::string(i_name) + ":" + std::to_string(number) + ": " + why;
      return out;
    }
    earliest = step.at;
    out.steps.push_back(std::move(step));
  }
  return out;
}

WindowScript LoadWindowScript(const std::filesystem::path& i_file) {
  std::ifstream in(i_file, std::ios::binary);
  if (!in) {
    WindowScript out;
    out.error = "cannot read the script " + i_file.string();
    return out;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The temporary text lives until the call returns, and the steps keep their own copies of names
  // and paths. An empty file gives a valid script with no steps.
  return ParseWindowScript(text.str(), i_file.string());
}

// Stops at the first step that is still ahead, which is right only because the times ascend. After
// a long frame several overdue steps come out together.
std::vector<ScriptStep> ScriptPlayer::Due(double i_now) {
  std::vector<ScriptStep> out;
  // A small allowance: 1/60 s steps add up to a hair below a whole second.
  while (_next < _steps.size() && _steps[_next].at <= i_now + 1e-6) out.push_back(_steps[_next++]);
  return out;
}

}  // namespace rb::sdl

namespace rb::sdl {

void PushScriptInput(const ScriptStep& i_step, SDL_Window* i_window, SDL_Renderer* i_renderer) {
  SDL_Event e{};
  if (i_step.kind == ScriptStep::Kind::KEY) {
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = static_cast<SDL_Keycode>(i_step.key);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    // Only the type and state change; the key's symbol and scancode carry over from the press.
    SDL_PushEvent(&e);
    return;
  }
  if (i_step.kind != ScriptStep::Kind::TAP) return;
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(i_window, &ww, &wh);
  SDL_GetRendererOutputSize(i_renderer, &pw, &ph);
  // Built from the output size, not the window size, because drawing is laid out in output pixels.
  const Letterbox box(pw, ph);
  const engine::Vec2 pixels = box.ToPixels({i_step.x, i_step.y});
  // Output pixels to window points (a high-dpi window has more of the first).
  const float sx = pw > 0 ? static_cast<float>(ww) / static_cast<float>(pw) : 1.f;
  const float sy = ph > 0 ? static_cast<float>(wh) / static_cast<float>(ph) : 1.f;
  // Mouse events use window points. With a window 720 points wide and an output of 1440 pixels, sx
  // is 0.5 and pixel 400 becomes point 200.
  const int x = static_cast<int>(std::lround(pixels.x * sx));
  const int y = static_cast<int>(std::lround(pixels.y * sy));
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(i_window);
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
  // SDL_Event is a union, so the motion data is cleared before the button fields are set.
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(i_window);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

bool SaveWindowPicture(SDL_Renderer* i_renderer, FontLibrary& i_fonts, const std::filesystem::path& i_file,
                       std::string& o_error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(i_renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    o_error = std::string("cannot tell the window's size: ") + SDL_GetError();
    return false;
  }
  CaptureOptions options;
  options.width = w;
  options.height = h;
  options.seconds = 0.f;  // the world as it stands: nothing stepped
  // The surface belongs to this function and is freed below whether or not the PNG could be
  // written.
  SDL_Surface* surface = Capture(i_fonts, options, o_error);
  if (surface == nullptr) return false;
  const bool ok = SavePng(surface, i_file, o_error);
  SDL_FreeSurface(surface);
  return ok;
}

bool SaveWidgetTree(FontLibrary* i_fonts, double i_seconds, const std::filesystem::path& i_file, std::string& o_error) {
  const std::string json = WidgetsToJson(CollectVisibleWidgets(i_fonts), i_seconds);
  std::error_code ec;
  const std::filesystem::path parent = i_file.parent_path();
  // A bare file name has an empty parent, meaning the current folder, and needs no check.
  if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
    o_error = "the folder " + parent.string() + " does not exist";
    return false;
  }
  // Through a temporary file, so a reader never sees half a tree.
  std::filesystem::path temp = i_file;
  // "ui.json" is written as "ui.json.part" in the same folder, so the rename stays on one file
  // system.
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << json;
    // The flush pushes the buffered bytes out, so a full disk shows here and not unnoticed in the
    // destructor.
    if (!out.flush()) {
      o_error = "cannot write " + i_file.string();
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // The stream was closed at the end of the block above; some platforms refuse to rename an open
  // file. An existing target is replaced.
  std::filesystem::rename(temp, i_file, ec);
  if (ec) {
    o_error = "cannot write " + i_file.string() + ": " + ec.message();
    // Overwrites ec, so the message has to be built first.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace rb::sdl
