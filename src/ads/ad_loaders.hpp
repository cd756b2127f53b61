#pragma once
// The loader families. A loader keeps one ad of its unit ready: it requests it, waits for
// the network's answer, asks again after a failure (waitForFailedRequest) or when no answer
// comes (requestTimeOut; interstitials and videos), replaces a ready ad that grew old
// (adExpiration), shows it when asked and requests the next one once it is closed. The
// durations are those of the configuration in force when the loader is created. An adapter
// derives a loader and fills in the hooks; the network's answers must reach it on the main
// thread. Timers run on game time. (No coroutines here: the fuzz build instruments this
// library, and clang cannot instrument coroutines.)
#include <string>

#include "ads/ad_config.hpp"
#include "ads/ad_types.hpp"
#include "ads/ads_master.hpp"
#include "engine/behaviour.hpp"
#include "engine/time.hpp"

namespace qor::ad {

template <class T>
class BannerLoader : public engine::Behaviour {
 public:
  bool IsLoaded = false;
  bool IsVisible = false;
  T AdUnit{};

  void Awake() override { _waitForResend = AdsMaster::config().waitForFailedRequest; }
  void OnDestroy() override { DisposeAd(); }
  // A request asked for "on the next frame" goes out here.
  void Update() override {
    if (_requestFrame >= 0 && engine::Time::frameCount() > _requestFrame) {
      _requestFrame = -1;
      SendRequest();
    }
  }

  virtual void Init(const T& i_adUnit, float i_delay) {
    AdUnit = i_adUnit;
    if (i_delay <= 0.f) {
      _requestFrame = engine::Time::frameCount();
    } else {
      Invoke(&BannerLoader::SendRequest, i_delay);
    }
  }

  void SendRequest() {
    IsLoaded = false;
    DisposeAd();
    OnSendRequest();
  }
  void DisposeAd() { OnDisposeAd(); }

  void Show() {
    if (!IsLoaded || IsVisible) return;
    OnShow();
    IsLoaded = false;
    IsVisible = true;
  }
  bool Hide() { return OnHide(); }

  // --- the network's answers -------------------------------------------------------------
  void DidLoadedAdView() { IsLoaded = true; }
  void DidFailedAdview() {
    DisposeAd();
    Invoke(&BannerLoader::SendRequest, _waitForResend);
  }

  float waitForResend() const { return _waitForResend; }

 protected:
  virtual void OnShow() {}
  virtual bool OnHide() { return false; }
  virtual void OnSendRequest() {}
  virtual void OnDisposeAd() {}

 private:
  // The frame in which a request for the next frame was made (-1: none).
  int _requestFrame = -1;

  float _waitForResend = 60.f;
};

template <class T>
class InterstitialAdLoader : public engine::Behaviour {
 public:
  T AdUnit{};
  bool IsLoaded = false;
  float waitForResend = 60.f;
  float waitForTimeout = 180.f;
  float waitForExpiredAdTime = 3000.f;

  void Awake() override {
    const AdConfig& config = AdsMaster::config();
    waitForResend = config.waitForFailedRequest;
    waitForTimeout = config.requestTimeOut;
    waitForExpiredAdTime = config.adExpiration;
  }
  // A request asked for "on the next frame" goes out here.
  void Update() override {
    if (_requestFrame >= 0 && engine::Time::frameCount() > _requestFrame) {
      _requestFrame = -1;
      SendRequest();
    }
  }

  void Init(const T& i_adUnit, float i_delay) {
    AdUnit = i_adUnit;
    if (i_delay == 0.f) {
      _requestFrame = engine::Time::frameCount();
    } else {
      Invoke(&InterstitialAdLoader::SendRequest, i_delay);
    }
  }

  void SendRequest() {
    DisposeAd();
    OnSendRequest();
    CancelInvoke(&InterstitialAdLoader::OnRequestTimeout);
    Invoke(&InterstitialAdLoader::OnRequestTimeout, waitForTimeout);
  }
  void DisposeAd() {
    IsLoaded = false;
    OnDisposeAd();
  }
  void Show() {
    if (!IsLoaded) return;
    IsLoaded = false;
    CancelInvoke(&InterstitialAdLoader::OnAdExpired);
    OnShow();
  }

  // --- the network's answers -------------------------------------------------------------
  void DidLoadedAd() {
    IsLoaded = true;
    CancelInvoke(&InterstitialAdLoader::OnRequestTimeout);
    CancelInvoke(&InterstitialAdLoader::OnAdExpired);
    Invoke(&InterstitialAdLoader::OnAdExpired, waitForExpiredAdTime);
  }
  void DidFailedAd() {
    CancelInvoke(&InterstitialAdLoader::OnRequestTimeout);
    DisposeAd();
    Invoke(&InterstitialAdLoader::SendRequest, waitForResend);
  }
  void DidCloseAd() {
    AdsMaster::OnDimissAd(AdType::Interstitial);
    SendRequest();
  }

  // waitForTimeoutTask and waitForExpiredAdTimeTask are running.
  bool waitForTimeoutTask() const { return IsInvoking(&InterstitialAdLoader::OnRequestTimeout); }
  bool waitForExpiredAdTimeTask() const { return IsInvoking(&InterstitialAdLoader::OnAdExpired); }

 protected:
  virtual void OnDisposeAd() {}
  virtual void OnSendRequest() {}
  virtual void OnShow() {}

 private:
  void OnRequestTimeout() { SendRequest(); }
  void OnAdExpired() { SendRequest(); }
  // The frame in which a request for the next frame was made (-1: none).
  int _requestFrame = -1;
};

template <class T>
class RewardedLoader : public engine::Behaviour {
 public:
  T AdUnit{};
  bool IsLoaded = false;
  float waitForResend = 60.f;
  float waitForTimeout = 180.f;
  float waitForExpiredAdTime = 3000.f;
  bool isCompleted = false;

  virtual ProviderID providerId() const = 0;

  void Awake() override {
    const AdConfig& config = AdsMaster::config();
    waitForResend = config.waitForFailedRequest;
    waitForTimeout = config.requestTimeOut;
    waitForExpiredAdTime = config.adExpiration;
    OnAwake();
  }
  // A request asked for "on the next frame" goes out here.
  void Update() override {
    if (_requestFrame >= 0 && engine::Time::frameCount() > _requestFrame) {
      _requestFrame = -1;
      SendRequest();
    }
  }

  void Init(const T& i_adUnit, float i_delay) {
    AdUnit = i_adUnit;
    if (i_delay == 0.f) {
      _requestFrame = engine::Time::frameCount();
    } else {
      Invoke(&RewardedLoader::SendRequest, i_delay);
    }
  }

  void SendRequest() {
    DisposeAd();
    OnSendRequest();
    CancelInvoke(&RewardedLoader::OnRequestTimeout);
    Invoke(&RewardedLoader::OnRequestTimeout, waitForTimeout);
  }
  // A loaded video stays ready while its replacement is asked for.
  void DisposeAd() { OnDisposeAd(); }
  void Show() {
    if (!IsLoaded) return;
    CancelInvoke(&RewardedLoader::OnAdExpired);
    IsLoaded = false;
    isCompleted = false;
    OnShow();
  }

  // --- the network's answers -------------------------------------------------------------
  void DidLoaded() {
    IsLoaded = true;
    CancelInvoke(&RewardedLoader::OnRequestTimeout);
    CancelInvoke(&RewardedLoader::OnAdExpired);
    Invoke(&RewardedLoader::OnAdExpired, waitForExpiredAdTime);
  }
  void DidFailedToLoad() {
    CancelInvoke(&RewardedLoader::OnRequestTimeout);
    DisposeAd();
    Invoke(&RewardedLoader::SendRequest, waitForResend);
  }
  void DidCompleted() { isCompleted = true; }
  void DidClosed() {
    AdsMaster::OnCompletedReward(providerId(), isCompleted);
    SendRequest();
  }

  bool waitForTimeoutTask() const { return IsInvoking(&RewardedLoader::OnRequestTimeout); }
  bool waitForExpiredAdTimeTask() const { return IsInvoking(&RewardedLoader::OnAdExpired); }

 protected:
  virtual void OnAwake() {}
  virtual void OnShow() {}
  virtual void OnSendRequest() {}
  virtual void OnDisposeAd() {}

 private:
  void OnRequestTimeout() { SendRequest(); }
  void OnAdExpired() { SendRequest(); }
  // The frame in which a request for the next frame was made (-1: none).
  int _requestFrame = -1;
};

}  // namespace qor::ad
