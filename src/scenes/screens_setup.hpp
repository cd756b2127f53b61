#pragma once
// Registers the scene switcher's start-up step and every scene of the screens: "Title",
// "Intro", "Cloth2", "Revive2" and the battle scene's screens. Call once at start-up,
// after GameScene::Register.
namespace rb {

class ScreensSetup {
 public:
  static void Register();
};

}  // namespace rb
