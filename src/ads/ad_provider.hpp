#pragma once
// AdProvider: the facade's view of one ad network. The base answers "nothing" to
// everything; a network's adapter overrides what it serves.
#include <optional>
#include <string_view>

#include "ads/ad_config.hpp"
#include "ads/ad_types.hpp"
#include "engine/behaviour.hpp"

namespace qor::ad {

class AdProvider : public engine::Behaviour {
 public:
  virtual ProviderID ID() const = 0;
  // Starts the network.
  virtual void OnIntialize() {}
  virtual bool IsLoadedInterstitial(std::string_view /*i_key*/) { return false; }
  virtual void ShowInterstitial(std::string_view /*i_key*/) {}
  virtual std::optional<BannerAdUnit> ShowBanner(std::string_view /*i_key*/) { return std::nullopt; }
  virtual bool IsBannerReady(std::string_view /*i_key*/) { return false; }
  virtual bool HideBanner(const BannerAdUnit& /*i_activedBanner*/) { return false; }
  virtual bool IsRewardReady() { return false; }
  virtual void ShowReward() {}

  // Runs OnIntialize when this provider serves a kind for which the profile lists it.
  void Initialize();
  bool IsSupport(AdType i_type) const { return ProvidersConfig::IsSupport(ID(), i_type); }
  bool initialized() const { return _initialized; }

 private:
  bool _initialized = false;
};

}  // namespace qor::ad
