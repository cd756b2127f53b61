#include "ads/ad_types.hpp"

#include <array>
#include <string>

namespace qor::ad {

namespace {

// Out-of-range values come from configuration documents; they print as their number.
template <class E, std::size_t N>
std::string_view NameOf(E i_value, const std::array<std::string_view, N>& i_names) {
  const auto index = static_cast<std::int32_t>(i_value);
  if (index >= 0 && static_cast<std::size_t>(index) < N) return i_names[static_cast<std::size_t>(index)];
  static thread_local std::string s_number;
  s_number = std::to_string(index);
  return s_number;
}

}  // namespace

std::string_view ToString(AdType i_value) {
  static constexpr std::array<std::string_view, 3> kNames{"Interstitial", "Rewarded", "Banner"};
  return NameOf(i_value, kNames);
}

std::string_view ToString(ProviderID i_value) {
  static constexpr std::array<std::string_view, 5> kNames{"Admob", "FbAd", "UnityAd", "Vungle", "ChartBoost"};
  return NameOf(i_value, kNames);
}

std::string_view ToString(ProfileMode i_value) {
  static constexpr std::array<std::string_view, 3> kNames{"Priority", "Sequence", "Random"};
  return NameOf(i_value, kNames);
}

std::string_view ToString(ShowAdResult i_value) {
  static constexpr std::array<std::string_view, 4> kNames{"Shown", "NoInternet", "NoAds", "SkipByOther"};
  return NameOf(i_value, kNames);
}

std::string_view ToString(Action i_value) {
  static constexpr std::array<std::string_view, 3> kNames{"ShowInterstitial", "ShowBanner", "HideBanner"};
  return NameOf(i_value, kNames);
}

std::string_view ToString(BannerPosition i_value) {
  static constexpr std::array<std::string_view, 7> kNames{"Top",        "Bottom",      "TopLeft", "TopRight",
                                                          "BottomLeft", "BottomRight", "Center"};
  return NameOf(i_value, kNames);
}

std::string_view ToString(BannerSize i_value) {
  static constexpr std::array<std::string_view, 5> kNames{"Banner", "MediumRectangle", "IABBanner", "Leaderboard",
                                                          "Smart"};
  return NameOf(i_value, kNames);
}

bool ProvidersConfig::IsSupport(ProviderID i_id, AdType i_type) {
  // Rows: providers; columns: interstitial, rewarded, banner.
  static constexpr bool kTable[5][3] = {
      {true, true, true},    // Admob
      {true, true, true},    // FbAd
      {true, true, false},   // UnityAd
      {false, true, false},  // Vungle
      {true, true, false},   // ChartBoost
  };
  const auto row = static_cast<std::int32_t>(i_id);
  const auto column = static_cast<std::int32_t>(i_type);
  if (row < 0 || row >= 5 || column < 0 || column >= 3) return false;
  return kTable[row][column];
}

}  // namespace qor::ad
