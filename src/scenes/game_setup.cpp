#include "scenes/game_setup.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "ads/ads_master.hpp"
#include "audio/sound_object.hpp"
#include "battle/mission_info_manager.hpp"
#include "player/social_manager.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/relic_info_manager.hpp"
#include "player/user_data.hpp"
#include "progression/progression_startup.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/panels_setup.hpp"
#include "scenes/rule_links.hpp"
#include "scenes/save_notices.hpp"
#include "scenes/screens_setup.hpp"
#include "scenes/settings_setup.hpp"
#include "scenes/startup_failure_screen.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_panel_away.hpp"
#include "player/store_credit.hpp"
#include "services/test_store.hpp"
#include "ui/ui_panel_rebirth.hpp"
#include "ui/ui_panel_shop_main2.hpp"
#include "ui/ui_panel_start.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_store_dialog.hpp"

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
  RuleLinks::Install();
}

void GameSetup::RegisterAll() {
  RegisterCore();
  ScreensSetup::Register();
  PanelsSetup::Register();
  SettingsSetup::Register();
  SaveNotices::Install();
  StartupFailureScreen::Install();
  InstallAds();
  // Gold for the time away comes with a panel that says what else the time gave.
  UIPanelAway::Install();
  InstallStore();
}

void GameSetup::InstallStore() {
  // The player answers the test store in its dialog; the shop (when open) credits and tells.
  UIStoreDialog::Install();
  TestStore::SetHandlers(
      [](const TestStore::Purchase& i_purchase) {
        if (UIPanelShopMain2* shop = UIPanelShopMain2::Instance()) {
          shop->OnPurchaseComplete(i_purchase);
        } else {
          (void)StoreCredit::Credit(i_purchase);
        }
      },
      [](std::string_view i_product, std::string_view i_reason) {
        if (UIPanelShopMain2* shop = UIPanelShopMain2::Instance()) shop->OnPurchaseFailed(i_product, i_reason);
      });
}

void GameSetup::InstallAds() {
  // The ad layer starts with the battle scene (the title scene starts it too).
  GameScene::AddStep([](engine::World& i_world, GameManager&) {
    i_world.CreateNode("AdsMasterLoader")->AddComponent<qor::ad::AdsMasterLoader>();
  });
  UIPanelRebirth::SetRewardedVideo({[] { return qor::ad::AdsMaster::HasReward(); },
                                    [](std::function<void(bool)> i_done) { qor::ad::AdsMaster::ShowReward(std::move(i_done)); }});
  // The shop's ten rubies for a video watched to its end.
  UIPanelShopMain2::SetRewardedVideo({[] { return qor::ad::AdsMaster::HasReward(); },
                                      [](std::function<void(bool)> i_done) { qor::ad::AdsMaster::ShowReward(std::move(i_done)); }});
  MenuInterstitial::isLoaded = [] { return qor::ad::AdsMaster::IsLoadedInterstitial(); };
  MenuInterstitial::show = [](std::function<void(const std::string&)> i_done) {
    return qor::ad::AdsMaster::ShowInterstitial([done = std::move(i_done)](qor::ad::ShowAdResult i_result) {
      if (done) done(std::string(qor::ad::ToString(i_result)));
    });
  };
  StartBanner::show = [] { qor::ad::AdsMaster::ShowBanner(); };
  // Menu ads bought away: no interstitial when the player comes back either.
  qor::ad::AdsMaster::SetResumeInterstitialGate([] {
    const UserData* user = UserData::Instance();
    return user != nullptr && user->_isAdsMenu;
  });
}

}  // namespace rb
