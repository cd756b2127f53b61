/*
 * Connects engine::Device to SDL. Install pushes the screen size, dpi and language once and
 * registers callbacks for links and the clipboard; after that Update refreshes the battery on a
 * timer and the dpi when the window moves to another display. The callbacks capture nothing, so
 * they don't depend on the bridge object, and links pass IsOpenableUrl before SDL sees them.
 */
#include "sdl/device_bridge.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "sdl/letterbox.hpp"

namespace rb::sdl {
namespace {

std::string Lower(std::string_view i_text) {
  std::string out(i_text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

DeviceBridge::DeviceBridge(SDL_Window* i_window) : _window(i_window) {}

DeviceBridge::~DeviceBridge() {
  if (_installed) engine::Device::SetOpenURLHandler({});
}

void DeviceBridge::Install() {
  // The canvas is always laid out at 720 x 1280 and letterboxed, whatever the window's size.
  engine::Device::SetScreen(static_cast<int>(Letterbox::kCanvasWidth), static_cast<int>(Letterbox::kCanvasHeight),
                            engine::Device::dpi());
  // Must follow SetScreen above: UpdateDpi reads the width and height back from the device and
  // passes them on with the new dpi.
  UpdateDpi();
  engine::Device::SetSystemLanguage(SystemLanguage());
  engine::Device::SetOpenURLHandler([](const std::string& i_url) {
    if (!IsOpenableUrl(i_url)) {
      engine::LogWarning("Device : not opening \"" + i_url + "\" (only http, https and mailto links open)");
      return;
    }
    if (SDL_OpenURL(i_url.c_str()) != 0) engine::LogWarning("Device : cannot open " + i_url + ": " + SDL_GetError());
  });
  engine::Device::SetClipboardHandlers(
      [] {
        char* text = SDL_GetClipboardText();
        std::string out = text != nullptr ? text : "";
        SDL_free(text);
        return out;
      },
      [](const std::string& i_text) {
        if (SDL_SetClipboardText(i_text.c_str()) != 0) engine::LogWarning(std::string("Device : clipboard: ") + SDL_GetError());
      });
  _installed = true;
}

void DeviceBridge::Update(double i_now) {
  // _nextBattery starts at 0, so the first Update reads at once; a read at 12.0 s sets the next
  // for 17.0 s.
  if (i_now >= _nextBattery) {
    engine::Device::SetBatteryLevel(ReadBattery());
    _nextBattery = i_now + kBatteryPeriod;
  }
  if (_window != nullptr && SDL_GetWindowDisplayIndex(_window) != _display) UpdateDpi();
}

void DeviceBridge::UpdateDpi() {
  if (_window == nullptr) return;
  _display = SDL_GetWindowDisplayIndex(_window);
  float ddpi = 0.f;
  // When SDL gives no usable dpi the old value stays, and it is not asked again until the display
  // index changes.
  if (_display >= 0 && SDL_GetDisplayDPI(_display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.f) {
    engine::Device::SetScreen(engine::Device::screenWidth(), engine::Device::screenHeight(), ddpi);
  }
}

float DeviceBridge::ReadBattery() {
  int percent = -1;
  switch (SDL_GetPowerInfo(nullptr, &percent)) {
    case SDL_POWERSTATE_ON_BATTERY:
    case SDL_POWERSTATE_CHARGING:
    case SDL_POWERSTATE_CHARGED:
      // 57 becomes 0.57; a percentage SDL leaves at -1 reports as unknown.
      return percent >= 0 ? static_cast<float>(std::min(100, percent)) / 100.f : -1.f;
    default:
      return -1.f;
  }
}

std::string DeviceBridge::SystemLanguage() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // Copied before SDL_free, which releases the strings along with the array.
    std::string first = locales[0].language != nullptr ? Lower(locales[0].language) : std::string();
    SDL_free(locales);
    if (first == "ko") return "ko";
    if (!first.empty()) return "en";
  }
  return engine::Localization::SystemLanguage();
}

bool DeviceBridge::IsOpenableUrl(std::string_view i_url) {
  if (i_url.size() > 2048) return false;
  for (const char c : i_url) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == ' ') return false;
  }
  const std::string lower = Lower(i_url.substr(0, 10));
  if (lower.starts_with("https://") || lower.starts_with("http://")) return i_url.size() > lower.find("//") + 2;
  if (lower.starts_with("mailto:")) return i_url.size() > 7;
  return false;
}

}  // namespace rb::sdl
