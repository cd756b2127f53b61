/*
 * Starts a network once, as soon as it serves at least one kind of ad for which AdsMaster allows
 * it.
 */
#include "ads/ad_provider.hpp"

#include "ads/ads_master.hpp"

namespace qor::ad {

void AdProvider::Initialize() {
  const ProviderID id = ID();
  const bool wanted = (IsSupport(AdType::Interstitial) && AdsMaster::IsAllowedInterstitial(id)) ||
                      (IsSupport(AdType::Rewarded) && AdsMaster::IsAllowedReward(id)) ||
                      (IsSupport(AdType::Banner) && AdsMaster::IsAllowedBanner(id));
  if (!wanted || _initialized) return;
  // Set first, so a call made from inside OnIntialize returns early.
  _initialized = true;
  OnIntialize();
}

}  // namespace qor::ad
