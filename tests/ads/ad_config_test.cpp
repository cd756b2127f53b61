// The configuration document: member names, defaults for absent members, enumerations as
// numbers, and documents that cannot be used.
#include "ads/ad_config.hpp"

#include <gtest/gtest.h>

#include "engine/resources.hpp"
#include "support/world_fixture.hpp"

namespace {

using namespace qor::ad;

// One member of interLimit is given and its neighbours are not, so this also shows that defaults
// are filled in member by member inside an object that is present.
TEST(AdConfigTest, AbsentMembersKeepTheirDefaults) {
  std::string error;
  const std::optional<AdConfig> config = ParseAdConfig(R"({"version": 8, "interLimit": {"enableSkip": true}})", error);
  ASSERT_TRUE(config) << error;
  EXPECT_TRUE(config->IsSupported());
  EXPECT_EQ(config->requestTimeOut, 180.f);
  EXPECT_EQ(config->waitForFailedRequest, 60.f);
  EXPECT_EQ(config->adExpiration, 3000.f);
  EXPECT_TRUE(config->interLimit.enableSkip);
  EXPECT_EQ(config->interLimit.delayFromStartApp, 100.f);
  EXPECT_EQ(config->interLimit.delayFromFirstOpen, 100.f);
  EXPECT_EQ(config->androidUnityAd.videoPlacementId, "video");
  EXPECT_EQ(config->androidUnityAd.rewardedPlacementId, "rewardedVideo");
  EXPECT_EQ(config->interstitialProfileMode, ProfileMode::Priority);
  EXPECT_TRUE(config->androidProfile.banner.empty());
}

// The document is accepted although its version is 7; whether a version is supported is a separate
// question, asked through IsSupported.
TEST(AdConfigTest, EnumerationsAreNumbersAndUnknownOnesAreKept) {
  std::string error;
  const std::optional<AdConfig> config = ParseAdConfig(R"({
    "version": 7,
    "androidProfile": {"interstitial": [1, 0], "rewarded": [3], "banner": [0]},
    "admob": {"appId": "a", "banners": [{"key": "k", "androidAdId": "b", "position": 9, "size": 7}],
              "rewardeds": [{"androidAdId": "r"}]},
    "bannerProfileMode": 1, "rewardedProfileMode": 2,
    "fbAd": {"nativeAds": [{"key": "n"}]}
  })", error);
  ASSERT_TRUE(config) << error;
  EXPECT_FALSE(config->IsSupported());
  // The order in the document is kept, as [1, 0] must give FbAd before Admob.
  EXPECT_EQ(config->androidProfile.interstitial, (std::vector<ProviderID>{ProviderID::FbAd, ProviderID::Admob}));
  EXPECT_EQ(config->androidProfile.rewarded, std::vector<ProviderID>{ProviderID::Vungle});
  ASSERT_EQ(config->admob.banners.size(), 1u);
  // Position 9 and size 7 have no enumerator, yet they pass through as plain numbers. The fallback
  // is made later, by the AdMob adapter.
  EXPECT_EQ(static_cast<int>(config->admob.banners[0].position), 9);
  EXPECT_EQ(static_cast<int>(config->admob.banners[0].size), 7);
  EXPECT_EQ(config->admob.rewardeds[0].key, "");
  EXPECT_EQ(config->bannerProfileMode, ProfileMode::Sequence);
  EXPECT_EQ(config->rewardedProfileMode, ProfileMode::Random);
  EXPECT_EQ(config->fbAd.nativeAds.at(0).key, "n");
}

// Each text must give no configuration and a non-empty error. The cases are: no JSON object, a
// known member of the wrong type, a text cut short, and numbers that do not fit their member.
TEST(AdConfigTest, UnusableDocumentsAreRefusedWithAReason) {
  // The numbers fail in different ways: 8.5 is not whole, 1e300 is too large for a float, and
  // -3000000000 is below the least 32-bit int, -2147483648. 4294967296 is 2 to the power 32, which
  // would turn into 0 if it were simply cut to 32 bits, so the range has to be checked before the
  // conversion.
  const char* cases[] = {
      "",
      "not json at all",
      "[8]",
      "{\"version\": \"8\"}",
      "{\"version\": 8, \"admob\": []}",
      "{\"version\": 8, \"androidProfile\": {\"banner\": [\"Admob\"]}}",
      "{\"version\": 8, \"interLimit\": {\"enableSkip\": 1}}",
      "{\"version\": 8, \"admob\": {\"banners\": [{\"key\": 5}]}}",
      "{\"version\": 8,",
      "{\"version\": 111111111111111111111111111111113}",
      "{\"version\": 8.5}",
      "{\"requestTimeOut\": 1e300}",
      "{\"interLimit\": {\"skipStep\": -3000000000}}",
      "{\"bannerProfileMode\": 4294967296}",
      "{\"androidProfile\": {\"rewarded\": [1e20]}}",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // A new string for each case, so that a message left by an earlier one cannot satisfy the
    // check.
    std::string error;
    EXPECT_FALSE(ParseAdConfig(text, error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

// Writes a configuration with ToJson and parses it again. Values that differ from the defaults
// matter here: a member lost on the way would come back as its default and fail the comparison.
TEST(AdConfigTest, DocumentFormReadsBackTheSame) {
  AdConfig config;
  config.version = 8;
  config.androidProfile.banner = {ProviderID::Admob, ProviderID::FbAd};
  AdmobBannerUnit banner;
  banner.key = "top";
  banner.androidAdId = "id";
  banner.position = BannerPosition::Top;
  banner.size = BannerSize::Leaderboard;
  config.admob.banners = {banner};
  config.interLimit.skipStep = 3;
  config.interstitialProfileMode = ProfileMode::Sequence;
  std::string error;
  const std::optional<AdConfig> back = ParseAdConfig(ToJson(config), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->androidProfile.banner, config.androidProfile.banner);
  EXPECT_EQ(back->admob.banners, config.admob.banners);
  EXPECT_EQ(back->interLimit.skipStep, 3);
  EXPECT_EQ(back->interstitialProfileMode, ProfileMode::Sequence);
}

TEST(ProvidersConfigTest, WhichProviderServesWhichKind) {
  // Rows are provider numbers and columns ad type numbers. Row 3, Vungle, is true in column 1
  // alone. A new provider or type needs a new row or column and a higher loop bound.
  const bool table[5][3] = {{true, true, true},
                            {true, true, true},
                            {true, true, false},
                            {false, true, false},
                            {true, true, false}};
  for (int p = 0; p < 5; ++p) {
    for (int t = 0; t < 3; ++t) {
      // A failure prints the two numbers side by side: 31 is provider 3 with type 1.
      EXPECT_EQ(ProvidersConfig::IsSupport(static_cast<ProviderID>(p), static_cast<AdType>(t)), table[p][t]) << p << t;
    }
  }
  // 5 is one past the last row; an unknown provider serves nothing.
  EXPECT_FALSE(ProvidersConfig::IsSupport(static_cast<ProviderID>(5), AdType::Banner));
  EXPECT_EQ(ToString(ShowAdResult::SkipByOther), "SkipByOther");
  EXPECT_EQ(ToString(static_cast<ShowAdResult>(9)), "9");
  // Starts at a value other than the one parsed, so a Parse that wrote nothing would be noticed.
  BannerPosition position = BannerPosition::Bottom;
  EXPECT_TRUE(Parse("TopRight", position));
  EXPECT_EQ(position, BannerPosition::TopRight);
  // Names are matched with their case, and a failed Parse leaves the variable as it was.
  EXPECT_FALSE(Parse("topright", position));
  EXPECT_EQ(position, BannerPosition::TopRight);
}

class ShippedSettingTest : public rbtest::WorldFixture {};

// Reads the settings resource itself, so an edit that breaks it fails here: it must parse, have a
// supported version and list at least one AdMob unit of each of the three kinds.
TEST_F(ShippedSettingTest, ShippedSettingsAreUsable) {
  const std::optional<std::string> text = engine::Resources::LoadText("AdsMasterSetting");
  ASSERT_TRUE(text);
  std::string error;
  const std::optional<AdsMasterSetting> settings = ParseAdsMasterSetting(*text, error);
  ASSERT_TRUE(settings) << error;
  EXPECT_TRUE(settings->config.IsSupported());
  // rfind with position 0 tries the very start alone, so this means "begins with".
  EXPECT_EQ(settings->remoteConfigUrl.rfind("https://", 0), 0u);
  EXPECT_FALSE(settings->config.admob.rewardeds.empty());
  EXPECT_FALSE(settings->config.admob.interstitials.empty());
  EXPECT_FALSE(settings->config.admob.banners.empty());
}

}  // namespace
