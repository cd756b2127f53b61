// The facade's rules: interstitial limits, skips, profile modes, the rewarded flow with the
// stopped clock, the resume interstitial and the banner retries.
#include "ads/ads_master.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ads/ad_provider.hpp"
#include "ads_fixture.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/time.hpp"

namespace {

using qor::ad::AdsMaster;
using qor::ad::ProfileMode;
using qor::ad::ProviderID;
using qor::ad::ShowAdResult;

// Drives the static AdsMaster facade through whole ad cycles on a scripted network, with simulated
// time moved on by Run(). A test changes settings first, then starts the layer, because Start()
// hands over the settings as they stand. StartLoaded() leaves the clock at 17 s with the first
// requests answered, and the timing tests count from there. Request() carries an interstitial from
// show to dismissal, so consecutive calls are seven seconds apart when an ad showed and take no
// time when it was refused. Table tests reset the process state before each case, since the
// facade's counters and lists outlive a single start.
class AdsMasterTest : public rbtest::AdsFixture {
 protected:
  // One limited request; the result the callback got (none when it was not called).
  std::optional<ShowAdResult> Request(bool i_limited = true) {
    // The callback writes to this local by reference, so the ad has to be dismissed before the
    // function returns. CloseShownAd() sees to that on the shown path; a refusal is answered
    // inside the call itself.
    std::optional<ShowAdResult> got;
    auto callback = [&got](ShowAdResult i_result) { got = i_result; };
    const bool shown = i_limited ? AdsMaster::ShowInterstitial(callback) : AdsMaster::ShowInterstitialForced(callback);
    // True means an ad is now on screen, not that it is finished: the callback must still be
    // silent here and report Shown only after the close. On false no time passes and the result is
    // already in got.
    if (shown) {
      EXPECT_FALSE(got.has_value()) << "told before it was dismissed";
      CloseShownAd();
      EXPECT_EQ(got, ShowAdResult::Shown);
    }
    return got;
  }

  // The ad on screen plays out (the network closes it after its length), and the next one loads.
  void CloseShownAd() { Run(7.f); }
};

// Without Start() the calls return false and leave the callbacks uncalled, the rewarded one
// included. Once started, a missing video is answered with false instead, so game code cannot
// count on an answer before the start.
TEST_F(AdsMasterTest, NothingWorksBeforeTheStart) {
  bool called = false;
  EXPECT_FALSE(AdsMaster::ShowInterstitial([&](ShowAdResult) { called = true; }));
  EXPECT_FALSE(AdsMaster::ShowInterstitialForced([&](ShowAdResult) { called = true; }));
  AdsMaster::ShowReward([&](bool) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(AdsMaster::HasReward());
  EXPECT_FALSE(AdsMaster::ShowBannerIfLoaded());
  EXPECT_FALSE(AdsMaster::IsLoadedInterstitial());
}

TEST_F(AdsMasterTest, StartsOncePersistentObjectWithTheProvider) {
  Start();
  // The second Initialize() must change nothing: one behaviour in the world and one provider in
  // the list.
  AdsMaster::Initialize();
  EXPECT_EQ(world().FindObjectsOfType<qor::ad::AdsMasterBehaviour>().size(), 1u);
  ASSERT_NE(AdsMaster::instanceNode(), nullptr);
  EXPECT_EQ(AdsMaster::instanceNode()->name(), "[Ads Master]");
  ASSERT_EQ(AdsMaster::Providers().size(), 1u);
  EXPECT_EQ(AdsMaster::Providers()[0]->ID(), ProviderID::Admob);
  EXPECT_TRUE(AdsMaster::Providers()[0]->initialized());
}

// An empty profile still leaves the provider in the list, but uninitialized, so it never requests
// ads. The 20 s run is longer than the 17 s a normal start needs, which rules out ads that are
// merely late.
TEST_F(AdsMasterTest, ProviderNotInAnyProfileIsNotStarted) {
  settings().config.androidProfile = {};
  Start();
  ASSERT_EQ(AdsMaster::Providers().size(), 1u);
  EXPECT_FALSE(AdsMaster::Providers()[0]->initialized());
  Run(20.f);
  EXPECT_EQ(Request(), ShowAdResult::NoAds);
  // Starts as true so that only a callback that really ran with false can pass the check.
  bool completed = true;
  AdsMaster::ShowReward([&](bool i_done) { completed = i_done; });
  EXPECT_FALSE(completed);
}

// No frame runs after Start(), so no request has been answered yet. The refusal reaches both the
// request's own callback and the registered listener; after removal the second refusal leaves the
// listener's count at one.
TEST_F(AdsMasterTest, NothingLoadedReportsNoAdsToCallbackAndListeners) {
  Start();
  std::vector<ShowAdResult> heard;
  const int handle = AdsMaster::AddInterstitialListener([&](ShowAdResult i_r) { heard.push_back(i_r); });
  EXPECT_EQ(Request(), ShowAdResult::NoAds);
  EXPECT_EQ(heard, std::vector<ShowAdResult>{ShowAdResult::NoAds});
  AdsMaster::RemoveInterstitialListener(handle);
  EXPECT_EQ(Request(), ShowAdResult::NoAds);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AdsMasterTest, NoNetworkRefusesWhenInternetIsRequired) {
  settings().config.interLimit.requiredInternet = true;
  StartLoaded();
  // Reachability is asked at the time of the request: the ads were loaded while online, and the
  // limited call is still refused. Back on a carrier connection the same call succeeds without a
  // restart.
  engine::Device::SetNetworkReachability(engine::NetworkReachability::NOT_REACHABLE);
  EXPECT_EQ(Request(), ShowAdResult::NoInternet);
  EXPECT_EQ(Request(false), ShowAdResult::Shown);  // the forced one does not ask
  engine::Device::SetNetworkReachability(engine::NetworkReachability::VIA_CARRIER);
  EXPECT_EQ(Request(), ShowAdResult::Shown);
}

// On a first run the longer first-open delay decides. With 100 s, the requests at 17 s and 87 s
// are skipped, and the one at 101 s shows. The skipped requests take no simulated time, so the
// sums hold.
TEST_F(AdsMasterTest, FirstRunWaitsDelayFromFirstOpenThenTheLatchStaysOpen) {
  settings().config.interLimit.enableTimeLimit = true;
  settings().config.interLimit.delayFromStartApp = 0.f;
  settings().config.interLimit.delayFromFirstOpen = 100.f;
  StartLoaded();
  EXPECT_TRUE(AdsMaster::FirstOpen());
  EXPECT_EQ(Request(), ShowAdResult::SkipByOther);
  Run(70.f);  // 87 s since the start
  EXPECT_EQ(Request(), ShowAdResult::SkipByOther);
  Run(14.f);
  EXPECT_EQ(Request(), ShowAdResult::Shown);
  EXPECT_TRUE(AdsMaster::EnableInterstitial());
}

TEST_F(AdsMasterTest, LaterRunsOnlyWaitDelayFromStartApp) {
  // A stored 0 marks an earlier run and has to be there before the start. Only the 30 s delay then
  // counts: 17 s is too early, while 31 s is enough although the first-open delay of 100 s has not
  // passed.
  engine::PlayerPrefs::SetInt(AdsMaster::KeyFirstOpen, 0);
  settings().config.interLimit.enableTimeLimit = true;
  settings().config.interLimit.delayFromStartApp = 30.f;
  settings().config.interLimit.delayFromFirstOpen = 100.f;
  StartLoaded();
  EXPECT_FALSE(AdsMaster::FirstOpen());
  EXPECT_EQ(Request(), ShowAdResult::SkipByOther);
  Run(14.f);
  EXPECT_EQ(Request(), ShowAdResult::Shown);
}

// The stored flag drops to 0 during the first run, yet FirstOpen() keeps answering true until the
// process ends. Its answer therefore cannot be read back from the preference once the layer has
// started.
TEST_F(AdsMasterTest, FirstOpenIsTheWholeFirstRun) {
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsMaster::KeyFirstOpen, 1), 1);
  Start();
  EXPECT_TRUE(AdsMaster::FirstOpen());
  EXPECT_TRUE(AdsMaster::FirstOpen());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsMaster::KeyFirstOpen, 1), 0);
  engine::SaveStore::EndOfFrame(0.f);  // the frame's save point commits it
  // Reload reads the saved state again, so a value that was only set in memory would come back as
  // the default 1.
  engine::PlayerPrefs::Reload();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsMaster::KeyFirstOpen, 1), 0);  // saved
}

// The spacing runs from the moment the limited ad was shown, not from its close: at 77 s the first
// show at 17 s is exactly 60 s back, while its close is less. Had the forced ad at 40 s moved the
// time, only 37 s would have passed and the last request would be skipped.
TEST_F(AdsMasterTest, SpacingBetweenLimitedAdsAndTheForcedOneIsNotCounted) {
  settings().config.interLimit.enableTimeLimit = true;
  settings().config.interLimit.delayFromStartApp = 0.f;
  settings().config.interLimit.delayFromFirstOpen = 0.f;
  settings().config.interLimit.between2AdsLimited = 60.f;
  StartLoaded();
  EXPECT_EQ(Request(), ShowAdResult::Shown);  // at 17 s; closed at 24 s
  Run(16.f);                                   // 40 s: 23 s after the first
  EXPECT_EQ(Request(), ShowAdResult::SkipByOther);
  EXPECT_EQ(Request(false), ShowAdResult::Shown);  // forced: not limited, time not moved
  Run(30.f);                                       // 77 s: 60 s after the first
  EXPECT_EQ(Request(), ShowAdResult::Shown);
}

// The count begins with a skip, so the very first request is refused, then skipStep ads show
// before the next refusal. With 2 the pattern is skip, show, show, and then the same again.
TEST_F(AdsMasterTest, SkipStepSkipsOneRequestAfterEveryStepShown) {
  struct Case {
    int skipStep;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {2, {false, true, true, false, true, true}},
      {1, {false, true, false, true}},
      {3, {false, true, true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skipStep);
    // The skip counter must start fresh for each case; a count left by the previous step would
    // shift the whole pattern.
    rbtest::ResetProcessState();
    settings().config.interLimit.enableSkip = true;
    settings().config.interLimit.skipStep = c.skipStep;
    // One-second ads and fills fit well inside the seven seconds of Request(), so a false in the
    // result comes from the skip rule and not from an empty loader.
    Net::SetScript(Net::FORMAT::INTERSTITIAL, Net::Script{Net::FILL::FILL, 1.f, Net::WATCH::TO_END, 1.f});
    StartLoaded();
    std::vector<bool> got;
    for (std::size_t i = 0; i < c.shown.size(); ++i) got.push_back(Request() == ShowAdResult::Shown);
    EXPECT_EQ(got, c.shown);
  }
}

// Only Admob has units here, so it serves the ad in both modes. Priority leaves the list as it
// was; Sequence puts the provider that showed behind the other one. The interstitial and rewarded
// lists are checked separately because each has its own mode setting.
TEST_F(AdsMasterTest, ProfileModesReorderTheListAfterAnAd) {
  struct Case {
    ProfileMode mode;
    std::vector<ProviderID> after;
  };
  const Case cases[] = {
      {ProfileMode::Priority, {ProviderID::Admob, ProviderID::FbAd}},
      {ProfileMode::Sequence, {ProviderID::FbAd, ProviderID::Admob}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(qor::ad::ToString(c.mode)));
    rbtest::ResetProcessState();
    settings().config.androidProfile.interstitial = {ProviderID::Admob, ProviderID::FbAd};
    settings().config.androidProfile.rewarded = {ProviderID::Admob, ProviderID::FbAd};
    settings().config.interstitialProfileMode = c.mode;
    settings().config.rewardedProfileMode = c.mode;
    StartLoaded();
    EXPECT_EQ(Request(), ShowAdResult::Shown);
    EXPECT_EQ(*AdsMaster::GetProfileByType(qor::ad::AdType::Interstitial), c.after);
    // A null callback is accepted. The list is read with no frame in between, so the rewarded
    // order changes when the video is shown, not when it closes.
    AdsMaster::ShowReward(nullptr);
    EXPECT_EQ(*AdsMaster::GetProfileByType(qor::ad::AdType::Rewarded), c.after);
  }
}

TEST_F(AdsMasterTest, RandomModeShufflesThePermutation) {
  // Must stay in ascending enum order, because the shuffled list is sorted and compared with it to
  // prove that no provider was lost or doubled.
  const std::vector<ProviderID> all{ProviderID::Admob, ProviderID::FbAd, ProviderID::UnityAd, ProviderID::Vungle,
                                    ProviderID::ChartBoost};
  settings().config.androidProfile.interstitial = all;
  settings().config.interstitialProfileMode = ProfileMode::Random;
  StartLoaded();
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Request(false), ShowAdResult::Shown);
    std::vector<ProviderID> now = *AdsMaster::GetProfileByType(qor::ad::AdType::Interstitial);
    // Gathered over four ads, since a single shuffle of five entries can land on the starting
    // order, one of 120 permutations.
    changed = changed || now != all;
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, all);
  }
  EXPECT_TRUE(changed);
}

// The scale is set to 0.75 beforehand so that the test tells restoring the previous value from
// simply writing 1. The ad lasts 5 s: after 4 s game time has not moved and the callback is
// silent, after 6 s both the result and the old scale are back.
TEST_F(AdsMasterTest, InterstitialStopsGameTimeUntilItIsDismissed) {
  StartLoaded();
  std::vector<bool> fullScreen;
  AdsMaster::SetFullScreenHandler([&](bool i_on) { fullScreen.push_back(i_on); });
  engine::Time::SetTimeScale(0.75f);
  std::optional<ShowAdResult> got;
  ASSERT_TRUE(AdsMaster::ShowInterstitial([&](ShowAdResult i_r) { got = i_r; }));
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_TRUE(AdsMaster::IsShowingFullScreen());
  const double gameTime = engine::Time::timeAsDouble();
  Run(4.f);
  EXPECT_EQ(engine::Time::timeAsDouble(), gameTime);
  EXPECT_FALSE(got.has_value());
  Run(2.f);
  EXPECT_EQ(got, ShowAdResult::Shown);
  EXPECT_EQ(engine::Time::timeScale(), 0.75f);
  EXPECT_EQ(fullScreen, (std::vector<bool>{true, false}));
}

// A video closed early differs from a finished one only in the value passed to the callback; the
// clock and the full-screen state recover in both cases.
TEST_F(AdsMasterTest, RewardedVideoOutcomeAndTimeResumesEitherWay) {
  struct Case {
    Net::WATCH watch;
    bool completed;
  };
  for (const Case& c : {Case{Net::WATCH::TO_END, true}, Case{Net::WATCH::CLOSED_EARLY, false}}) {
    SCOPED_TRACE(c.completed);
    rbtest::ResetProcessState();
    Net::SetScript(Net::FORMAT::REWARDED, Net::Script{Net::FILL::FILL, 1.f, c.watch, 10.f});
    StartLoaded();
    ASSERT_TRUE(AdsMaster::HasReward());
    std::optional<bool> got;
    AdsMaster::ShowReward([&](bool i_done) { got = i_done; });
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // Showing uses up the loaded video, so readiness drops at once. The video ends after 10 s and
    // its successor needs a 1 s fill, which the later two-second run covers.
    EXPECT_FALSE(AdsMaster::HasReward());
    Run(11.f);
    EXPECT_EQ(got, c.completed);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(AdsMaster::IsShowingFullScreen());
    Run(2.f);
    EXPECT_TRUE(AdsMaster::HasReward());  // the next one is asked for at once
  }
}

// The answer comes inside the call, before any frame runs, and the clock is not stopped. Stopping
// it without a video would leave nothing to start it again.
TEST_F(AdsMasterTest, NoRewardReadyAnswersFalseAtOnce) {
  Net::SetScript(Net::FORMAT::REWARDED, Net::Script{Net::FILL::NEVER, 1.f, Net::WATCH::TO_END, 1.f});
  StartLoaded();
  EXPECT_FALSE(AdsMaster::HasReward());
  std::optional<bool> got;
  AdsMaster::ShowReward([&](bool i_done) { got = i_done; });
  EXPECT_EQ(got, false);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// The setting affects the clock alone: the video still counts as full screen, so code that must
// wait for an ad should ask IsShowingFullScreen() and not look at the time scale.
TEST_F(AdsMasterTest, WithoutZeroTimeScaleGameTimeRuns) {
  settings().zeroTimeScale = false;
  StartLoaded();
  AdsMaster::ShowReward(nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_TRUE(AdsMaster::IsShowingFullScreen());
}

// Closing a full-screen ad can itself look like a return to the app, so the first pause and resume
// after the video is ignored and uses up that exemption. The second pair shows an interstitial
// directly on resume, without a frame in between. The gate is asked again for each return, so
// switching it off works at once.
TEST_F(AdsMasterTest, ResumeInterstitialFollowsTheFlagAndTheGate) {
  settings().EnableShowAdOnAppResume = true;
  StartLoaded();
  bool gate = true;
  AdsMaster::SetResumeInterstitialGate([&] { return gate; });

  // Right after the game's own video: no resume interstitial.
  AdsMaster::ShowReward(nullptr);
  Run(11.f);
  world().SendApplicationPause(true);
  world().SendApplicationPause(false);
  EXPECT_FALSE(AdsMaster::IsShowingFullScreen());

  // A plain return shows one, limits or not.
  world().SendApplicationPause(true);
  world().SendApplicationPause(false);
  EXPECT_TRUE(AdsMaster::IsShowingFullScreen());
  Run(7.f);

  // Ads bought away: none.
  gate = false;
  world().SendApplicationPause(true);
  world().SendApplicationPause(false);
  EXPECT_FALSE(AdsMaster::IsShowingFullScreen());
}

// A resume under a running video must neither restart the clock nor put a second ad on top. The
// reward callback still arrives when the 5 s video ends, well inside the 11 s run.
TEST_F(AdsMasterTest, PausedWhileAnAdShowsKeepsTimeStoppedUntilItCloses) {
  settings().EnableShowAdOnAppResume = true;
  StartLoaded();
  std::optional<bool> got;
  AdsMaster::ShowReward([&](bool i_done) { got = i_done; });
  world().SendApplicationPause(true);
  world().SendApplicationPause(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_FALSE(got.has_value());
  Run(11.f);
  EXPECT_EQ(got, true);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  // The pause during the video used up the flag: the next return is a real one.
  world().SendApplicationPause(true);
  world().SendApplicationPause(false);
  EXPECT_TRUE(AdsMaster::IsShowingFullScreen());
}

// The request goes out at 0.5 s and is filled ten seconds later. At 5 s there is nothing to show;
// by 12 s a retry has found the loaded banner. With the time scale at 0, retries that waited on
// game time would never come.
TEST_F(AdsMasterTest, ShowBannerRetriesEverySecondOfRealTimeUntilOneLoads) {
  Net::SetScript(Net::FORMAT::BANNER, Net::Script{Net::FILL::FILL, 10.f, Net::WATCH::TO_END, 1.f});
  Start();
  Run(1.f);  // the request is out
  engine::Time::SetTimeScale(0.f);  // a stopped game clock does not stop the retries
  AdsMaster::ShowBanner();
  Run(4.f);
  EXPECT_FALSE(AdsMaster::activedBannerUnit().has_value());
  Run(7.f);  // loaded at 10.5 s, shown at the next one-second try
  ASSERT_TRUE(AdsMaster::activedBannerUnit().has_value());
  EXPECT_EQ(Net::Showing().size(), 1u);
}

// The banner loads at about 10.5 s, after the retries were cancelled at 3 s. At 18 s it is ready
// but not on screen, so hiding withdraws the wish to show and leaves the loading alone.
TEST_F(AdsMasterTest, HideBannerStopsTheRetries) {
  Net::SetScript(Net::FORMAT::BANNER, Net::Script{Net::FILL::FILL, 10.f, Net::WATCH::TO_END, 1.f});
  Start();
  AdsMaster::ShowBanner();
  Run(3.f);
  AdsMaster::HideBanner();
  Run(15.f);
  EXPECT_TRUE(AdsMaster::IsReadyBanner());
  EXPECT_FALSE(AdsMaster::activedBannerUnit().has_value());
}

// Showing the second key replaces the first banner instead of adding to it. The replaced unit
// loses its loaded ad and is ready again only after a new 1 s fill, which is why IsReadyBanner()
// is false and then true two seconds later.
TEST_F(AdsMasterTest, OneBannerAtATimeAndHidingRequestsAReplacement) {
  settings().config.admob.banners.push_back(Unit<qor::ad::AdmobBannerUnit>("top", "banner-2"));
  Start();
  Run(33.f);  // the second unit starts at 30.5 s
  ASSERT_TRUE(AdsMaster::ShowBannerIfLoaded());
  EXPECT_FALSE(AdsMaster::ShowBannerIfLoaded());  // that key is up already
  ASSERT_TRUE(AdsMaster::ShowBannerIfLoaded("top"));
  EXPECT_EQ(AdsMaster::activedBannerUnit()->key, "top");
  Step();  // the hidden banner's view goes with its loader at the end of the frame
  EXPECT_EQ(Net::Showing().size(), 1u);
  EXPECT_FALSE(AdsMaster::IsReadyBanner());  // the hidden one is re-requested
  Run(2.f);
  EXPECT_TRUE(AdsMaster::IsReadyBanner());
  AdsMaster::HideBanner();
  EXPECT_FALSE(AdsMaster::activedBannerUnit().has_value());
  // The active unit is cleared at once, but the network's view goes away only when frames run.
  Run(0.1f);
  EXPECT_TRUE(Net::Showing().empty());
}

// No unit carries the key passed here, and a banner shows all the same. The first look finds
// nothing, because the fill arrives at about 1.5 s; the next look, two seconds later, shows it.
// The refresh after 30 s then swaps in the second unit.
TEST_F(AdsMasterTest, BannerAndForgetWaitsForOneAndRefreshesIt) {
  settings().config.admob.banners.push_back(Unit<qor::ad::AdmobBannerUnit>("", "banner-2"));
  Start();
  AdsMaster::ShowBannerAndForget("ignored", 2.f, 30.f);
  AdsMaster::ShowBannerAndForget("", 0.f, 0.f);  // already running: no second task
  Run(1.f);
  EXPECT_FALSE(AdsMaster::activedBannerUnit().has_value());  // nothing ready at the first look
  Run(1.5f);
  ASSERT_TRUE(AdsMaster::activedBannerUnit().has_value());
  const int loads = Net::LoadCount(0, Net::FORMAT::BANNER);
  Run(31.f);  // the second unit is ready: the shown one is hidden (and asked for again)
  // The two extra loads are the second unit's first request at 30.5 s and the new request for the
  // banner that was hidden.
  EXPECT_EQ(Net::LoadCount(0, Net::FORMAT::BANNER), loads + 2);
  ASSERT_TRUE(AdsMaster::activedBannerUnit().has_value());
  Step();
  ASSERT_EQ(Net::Showing().size(), 1u);
  EXPECT_EQ(Net::Showing()[0].unitId, "banner-2");
}

// The label is off until the layer starts with the debug switch set; changing the fixture's
// settings alone has no effect before Start().
TEST_F(AdsMasterTest, TestLabelFollowsTheDebugSwitches) {
  EXPECT_FALSE(AdsMaster::ShowsTestLabel());
  settings().admobDebug = true;
  Start();
  EXPECT_TRUE(AdsMaster::ShowsTestLabel());
}

TEST_F(AdsMasterTest, LogLinesCarryThePrefix) {
  // Capturing has to begin before the start, or the line with the provider count would be missed.
  engine::LogCapture log;
  StartLoaded();
  AdsMaster::ShowReward(nullptr);
  Run(11.f);
  EXPECT_TRUE(log.Contains("[ADS] started with 1 provider(s)"));
  EXPECT_TRUE(log.Contains("[ADS][Rewarded] shown by Admob"));
  EXPECT_TRUE(log.Contains("[ADS][Rewarded] watched to the end"));
}

}  // namespace
