// The test ads as the window draws them: a full-screen video over the game, a banner strip.
#include <gtest/gtest.h>

#include "ads/ads_master.hpp"
#include "engine/localization.hpp"
#include "render_fixture.hpp"
#include "sdl/test_ads_window.hpp"
#include "services/test_ad_network.hpp"

namespace {

using qor::ad::AdsMaster;

class TestAdsPicture : public rbtest::RenderFixture {
 protected:
  // The settings override and the test window go in before Initialize, so the ads start up with
  // one rewarded video and one banner configured and a window ready to draw them.
  void SetUp() override {
    RenderFixture::SetUp();
    engine::Localization::Load();
    engine::Localization::SetLanguage("en");
    qor::ad::AdsMasterSetting settings;
    settings.zeroTimeScale = true;
    qor::ad::AdConfig& c = settings.config;
    c.version = 8;
    c.androidProfile.interstitial = c.androidProfile.rewarded = c.androidProfile.banner = {qor::ad::ProviderID::Admob};
    qor::ad::AdmobRewardedAdUnit video;
    video.androidAdId = "video";
    c.admob.rewardeds = {video};
    qor::ad::AdmobBannerUnit banner;
    banner.androidAdId = "banner";
    c.admob.banners = {banner};
    AdsMaster::SetSettingsOverride(settings);
    rb::sdl::InstallTestAdsWindow();
    AdsMaster::Initialize();
    // Both tests expect a loaded ad in their first line, so the loading time is spent here, once
    // the ads are initialised.
    Run(8.f);
  }
};

TEST_F(TestAdsPicture, VideoCoversTheScreen) {
  ASSERT_TRUE(AdsMaster::HasReward());
  AdsMaster::ShowReward(nullptr);
  const rbtest::Picture picture = Shoot(0.5f);
  ASSERT_TRUE(picture.valid());
  picture.Save("test_ads_video");
  // The point checked is at the left edge, halfway down, away from the title. The title's area
  // must show more than two colours, which a flat background cannot give.
  const rb::look::Rgba back{13, 15, 26, 255};
  EXPECT_TRUE(rbtest::Near(picture.AtCanvas({40.f, 640.f}), back)) << "the whole screen is the ad's";
  EXPECT_GT(picture.Colours({60.f, 420.f, 600.f, 120.f}), 2) << "the \"Test Ads\" title is drawn";
}

TEST_F(TestAdsPicture, BannerStripAtTheBottom) {
  ASSERT_TRUE(AdsMaster::ShowBannerIfLoaded());
  const rbtest::Picture picture = Shoot(0.1f);
  ASSERT_TRUE(picture.valid());
  picture.Save("test_ads_banner");
  // Two points in one column: y 1270 lies in the strip near the bottom edge, y 1100 above it. The
  // second check fails if the banner grows over the game.
  EXPECT_TRUE(rbtest::Near(picture.AtCanvas({20.f, 1270.f}), {41, 51, 77, 255}, 20));
  EXPECT_FALSE(rbtest::Near(picture.AtCanvas({20.f, 1100.f}), {41, 51, 77, 255}, 20));
}

}  // namespace
