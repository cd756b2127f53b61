#pragma once
// The real device's facts for engine::Device: battery (read every few seconds, it is slow on
// some systems), the display's dpi, the system language, and links opened in the browser.
// Only web and mail addresses are opened: a link comes from settings and remote data, and
// the system opener would also start programs or open local files.
#include <string>
#include <string_view>

struct SDL_Window;

namespace rb::sdl {

class DeviceBridge {
 public:
  static constexpr double kBatteryPeriod = 5.0;  // seconds between battery reads

  // i_window may be null (no window: the screenshot mode keeps the fake's defaults).
  explicit DeviceBridge(SDL_Window* i_window);
  ~DeviceBridge();
  DeviceBridge(const DeviceBridge&) = delete;
  DeviceBridge& operator=(const DeviceBridge&) = delete;

  // Sets the screen, the dpi, the system language and the link handler.
  void Install();
  // Once per frame; i_now is seconds on a steady clock.
  void Update(double i_now);

  // Battery level in 0..1 from SDL's power state, below 0 when there is no battery or it is
  // not known.
  static float ReadBattery();
  // "ko" when the user's preferred language is Korean, else "en".
  static std::string SystemLanguage();
  // http, https and mailto addresses without control characters.
  static bool IsOpenableUrl(std::string_view i_url);

 private:
  void UpdateDpi();

  SDL_Window* _window;
  double _nextBattery = 0.0;
  int _display = -1;
  bool _installed = false;
};

}  // namespace rb::sdl
