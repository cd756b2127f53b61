/*
 * Turns the ad layer's enumerations into text and back, and answers which network serves which
 * kind of ad. One name table per enumeration feeds both directions: ToString goes through NameOf,
 * which falls back to the number, and Parse searches the same table. The number fallback is
 * one-way, since Parse accepts only the names in the tables. The support table is separate and is
 * indexed directly by the numeric values of ProviderID and AdType.
 */
#include "ads/ad_types.hpp"

#include <string>

#include "engine/enum_names.hpp"

namespace qor::ad {

namespace {

using engine::EnumNames;

// The tables are kept by hand: a new enumerator needs an entry here and a larger count, otherwise
// ToString prints it as a number and Parse does not know its name.
constexpr EnumNames<AdType, 3> kAdTypes{
    {{AdType::Interstitial, "Interstitial"}, {AdType::Rewarded, "Rewarded"}, {AdType::Banner, "Banner"}}};
constexpr EnumNames<ProviderID, 5> kProviders{{{ProviderID::Admob, "Admob"},
                                               {ProviderID::FbAd, "FbAd"},
                                               {ProviderID::UnityAd, "UnityAd"},
                                               {ProviderID::Vungle, "Vungle"},
                                               {ProviderID::ChartBoost, "ChartBoost"}}};
constexpr EnumNames<ProfileMode, 3> kProfileModes{
    {{ProfileMode::Priority, "Priority"}, {ProfileMode::Sequence, "Sequence"}, {ProfileMode::Random, "Random"}}};
constexpr EnumNames<ShowAdResult, 4> kResults{{{ShowAdResult::Shown, "Shown"},
                                               {ShowAdResult::NoInternet, "NoInternet"},
                                               {ShowAdResult::NoAds, "NoAds"},
                                               {ShowAdResult::SkipByOther, "SkipByOther"}}};
constexpr EnumNames<Action, 3> kActions{{{Action::ShowInterstitial, "ShowInterstitial"},
                                         {Action::ShowBanner, "ShowBanner"},
                                         {Action::HideBanner, "HideBanner"}}};
constexpr EnumNames<BannerPosition, 7> kPositions{{{BannerPosition::Top, "Top"},
                                                   {BannerPosition::Bottom, "Bottom"},
                                                   {BannerPosition::TopLeft, "TopLeft"},
                                                   {BannerPosition::TopRight, "TopRight"},
                                                   {BannerPosition::BottomLeft, "BottomLeft"},
                                                   {BannerPosition::BottomRight, "BottomRight"},
                                                   {BannerPosition::Center, "Center"}}};
constexpr EnumNames<BannerSize, 5> kSizes{{{BannerSize::Banner, "Banner"},
                                           {BannerSize::MediumRectangle, "MediumRectangle"},
                                           {BannerSize::IABBanner, "IABBanner"},
                                           {BannerSize::Leaderboard, "Leaderboard"},
                                           {BannerSize::Smart, "Smart"}}};
// Checked while compiling, so a table that Unique rejects stops the build instead of giving wrong
// names at run time.
static_assert(engine::enums::Unique(kAdTypes));
static_assert(engine::enums::Unique(kProviders));
static_assert(engine::enums::Unique(kProfileModes));
static_assert(engine::enums::Unique(kResults));
static_assert(engine::enums::Unique(kActions));
static_assert(engine::enums::Unique(kPositions));
static_assert(engine::enums::Unique(kSizes));

// Values outside an enumeration come from configuration documents; they print as their number.
template <class E, std::size_t N>
std::string_view NameOf(const EnumNames<E, N>& i_table, E i_value) {
  // An empty name means that the table has no entry for the value.
  const std::string_view name = engine::enums::Name(i_table, i_value);
  if (!name.empty()) return name;
  static thread_local std::string s_number;
  // The returned view points into this buffer, which each enumeration type has once per thread. It
  // holds until the next unknown value of the same type is printed on that thread: after AdType 7
  // and then AdType 12, the first view no longer reads "7". Copy the text if it must be kept
  // longer.
  s_number = std::to_string(static_cast<std::int32_t>(i_value));
  return s_number;
}

}  // namespace

std::string_view ToString(AdType i_value) { return NameOf(kAdTypes, i_value); }
std::string_view ToString(ProviderID i_value) { return NameOf(kProviders, i_value); }
std::string_view ToString(ProfileMode i_value) { return NameOf(kProfileModes, i_value); }
std::string_view ToString(ShowAdResult i_value) { return NameOf(kResults, i_value); }
std::string_view ToString(Action i_value) { return NameOf(kActions, i_value); }
std::string_view ToString(BannerPosition i_value) { return NameOf(kPositions, i_value); }
std::string_view ToString(BannerSize i_value) { return NameOf(kSizes, i_value); }

// The result is passed on from the table search. A number printed by ToString for an unknown
// value, such as "7", does not parse back.
bool Parse(std::string_view i_name, AdType& o_value) { return engine::enums::Parse(kAdTypes, i_name, o_value); }
bool Parse(std::string_view i_name, ProviderID& o_value) { return engine::enums::Parse(kProviders, i_name, o_value); }
bool Parse(std::string_view i_name, ProfileMode& o_value) { return engine::enums::Parse(kProfileModes, i_name, o_value); }
bool Parse(std::string_view i_name, ShowAdResult& o_value) { return engine::enums::Parse(kResults, i_name, o_value); }
bool Parse(std::string_view i_name, Action& o_value) { return engine::enums::Parse(kActions, i_name, o_value); }
bool Parse(std::string_view i_name, BannerPosition& o_value) { return engine::enums::Parse(kPositions, i_name, o_value); }
bool Parse(std::string_view i_name, BannerSize& o_value) { return engine::enums::Parse(kSizes, i_name, o_value); }

// The enumerators' numbers are the indices, so rows and columns must stay in the order of
// ProviderID and AdType. Vungle (3) with Rewarded (1) reads kTable[3][1], which is true; with
// Banner (2) it reads kTable[3][2], which is false.
bool ProvidersConfig::IsSupport(ProviderID i_id, AdType i_type) {
  // Rows: providers; columns: interstitial, rewarded, banner.
  static constexpr bool kTable[5][3] = {
      {true, true, true},    // Admob
      {true, true, true},    // FbAd
      {true, true, false},   // UnityAd
      {false, true, false},  // Vungle
      {true, true, false},   // ChartBoost
  };
  // Signed, so that a negative value from a configuration stays negative and is caught by the
  // range check.
  const auto row = static_cast<std::int32_t>(i_id);
  const auto column = static_cast<std::int32_t>(i_type);
  // Keeps the lookup inside the array. The limits repeat the table's dimensions and must grow with
  // it.
  if (row < 0 || row >= 5 || column < 0 || column >= 3) return false;
  return kTable[row][column];
}

}  // namespace qor::ad
