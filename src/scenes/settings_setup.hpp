#pragma once
// Plugs the settings panel into the battle scene (a gear button at the top right of the
// battle screen opens it) and keeps the debug console over every scene from the first
// battle on. Call once at start-up after ScreensSetup::Register; calling it again does
// nothing.
namespace rb {

class SettingsSetup {
 public:
  static void Register();
  // The cheat panel behind the console: on in debug builds, off in release builds.
  static void SetCheatsEnabled(bool i_enabled);
  static bool CheatsEnabled();
};

}  // namespace rb
