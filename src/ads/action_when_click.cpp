/*
 * Ties a button's click to one ad call. Awake registers OnClick with the Button on the same node,
 * a click picks the AdsMaster call from action, and OnDestroy undoes the registration. Without a
 * Button nothing is registered.
 */
#include "ads/action_when_click.hpp"

#include "ads/ads_master.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"

namespace qor::ad {

void ActionWhenClick::Awake() {
  if (auto* button = node()->GetComponent<engine::ui::Button>()) button->onClick.Add<&ActionWhenClick::OnClick>(this);
}

void ActionWhenClick::OnDestroy() {
  if (auto* button = node()->GetComponent<engine::ui::Button>()) button->onClick.Remove<&ActionWhenClick::OnClick>(this);
}

void ActionWhenClick::OnClick() {
  switch (action) {
    case Action::ShowInterstitial: AdsMaster::ShowInterstitial(nullptr, key); break;
    case Action::ShowBanner: AdsMaster::ShowBannerIfLoaded(key); break;
    case Action::HideBanner: AdsMaster::HideBanner(); break;
  }
}

}  // namespace qor::ad
