/*
 * Builds one canvas that outlives scene changes and then copies the test network's state onto it
 * once a frame. Awake makes the banner strip, the full-screen cover and the corner label, all
 * hidden, and then tells the network that a viewer is there. LateUpdate asks the network what is
 * showing and switches, places and labels those nodes to match. Nothing is remembered between
 * frames but the id in _shown, which the close button hands back to the network.
 */
#include "ui/ui_test_ads.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ads_master.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "services/test_ad_network.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;
using engine::Vec2;

std::string Term(const char* i_term) { return engine::Localization::Get(i_term); }

// Replaces the first "{0}" and leaves later ones; a text without the mark comes back unchanged. "a
// {0} b" with "5" gives "a 5 b".
std::string Format(std::string i_text, const std::string& i_value) {
  const std::size_t at = i_text.find("{0}");
  if (at != std::string::npos) i_text.replace(at, 3, i_value);
  return i_text;
}

// Anchor and pivot of a banner position (ad-SDK numbers; unknown: centre).
Vec2 BannerAnchor(int i_position) {
  // The y axis points up, so 1 is the top edge: 0 is top centre, 5 is bottom right.
  switch (i_position) {
    case 0: return {0.5f, 1.f};
    case 1: return {0.5f, 0.f};
    case 2: return {0.f, 1.f};
    case 3: return {1.f, 1.f};
    case 4: return {0.f, 0.f};
    case 5: return {1.f, 0.f};
    default: return {0.5f, 0.5f};
  }
}

// Called every frame from LateUpdate, so a node already in the wanted state is left alone.
void SetActive(engine::Node* i_node, bool i_active) {
  if (i_node != nullptr && i_node->activeSelf() != i_active) i_node->SetActive(i_active);
}

}  // namespace

// A view that is already there is returned as it is, so a second call builds no second canvas.
UITestAds* UITestAds::Install() {
  if (UITestAds* existing = engine::World::FindObjectOfType<UITestAds>(true)) return existing;
  engine::Node* canvas = uiw::NewCanvas("TestAdsCanvas", kSortOrder);
  engine::World::DontDestroyOnLoad(canvas);
  return canvas->AddComponent<UITestAds>();
}

// Doubles the points and then caps the width alone: size 3 is 728 x 90, doubled to 1456 x 180, and
// comes out as 720 x 180. Unlisted numbers use 320 x 50, giving 640 x 100.
Vec2 UITestAds::BannerSize(int i_size) {
  Vec2 points{320.f, 50.f};
  switch (i_size) {
    case 1: points = {300.f, 250.f}; break;
    case 2: points = {468.f, 60.f}; break;
    case 3: points = {728.f, 90.f}; break;
    case 4: points = {360.f, 50.f}; break;  // the full width
    default: break;
  }
  return {std::min(points.x * 2.f, 720.f), points.y * 2.f};
}

void UITestAds::Awake() {
  engine::Node* root = node();
  const Color ink{1.f, 1.f, 1.f, 1.f};

  // Starting values; LateUpdate sets anchor, pivot and size again whenever a banner shows.
  _banner = uiw::Child(root, "Banner", {0.5f, 0.f}, {0.5f, 0.f}, {}, BannerSize(4));
  uiw::AddImage(_banner, "", {0.16f, 0.2f, 0.3f, 0.95f});
  _bannerText = uiw::AddText(uiw::Fill(_banner, "Text"), 26, ink);
  _banner->SetActive(false);

  _fullScreen = uiw::Fill(root, "FullScreen");
  uiw::AddImage(_fullScreen, "", {0.05f, 0.06f, 0.1f, 0.97f});  // catches every tap under it
  _title = uiw::AddText(uiw::Centred(_fullScreen, "Title", {0.f, 200.f}, {680.f, 120.f}), 72, {1.f, 0.8f, 0.3f, 1.f},
                        Term("Ads/TEST_ADS"));
  _kind = uiw::AddText(uiw::Centred(_fullScreen, "Kind", {0.f, 80.f}, {680.f, 60.f}), 40, ink);
  _countdown = uiw::AddText(uiw::Centred(_fullScreen, "Countdown", {0.f, -60.f}, {680.f, 60.f}), 36, ink);
  engine::Node* close = uiw::Child(_fullScreen, "Close", {1.f, 1.f}, {1.f, 1.f}, {-60.f, -60.f}, {88.f, 88.f});
  _close = uiw::AddButton(close, "", {0.85f, 0.85f, 0.9f, 1.f}, "X", 44);
  _close->onClick.Add<&UITestAds::OnClickClose>(this);
  _fullScreen->SetActive(false);

  // The position is that of the label's centre, so half the width and height are added to its left
  // and bottom edges: left 10 and width 100 would give x = 60.
  engine::Node* label = uiw::Child(root, "TestLabel", {0.f, 0.f}, {0.f, 0.f},
                                   {qor::ad::AdsMaster::kTestLabelX + qor::ad::AdsMaster::kTestLabelWidth * 0.5f,
                                    qor::ad::AdsMaster::kTestLabelBottom + qor::ad::AdsMaster::kTestLabelHeight * 0.5f},
                                   {qor::ad::AdsMaster::kTestLabelWidth, qor::ad::AdsMaster::kTestLabelHeight});
  _testLabel = uiw::AddText(label, qor::ad::AdsMaster::kTestLabelFontSize, ink, Term("Ads/TEST_ADS"));
  // AddText centres its text; this makes it start at the label's left edge.
  _testLabel->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  label->SetActive(false);

  // Comes last, so the network starts to rely on a viewer when the widgets are already built.
  TestAdNetwork::SetViewerAttached(true);
}

// Without this the network would go on waiting for a close that no button can send.
void UITestAds::OnDestroy() { TestAdNetwork::SetViewerAttached(false); }

void UITestAds::LateUpdate() {
  // The two pointers below point into this local list, so they must not outlive the call; that is
  // why _shown keeps an id.
  const std::vector<TestAdNetwork::AdView> showing = TestAdNetwork::Showing();
  const TestAdNetwork::AdView* banner = nullptr;
  const TestAdNetwork::AdView* full = nullptr;
  for (const TestAdNetwork::AdView& view : showing) {
    // The first banner and the first ad of another format win; further ones are not drawn.
    if (view.format == TestAdNetwork::FORMAT::BANNER) {
      if (banner == nullptr) banner = &view;
    } else if (full == nullptr) {
      full = &view;
    }
  }

  SetActive(_banner, banner != nullptr);
  if (banner != nullptr) {
    engine::RectData& r = _banner->rect();
    // Anchor and pivot are the same point, so a zero offset puts the strip flush against its edge
    // or corner.
    r.anchorMin = r.anchorMax = r.pivot = BannerAnchor(banner->layout.position);
    r.anchoredPosition = {};
    r.sizeDelta = BannerSize(banner->layout.size);
    _bannerText->SetText(Term("Ads/TEST_ADS") + "  " + Term("Ads/TEXT_BANNER"));
  }

  SetActive(_fullScreen, full != nullptr);
  // Goes back to 0 when no full-screen ad is up, which turns OnClickClose into a no-op.
  _shown = full != nullptr ? full->id : 0;
  if (full != nullptr) {
    const bool video = full->format == TestAdNetwork::FORMAT::REWARDED;
    _kind->SetText(Term(video ? "Ads/TEXT_REWARDED" : "Ads/TEXT_INTERSTITIAL"));
    if (video) {
      const float left = full->length - full->elapsed;
      // Rounded up, so 4.2 s left reads 5 and 0.3 s reads 1; a 0 is not shown, as the earned text
      // takes over there.
      _countdown->SetText(left > 0.f ? Format(Term("Ads/TEXT_REWARD_IN"),
                                              std::to_string(static_cast<int>(std::ceil(left))))
                                     : Term("Ads/TEXT_REWARD_EARNED"));
    } else {
      _countdown->SetText(full->unitId);
    }
    // A video can be left at any time (and then pays nothing); an interstitial after a moment.
    SetActive(_close->node(), video || full->elapsed >= kCloseAfter);
  }

  SetActive(_testLabel->node(), qor::ad::AdsMaster::ShowsTestLabel());
}

void UITestAds::OnClickClose() {
  if (_shown != 0) TestAdNetwork::CloseShown(_shown);
}

}  // namespace rb
