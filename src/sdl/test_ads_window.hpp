#pragma once
// The test ads in the window: the view of the test ad network (ui/ui_test_ads) and the
// sound that stops while a full-screen ad is up and goes on after it.
namespace rb::sdl {

// Once per session, after the game's wiring.
void InstallTestAdsWindow();

}  // namespace rb::sdl
