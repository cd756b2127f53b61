/*
 * Holds the ad layer's whole state in one static MasterState and implements the facade over it.
 * Initialize creates the persistent node, picks the settings and the cached remote configuration,
 * then starts the providers. That order matters because the managers read their units from
 * config(). Show calls walk the profile list of their kind, take the first provider that can
 * serve, and reorder that list for the next call. Full-screen ads pass through StopTime when shown
 * and RestoreTime when the loaders report back through OnDimissAd or OnCompletedReward. Banner
 * retries and refreshes are stepped from the component's Update.
 */
#include "ads/ads_master.hpp"

#include <chrono>
#include <limits>
#include <utility>

#include "ads/ad_provider.hpp"
#include "ads/admob_provider.hpp"
#include "ads/logger.hpp"
#include "engine/device.hpp"
#include "engine/http.hpp"
#include "engine/node.hpp"
#include "engine/prefs_store.hpp"
#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/static_resets.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "services/test_ad_network.hpp"

namespace qor::ad {

namespace {

using Listeners = std::vector<std::pair<int, InterstitialCallBack>>;

// OnDestroy and Reset return to the start by assigning a fresh MasterState, so the default values
// here are the "never started" state. The first five fields are settings and hooks from outside,
// which OnDestroy carries over and Reset drops.
struct MasterState {
  std::optional<AdsMasterSetting> settingsOverride;
  std::function<std::int64_t()> wallClock;
  std::function<void(bool)> fullScreenHandler;
  std::function<bool()> resumeGate;
  float remoteTimeout = AdsMaster::kRemoteConfigTimeoutSeconds;

  bool settingsLoaded = false;
  AdsMasterSetting settings;
  std::optional<AdConfig> remoteConfig;
  engine::Node* node = nullptr;
  AdsMasterBehaviour* instance = nullptr;
  std::vector<AdProvider*> providers;
  double appLaunchTime = 0.0;
  // Holds the game's own time scale while an ad has stopped time. Being set is also the sign that
  // time is stopped, so it must be emptied on restore.
  std::optional<float> savedTimeScale;
  // -1 means not read yet; afterwards 1 for a first run and 0 for a later one.
  int firstOpen = -1;
  InterstitialCallBack cachedInterstitialCallback;
  // The lowest double makes the time since the last interstitial huge, so the gap between two ads
  // cannot refuse the first one.
  double lastInterstitialTime = std::numeric_limits<double>::lowest();
  bool enableInterstitial = false;
  int skipInterstitialCount = 0;
  std::optional<BannerAdUnit> activedBannerUnit;
  // showBannerSoonTask: the key being tried, and the real time of the next try.
  std::optional<std::string> showBannerSoonKey;
  double showBannerSoonNext = 0.0;
  // _globalBannerTask: running from the frame after it started; the real time of its next step.
  bool globalBannerTask = false;
  int globalBannerStartFrame = 0;
  double globalBannerNext = 0.0;
  float waitIfNoAds = 0.f;
  float timeToRefresh = 0.f;
  RewardedCallBack cachedRewardedCallback;
  bool willNotShowAdOnResume = false;
  bool fullScreen = false;
  // Replaced as a whole on add and remove, so a report walks a stable list.
  std::shared_ptr<const Listeners> listeners = std::make_shared<Listeners>();
  int nextListener = 0;
  // 0 means no download is running; anything else is a request that must be cancelled before the
  // state is replaced.
  engine::HttpRequestId download = 0;
};

// The function-local static is built on first use, so the state is ready even for calls made while
// other static objects are being initialised.
MasterState& S() {
  static MasterState s_state;
  return s_state;
}

const bool s_reset = engine::StaticResets::Register([] { AdsMaster::Reset(); });

constexpr const char* kTagConfig = "RemoteConfig";

double Now() { return TimeUtil::Now(); }

std::int64_t WallNow() {
  if (S().wallClock) return S().wallClock();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The sync time is stored as the decimal microseconds since 1970.
std::optional<std::int64_t> DecodeSyncTime(const std::string& i_text, std::string& o_error) {
  // At most 18 digits are accepted, so the sum below stays under 10^18 and cannot overflow 64
  // bits, whose limit is about 9.2 * 10^18. Signs and spaces are refused by the digit check.
  if (i_text.empty() || i_text.size() > 18) {
    o_error = "the last sync time \"" + i_text + "\" is not a time";
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (char c : i_text) {
    if (c < '0' || c > '9') {
      o_error = "the last sync time \"" + i_text + "\" is not a time";
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

// Returns a pointer into the configuration in force, so reordering through it changes the order
// for later calls in memory only; the stored document keeps its own order. Do not keep the
// pointer: it belongs to the old configuration once a downloaded one is applied or the state is
// replaced. It is null only for a value outside the three kinds.
std::vector<ProviderID>* MutableProfile(AdType i_type) {
  MasterState& s = S();
  Profile& profile = s.remoteConfig ? s.remoteConfig->androidProfile : s.settings.config.androidProfile;
  switch (i_type) {
    case AdType::Interstitial: return &profile.interstitial;
    case AdType::Rewarded: return &profile.rewarded;
    case AdType::Banner: return &profile.banner;
  }
  return nullptr;
}

// Prepares the provider order for the next ad. Sequence sends the provider just used to the back,
// Random shuffles the whole list, and other modes leave it as it is.
void Reorder(std::vector<ProviderID>& io_list, ProfileMode i_mode, std::size_t i_chosen) {
  if (i_mode == ProfileMode::Sequence) {
    ListExtension::MoveToLast(io_list, i_chosen);
  } else if (i_mode == ProfileMode::Random && io_list.size() > 1) {
    const int n = static_cast<int>(io_list.size());
    for (int i = 0; i < n - 1; ++i) {
      // Each place swaps with itself or a later one. With n = 3, place 0 draws from 0 to 2 and
      // place 1 from 1 to 2; the last place is then settled. The upper bound has to be exclusive,
      // or j could index past the end.
      const int j = engine::Random::Range(i, n);
      std::swap(io_list[static_cast<std::size_t>(i)], io_list[static_cast<std::size_t>(j)]);
    }
  }
}

bool Listed(AdType i_type, ProviderID i_id) {
  const std::vector<ProviderID>* list = AdsMaster::GetProfileByType(i_type);
  if (list == nullptr) return false;
  for (ProviderID id : *list) {
    if (id == i_id) return true;
  }
  return false;
}

// Ends a download in one of three ways: a failed transfer changes nothing stored, a refused
// document records only the sync time, and a good one is cached and perhaps applied at once.
void OnDownloaded(const engine::HttpResult& i_result, bool i_applyImmediately) {
  MasterState& s = S();
  // Cleared first, so that a later teardown does not cancel a request that has already finished.
  s.download = 0;
  if (!i_result.ok) {
    Logger::Log(" download failed, the configuration stays as it is: " + i_result.error, kTagConfig);
    return;
  }
  // The time is recorded before the body is parsed. A refused document therefore also counts as a
  // sync and is not fetched again until the cache expires, while a failed transfer leaves the old
  // time and is tried again at the next start.
  engine::PlayerPrefs::SetString(AdsMaster::KeyLastSyncTime, std::to_string(WallNow()));
  std::string error;
  std::optional<AdConfig> config = ParseAdConfig(i_result.body, error);
  if (config && !config->IsSupported()) {
    error = "version " + std::to_string(config->version) + ", not " + std::to_string(AdConfig::LOCAL_VERSION);
    config.reset();
  }
  if (!config) {
    engine::PlayerPrefs::Save();
    Logger::LogError(" downloaded configuration refused (" + error + "); the last good one stays", kTagConfig);
    return;
  }
  // Moving the configuration replaces the profile lists as well, so the provider order starts
  // again from the document's order.
  if (i_applyImmediately) s.remoteConfig = std::move(config);
  engine::PlayerPrefs::SetString(AdsMaster::KeyRemoteConfigAd, i_result.body);
  engine::PlayerPrefs::Save();
  Logger::Log(i_applyImmediately ? " downloaded configuration in force" : " downloaded configuration kept for the next start",
              kTagConfig);
}

// One try of the show-soon task; true when it is done.
bool TryShowBannerSoon(const std::string& i_key) {
  if (AdsMaster::ShowBannerIfLoaded(i_key)) return true;
  // A banner of this key on screen already is what was asked for.
  const std::optional<BannerAdUnit>& shown = AdsMaster::activedBannerUnit();
  return shown && shown->key == i_key;
}

// The banner tasks, stepped by the facade's component on real time (they go on while game
// time is stopped).
void StepBannerTasks() {
  MasterState& s = S();
  const double now = engine::Time::realtimeAsDouble();
  if (s.showBannerSoonKey && now >= s.showBannerSoonNext) {
    // A copy, because the try runs facade and provider code that can change or clear the stored
    // key. The comparison afterwards clears the task only if it is still the one that was tried.
    const std::string key = *s.showBannerSoonKey;
    if (TryShowBannerSoon(key)) {
      if (s.showBannerSoonKey == key) s.showBannerSoonKey.reset();
    } else {
      s.showBannerSoonNext = now + 1.0;
    }
  }
  // The frame check keeps the first step out of the frame in which the task was started, even
  // though its due time of 0 has already passed.
  if (s.globalBannerTask && engine::Time::frameCount() > s.globalBannerStartFrame && now >= s.globalBannerNext) {
    if (AdsMaster::IsReadyBanner("")) {
      // The banner on screen is hidden first because ShowBannerIfLoaded refuses a key that is
      // already showing. HideBanner also drops a pending show-soon key. With a refresh of 30 and a
      // wait of 5, a step at time 100 sets the next one to 130 when a banner was ready and to 105
      // when none was.
      AdsMaster::HideBanner();
      AdsMaster::ShowBannerIfLoaded("");
      s.globalBannerNext = now + static_cast<double>(s.timeToRefresh);
    } else {
      s.globalBannerNext = now + static_cast<double>(s.waitIfNoAds);
    }
  }
}

}  // namespace

bool NetworkUtil::HasNetworkConnection() {
  return engine::Device::networkReachability() != engine::NetworkReachability::NOT_REACHABLE;
}

// The limits count the time the game runs.
double TimeUtil::Now() { return engine::Time::realtimeAsDouble(); }

// --- component ---------------------------------------------------------------------------------

void AdsMasterBehaviour::Update() { StepBannerTasks(); }

void AdsMasterBehaviour::OnApplicationPause(bool i_paused) {
  if (!i_paused) AdsMaster::OnApplicationResume();
}

void AdsMasterBehaviour::OnDestroy() {
  MasterState& s = S();
  // Only the component that the state belongs to may clear it. After Reset the instance is null,
  // so a component destroyed later leaves the new state alone.
  if (s.instance != this) return;
  // The world went away (a reset): the layer starts again from nothing next time.
  if (s.download != 0) engine::HttpCancel(s.download);
  const std::optional<AdsMasterSetting> keep = s.settingsOverride;
  auto clock = s.wallClock;
  auto handler = s.fullScreenHandler;
  auto gate = s.resumeGate;
  const float timeout = s.remoteTimeout;
  // The saved scale is lost when the state is replaced below, so a game stopped by an ad has to
  // get its time back here.
  if (s.savedTimeScale) engine::Time::SetTimeScale(*s.savedTimeScale);
  s = MasterState{};
  s.settingsOverride = keep;
  s.wallClock = std::move(clock);
  s.fullScreenHandler = std::move(handler);
  s.resumeGate = std::move(gate);
  s.remoteTimeout = timeout;
}

// The loader's node can go at once because the ad layer lives on its own persistent node. A loader
// in a scene that is loaded again finds the layer started and only removes itself.
void AdsMasterLoader::Awake() {
  AdsMaster::Initialize();
  engine::World::Destroy(node());
}

// --- start-up ------------------------------------------------------------------------------------

void AdsMaster::Initialize() {
  (void)s_reset;
  MasterState& s = S();
  if (s.settingsLoaded) return;

  s.node = engine::World::Current().CreateNode(kObjectName);
  engine::World::DontDestroyOnLoad(s.node);
  s.instance = s.node->AddComponent<AdsMasterBehaviour>();
  s.node->AddComponent<engine::HttpPump>();
  s.node->AddComponent<rb::TestAdNetworkPump>();

  // An override replaces the resource altogether, and the test network's settings are then not
  // loaded from resources either. Without an override, a missing resource leaves the default
  // settings without a message, while an unreadable one is logged.
  if (s.settingsOverride) {
    s.settings = *s.settingsOverride;
  } else {
    std::string error;
    std::optional<std::string> text = engine::Resources::LoadText(kSettingResource);
    std::optional<AdsMasterSetting> parsed = text ? ParseAdsMasterSetting(*text, error) : std::nullopt;
    if (parsed) {
      s.settings = std::move(*parsed);
    } else if (text) {
      Logger::LogError(std::string(" the settings \"") + kSettingResource + "\" cannot be read (" + error +
                       "); no ads are configured");
    }
    rb::TestAdNetwork::LoadSettingsFromResources();
  }
  s.settingsLoaded = true;

  ApplyRemoteConfigAtStart();
  StartNetworks();
  Logger::Log(" started with " + std::to_string(s.providers.size()) + " provider(s)");
}

// Chooses the configuration for this run from the cache, then decides whether to fetch a newer
// one. A cached document of an unsupported version is deleted, and one that cannot be parsed is
// logged and passed over; both leave the built-in configuration in force.
void AdsMaster::ApplyRemoteConfigAtStart() {
  MasterState& s = S();
  if (!s.settings.activeRemoteConfig) {
    // Dropping the cached document here means that switching the remote configuration on again
    // later does not bring an old one back.
    engine::PlayerPrefs::DeleteKey(KeyRemoteConfigAd);
    return;
  }
  const std::string cached = engine::PlayerPrefs::GetString(KeyRemoteConfigAd);
  if (!cached.empty()) {
    std::string error;
    std::optional<AdConfig> config = ParseAdConfig(cached, error);
    if (!config) {
      Logger::LogError(" the cached configuration cannot be read (" + error + "); the built-in one is used", kTagConfig);
    } else if (!config->IsSupported()) {
      Logger::Log(" the cached configuration has version " + std::to_string(config->version) + "; it is deleted",
                  kTagConfig);
      engine::PlayerPrefs::DeleteKey(KeyRemoteConfigAd);
    } else {
      s.remoteConfig = std::move(config);
    }
  }

  bool due = true;
  std::string error;
  // The default "0" decodes to 1970, so a device that has never synced normally counts as expired.
  // A text that is not a time leaves due at true, and the next answered download overwrites it.
  const std::optional<std::int64_t> last = DecodeSyncTime(engine::PlayerPrefs::GetString(KeyLastSyncTime, "0"), error);
  if (!last) {
    Logger::LogError(" " + error, kTagConfig);
  } else {
    const std::int64_t now = WallNow();
    // The setting is in minutes and the clock in microseconds: 30 becomes 30 * 60 * 1e6 = 1.8e9. A
    // sync time at or after the present, as when the device clock was set back, also counts as
    // due; otherwise the cache could stay unexpired for a long time.
    const double expiration = s.settings.remoteCacheExpiration * 60.0 * 1e6;
    due = *last >= now || static_cast<double>(now - *last) >= expiration;
  }
  // Without a usable cached document the download takes effect as soon as it arrives. With one,
  // the new document waits for the next start, so the configuration does not change in the middle
  // of a run.
  if (due) StartDownload(!s.remoteConfig.has_value());
}

void AdsMaster::StartDownload(bool i_applyImmediately) {
  engine::HttpOptions options;
  options.timeoutSeconds = S().remoteTimeout;
  options.maxBytes = kRemoteConfigMaxBytes;
  options.contentType = kRemoteConfigContentType;
  // The callback captures only the flag and reaches the state through S(). The request must
  // therefore be cancelled before a teardown, or its late answer would write into the fresh state.
  S().download = engine::HttpGetAsync(S().settings.remoteConfigUrl, options, [i_applyImmediately](const engine::HttpResult& i_r) {
    OnDownloaded(i_r, i_applyImmediately);
  });
}

void AdsMaster::StartNetworks() {
  MasterState& s = S();
  s.appLaunchTime = Now();
  // All providers are in the list before the first Initialize runs, so FindProviderById already
  // works while they start. A profile entry whose provider is not in this list is skipped by the
  // show calls.
  s.providers.push_back(s.node->AddComponent<AdmobProvider>());
  for (AdProvider* provider : s.providers) provider->Initialize();
}

bool AdsMaster::IsInitialized() { return S().settingsLoaded; }

void AdsMaster::SetSettingsOverride(std::optional<AdsMasterSetting> i_settings) {
  S().settingsOverride = std::move(i_settings);
}

void AdsMaster::SetWallClock(std::function<std::int64_t()> i_now) { S().wallClock = std::move(i_now); }

void AdsMaster::SetRemoteConfigTimeout(float i_seconds) { S().remoteTimeout = i_seconds; }

// --- interstitials ---------------------------------------------------------------------------------

bool AdsMaster::ShowInterstitial(InterstitialCallBack i_callback, std::string_view i_key) {
  return ShowInterstitialImpl(std::move(i_callback), i_key, true);
}

bool AdsMaster::ShowInterstitialForced(InterstitialCallBack i_callback, std::string_view i_key) {
  return ShowInterstitialImpl(std::move(i_callback), i_key, false);
}

// Checks the limits, finds a provider, and starts the ad. A refusal reaches the callback before
// this returns false; Shown comes only when the ad is dismissed. Before Initialize it returns
// false without calling the callback.
bool AdsMaster::ShowInterstitialImpl(InterstitialCallBack i_callback, std::string_view i_key, bool i_limited) {
  MasterState& s = S();
  if (!s.settingsLoaded) return false;
  const InterstitialLimitation& limit = config().interLimit;
  if (i_limited) {
    if (limit.requiredInternet && !NetworkUtil::HasNetworkConnection()) {
      Report(i_callback, ShowAdResult::NoInternet);
      return false;
    }
    // With between2AdsLimited at 30 and an ad shown at 100, a call at 120 is refused and one at
    // 130 passes. EnableInterstitial adds the delays after the application's start.
    if (limit.enableTimeLimit &&
        (!EnableInterstitial() || TimeUtil::SecondsFrom(s.lastInterstitialTime) < static_cast<double>(limit.between2AdsLimited))) {
      Report(i_callback, ShowAdResult::SkipByOther);
      return false;
    }
    // The counter holds how many limited ads may still show before one call is skipped. It starts
    // at 0, so with skipStep 2 the calls that get this far go skip, show, show, skip. It goes down
    // only when an ad is really shown, so a NoAds result uses up nothing.
    if (limit.enableSkip) {
      if (s.skipInterstitialCount == -1) s.skipInterstitialCount = limit.skipStep;
      if (s.skipInterstitialCount == 0) {
        s.skipInterstitialCount = limit.skipStep;
        Report(i_callback, ShowAdResult::SkipByOther);
        return false;
      }
    }
  }

  std::vector<ProviderID>* profile = MutableProfile(AdType::Interstitial);
  AdProvider* chosen = nullptr;
  std::size_t chosenIndex = 0;
  for (std::size_t i = 0; profile != nullptr && i < profile->size(); ++i) {
    AdProvider* provider = FindProviderById((*profile)[i]);
    if (provider != nullptr && provider->IsSupport(AdType::Interstitial) && provider->IsLoadedInterstitial(i_key)) {
      chosen = provider;
      chosenIndex = i;
      break;
    }
  }
  if (chosen == nullptr) {
    Report(i_callback, ShowAdResult::NoAds);
    return false;
  }
  // Forced ads neither restart the time gap nor use up the skip counter, so an ad shown on resume
  // does not delay the next limited one.
  if (i_limited) {
    s.lastInterstitialTime = Now();
    s.skipInterstitialCount -= 1;
  }
  // Stored before the provider is asked to show, so that the dismissal finds it.
  s.cachedInterstitialCallback = std::move(i_callback);
  Reorder(*profile, config().interstitialProfileMode, chosenIndex);
  StopTime();
  s.willNotShowAdOnResume = true;
  Logger::Log(" shown by " + std::string(ToString(chosen->ID())), "Interstitial");
  // The unit of the key that was found ready is the one shown.
  chosen->ShowInterstitial(i_key);
  return true;
}

// Gives a refusal to the caller's callback and then to the listeners. The list is taken after the
// callback has run, so a listener added there hears this result, while one added by another
// listener waits for the next. A listener removed during the walk is still called this time.
void AdsMaster::Report(const InterstitialCallBack& i_callback, ShowAdResult i_result) {
  if (i_callback) i_callback(i_result);
  const std::shared_ptr<const Listeners> listeners = S().listeners;
  for (const auto& [handle, listener] : *listeners) {
    if (listener) listener(i_result);
  }
}

bool AdsMaster::IsLoadedInterstitial(std::string_view i_key) {
  const std::vector<ProviderID>* profile = GetProfileByType(AdType::Interstitial);
  if (!S().settingsLoaded || profile == nullptr) return false;
  for (ProviderID id : *profile) {
    AdProvider* provider = FindProviderById(id);
    if (provider != nullptr && provider->IsSupport(AdType::Interstitial) && provider->IsLoadedInterstitial(i_key)) {
      return true;
    }
  }
  return false;
}

int AdsMaster::AddInterstitialListener(InterstitialCallBack i_listener) {
  MasterState& s = S();
  auto next = std::make_shared<Listeners>(*s.listeners);
  // Handles count up from 1 and are not given out again until the state is replaced, so 0 can
  // stand for no listener.
  next->emplace_back(++s.nextListener, std::move(i_listener));
  s.listeners = std::move(next);
  return s.nextListener;
}

void AdsMaster::RemoveInterstitialListener(int i_handle) {
  MasterState& s = S();
  auto next = std::make_shared<Listeners>(*s.listeners);
  std::erase_if(*next, [i_handle](const auto& i_entry) { return i_entry.first == i_handle; });
  s.listeners = std::move(next);
}

// --- rewarded --------------------------------------------------------------------------------------

namespace {
// Takes the first provider in profile order with a video ready. o_index is written only when one
// is found, and the caller uses it to reorder the same list.
AdProvider* FindRewardProvider(std::size_t& o_index) {
  std::vector<ProviderID>* profile = MutableProfile(AdType::Rewarded);
  for (std::size_t i = 0; profile != nullptr && i < profile->size(); ++i) {
    AdProvider* provider = AdsMaster::FindProviderById((*profile)[i]);
    if (provider != nullptr && provider->IsSupport(AdType::Rewarded) && provider->IsRewardReady()) {
      o_index = i;
      return provider;
    }
  }
  return nullptr;
}
}  // namespace

bool AdsMaster::HasReward() {
  if (!S().settingsLoaded) return false;
  std::size_t index = 0;
  return FindRewardProvider(index) != nullptr;
}

void AdsMaster::ShowReward(RewardedCallBack i_callback) {
  MasterState& s = S();
  if (!s.settingsLoaded) return;
  std::size_t index = 0;
  AdProvider* provider = FindRewardProvider(index);
  // With no video ready the callback hears false at once, and game time and sound are left alone.
  // Interstitial listeners are not told about rewarded results.
  if (provider == nullptr) {
    if (i_callback) i_callback(false);
    return;
  }
  StopTime();
  s.willNotShowAdOnResume = true;
  Logger::Log(" shown by " + std::string(ToString(provider->ID())), "Rewarded");
  provider->ShowReward();
  s.cachedRewardedCallback = std::move(i_callback);
  Reorder(*MutableProfile(AdType::Rewarded), config().rewardedProfileMode, index);
}

// --- banners ---------------------------------------------------------------------------------------

bool AdsMaster::ShowBannerIfLoaded(std::string_view i_key) {
  MasterState& s = S();
  if (!s.settingsLoaded) return false;
  if (s.activedBannerUnit) {
    // False here means that nothing new was shown, not that no banner is up. TryShowBannerSoon
    // therefore also compares the active key before it tries again.
    if (s.activedBannerUnit->key == i_key) return false;
    // Another banner is up: it goes first (not through HideBanner, which would stop the task
    // that may be calling this).
    for (ProviderID id : *MutableProfile(AdType::Banner)) {
      AdProvider* provider = FindProviderById(id);
      if (provider != nullptr && provider->HideBanner(*s.activedBannerUnit)) {
        s.activedBannerUnit.reset();
        // The loop has to end here, since its condition reads the active unit, which has just been
        // emptied.
        break;
      }
    }
  }
  std::vector<ProviderID>* profile = MutableProfile(AdType::Banner);
  for (std::size_t i = 0; i < profile->size(); ++i) {
    AdProvider* provider = FindProviderById((*profile)[i]);
    if (provider == nullptr || !provider->IsSupport(AdType::Banner)) continue;
    std::optional<BannerAdUnit> unit = provider->ShowBanner(i_key);
    if (!unit) continue;
    s.activedBannerUnit = std::move(unit);
    Reorder(*profile, config().bannerProfileMode, i);
    Logger::Log(" shown by " + std::string(ToString(provider->ID())), "Banner");
    return true;
  }
  return false;
}

void AdsMaster::ShowBanner(std::string_view i_key) {
  MasterState& s = S();
  if (!s.settingsLoaded || s.instance == nullptr) return;
  // A new task replaces the running one; its first try is now.
  s.showBannerSoonKey.reset();
  const std::string key(i_key);
  if (TryShowBannerSoon(key)) return;
  // The first try has already failed, so the key is left for Update, which tries again after one
  // second and then once a second until it succeeds or HideBanner clears it.
  s.showBannerSoonKey = key;
  s.showBannerSoonNext = engine::Time::realtimeAsDouble() + 1.0;
}

// Cancels a pending ShowBanner even when no banner is up. The refresh task of ShowBannerAndForget
// goes on and may show a banner again. The unit is forgotten only once a provider confirms that it
// hid it.
void AdsMaster::HideBanner() {
  MasterState& s = S();
  s.showBannerSoonKey.reset();
  if (!s.activedBannerUnit || !s.settingsLoaded) return;
  for (ProviderID id : *MutableProfile(AdType::Banner)) {
    AdProvider* provider = FindProviderById(id);
    if (provider != nullptr && provider->HideBanner(*s.activedBannerUnit)) {
      s.activedBannerUnit.reset();
      return;
    }
  }
}

bool AdsMaster::IsReadyBanner(std::string_view i_key) {
  if (!S().settingsLoaded) return false;
  for (ProviderID id : *MutableProfile(AdType::Banner)) {
    AdProvider* provider = FindProviderById(id);
    if (provider != nullptr && provider->IsSupport(AdType::Banner) && provider->IsBannerReady(i_key)) return true;
  }
  return false;
}

void AdsMaster::ShowBannerAndForget(std::string_view /*i_key*/, float i_waitIfNoAds, float i_timeToRefresh) {
  MasterState& s = S();
  // A second call is ignored while the task runs, so the first call's times stay in force. The
  // task ends only when the state is replaced.
  if (!s.settingsLoaded || s.instance == nullptr || s.globalBannerTask) return;
  s.globalBannerTask = true;
  s.globalBannerStartFrame = engine::Time::frameCount();
  s.globalBannerNext = 0.0;
  s.waitIfNoAds = i_waitIfNoAds;
  s.timeToRefresh = i_timeToRefresh;
}

const std::optional<BannerAdUnit>& AdsMaster::activedBannerUnit() { return S().activedBannerUnit; }

// --- state -----------------------------------------------------------------------------------------

const AdConfig& AdsMaster::config() {
  const MasterState& s = S();
  return s.remoteConfig ? *s.remoteConfig : s.settings.config;
}

const AdsMasterSetting& AdsMaster::settings() { return S().settings; }

const std::optional<AdConfig>& AdsMaster::remoteConfig() { return S().remoteConfig; }

// The preference is set to 0 on the first read, but the value in memory stays 1, so the whole
// first run counts as a first open and the next run does not.
bool AdsMaster::FirstOpen() {
  MasterState& s = S();
  if (s.firstOpen == -1) {
    s.firstOpen = engine::PlayerPrefs::GetInt(KeyFirstOpen, 1);
    if (s.firstOpen == 1) {
      engine::PlayerPrefs::SetInt(KeyFirstOpen, 0);
      engine::PlayerPrefs::Save();
    }
  }
  return s.firstOpen == 1;
}

// Opens once the start delays have passed and then stays open for the run, even if a later
// configuration has longer delays. With delayFromFirstOpen 60 and delayFromStartApp 10, a first
// run allows interstitials from 60 seconds and later runs from 10. A delay of 0 means none.
bool AdsMaster::EnableInterstitial() {
  MasterState& s = S();
  if (s.enableInterstitial) return true;
  const InterstitialLimitation& limit = config().interLimit;
  const double seconds = TimeUtil::SecondsFrom(s.appLaunchTime);
  const bool firstOpenOk = !FirstOpen() || limit.delayFromFirstOpen == 0.f ||
                           seconds >= static_cast<double>(limit.delayFromFirstOpen);
  const bool startOk = limit.delayFromStartApp == 0.f || seconds >= static_cast<double>(limit.delayFromStartApp);
  s.enableInterstitial = firstOpenOk && startOk;
  return s.enableInterstitial;
}

bool AdsMaster::IsAllowedInterstitial(ProviderID i_id) { return Listed(AdType::Interstitial, i_id); }
bool AdsMaster::IsAllowedReward(ProviderID i_id) { return Listed(AdType::Rewarded, i_id); }
bool AdsMaster::IsAllowedBanner(ProviderID i_id) { return Listed(AdType::Banner, i_id); }

const std::vector<ProviderID>* AdsMaster::GetProfileByType(AdType i_type) { return MutableProfile(i_type); }

AdProvider* AdsMaster::FindProviderById(ProviderID i_id) {
  for (AdProvider* provider : S().providers) {
    if (provider->ID() == i_id) return provider;
  }
  return nullptr;
}

const std::vector<AdProvider*>& AdsMaster::Providers() { return S().providers; }

engine::Node* AdsMaster::instanceNode() { return S().node; }

int AdsMaster::skipInterstitialCount() { return S().skipInterstitialCount; }

bool AdsMaster::willNotShowAdOnResume() { return S().willNotShowAdOnResume; }

bool AdsMaster::IsShowingFullScreen() { return S().fullScreen; }

bool AdsMaster::ShowsTestLabel() { return S().settingsLoaded && S().settings.TestMode(); }

// --- loaders' calls --------------------------------------------------------------------------------

void AdsMaster::OnDimissAd(AdType i_type) {
  MasterState& s = S();
  if (i_type == AdType::Interstitial && s.cachedInterstitialCallback) {
    InterstitialCallBack callback = std::move(s.cachedInterstitialCallback);
    s.cachedInterstitialCallback = nullptr;
    callback(ShowAdResult::Shown);
  }
  RestoreTime();
}

void AdsMaster::OnCompletedReward(ProviderID /*i_id*/, bool i_success) {
  MasterState& s = S();
  Logger::Log(i_success ? " watched to the end" : " closed before its end", "Rewarded");
  if (s.cachedRewardedCallback) {
    RewardedCallBack callback = std::move(s.cachedRewardedCallback);
    s.cachedRewardedCallback = nullptr;
    callback(i_success);
  }
  RestoreTime();
}

void AdsMaster::OnApplicationResume() {
  MasterState& s = S();
  if (!s.settingsLoaded || !s.settings.EnableShowAdOnAppResume) return;
  // One resume is swallowed for each time the flag is set, whether or not the ad really paused the
  // application. The flag is left as it is while showing ads on resume is switched off.
  if (s.willNotShowAdOnResume) {
    s.willNotShowAdOnResume = false;  // the pause was our own ad's
    return;
  }
  if (s.resumeGate && !s.resumeGate()) return;
  // The forced path is used, so the time gap, the skip counter and the network check do not apply.
  // With no gate set, the ad may show.
  ShowInterstitialForced(nullptr, s.settings.AppResumeInterstitialKey);
}

void AdsMaster::StopTime() {
  MasterState& s = S();
  // The scale is saved only once. Without this check a second call before the restore would save 0
  // over, say, 1.5, and the game would stay stopped.
  if (s.settings.zeroTimeScale && !s.savedTimeScale) {
    s.savedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.f);
  }
  if (!s.fullScreen) {
    s.fullScreen = true;
    if (s.fullScreenHandler) s.fullScreenHandler(true);
  }
}

// May be called more than once for one ad: after the first call there is no saved scale and no
// full-screen flag, so the handler hears false only once.
void AdsMaster::RestoreTime() {
  MasterState& s = S();
  if (s.savedTimeScale) {
    engine::Time::SetTimeScale(*s.savedTimeScale);
    s.savedTimeScale.reset();
  }
  if (s.fullScreen) {
    s.fullScreen = false;
    if (s.fullScreenHandler) s.fullScreenHandler(false);
  }
}

// --- hooks -------------------------------------------------------------------------------------------

void AdsMaster::SetFullScreenHandler(std::function<void(bool)> i_handler) { S().fullScreenHandler = std::move(i_handler); }

void AdsMaster::SetResumeInterstitialGate(std::function<bool()> i_gate) { S().resumeGate = std::move(i_gate); }

void AdsMaster::Reset() {
  MasterState& s = S();
  // An answer arriving after the reset would otherwise store a configuration in a layer that
  // counts as never started.
  if (s.download != 0) engine::HttpCancel(s.download);
  s = MasterState{};
}

}  // namespace qor::ad
