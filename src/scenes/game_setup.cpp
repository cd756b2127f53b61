#include "scenes/game_setup.hpp"

#include "audio/sound_object.hpp"
#include "battle/mission_info_manager.hpp"
#include "player/social_manager.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/relic_info_manager.hpp"
#include "player/user_data.hpp"
#include "progression/progression_startup.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/screens_setup.hpp"
#include "scenes/settings_setup.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

void GameSetup::RegisterCore() {
  UserData::RegisterStartup();
  SocialManager::RegisterStartup();
  MissionInfoManager::Register();
  ProgressionStartup::Register();
  RelicInfoManager::Register();
  ArtifactInfoManager::Register();
  AchieveInfoManager::Register();
  GameScene::Register();
  UIPopupManager::RegisterPrefabs();
  SoundObject::RegisterPrefab();
}

void GameSetup::RegisterAll() {
  RegisterCore();
  ScreensSetup::Register();
  SettingsSetup::Register();
}

}  // namespace rb
