#pragma once
// The manager families: one per network and kind. When created a manager makes one loader
// per configured unit (on a child object named after the unit's key), staggered in time so
// the network is not asked for everything at once; it finds a ready loader for a key (keys
// compare exactly, an absent key is the empty key) and moves the one used to the end, so
// units with the same key take turns.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_config.hpp"
#include "ads/ad_types.hpp"
#include "ads/ads_master.hpp"
#include "ads/list_extension.hpp"
#include "engine/behaviour.hpp"
#include "engine/node.hpp"
#include "engine/world.hpp"

namespace qor::ad {

namespace detail {

// Creates the loaders of a manager: unit i (skipped units count too) starts after
// i * i_period + i_first seconds.
template <class AdUnit, class Loader>
void CreateLoaders(engine::Behaviour& i_manager, const std::vector<AdUnit>& i_units, float i_period, float i_first,
                   std::vector<Loader*>& o_loaders) {
  for (std::size_t i = 0; i < i_units.size(); ++i) {
    const AdUnit& unit = i_units[i];
    if (unit.androidAdId.empty()) continue;
    engine::Node* child = i_manager.node()->world().CreateNode(unit.key, i_manager.node());
    Loader* loader = child->AddComponent<Loader>();
    loader->Init(unit, static_cast<float>(i) * i_period + i_first);
    o_loaders.push_back(loader);
  }
}

template <class Loader>
Loader* FindReady(const std::vector<Loader*>& i_loaders, std::string_view i_key, std::size_t& o_index) {
  for (std::size_t i = 0; i < i_loaders.size(); ++i) {
    if (i_loaders[i]->AdUnit.key == i_key && i_loaders[i]->IsLoaded) {
      o_index = i;
      return i_loaders[i];
    }
  }
  return nullptr;
}

}  // namespace detail

template <class AdUnit, class Loader>
class InterstitialManager : public engine::Behaviour {
 public:
  std::vector<AdUnit> adUnits;
  std::vector<Loader*> loaders;

  virtual ProviderID providerId() const = 0;
  virtual std::vector<AdUnit> GetAdUnitsFromConfigs() const = 0;

  void Awake() override {
    if (!AdsMaster::IsAllowedInterstitial(providerId())) return;
    adUnits = GetAdUnitsFromConfigs();
    detail::CreateLoaders(*this, adUnits, Constants::InterstitialLoadingPeriod, 0.f, loaders);
  }

  Loader* FindReadyLoader(std::string_view i_key) const {
    std::size_t index = 0;
    return detail::FindReady(loaders, i_key, index);
  }
  bool IsLoaded(std::string_view i_key) const { return FindReadyLoader(i_key) != nullptr; }
  void Show(std::string_view i_key) {
    std::size_t index = 0;
    Loader* loader = detail::FindReady(loaders, i_key, index);
    if (loader == nullptr) return;
    loader->Show();
    ListExtension::MoveToLast(loaders, index);
  }
};

template <class AdUnit, class Loader>
class RewardedManager : public engine::Behaviour {
 public:
  std::vector<AdUnit> adUnits;
  std::vector<Loader*> loaders;

  virtual ProviderID providerId() const = 0;
  virtual std::vector<AdUnit> GetAdUnitsFromConfigs() const = 0;

  void Awake() override {
    if (!AdsMaster::IsAllowedReward(providerId())) return;
    adUnits = GetAdUnitsFromConfigs();
    detail::CreateLoaders(*this, adUnits, Constants::RewardedLoadingPeriod, Constants::FirstRewardedLoadingDelay,
                          loaders);
  }

  Loader* FindReadyLoader(std::string_view i_key) const {
    std::size_t index = 0;
    return detail::FindReady(loaders, i_key, index);
  }
  bool IsLoaded(std::string_view i_key) const { return FindReadyLoader(i_key) != nullptr; }
  void Show(std::string_view i_key) {
    std::size_t index = 0;
    Loader* loader = detail::FindReady(loaders, i_key, index);
    if (loader == nullptr) return;
    loader->Show();
    ListExtension::MoveToLast(loaders, index);
  }
};

template <class AdUnit, class Loader>
class BannerManager : public engine::Behaviour {
 public:
  std::vector<AdUnit> adUnits;
  std::vector<Loader*> loaders;

  virtual ProviderID providerId() const = 0;
  virtual std::vector<AdUnit> GetAdUnitsFromConfigs() const = 0;

  void Awake() override {
    if (!AdsMaster::IsAllowedBanner(providerId())) return;
    adUnits = GetAdUnitsFromConfigs();
    detail::CreateLoaders(*this, adUnits, Constants::BannerLoadingPeriod, Constants::FirstBannerLoadingDelay, loaders);
  }

  bool IsLoaded(std::string_view i_key) const {
    std::size_t index = 0;
    return detail::FindReady(loaders, i_key, index) != nullptr;
  }

  std::optional<BannerAdUnit> ShowBanner(std::string_view i_key) {
    if (!AdsMaster::IsAllowedBanner(providerId())) return std::nullopt;
    std::size_t index = 0;
    Loader* loader = detail::FindReady(loaders, i_key, index);
    if (loader == nullptr) return std::nullopt;
    loader->Show();
    ListExtension::MoveToLast(loaders, index);
    return static_cast<const BannerAdUnit&>(loader->AdUnit);
  }

  // Hides the visible banner of the unit's key; its loader is replaced by a new one that
  // asks again on the next frame. True whenever a visible banner was found.
  bool HideBanner(const BannerAdUnit& i_adUnit) {
    for (std::size_t i = 0; i < loaders.size(); ++i) {
      Loader* loader = loaders[i];
      if (loader->AdUnit.key != i_adUnit.key || !loader->IsVisible) continue;
      if (loader->Hide()) {
        const AdUnit unit = loader->AdUnit;
        loaders.erase(loaders.begin() + static_cast<std::ptrdiff_t>(i));
        engine::World::Destroy(loader->node());
        engine::Node* child = node()->world().CreateNode(unit.key, node());
        Loader* replacement = child->AddComponent<Loader>();
        replacement->Init(unit, 0.f);
        loaders.push_back(replacement);
      }
      return true;
    }
    return false;
  }
};

}  // namespace qor::ad
