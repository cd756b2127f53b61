#pragma once
// UITestAds: the window's face of the test ad network. It shows what the network has on
// screen: a banner strip at its position and size, an interstitial over the whole screen
// whose close button appears after a few seconds, a rewarded video with its countdown (a
// close before the end gives no reward), each labelled "Test Ads"; and the facade's own
// "Test Ads" corner label in test mode. While it is installed the network waits for the
// player to close a full-screen ad; without it (headless, tests) ads play out on their own.
#include <cstdint>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class UITestAds : public engine::Behaviour {
 public:
  // In front of every screen and popup.
  static constexpr int kSortOrder = 2000;
  // Seconds an interstitial shows before it can be closed.
  static constexpr float kCloseAfter = 3.f;

  // A kept canvas with the view; attaches it as the network's viewer. Once per process.
  static UITestAds* Install();
  // The banner's rect size in canvas units for an ad-SDK size number (2 units a point,
  // never wider than the canvas).
  static engine::Vec2 BannerSize(int i_size);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnClickClose();

  engine::Node* _banner = nullptr;
  engine::ui::Text* _bannerText = nullptr;
  engine::Node* _fullScreen = nullptr;
  engine::ui::Text* _title = nullptr;
  engine::ui::Text* _kind = nullptr;
  engine::ui::Text* _countdown = nullptr;
  engine::ui::Button* _close = nullptr;
  engine::ui::Text* _testLabel = nullptr;
  // The full-screen ad shown now (0: none).
  std::uint64_t _shown = 0;
};

}  // namespace rb
