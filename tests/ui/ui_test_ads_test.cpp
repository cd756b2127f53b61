// The window's view of the test ads: what it shows for each kind and what its close button
// does (the player decides when a full-screen ad ends).
#include "ui/ui_test_ads.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "ads/ads_fixture.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace {

using qor::ad::AdsMaster;

// The ads are driven through AdsMaster and the window is only read or clicked, so these tests
// cover the path from the ad service to the widgets and back to the caller's callback.
class UITestAdsTest : public rbtest::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // The terms are loaded and English chosen before the window is installed, because the tests
    // compare its English texts.
    engine::Localization::Load();
    engine::Localization::SetLanguage("en");
    view = rb::UITestAds::Install();
  }
  void TearDown() override {
    // The pointer is only borrowed, so it is dropped rather than deleted, before the base teardown
    // can leave it dangling.
    view = nullptr;
    AdsFixture::TearDown();
  }
  // Asks for the whole hierarchy, so a close button under a hidden parent counts as invisible.
  bool CloseVisible() const { return view->_close->node()->activeInHierarchy(); }
  rb::UITestAds* view = nullptr;
};

TEST_F(UITestAdsTest, VideoShowsItsCountdownAndAnEarlyCloseGivesNothing) {
  StartLoaded();
  // Empty means that no answer has come yet, which a plain bool could not tell apart from a
  // refused reward.
  std::optional<bool> got;
  AdsMaster::ShowReward([&](bool i_done) { got = i_done; });
  Run(0.5f);
  ASSERT_TRUE(view->_fullScreen->activeInHierarchy());
  EXPECT_EQ(view->_title->text(), "Test Ads");
  EXPECT_EQ(view->_kind->text(), "Rewarded video");
  EXPECT_EQ(view->_countdown->text(), "Reward in 5 s");
  EXPECT_TRUE(CloseVisible());
  Run(10.f);  // nobody closes it: it waits for the player, game time stopped
  EXPECT_FALSE(got.has_value());
  EXPECT_EQ(view->_countdown->text(), "Reward earned");
  // Game time stands still while the ad is open, yet the countdown above ran to its end, so it
  // cannot depend on scaled time.
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  view->_close->Click();
  Step();
  EXPECT_EQ(got, true);
  EXPECT_FALSE(view->_fullScreen->activeInHierarchy());
  EXPECT_EQ(engine::Time::timeScale(), 1.f);

  Run(2.f);
  // Cleared so that the true from the first video cannot pass for an answer to the second.
  got.reset();
  AdsMaster::ShowReward([&](bool i_done) { got = i_done; });
  // Two seconds is too early for the reward, so closing reports false. Game time must resume in
  // this case too.
  Run(2.f);
  view->_close->Click();
  EXPECT_EQ(got, false);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(UITestAdsTest, InterstitialCanBeClosedAfterAFewSeconds) {
  StartLoaded();
  std::optional<qor::ad::ShowAdResult> got;
  ASSERT_TRUE(AdsMaster::ShowInterstitial([&](qor::ad::ShowAdResult i_r) { got = i_r; }));
  Run(1.f);
  EXPECT_TRUE(view->_fullScreen->activeInHierarchy());
  EXPECT_EQ(view->_kind->text(), "Advertisement");
  EXPECT_FALSE(CloseVisible());
  // The close button is absent after 1 s and present after 3.5 s, so the wait ends somewhere
  // between the two.
  Run(2.5f);
  ASSERT_TRUE(CloseVisible());
  view->_close->Click();
  EXPECT_EQ(got, qor::ad::ShowAdResult::Shown);
  Step();
  EXPECT_FALSE(view->_fullScreen->activeInHierarchy());
}

TEST_F(UITestAdsTest, BannerStripAtItsPositionAndSize) {
  qor::ad::AdmobBannerUnit unit = Unit<qor::ad::AdmobBannerUnit>("", "b");
  unit.position = qor::ad::BannerPosition::Top;
  unit.size = qor::ad::BannerSize::Banner;
  // The banner has to be in the settings before StartLoaded, which starts the ads with them.
  settings().config.admob.banners = {unit};
  StartLoaded();
  Step();
  // Loading alone does not show the strip; it waits for ShowBannerIfLoaded.
  EXPECT_FALSE(view->_banner->activeInHierarchy());
  ASSERT_TRUE(AdsMaster::ShowBannerIfLoaded());
  Step();
  ASSERT_TRUE(view->_banner->activeInHierarchy());
  // An anchor of 1 on the y axis is the top edge, matching the position set above.
  EXPECT_EQ(view->_banner->rect().anchorMin.y, 1.f);
  EXPECT_EQ(view->_banner->rect().sizeDelta.x, 640.f);
  EXPECT_EQ(view->_banner->rect().sizeDelta.y, 100.f);
  EXPECT_NE(view->_bannerText->text().find("Test Ads"), std::string::npos);
  EXPECT_EQ(rb::UITestAds::BannerSize(4).x, 720.f);
  EXPECT_EQ(rb::UITestAds::BannerSize(3).x, 720.f);
}

TEST_F(UITestAdsTest, CornerLabelInTestMode) {
  // Set before Start so that the ads come up in test mode. No ad is shown here, so the label has
  // to appear on its own.
  settings().admobDebug = true;
  Start();
  Step();
  EXPECT_TRUE(view->_testLabel->node()->activeInHierarchy());
  EXPECT_EQ(view->_testLabel->fontSize, 15);
  EXPECT_EQ(view->_testLabel->text(), "Test Ads");
}

}  // namespace
