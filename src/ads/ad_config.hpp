#pragma once
// The configuration of the ad layer: the ad unit records, the per-network records, the
// provider lists per kind (profiles), the interstitial limits, the whole AdConfig (also the
// format of the downloaded document) and the settings record shipped as the resource
// "AdsMasterSetting". JSON member names are the field names; members that are absent keep
// their defaults; enumerations are written as their numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_types.hpp"

namespace qor::ad {

struct BaseAdUnit {
  std::string key;         // the name the game asks for (the game uses the empty key)
  std::string androidAdId;  // the network's unit id; empty: the unit is not used
  std::string iosAdId;
  const std::string& AdId() const { return androidAdId; }
  bool operator==(const BaseAdUnit&) const = default;
};

struct BannerAdUnit : BaseAdUnit {
  BannerPosition position = BannerPosition::Bottom;
  bool operator==(const BannerAdUnit&) const = default;
};

struct AdmobInterstitialAdUnit : BaseAdUnit {};
struct AdmobRewardedAdUnit : BaseAdUnit {};
struct AdmobBannerUnit : BannerAdUnit {
  BannerSize size = BannerSize::Smart;
  bool operator==(const AdmobBannerUnit&) const = default;
};

struct Admob {
  std::string appId;
  std::vector<AdmobRewardedAdUnit> rewardeds;
  std::vector<AdmobInterstitialAdUnit> interstitials;
  std::vector<AdmobBannerUnit> banners;
};

// Records of the other networks: carried by the format, not read by this game.
struct UnityAd {
  std::string gameId;
  std::string videoPlacementId = "video";
  std::string rewardedPlacementId = "rewardedVideo";
};
struct VungleAdUnit {
  std::string appId;
  std::string defaultPlacementId;
};
struct FbInterstitialUnit : BaseAdUnit {};
struct FBRewardedUnit : BaseAdUnit {};
struct FBNativeAdUnit : BaseAdUnit {};
struct FBBannerAdUnit : BannerAdUnit {};
struct FbAd {
  std::vector<FbInterstitialUnit> interstitials;
  std::vector<FBBannerAdUnit> banners;
  std::vector<FBRewardedUnit> rewardeds;
  std::vector<FBNativeAdUnit> nativeAds;
};

// The providers asked per kind, in order.
struct Profile {
  std::vector<ProviderID> interstitial;
  std::vector<ProviderID> rewarded;
  std::vector<ProviderID> banner;
};

struct InterstitialLimitation {
  bool enableTimeLimit = false;
  float delayFromStartApp = 100.f;   // 0: off
  float delayFromFirstOpen = 100.f;  // 0: off
  float between2AdsLimited = 0.f;
  bool enableSkip = false;
  std::int32_t skipStep = 0;
  bool requiredInternet = false;
};

struct AdConfig {
  static constexpr std::int32_t LOCAL_VERSION = 8;

  std::int32_t version = 0;
  Profile androidProfile;
  Profile iosProfile;
  Admob admob;
  UnityAd androidUnityAd;
  UnityAd iosUnityAd;
  VungleAdUnit vungleAndroid;
  VungleAdUnit vungleIOS;
  FbAd fbAd;
  float requestTimeOut = 180.f;
  float waitForFailedRequest = 60.f;
  float adExpiration = 3000.f;
  InterstitialLimitation interLimit;
  ProfileMode interstitialProfileMode = ProfileMode::Priority;
  ProfileMode bannerProfileMode = ProfileMode::Priority;
  ProfileMode rewardedProfileMode = ProfileMode::Priority;

  bool IsSupported() const { return version == LOCAL_VERSION; }
};

struct AdsMasterSetting {
  AdConfig config;
  bool activeRemoteConfig = false;
  std::string remoteConfigUrl;
  double remoteCacheExpiration = 60.0;  // minutes
  bool activeTextMeshPro = false;
  bool zeroTimeScale = false;
  bool admobDebug = false;
  bool useAdmobTestAds = true;
  bool unityAdDebug = false;
  bool EnableShowAdOnAppResume = false;
  std::string AppResumeInterstitialKey;

  bool TestMode() const { return admobDebug || unityAdDebug; }
};

// The configuration from a JSON document; none with the reason in o_error when the text is
// not JSON, not an object, or a member has the wrong type. The version is not checked here.
std::optional<AdConfig> ParseAdConfig(std::string_view i_json, std::string& o_error);
std::optional<AdsMasterSetting> ParseAdsMasterSetting(std::string_view i_json, std::string& o_error);
// The document form of a configuration (what a server would send).
std::string ToJson(const AdConfig& i_config);

}  // namespace qor::ad
