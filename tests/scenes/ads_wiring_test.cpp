// The ad layer inside the game: the start panel's banner, the menu's interstitial and the
// resume interstitial, each off once the player bought the ads away.
#include <gtest/gtest.h>

#include "ads/ads_master.hpp"
#include "battle/game_fixture.hpp"
#include "player/play_data.hpp"
#include "scenes/game_setup.hpp"
#include "scenes/panels_setup.hpp"
#include "scenes/screens_setup.hpp"
#include "services/test_ad_network.hpp"
#include "ui/ui_game.hpp"

namespace {

using qor::ad::AdsMaster;
using Net = rb::TestAdNetwork;

class AdsWiringTest : public rbtest::GameFixture {
 protected:
  // The settings override and the registrations are in place before InstallAds is called. The
  // tests call this again after each process reset, so it must be able to run more than once.
  void SetUp() override {
    GameFixture::SetUp();
    qor::ad::AdsMasterSetting settings;
    settings.zeroTimeScale = true;
    settings.EnableShowAdOnAppResume = true;
    qor::ad::AdConfig& c = settings.config;
    c.version = 8;
    c.androidProfile.interstitial = c.androidProfile.rewarded = c.androidProfile.banner = {qor::ad::ProviderID::Admob};
    qor::ad::AdmobInterstitialAdUnit inter;
    inter.androidAdId = "i";
    c.admob.interstitials = {inter};
    qor::ad::AdmobBannerUnit banner;
    banner.androidAdId = "b";
    c.admob.banners = {banner};
    AdsMaster::SetSettingsOverride(settings);
    rb::ScreensSetup::Register();
    rb::PanelsSetup::Register();
    rb::GameSetup::InstallAds();
  }
  // Looks at what the test network is showing rather than at what the game asked for.
  static bool BannerOnScreen() {
    for (const Net::AdView& view : Net::Showing()) {
      if (view.format == Net::FORMAT::BANNER) return true;
    }
    return false;
  }
};

// The reset and the second SetUp give each pass a fresh process, and the flag is set before Start
// so that the start panel already sees it.
TEST_F(AdsWiringTest, StartPanelAsksForTheBannerUnlessItWasBoughtAway) {
  for (bool banners : {true, false}) {
    SCOPED_TRACE(banners);
    rbtest::ResetProcessState();
    SetUp();
    User()->_isAdsBanner = banners;
    Start();
    EXPECT_TRUE(AdsMaster::IsInitialized()) << "the battle scene starts the ad layer";
    Run(4.f);
    EXPECT_EQ(BannerOnScreen(), banners);
  }
}

// Five openings give one interstitial and raise the click counter by one, or by none once bought
// away.
TEST_F(AdsWiringTest, FifthMenuOpeningShowsAnInterstitialUnlessBoughtAway) {
  for (bool menuAds : {true, false}) {
    SCOPED_TRACE(menuAds);
    rbtest::ResetProcessState();
    SetUp();
    User()->_isAdsMenu = menuAds;
    StartBattle();
    Run(2.f);
    // Makes sure an ad is ready, so its absence below can be put down to the flag.
    ASSERT_TRUE(AdsMaster::IsLoadedInterstitial());
    const int clicks = rb::PlayData::Instance()->_clickAD;
    rb::UIGame* ui = rb::UIGame::Instance();
    ASSERT_NE(ui, nullptr);
    for (int i = 0; i < 5; ++i) ui->OnClickToolBar(1);
    EXPECT_EQ(AdsMaster::IsShowingFullScreen(), menuAds);
    EXPECT_EQ(rb::PlayData::Instance()->_clickAD - clicks, menuAds ? 1 : 0);
    Run(6.f);
    EXPECT_FALSE(AdsMaster::IsShowingFullScreen());
  }
}

// Pausing and resuming stands for leaving the app and coming back. The flag is the same one that
// governs the menu interstitial.
TEST_F(AdsWiringTest, ResumeInterstitialFollowsTheMenuAdRemoval) {
  for (bool menuAds : {true, false}) {
    SCOPED_TRACE(menuAds);
    rbtest::ResetProcessState();
    SetUp();
    User()->_isAdsMenu = menuAds;
    StartBattle();
    Run(2.f);
    world().SendApplicationPause(true);
    world().SendApplicationPause(false);
    EXPECT_EQ(AdsMaster::IsShowingFullScreen(), menuAds);
  }
}

}  // namespace
