#pragma once
// The AdMob adapter: the provider, its three managers and loaders. Here the "SDK" is the
// local test ad network (services/test_ad_network), driven under the provider id Admob with
// the formats AdMob serves; every answer arrives on the main thread from the network's pump.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_config.hpp"
#include "ads/ad_loaders.hpp"
#include "ads/ad_managers.hpp"
#include "ads/ad_provider.hpp"
#include "services/test_ad_network.hpp"

namespace qor::ad {

// What goes with every load: the test devices when in debug mode.
struct AdRequest {
  std::vector<std::string> testDevices;
};

class AdmobBannerLoader : public BannerLoader<AdmobBannerUnit> {
 public:
  void Init(const AdmobBannerUnit& i_adUnit, float i_delay) override;

  // The SDK's size and position after conversion (unknown values: standard banner, centre).
  BannerSize _admobSize = BannerSize::Banner;
  BannerPosition _admobPosition = BannerPosition::Center;
  rb::TestAdNetwork::AdId _bannerView = 0;

 protected:
  void OnSendRequest() override;
  void OnShow() override;
  bool OnHide() override { return true; }
  void OnDisposeAd() override;
};

class AdmobInterstitialLoader : public InterstitialAdLoader<AdmobInterstitialAdUnit> {
 public:
  rb::TestAdNetwork::AdId interstitial = 0;

 protected:
  void OnSendRequest() override;
  void OnShow() override;
  void OnDisposeAd() override;
};

class AdmobRewardedLoader : public RewardedLoader<AdmobRewardedAdUnit> {
 public:
  ProviderID providerId() const override { return ProviderID::Admob; }
  void OnDestroy() override;

 protected:
  void OnAwake() override;
  void OnSendRequest() override;
  void OnShow() override;

 private:
  int _subscription = 0;
  // Every rewarded loader hears the shared video; only the one that showed it reports the close.
  bool _isShowing = false;
};

class AdmobBannerManager : public BannerManager<AdmobBannerUnit, AdmobBannerLoader> {
 public:
  ProviderID providerId() const override { return ProviderID::Admob; }
  std::vector<AdmobBannerUnit> GetAdUnitsFromConfigs() const override { return AdsMaster::config().admob.banners; }
};

class AdmobInterstitialManager : public InterstitialManager<AdmobInterstitialAdUnit, AdmobInterstitialLoader> {
 public:
  ProviderID providerId() const override { return ProviderID::Admob; }
  std::vector<AdmobInterstitialAdUnit> GetAdUnitsFromConfigs() const override {
    return AdsMaster::config().admob.interstitials;
  }
};

class AdmobRewardedManager : public RewardedManager<AdmobRewardedAdUnit, AdmobRewardedLoader> {
 public:
  ProviderID providerId() const override { return ProviderID::Admob; }
  std::vector<AdmobRewardedAdUnit> GetAdUnitsFromConfigs() const override { return AdsMaster::config().admob.rewardeds; }
};

class AdmobProvider : public AdProvider {
 public:
  // The network's published test units (used in test mode with test ads).
  static constexpr const char* BannerTestId = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* InterstitialTestId = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* RewardedTestId = "ca-app-pub-3940256099942544/5224354917";
  // The emulator marker and the build's one test device.
  static constexpr const char* kEmulatorDevice = "EMULATOR";
  static constexpr const char* kTestDeviceId = "ROCKBREAKER-TEST-DEVICE";

  ProviderID ID() const override { return ProviderID::Admob; }
  void OnIntialize() override;
  bool IsLoadedInterstitial(std::string_view i_key) override;
  void ShowInterstitial(std::string_view i_key) override;
  std::optional<BannerAdUnit> ShowBanner(std::string_view i_key) override;
  bool IsBannerReady(std::string_view i_key) override;
  bool HideBanner(const BannerAdUnit& i_activedBanner) override;
  bool IsRewardReady() override;
  void ShowReward() override;

  static AdRequest CreateAdRequest();
  // The unit id a request of the format uses: the test unit in test mode with test ads (a
  // view of i_configuredId or of a constant).
  static std::string_view UnitIdFor(AdType i_format, const std::string& i_configuredId);
  // The app id the SDK was started with (empty when it was not).
  static const std::string& initializedAppId();
  static const AdRequest& lastRequest();

  AdmobBannerManager* bannerManager = nullptr;
  AdmobInterstitialManager* interstitialManager = nullptr;
  AdmobRewardedManager* rewardedManager = nullptr;
};

// The one rewarded-video object of the application that the SDK offers: one video at a
// time, and every subscriber hears its events.
class RewardBasedVideoAd {
 public:
  static int Subscribe(rb::TestAdNetwork::Events i_events);
  static void Unsubscribe(int i_handle);
  static void LoadAd(const AdRequest& i_request, std::string_view i_unitId);
  static bool IsLoaded();
  static void Show();
  static void Reset();
};

}  // namespace qor::ad
