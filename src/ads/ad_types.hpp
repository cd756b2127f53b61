#pragma once
// The ad layer's shared vocabulary: the kinds of ad, the networks, the profile modes, the
// answers to a show request, and which network can serve which kind.
#include <cstdint>
#include <string_view>

namespace qor::ad {

enum class AdType : std::int32_t { Interstitial = 0, Rewarded = 1, Banner = 2 };
enum class ProviderID : std::int32_t { Admob = 0, FbAd = 1, UnityAd = 2, Vungle = 3, ChartBoost = 4 };
enum class ProfileMode : std::int32_t { Priority = 0, Sequence = 1, Random = 2 };
enum class ShowAdResult : std::int32_t { Shown = 0, NoInternet = 1, NoAds = 2, SkipByOther = 3 };
// What a button with ActionWhenClick does.
enum class Action : std::int32_t { ShowInterstitial = 0, ShowBanner = 1, HideBanner = 2 };
enum class BannerPosition : std::int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};
enum class BannerSize : std::int32_t { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, Smart = 4 };

// Member names; a value outside the enumeration reads as its number.
std::string_view ToString(AdType i_value);
std::string_view ToString(ProviderID i_value);
std::string_view ToString(ProfileMode i_value);
std::string_view ToString(ShowAdResult i_value);
std::string_view ToString(Action i_value);
std::string_view ToString(BannerPosition i_value);
std::string_view ToString(BannerSize i_value);
// The member of that exact name; false (o_value kept) for any other text.
bool Parse(std::string_view i_name, AdType& o_value);
bool Parse(std::string_view i_name, ProviderID& o_value);
bool Parse(std::string_view i_name, ProfileMode& o_value);
bool Parse(std::string_view i_name, ShowAdResult& o_value);
bool Parse(std::string_view i_name, Action& o_value);
bool Parse(std::string_view i_name, BannerPosition& o_value);
bool Parse(std::string_view i_name, BannerSize& o_value);

struct ProvidersConfig {
  // The fixed table of which network serves which kind; false for values outside it.
  static bool IsSupport(ProviderID i_id, AdType i_type);
};

// Seconds between the first requests of the units of one manager, and the first delays.
struct Constants {
  static constexpr float InterstitialLoadingPeriod = 10.f;
  static constexpr float BannerLoadingPeriod = 30.f;
  static constexpr float FirstBannerLoadingDelay = 0.5f;
  static constexpr float RewardedLoadingPeriod = 10.f;
  static constexpr float FirstRewardedLoadingDelay = 5.f;
};

}  // namespace qor::ad
