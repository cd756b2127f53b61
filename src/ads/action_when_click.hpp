#pragma once
// ActionWhenClick: put on a button's object, a click shows an interstitial, shows a loaded
// banner or hides the banner.
#include <string>

#include "ads/ad_types.hpp"
#include "engine/behaviour.hpp"

namespace qor::ad {

class ActionWhenClick : public engine::Behaviour {
 public:
  Action action = Action::ShowInterstitial;
  std::string key;

  void Awake() override;
  void OnDestroy() override;
  void OnClick();
};

}  // namespace qor::ad
