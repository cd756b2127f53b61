#include "sdl/test_ads_window.hpp"

#include "ads/ads_master.hpp"
#include "sdl/sdl_audio_device.hpp"
#include "ui/ui_test_ads.hpp"

namespace rb::sdl {

void InstallTestAdsWindow() {
  UITestAds::Install();
  // Every sound holds its place while the ad plays (game time is stopped too).
  qor::ad::AdsMaster::SetFullScreenHandler([](bool i_showing) {
    if (SdlAudioDevice* sound = SdlAudioDevice::Opened()) sound->SetPaused(i_showing);
  });
}

}  // namespace rb::sdl
