/*
 * Connects the loader and manager families to rb::TestAdNetwork for the Admob provider.
 * OnIntialize adds three managers to the provider's node, and the provider's other calls are
 * forwarded to them. Banner and interstitial loaders each hold the id of their own ad and receive
 * its events directly. Rewarded loaders instead share a single video kept in State(): each
 * subscribes when it awakes, and every event of the video is broadcast to all of them. The state
 * has no lock, so everything here belongs on the main thread.
 */
#include "ads/admob_provider.hpp"

#include <map>
#include <utility>

#include "ads/logger.hpp"
#include "engine/static_resets.hpp"

namespace qor::ad {

namespace {

constexpr int kProvider = static_cast<int>(ProviderID::Admob);

struct AdmobState {
  std::string appId;
  AdRequest lastRequest;
  // The shared rewarded video.
  rb::TestAdNetwork::AdId video = 0;
  // Ordered by handle, and handles only rise between resets, so subscribers are called in the
  // order in which they subscribed.
  std::map<int, rb::TestAdNetwork::Events> subscribers;
  int nextSubscription = 0;
};

// Built on first use, so it is ready even when code running during static initialization asks for
// it.
AdmobState& State() {
  static AdmobState s_state;
  return s_state;
}

const bool s_reset = engine::StaticResets::Register([] { State() = AdmobState{}; });

// The size may be a number outside the enumeration, taken from a configuration; such a value, for
// example 9, falls past the switch and becomes Banner.
BannerSize ToSdkSize(BannerSize i_size) {
  switch (i_size) {
    case BannerSize::Banner:
    case BannerSize::MediumRectangle:
    case BannerSize::IABBanner:
    case BannerSize::Leaderboard:
    case BannerSize::Smart: return i_size;
  }
  return BannerSize::Banner;
}

BannerPosition ToSdkPosition(BannerPosition i_position) {
  const auto value = static_cast<std::int32_t>(i_position);
  // 0 to 6 are Top to Center; anything else, such as 7 or -1, becomes Center.
  return value >= 0 && value <= 6 ? i_position : BannerPosition::Center;
}

// Calls one event of every subscriber (a handler may unsubscribe others).
template <class Pick>
void Broadcast(Pick i_pick) {
  // The handles of the moment, in a list kept between calls (taken out while it is walked: a
  // handler may broadcast too).
  static std::vector<int> s_handles;
  // A nested broadcast of the same event finds the kept list empty and fills its own, so the outer
  // walk is undisturbed.
  std::vector<int> handles = std::move(s_handles);
  handles.clear();
  // Walking a copy of the handles keeps the loop valid when a handler changes the map. Someone who
  // subscribes during the walk is first called at the next event.
  for (const auto& [handle, events] : State().subscribers) handles.push_back(handle);
  for (int handle : handles) {
    // Looked up again because an earlier handler may have removed this subscriber.
    auto it = State().subscribers.find(handle);
    if (it == State().subscribers.end()) continue;
    i_pick(it->second);
  }
  handles.clear();
  // Clearing keeps the capacity, so the larger of the two buffers is saved for the next call.
  if (s_handles.capacity() < handles.capacity()) s_handles = std::move(handles);
}

}  // namespace

// --- the shared rewarded video ------------------------------------------------------------

int RewardBasedVideoAd::Subscribe(rb::TestAdNetwork::Events i_events) {
  (void)s_reset;
  // Incremented before use, so the first handle is 1.
  const int handle = ++State().nextSubscription;
  State().subscribers.emplace(handle, std::move(i_events));
  return handle;
}

void RewardBasedVideoAd::Unsubscribe(int i_handle) { State().subscribers.erase(i_handle); }

void RewardBasedVideoAd::LoadAd(const AdRequest& i_request, std::string_view i_unitId) {
  AdmobState& s = State();
  s.lastRequest = i_request;
  // The dropped request gets no answer of its own; the timeout that RewardedLoader::SendRequest
  // starts afterwards makes the loader ask again.
  if (rb::TestAdNetwork::StateOf(s.video) == rb::TestAdNetwork::STATE::SHOWING) {
    return;  // the video on screen is not replaced
  }
  rb::TestAdNetwork::Destroy(s.video);
  rb::TestAdNetwork::Events events;
  // The callbacks look up the subscribers when the event happens, so a loader that subscribed
  // after this request hears its answer too.
  events.loaded = [] { Broadcast([](rb::TestAdNetwork::Events& e) { if (e.loaded) e.loaded(); }); };
  events.failed = [](const std::string& i_reason) {
    Broadcast([&](rb::TestAdNetwork::Events& e) { if (e.failed) e.failed(i_reason); });
  };
  events.rewarded = [] { Broadcast([](rb::TestAdNetwork::Events& e) { if (e.rewarded) e.rewarded(); }); };
  events.closed = [] { Broadcast([](rb::TestAdNetwork::Events& e) { if (e.closed) e.closed(); }); };
  s.video = rb::TestAdNetwork::Create(kProvider, rb::TestAdNetwork::FORMAT::REWARDED, i_unitId, std::move(events));
  rb::TestAdNetwork::Load(s.video);
}

bool RewardBasedVideoAd::IsLoaded() { return rb::TestAdNetwork::IsLoaded(State().video); }

void RewardBasedVideoAd::Show() { rb::TestAdNetwork::Show(State().video); }

void RewardBasedVideoAd::Reset() { State() = AdmobState{}; }

// --- banner --------------------------------------------------------------------------------

void AdmobBannerLoader::Init(const AdmobBannerUnit& i_adUnit, float i_delay) {
  // Converted before the request is scheduled; every later request for this unit reuses both
  // values.
  _admobSize = ToSdkSize(i_adUnit.size);
  _admobPosition = ToSdkPosition(i_adUnit.position);
  BannerLoader<AdmobBannerUnit>::Init(i_adUnit, i_delay);
}

void AdmobBannerLoader::OnSendRequest() {
  rb::TestAdNetwork::Events events;
  events.loaded = [this] { DidLoadedAdView(); };
  events.failed = [this](const std::string&) { DidFailedAdview(); };
  rb::TestAdNetwork::BannerLayout layout;
  layout.position = static_cast<int>(_admobPosition);
  layout.size = static_cast<int>(_admobSize);
  // SendRequest has already disposed the previous ad, so no id is lost here. The new one is stored
  // before Load, so that a failure handler disposes the right ad.
  _bannerView = rb::TestAdNetwork::Create(kProvider, rb::TestAdNetwork::FORMAT::BANNER,
                                          AdmobProvider::UnitIdFor(AdType::Banner, AdUnit.AdId()), std::move(events),
                                          layout);
  State().lastRequest = AdmobProvider::CreateAdRequest();
  rb::TestAdNetwork::Load(_bannerView);
  // A loaded banner stays out of sight until it is shown.
  rb::TestAdNetwork::Hide(_bannerView);
}

void AdmobBannerLoader::OnShow() { rb::TestAdNetwork::Show(_bannerView); }

void AdmobBannerLoader::OnDisposeAd() {
  // 0 means no ad. After a failure the ad is disposed at once and SendRequest disposes again
  // later; the second call stops here.
  if (_bannerView == 0) return;
  rb::TestAdNetwork::Destroy(_bannerView);
  _bannerView = 0;
}

// --- interstitial ----------------------------------------------------------------------------

void AdmobInterstitialLoader::OnSendRequest() {
  rb::TestAdNetwork::Events events;
  events.loaded = [this] { DidLoadedAd(); };
  events.failed = [this](const std::string&) { DidFailedAd(); };
  // Closing reports to AdsMaster and requests the next ad, which destroys this one and replaces
  // its id.
  events.closed = [this] { DidCloseAd(); };
  interstitial = rb::TestAdNetwork::Create(kProvider, rb::TestAdNetwork::FORMAT::INTERSTITIAL,
                                           AdmobProvider::UnitIdFor(AdType::Interstitial, AdUnit.AdId()),
                                           std::move(events));
  State().lastRequest = AdmobProvider::CreateAdRequest();
  rb::TestAdNetwork::Load(interstitial);
}

void AdmobInterstitialLoader::OnShow() {
  if (interstitial != 0) rb::TestAdNetwork::Show(interstitial);
}

void AdmobInterstitialLoader::OnDisposeAd() {
  if (interstitial == 0) return;
  rb::TestAdNetwork::Destroy(interstitial);
  interstitial = 0;
}

// --- rewarded --------------------------------------------------------------------------------

void AdmobRewardedLoader::OnAwake() {
  // Subscribed once for the loader's life, because the video behind the events is replaced by each
  // LoadAd that goes through.
  rb::TestAdNetwork::Events events;
  events.loaded = [this] { DidLoaded(); };
  events.failed = [this](const std::string&) { DidFailedToLoad(); };
  // Every loader gets this mark, but only the one that showed the video reports it; Show clears
  // the mark beforehand.
  events.rewarded = [this] { DidCompleted(); };
  events.closed = [this] {
    // All loaders hear the closing. With three units, this check makes one loader report the
    // reward instead of three.
    if (!_isShowing) return;
    _isShowing = false;
    DidClosed();
  };
  _subscription = RewardBasedVideoAd::Subscribe(std::move(events));
}

void AdmobRewardedLoader::OnDestroy() { RewardBasedVideoAd::Unsubscribe(_subscription); }

void AdmobRewardedLoader::OnSendRequest() {
  RewardBasedVideoAd::LoadAd(AdmobProvider::CreateAdRequest(), AdmobProvider::UnitIdFor(AdType::Rewarded, AdUnit.AdId()));
}

void AdmobRewardedLoader::OnShow() {
  // Set before the video starts, so that its closing is recognised however soon it comes.
  _isShowing = true;
  RewardBasedVideoAd::Show();
}

// --- provider --------------------------------------------------------------------------------

void AdmobProvider::OnIntialize() {
  const std::string& appId = AdsMaster::config().admob.appId;
  // An empty id leaves the recorded one unchanged; the managers are added either way.
  if (!appId.empty()) {
    State().appId = appId;
    Logger::Log(" started with the application id " + appId, "Admob");
  }
  interstitialManager = node()->AddComponent<AdmobInterstitialManager>();
  bannerManager = node()->AddComponent<AdmobBannerManager>();
  rewardedManager = node()->AddComponent<AdmobRewardedManager>();
}

bool AdmobProvider::IsLoadedInterstitial(std::string_view i_key) {
  // Without a manager the answer is the same as when no ad is ready.
  return interstitialManager != nullptr && interstitialManager->IsLoaded(i_key);
}

void AdmobProvider::ShowInterstitial(std::string_view i_key) {
  if (interstitialManager != nullptr) interstitialManager->Show(i_key);
}

std::optional<BannerAdUnit> AdmobProvider::ShowBanner(std::string_view i_key) {
  return bannerManager != nullptr ? bannerManager->ShowBanner(i_key) : std::nullopt;
}

bool AdmobProvider::IsBannerReady(std::string_view i_key) { return bannerManager != nullptr && bannerManager->IsLoaded(i_key); }

bool AdmobProvider::HideBanner(const BannerAdUnit& i_activedBanner) {
  return bannerManager != nullptr && bannerManager->HideBanner(i_activedBanner);
}

bool AdmobProvider::IsRewardReady() { return rewardedManager != nullptr && rewardedManager->IsLoaded(""); }

void AdmobProvider::ShowReward() {
  if (rewardedManager != nullptr) rewardedManager->Show("");
}

AdRequest AdmobProvider::CreateAdRequest() {
  AdRequest request;
  if (AdsMaster::settings().admobDebug) request.testDevices = {kEmulatorDevice, kTestDeviceId};
  return request;
}

// Test ids replace the configured one only when both settings are on; admobDebug alone still gives
// the configured id. That result is a view into i_configuredId, so the string must outlive its
// use, as it does when both appear in one call expression.
std::string_view AdmobProvider::UnitIdFor(AdType i_format, const std::string& i_configuredId) {
  const AdsMasterSetting& settings = AdsMaster::settings();
  if (!settings.admobDebug || !settings.useAdmobTestAds) return i_configuredId;
  switch (i_format) {
    case AdType::Banner: return BannerTestId;
    case AdType::Interstitial: return InterstitialTestId;
    case AdType::Rewarded: return RewardedTestId;
  }
  return i_configuredId;
}

const std::string& AdmobProvider::initializedAppId() { return State().appId; }

// Shared by all three kinds of ad: the reference shows whichever request was recorded last, and
// changes with the next one.
const AdRequest& AdmobProvider::lastRequest() { return State().lastRequest; }

}  // namespace qor::ad
