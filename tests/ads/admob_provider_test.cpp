// The AdMob adapter on the test network: unit ids in test mode, size and position
// conversion, and the shared rewarded video heard by every rewarded loader.
#include "ads/admob_provider.hpp"

#include <gtest/gtest.h>

#include "ads_fixture.hpp"

namespace {

using qor::ad::AdmobProvider;
using qor::ad::AdsMaster;
using qor::ad::AdType;

class AdmobProviderTest : public rbtest::AdsFixture {
 protected:
  // Null when the first provider is not the AdMob one; call it after the start.
  AdmobProvider* Provider() { return dynamic_cast<AdmobProvider*>(AdsMaster::Providers().at(0)); }
};

// The test unit ids need both flags, while the test devices follow admobDebug alone: with debug on
// and test ads off, the banner keeps its own id "banner-1" but the request still lists 2 devices.
TEST_F(AdmobProviderTest, TestModeDecidesTheUnitIdsAndTheTestDevices) {
  struct Case {
    bool debug;
    bool testAds;
    const char* bannerId;
    std::size_t devices;
  };
  const Case cases[] = {{true, true, AdmobProvider::BannerTestId, 2},
                        {true, false, "banner-1", 2},
                        {false, true, "banner-1", 0},
                        {false, false, "banner-1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.debug) + std::to_string(c.testAds));
    rbtest::ResetProcessState();
    settings().admobDebug = c.debug;
    settings().useAdmobTestAds = c.testAds;
    StartLoaded();
    auto* banner = Provider()->bannerManager->loaders.at(0);
    EXPECT_EQ(Net::Find(banner->_bannerView)->unitId, c.bannerId);
    EXPECT_EQ(AdmobProvider::lastRequest().testDevices.size(), c.devices);
    const bool testIds = c.debug && c.testAds;
    EXPECT_EQ(AdmobProvider::UnitIdFor(AdType::Interstitial, "x"), testIds ? AdmobProvider::InterstitialTestId : "x");
    EXPECT_EQ(AdmobProvider::UnitIdFor(AdType::Rewarded, "x"), testIds ? AdmobProvider::RewardedTestId : "x");
  }
  // Guards the length of the id constant against a lost or added character.
  EXPECT_EQ(std::string(AdmobProvider::BannerTestId).size(), 38u);
}

// Size 7 becomes Banner and position 9 becomes Center. The layout handed to the network then
// carries the numbers 0 and 6, not the unknown ones.
TEST_F(AdmobProviderTest, UnknownBannerSizeAndPositionFallBack) {
  qor::ad::AdmobBannerUnit unit = Unit<qor::ad::AdmobBannerUnit>("", "b");
  unit.size = static_cast<qor::ad::BannerSize>(7);
  unit.position = static_cast<qor::ad::BannerPosition>(9);
  settings().config.admob.banners = {unit};
  StartLoaded();
  auto* banner = Provider()->bannerManager->loaders.at(0);
  EXPECT_EQ(banner->_admobSize, qor::ad::BannerSize::Banner);
  EXPECT_EQ(banner->_admobPosition, qor::ad::BannerPosition::Center);
  EXPECT_EQ(Net::Find(banner->_bannerView)->layout.position, 6);
  EXPECT_EQ(Net::Find(banner->_bannerView)->layout.size, 0);
}

// Without an app id the SDK start is left out and nothing else: the managers exist and an
// interstitial still loads.
TEST_F(AdmobProviderTest, EmptyAppIdSkipsTheSdkStartButKeepsTheManagers) {
  settings().config.admob.appId = "";
  StartLoaded();
  EXPECT_TRUE(AdmobProvider::initializedAppId().empty());
  EXPECT_NE(Provider()->interstitialManager, nullptr);
  EXPECT_TRUE(AdsMaster::IsLoadedInterstitial());
}

TEST_F(AdmobProviderTest, RewardedEventReachesEveryLoaderAndTheShownOneReports) {
  settings().config.admob.rewardeds = {Unit<qor::ad::AdmobRewardedAdUnit>("", "r1"),
                                       Unit<qor::ad::AdmobRewardedAdUnit>("", "r2")};
  Net::SetScript(Net::FORMAT::REWARDED, Net::Script{Net::FILL::FILL, 1.f, Net::WATCH::TO_END, 10.f});
  Start();
  // The second unit asks at 15 s, 10 s after the first, and is answered at 16 s; at 17 s both are
  // loaded.
  Run(17.f);
  auto& loaders = Provider()->rewardedManager->loaders;
  ASSERT_EQ(loaders.size(), 2u);
  // Taken before the show, so the checks below do not depend on the order of the list afterwards.
  auto* first = loaders[0];
  auto* second = loaders[1];
  int reports = 0;
  // Empty means no answer yet, which a plain bool could not tell from "no reward".
  std::optional<bool> got;
  AdsMaster::ShowReward([&](bool i_done) {
    ++reports;
    got = i_done;
  });
  // The video lasts 10 s: at 9.9 s there must be no report, at 10.1 s exactly one.
  Run(9.9f);
  EXPECT_FALSE(got.has_value());
  Run(0.2f);
  EXPECT_TRUE(first->isCompleted);
  // The loader that was not shown is marked too, as the event is shared, yet the count of reports
  // stays at 1.
  EXPECT_TRUE(second->isCompleted);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(got, true);
}

}  // namespace
