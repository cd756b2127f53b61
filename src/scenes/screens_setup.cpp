/*
 * Passes the start-up call on without a guard of its own: a second call would register the
 * switcher and scenes again.
 */
#include "scenes/screens_setup.hpp"

#include "scenes/game_screens.hpp"
#include "scenes/side_scenes.hpp"
#include "scenes/title_scene.hpp"
#include "ui/scene_changer.hpp"

namespace rb {

void ScreensSetup::Register() {
  SceneChanger::RegisterStartup();
  TitleScene::Register();
  IntroScene::Register();
  ClothScene::Register();
  ReviveScene::Register();
  GameScreens::Register();
}

}  // namespace rb
