#pragma once
// A started ad layer on the test network: one AdMob unit of each kind with the empty key,
// Admob listed for every kind, limits off, game time stopped while an ad shows. Tests change
// the settings (settings()) before Start() and script the network (TestAdNetwork::SetScript).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_master.hpp"
#include "services/test_ad_network.hpp"
#include "support/world_fixture.hpp"

namespace rbtest {

class AdsFixture : public WorldFixture {
 protected:
  using Net = rb::TestAdNetwork;

  void SetUp() override {
    WorldFixture::SetUp();
    qor::ad::AdConfig& c = _settings.config;
    c.version = qor::ad::AdConfig::LOCAL_VERSION;
    c.androidProfile.interstitial = {qor::ad::ProviderID::Admob};
    c.androidProfile.rewarded = {qor::ad::ProviderID::Admob};
    c.androidProfile.banner = {qor::ad::ProviderID::Admob};
    c.admob.appId = "app";
    c.admob.interstitials = {Unit<qor::ad::AdmobInterstitialAdUnit>("", "inter-1")};
    c.admob.rewardeds = {Unit<qor::ad::AdmobRewardedAdUnit>("", "video-1")};
    c.admob.banners = {Unit<qor::ad::AdmobBannerUnit>("", "banner-1")};
    _settings.zeroTimeScale = true;
    _settings.activeRemoteConfig = false;
    // Answers after one second unless a test says otherwise.
    Net::Script script;
    script.fillDelay = 1.f;
    script.showSeconds = 5.f;
    for (Net::FORMAT f : {Net::FORMAT::BANNER, Net::FORMAT::INTERSTITIAL, Net::FORMAT::REWARDED}) {
      Net::SetScript(f, script);
    }
  }

  template <class U>
  static U Unit(const std::string& i_key, const std::string& i_id) {
    U unit;
    unit.key = i_key;
    unit.androidAdId = i_id;
    return unit;
  }

  qor::ad::AdsMasterSetting& settings() { return _settings; }

  void Start() {
    qor::ad::AdsMaster::SetSettingsOverride(_settings);
    qor::ad::AdsMaster::Initialize();
  }

  // Runs until every first request of the fixture's units has been answered.
  void StartLoaded() {
    Start();
    Run(17.f);
  }

 private:
  qor::ad::AdsMasterSetting _settings;
};

}  // namespace rbtest
