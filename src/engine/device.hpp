#pragma once
// Device facts and requests. A settable fake: tests and the headless run set the fields, the
// SDL front end sets the same fields from the real device each frame.
#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability { NOT_REACHABLE = 0, VIA_CARRIER = 1, VIA_LOCAL_AREA = 2 };

class Device {
 public:
  // Battery level in 0..1, below 0 when unknown (the default).
  static float batteryLevel();
  static void SetBatteryLevel(float i_level);

  // The back key (Escape) went down this frame; cleared at the end of each frame.
  static bool backKeyDown();
  static void SetBackKeyDown(bool i_down);

  static NetworkReachability networkReachability();
  static void SetNetworkReachability(NetworkReachability i_reachability);

  // Opens an address in the browser through the handler; the last address is recorded.
  static void OpenURL(const std::string& i_url);
  static void SetOpenURLHandler(std::function<void(const std::string&)> i_handler);
  static const std::string& lastOpenedURL();

  static const std::string& applicationVersion();  // "1.0.0"
  static void SetApplicationVersion(std::string i_version);

  static int screenWidth();  // 720
  static int screenHeight();  // 1280
  static float dpi();  // 320
  static void SetScreen(int i_width, int i_height, float i_dpi);

  static int targetFrameRate();  // -1: the platform's default
  static void SetTargetFrameRate(int i_fps);
  static int vSyncCount();  // 0
  static void SetVSyncCount(int i_count);

  // Asks the front end to end the application.
  static void Quit();
  static bool quitRequested();
  // Asks the front end to start the game again from its first scene with everything read
  // anew from the data folder (after an imported saved game replaced the files).
  static void RequestRestart();
  static bool restartRequested();
  static void ClearRestart();

  // The system clipboard's text (an in-memory one unless the front end installs its own).
  static std::string GetClipboardText();
  static void SetClipboardText(const std::string& i_text);
  static void SetClipboardHandlers(std::function<std::string()> i_get, std::function<void(const std::string&)> i_set);

  // Two-letter code of the system language ("en", "ko").
  static const std::string& systemLanguage();
  static void SetSystemLanguage(std::string i_code);

  // Per-frame flags cleared (World::Step calls it at the end of the frame).
  static void EndFrame();
  // Every field back to its default; no handler.
  static void ResetFake();
};

}  // namespace engine
