#pragma once
// TestAdNetwork: the one ad network on this machine. Every ad adapter drives it under its own
// provider id, the way it would drive that network's SDK: create an ad of a format for a unit
// id, load it, wait for the answer, show it, destroy it. Answers (loaded, failed, opened,
// closed, rewarded) are delivered on the main thread from Update(), never inside a call.
//
// What a request gets is scripted per provider and format, from tests or from the setting
// (the resource "TestAdNetwork", overridden by the environment variable ROCKBREAKER_TEST_ADS
// holding the same JSON). By default every request fills after a short delay.
//
// A shown interstitial or video plays out on its own (closed after its length, the video
// rewarded when the script says it is watched to the end) unless a viewer is attached: the
// window's view then shows it and the player closes it (CloseShown). Time here is real time,
// the unscaled frame time, since the game's clock stops while an ad is up.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.hpp"

namespace rb {

class TestAdNetwork {
 public:
  enum class FORMAT { BANNER = 0, INTERSTITIAL = 1, REWARDED = 2 };
  // The answer to a load request.
  enum class FILL { FILL = 0, NO_FILL = 1, FAIL = 2, NEVER = 3 };
  // How a shown interstitial or video ends when nobody closes it.
  enum class WATCH { TO_END = 0, CLOSED_EARLY = 1 };

  struct Script {
    FILL fill = FILL::FILL;
    float fillDelay = 1.f;  // seconds before the answer
    WATCH watch = WATCH::TO_END;
    float showSeconds = 5.f;  // length of an interstitial or a video
  };

  struct Events {
    std::function<void()> loaded;
    std::function<void(const std::string& i_reason)> failed;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> rewarded;
  };

  // Where a banner sits and how large it is, in the numbers of the ad SDKs: position Top 0,
  // Bottom 1, TopLeft 2, TopRight 3, BottomLeft 4, BottomRight 5, Center 6; size Banner 0
  // (320 x 50), MediumRectangle 1 (300 x 250), IABBanner 2 (468 x 60), Leaderboard 3
  // (728 x 90), Smart 4 (the full width, 50 high).
  struct BannerLayout {
    int position = 1;
    int size = 0;
  };

  enum class STATE { LOADING, LOADED, FAILED, SHOWING, CLOSED };

  struct AdView {
    std::uint64_t id = 0;
    int provider = 0;
    FORMAT format = FORMAT::BANNER;
    std::string unitId;
    STATE state = STATE::LOADING;
    BannerLayout layout;
    bool visible = false;  // banners: on screen
    float elapsed = 0.f;   // seconds shown (full-screen ads)
    float length = 0.f;    // seconds an interstitial or video lasts
  };

  using AdId = std::uint64_t;

  // A new ad object (nothing is requested yet).
  static AdId Create(int i_provider, FORMAT i_format, std::string_view i_unitId, Events i_events,
                     BannerLayout i_layout);
  static AdId Create(int i_provider, FORMAT i_format, std::string_view i_unitId, Events i_events);
  // Asks for the ad; the answer follows the script of its provider and format.
  static void Load(AdId i_id);
  // Full-screen: starts showing a loaded ad (opened follows). Banner: makes it visible.
  static void Show(AdId i_id);
  // Banner: hides it (it stays loaded).
  static void Hide(AdId i_id);
  // Forgets the ad; none of its events comes after this.
  static void Destroy(AdId i_id);

  static bool IsLoaded(AdId i_id);
  static std::optional<AdView> Find(AdId i_id);
  // The ad's state alone (Find copies its unit id).
  static std::optional<STATE> StateOf(AdId i_id);

  // Runs the clock: answers that are due and shown ads that end are delivered now.
  static void Update(float i_realSeconds);

  // --- scripting -------------------------------------------------------------------------
  static void SetScript(FORMAT i_format, Script i_script);                  // every provider
  static void SetScript(int i_provider, FORMAT i_format, Script i_script);  // one provider
  static Script ScriptFor(int i_provider, FORMAT i_format);
  // Reads {"default": {...}, "banner": {...}, "interstitial": {...}, "rewarded": {...}} where
  // each holds "fill" ("fill", "no_fill", "fail", "never"), "fillDelay", "watch" ("to_end",
  // "closed_early") and "showSeconds"; absent members keep their values. False with the
  // reason when the text cannot be used (nothing changes then).
  static bool LoadSettings(std::string_view i_json, std::string& o_error);
  // The resource "TestAdNetwork", then ROCKBREAKER_TEST_ADS; a bad one is logged.
  static void LoadSettingsFromResources();

  // --- the window's view -----------------------------------------------------------------
  static void SetViewerAttached(bool i_attached);
  static bool viewerAttached();
  // Ads now on screen: visible banners and full-screen ads being shown.
  static std::vector<AdView> Showing();
  // The player closes a shown interstitial or video. A video closed before its end gives
  // no reward.
  static void CloseShown(AdId i_id);

  // Requests made so far (tests read how often a unit was asked for).
  static int LoadCount(int i_provider, FORMAT i_format);
  // Ads that exist (not destroyed).
  static int LiveCount();

  // Forgets every ad and script (the test fixture's static reset does this too).
  static void Reset();
};

std::string_view ToString(TestAdNetwork::FORMAT i_format);

// Runs the network's clock on the unscaled frame time; the ad layer keeps one on its object.
class TestAdNetworkPump : public engine::Behaviour {
 public:
  void Update() override;
};

}  // namespace rb
