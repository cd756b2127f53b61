#pragma once
// AdsMaster: the one door of the game to advertising. It owns the configuration (the built-in
// one of the settings resource, or a downloaded one cached in the preferences), asks the
// providers in the order of the profile of each kind, limits how often interstitials show,
// stops game time while a full-screen ad is up, and reports the results.
//
// Everything is static and runs on the main thread. Before Initialize every show call
// returns false or does nothing and HasReward is false.
//
//   qor::ad::AdsMaster::ShowInterstitial([](qor::ad::ShowAdResult r) { ... });
//   if (qor::ad::AdsMaster::HasReward()) qor::ad::AdsMaster::ShowReward([](bool done) { ... });
//   qor::ad::AdsMaster::ShowBanner();
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_config.hpp"
#include "ads/ad_types.hpp"
#include "engine/behaviour.hpp"

namespace engine {
class Node;
}

namespace qor::ad {

class AdProvider;

using InterstitialCallBack = std::function<void(ShowAdResult i_result)>;
using RewardedCallBack = std::function<void(bool i_isCompleted)>;

// The facade's component on the persistent "[Ads Master]" object: it runs the banner
// tasks and hears the application's pause and resume.
class AdsMasterBehaviour : public engine::Behaviour {
 public:
  void Update() override;
  void OnApplicationPause(bool i_paused) override;
  void OnDestroy() override;
};

class AdsMaster {
 public:
  static constexpr const char* KeyRemoteConfigAd = "qor.ad.remote_config";
  static constexpr const char* KeyLastSyncTime = "qor.ad.last_synced_time";
  static constexpr const char* KeyFirstOpen = "qor.ad.remote_configFirstOpen";
  static constexpr const char* kObjectName = "[Ads Master]";
  static constexpr const char* kSettingResource = "AdsMasterSetting";
  // The remote document: small, JSON, and never waited for long.
  static constexpr std::size_t kRemoteConfigMaxBytes = std::size_t{64} * 1024;
  static constexpr float kRemoteConfigTimeoutSeconds = 20.f;
  static constexpr const char* kRemoteConfigContentType = "application/json";
  // The "Test Ads" label: 15-point text in a 100 x 20 box, 10 from the left and 20 above
  // the bottom of the screen.
  static constexpr float kTestLabelX = 10.f;
  static constexpr float kTestLabelBottom = 20.f;
  static constexpr float kTestLabelWidth = 100.f;
  static constexpr float kTestLabelHeight = 20.f;
  static constexpr int kTestLabelFontSize = 15;

  // --- start-up ---------------------------------------------------------------------------
  // Once per process: the "[Ads Master]" object, the settings, the remote configuration and
  // the networks.
  static void Initialize();
  static bool IsInitialized();
  // Tests and tools: the settings to use instead of the resource (before Initialize).
  static void SetSettingsOverride(std::optional<AdsMasterSetting> i_settings);
  // Tests: the wall clock of the sync time, in microseconds since 1970 (the system clock
  // by default).
  static void SetWallClock(std::function<std::int64_t()> i_now);
  // Tests: the time limit of the configuration download (kRemoteConfigTimeoutSeconds).
  static void SetRemoteConfigTimeout(float i_seconds);

  // --- interstitials ----------------------------------------------------------------------
  static bool ShowInterstitial(InterstitialCallBack i_callback, std::string_view i_key = {});
  static bool ShowInterstitialForced(InterstitialCallBack i_callback, std::string_view i_key = {});
  static bool IsLoadedInterstitial(std::string_view i_key = {});
  // allInterstitialsEvent: told every interstitial result but Shown. The handle removes it.
  static int AddInterstitialListener(InterstitialCallBack i_listener);
  static void RemoveInterstitialListener(int i_handle);

  // --- rewarded videos (the rebirth panel and the shop) ------------------------------------
  // True when a rewarded video is ready now. Call it before ShowReward and tell the player
  // when there is none ("Alert/TEXT_ALERT_NOTREADY_MOVIE").
  static bool HasReward();
  // The callback gets true when the video was watched to its reward, false when it was
  // closed early or none was ready. Game time stands still while it plays.
  static void ShowReward(RewardedCallBack i_callback);

  // --- banners ----------------------------------------------------------------------------
  // Keeps trying once a second (real time) until a banner of the key shows.
  static void ShowBanner(std::string_view i_key = {});
  static bool ShowBannerIfLoaded(std::string_view i_key = {});
  static bool IsReadyBanner(std::string_view i_key = {});
  static void HideBanner();
  static void ShowBannerAndForget(std::string_view i_key, float i_waitIfNoAds, float i_timeToRefresh);
  static const std::optional<BannerAdUnit>& activedBannerUnit();

  // --- state ------------------------------------------------------------------------------
  // The configuration in force: the remote one when present, else the built-in one.
  static const AdConfig& config();
  static const AdsMasterSetting& settings();
  static const std::optional<AdConfig>& remoteConfig();
  static bool FirstOpen();
  static bool EnableInterstitial();
  static bool IsAllowedInterstitial(ProviderID i_id);
  static bool IsAllowedReward(ProviderID i_id);
  static bool IsAllowedBanner(ProviderID i_id);
  // The provider list of androidProfile for the kind; null for other values.
  static const std::vector<ProviderID>* GetProfileByType(AdType i_type);
  static AdProvider* FindProviderById(ProviderID i_id);
  static const std::vector<AdProvider*>& Providers();
  static engine::Node* instanceNode();
  static int skipInterstitialCount();
  static bool willNotShowAdOnResume();
  // A full-screen ad is on screen (asked to show and not yet dismissed).
  static bool IsShowingFullScreen();
  // The "Test Ads" label is drawn: the settings are loaded and a test switch is on.
  static bool ShowsTestLabel();

  // --- what the loaders call ----------------------------------------------------------------
  static void OnDimissAd(AdType i_type);
  static void OnCompletedReward(ProviderID i_id, bool i_success);
  // The application came back (not the pause itself).
  static void OnApplicationResume();

  // --- hooks of the game --------------------------------------------------------------------
  // Told true when a full-screen ad starts and false when it is gone (the game stops and
  // resumes its sound here).
  static void SetFullScreenHandler(std::function<void(bool i_showing)> i_handler);
  // Whether the resume interstitial may show now (the player may have bought it away).
  static void SetResumeInterstitialGate(std::function<bool()> i_gate);

  // Everything back to "never started" (the test fixture's static reset does this).
  static void Reset();

 private:
  friend class AdsMasterBehaviour;
  static bool ShowInterstitialImpl(InterstitialCallBack i_callback, std::string_view i_key, bool i_limited);
  static void Report(const InterstitialCallBack& i_callback, ShowAdResult i_result);
  static void StopTime();
  static void RestoreTime();
  static void ApplyRemoteConfigAtStart();
  static void StartDownload(bool i_applyImmediately);
  static void StartNetworks();
};

struct NetworkUtil {
  // The device reports some network reachability.
  static bool HasNetworkConnection();
};

struct TimeUtil {
  // The facade's clock: seconds of the frame clock's real time (not scaled, not paused by ads).
  static double Now();
  static double SecondsFrom(double i_time) { return Now() - i_time; }
};

// Placed in the first scene: starts the ad layer and removes its own object.
class AdsMasterLoader : public engine::Behaviour {
 public:
  void Awake() override;
};

}  // namespace qor::ad
