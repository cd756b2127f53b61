// Loaders and managers: staggered first requests, expiry, back-off after failures, time-outs
// for a network that never answers, rotation of units with the same key, banner replacement.
#include <gtest/gtest.h>

#include "ads/admob_provider.hpp"
#include "ads/ads_master.hpp"
#include "ads_fixture.hpp"

namespace {

using qor::ad::AdsMaster;
using qor::ad::AdmobProvider;

// The test network counts requests by provider number, so the enumerator is passed as an int.
constexpr int kAdmob = static_cast<int>(qor::ad::ProviderID::Admob);

class AdLoadersTest : public rbtest::AdsFixture {
 protected:
  // Needs a started AdsMaster: at(0) throws when there are no providers, and the cast gives null
  // when the first one is not AdMob.
  AdmobProvider* Provider() { return dynamic_cast<AdmobProvider*>(AdsMaster::Providers().at(0)); }
  int Loads(Net::FORMAT i_format) { return Net::LoadCount(kAdmob, i_format); }
};

// A unit without an id makes no request but keeps its place in the queue. First units ask at 0 s
// (interstitial), 0.5 s (banner) and 5 s (video); the second place is 10 s, 30 s and 10 s later,
// which gives the 10, 30.5 and 15 below.
TEST_F(AdLoadersTest, FirstRequestsAreStaggeredAndUnitsWithoutIdSkipped) {
  struct Case {
    Net::FORMAT format;
    float start;  // unit 1, after an unused unit 0
  };
  const Case cases[] = {{Net::FORMAT::INTERSTITIAL, 10.f}, {Net::FORMAT::BANNER, 30.5f}, {Net::FORMAT::REWARDED, 15.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(rb::ToString(c.format)));
    // Each round needs a fresh state, as the count checked below has to begin at 0.
    rbtest::ResetProcessState();
    qor::ad::Admob& admob = settings().config.admob;
    admob.interstitials = {Unit<qor::ad::AdmobInterstitialAdUnit>("", ""), Unit<qor::ad::AdmobInterstitialAdUnit>("", "i")};
    admob.banners = {Unit<qor::ad::AdmobBannerUnit>("", ""), Unit<qor::ad::AdmobBannerUnit>("", "b")};
    admob.rewardeds = {Unit<qor::ad::AdmobRewardedAdUnit>("", ""), Unit<qor::ad::AdmobRewardedAdUnit>("", "r")};
    Start();
    // Stops 0.1 s before the due time and then goes 0.1 s past it, so a request that is early or
    // late fails.
    Run(c.start - 0.1f, 0.05f);
    EXPECT_EQ(Loads(c.format), 0);
    Run(0.2f, 0.05f);
    EXPECT_EQ(Loads(c.format), 1);
  }
}

TEST_F(AdLoadersTest, UnshownInterstitialIsReplacedWhenItExpires) {
  StartLoaded();
  ASSERT_TRUE(AdsMaster::IsLoadedInterstitial());
  EXPECT_EQ(Loads(Net::FORMAT::INTERSTITIAL), 1);
  // The 17 s are what StartLoaded has already used, so the clock stands at 3001.5 s. The ad from 1
  // s expired at 3001 s; its replacement has been asked for but has not answered.
  Run(3001.5f - 17.f, 0.5f);  // it loaded at about 1 s
  EXPECT_EQ(Loads(Net::FORMAT::INTERSTITIAL), 2);
  EXPECT_FALSE(AdsMaster::IsLoadedInterstitial());
  Run(1.5f);
  EXPECT_TRUE(AdsMaster::IsLoadedInterstitial());
}

TEST_F(AdLoadersTest, ExpiredVideoStaysReadyWhileItsReplacementLoads) {
  StartLoaded();
  ASSERT_TRUE(AdsMaster::HasReward());
  Run(3000.f - 10.f, 0.5f);  // loaded at 6 s: expired at 3006 s, replacement due at 3007 s
  EXPECT_EQ(Loads(Net::FORMAT::REWARDED), 2);
  // Unlike the interstitial above, an expired video can still be shown until the new one arrives.
  EXPECT_TRUE(AdsMaster::HasReward());
}

TEST_F(AdLoadersTest, FailedLoadsAreRetriedAfterWaitForFailedRequest) {
  struct Case {
    Net::FORMAT format;
    float first;  // when the first answer (a failure) comes
  };
  const Case cases[] = {{Net::FORMAT::INTERSTITIAL, 1.f}, {Net::FORMAT::BANNER, 1.5f}, {Net::FORMAT::REWARDED, 6.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(rb::ToString(c.format)));
    rbtest::ResetProcessState();
    settings().config.waitForFailedRequest = 60.f;
    Net::SetScript(c.format, Net::Script{Net::FILL::FAIL, 1.f, Net::WATCH::TO_END, 1.f});
    Start();
    // The failure comes at c.first and the retry is due 60 s later, so 59.5 s is just short and
    // one more second is past it. That retry fails 1 s after it was made, which puts the third
    // request 121 s after c.first; the last run ends at 121.5 s.
    Run(c.first + 59.5f, 0.25f);
    EXPECT_EQ(Loads(c.format), 1);
    Run(1.f, 0.25f);
    EXPECT_EQ(Loads(c.format), 2);
    Run(61.f, 0.25f);  // for ever, same pause
    EXPECT_EQ(Loads(c.format), 3);
  }
}

TEST_F(AdLoadersTest, NetworkThatNeverAnswersIsAskedAgainAfterTheTimeout) {
  settings().config.requestTimeOut = 180.f;
  for (Net::FORMAT f : {Net::FORMAT::BANNER, Net::FORMAT::INTERSTITIAL, Net::FORMAT::REWARDED}) {
    Net::SetScript(f, Net::Script{Net::FILL::NEVER, 1.f, Net::WATCH::TO_END, 1.f});
  }
  Start();
  // The interstitial asks at 0 s and times out at 180 s, so the count is 1 at 179 s and 2 at 181
  // s. The video asks at 5 s, times out at 185 s and has been asked for again by 187 s.
  Run(179.f, 0.25f);
  EXPECT_EQ(Loads(Net::FORMAT::INTERSTITIAL), 1);
  Run(2.f, 0.25f);
  EXPECT_EQ(Loads(Net::FORMAT::INTERSTITIAL), 2);
  Run(6.f, 0.25f);  // the video started at 5 s
  EXPECT_EQ(Loads(Net::FORMAT::REWARDED), 2);
  EXPECT_EQ(Loads(Net::FORMAT::BANNER), 1);  // banners have no timeout
  EXPECT_FALSE(AdsMaster::ShowInterstitial(nullptr));
  // One open request for each format at most: a request that timed out must not stay alive beside
  // its successor.
  EXPECT_LE(Net::LiveCount(), 3);  // old requests are let go
}

TEST_F(AdLoadersTest, SameKeyUnitsTakeTurns) {
  settings().config.admob.interstitials = {Unit<qor::ad::AdmobInterstitialAdUnit>("", "first"),
                                           Unit<qor::ad::AdmobInterstitialAdUnit>("", "second")};
  Start();
  // The second unit asks at 10 s and is answered about 1 s later, so both are ready at 12 s.
  Run(12.f);
  auto* manager = Provider()->interstitialManager;
  ASSERT_EQ(manager->loaders.size(), 2u);
  ASSERT_NE(manager->FindReadyLoader(""), nullptr);
  EXPECT_EQ(manager->FindReadyLoader("")->AdUnit.androidAdId, "first");
  // Showing moves the used loader to the back of the list, and the search from the front then
  // finds the other unit.
  manager->Show("");
  EXPECT_EQ(manager->loaders.back()->AdUnit.androidAdId, "first");
  EXPECT_EQ(manager->FindReadyLoader("")->AdUnit.androidAdId, "second");
  EXPECT_EQ(manager->FindReadyLoader("other"), nullptr);
}

TEST_F(AdLoadersTest, ShownInterstitialRequestsTheNextOneAfterItCloses) {
  StartLoaded();
  ASSERT_TRUE(AdsMaster::ShowInterstitial(nullptr));
  EXPECT_FALSE(AdsMaster::IsLoadedInterstitial());
  // Long enough for the ad to play out and close, but not for the new request to be answered; the
  // extra second below covers that.
  Run(5.5f);
  EXPECT_EQ(Loads(Net::FORMAT::INTERSTITIAL), 2);
  Run(1.f);
  EXPECT_TRUE(AdsMaster::IsLoadedInterstitial());
}

TEST_F(AdLoadersTest, HiddenBannerIsRequestedAgainOnTheNextFrame) {
  StartLoaded();
  auto* manager = Provider()->bannerManager;
  ASSERT_TRUE(AdsMaster::ShowBannerIfLoaded());
  // Compared with the count before hiding, so the test does not depend on how many requests the
  // start-up made.
  const int before = Loads(Net::FORMAT::BANNER);
  AdsMaster::HideBanner();
  ASSERT_EQ(manager->loaders.size(), 1u);
  EXPECT_FALSE(manager->loaders[0]->IsVisible);
  Step();
  Step();
  EXPECT_EQ(Loads(Net::FORMAT::BANNER), before + 1);
  Run(1.1f);
  EXPECT_TRUE(AdsMaster::ShowBannerIfLoaded());
}

// The banner units stay configured; it is the empty provider list for that kind which leaves the
// manager without loaders. Interstitials are not affected.
TEST_F(AdLoadersTest, ProviderNotListedForAKindGetsNoLoaders) {
  settings().config.androidProfile.banner = {};
  StartLoaded();
  EXPECT_TRUE(Provider()->bannerManager->loaders.empty());
  EXPECT_EQ(Provider()->interstitialManager->loaders.size(), 1u);
  EXPECT_FALSE(AdsMaster::IsReadyBanner());
}

// Three different values, so a loader that mixed up two durations would fail. They are set before
// Start because the loaders copy them when they are made.
TEST_F(AdLoadersTest, DurationsComeFromTheConfigurationInForceAtCreation) {
  settings().config.waitForFailedRequest = 7.f;
  settings().config.requestTimeOut = 8.f;
  settings().config.adExpiration = 9.f;
  Start();
  auto* loader = Provider()->interstitialManager->loaders.at(0);
  EXPECT_EQ(loader->waitForResend, 7.f);
  EXPECT_EQ(loader->waitForTimeout, 8.f);
  EXPECT_EQ(loader->waitForExpiredAdTime, 9.f);
  EXPECT_EQ(Provider()->bannerManager->loaders.at(0)->waitForResend(), 7.f);
}

}  // namespace
