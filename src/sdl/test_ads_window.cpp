#include "sdl/test_ads_window.hpp"

#include <SDL_mixer.h>

#include "ads/ads_master.hpp"
#include "ui/ui_test_ads.hpp"

namespace rb::sdl {

void InstallTestAdsWindow() {
  UITestAds::Install();
  // Every mixer channel holds its place while the ad plays (game time is stopped too).
  qor::ad::AdsMaster::SetFullScreenHandler([](bool i_showing) {
    if (i_showing) {
      Mix_Pause(-1);
    } else {
      Mix_Resume(-1);
    }
  });
}

}  // namespace rb::sdl
