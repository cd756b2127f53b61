/*
 * Checks the lookup of translated terms: parsing of tab-separated text, the choice of language,
 * and what is logged when a term, a text or the whole resource is absent. The table and the
 * current language are static state, so the fixture clears them around each test. Most tests load
 * a small table from memory; the last two go through the asset directory, which they change and
 * put back.
 */
#include "engine/localization.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/log.hpp"
#include "engine/paths.hpp"

namespace {

using engine::Localization;

// The header row names the language columns. The CRLF line ends would leave a stray character on
// the last column if not stripped, the gold row has no Korean text, and TEXT_SHOP comes twice.
constexpr const char* kTerms =
    "Key\tEnglish\tKorean\r\n"
    "TEXT_SHOP\tShop\t상점\r\n"
    "Object/OBJNAME_3\tMossy Rock\t이끼 바위\r\n"
    "Alert/TEXT_ALERT_NOTENOUGH_GOLD\tNot enough gold\t\r\n"
    "TEXT_SHOP\tDuplicate\t중복\r\n";

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { Localization::Clear(); }
  void TearDown() override { Localization::Clear(); }
};

TEST_F(LocalizationTest, TermsInEitherLanguage) {
  Localization::LoadFromText(kTerms);
  // No language was set since Clear, so this is the default.
  EXPECT_EQ(Localization::Language(), "en");
  EXPECT_EQ(Localization::Get("TEXT_SHOP"), "Shop");
  EXPECT_EQ(Localization::Get("Object/OBJNAME_3"), "Mossy Rock");
  ASSERT_TRUE(Localization::SetLanguage("ko"));
  EXPECT_EQ(Localization::Language(), "ko");
  EXPECT_EQ(Localization::Get("TEXT_SHOP"), "상점");
  EXPECT_EQ(Localization::Get("Object/OBJNAME_3"), "이끼 바위");
}

TEST_F(LocalizationTest, UnknownTermIsEmptyAndReportedOnce) {
  Localization::LoadFromText(kTerms);
  // Opened after the load, or the warning about the doubled TEXT_SHOP would spoil the count of
  // one.
  engine::LogCapture log;
  EXPECT_EQ(Localization::Get("Mercenary/MERCNAME_99"), "");
  EXPECT_EQ(Localization::Get("Mercenary/MERCNAME_99"), "");
  EXPECT_FALSE(Localization::Has("Mercenary/MERCNAME_99"));
  EXPECT_EQ(log.Count(engine::LogType::WARNING), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "Mercenary/MERCNAME_99"));
}

TEST_F(LocalizationTest, TermWithoutTextInTheLanguageIsEmpty) {
  Localization::LoadFromText(kTerms);
  Localization::SetLanguage("ko");
  engine::LogCapture log;
  // Has asks whether the term has a row, not whether that row has text in the current language.
  EXPECT_TRUE(Localization::Has("Alert/TEXT_ALERT_NOTENOUGH_GOLD"));
  EXPECT_EQ(Localization::Get("Alert/TEXT_ALERT_NOTENOUGH_GOLD"), "");
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "has no text in \"ko\""));
}

TEST_F(LocalizationTest, FirstRowOfADuplicatedTermWins) {
  // Opened before the load this time, to hear what loading reports.
  engine::LogCapture log;
  Localization::LoadFromText(kTerms);
  EXPECT_EQ(Localization::Get("TEXT_SHOP"), "Shop");
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "TEXT_SHOP"));
}

TEST_F(LocalizationTest, LanguageNames) {
  struct Case {
    const char* given;
    std::optional<const char*> result;
  };
  for (const Case& c : {Case{"en", "en"}, Case{"KO", "ko"}, Case{"ko_KR.UTF-8", "ko"},
                        Case{"en-US", "en"}, Case{"fr", std::nullopt}, Case{"", std::nullopt}}) {
    // Starting from "en" each time lets a refused name show that the former language stays.
    // Accepted names match without regard to case, and a region or encoding after the language is
    // ignored.
    Localization::SetLanguage("en");
    bool ok = Localization::SetLanguage(c.given);
    EXPECT_EQ(ok, c.result.has_value()) << c.given;
    EXPECT_EQ(Localization::Language(), c.result.value_or("en")) << c.given;
  }
}

TEST_F(LocalizationTest, SystemLanguageFollowsTheLocaleVariables) {
  struct Env {
    const char* name;
    // Empty when the variable was not set, which differs from being set to an empty text.
    std::optional<std::string> saved;
  };
  Env vars[] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
  for (Env& v : vars)
    if (const char* value = std::getenv(v.name)) v.saved = value;

  // A null removes the variable, while "" sets it to empty.
  auto set = [](const char* all, const char* messages, const char* lang) {
    for (auto [name, value] : {std::pair{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}}) {
      if (value) setenv(name, value, 1);
      else unsetenv(name);
    }
  };
  set(nullptr, nullptr, "ko_KR.UTF-8");
  EXPECT_EQ(Localization::SystemLanguage(), "ko");
  set("en_US.UTF-8", nullptr, "ko_KR.UTF-8");
  // LC_ALL goes before LANG.
  EXPECT_EQ(Localization::SystemLanguage(), "en");
  set("", "ko_KR", "en_US");
  // An empty LC_ALL is passed over, and LC_MESSAGES goes before LANG.
  EXPECT_EQ(Localization::SystemLanguage(), "ko");
  set(nullptr, nullptr, nullptr);
  EXPECT_EQ(Localization::SystemLanguage(), "en");

  // The environment belongs to the whole process, so other tests would see the changes.
  for (Env& v : vars) {
    if (v.saved) setenv(v.name, v.saved->c_str(), 1);
    else unsetenv(v.name);
  }
}

TEST_F(LocalizationTest, ShippedTermsLoadWithoutDuplicatesOrMissingColumns) {
#ifdef RB_ASSET_DIR
  auto saved = engine::AssetDir();
  engine::SetAssetDir(RB_ASSET_DIR);
  engine::LogCapture log;
  EXPECT_TRUE(Localization::Load());
  // Any line logged while loading fails the test, with its text as the message.
  for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
  engine::SetAssetDir(saved);
#endif
}

TEST_F(LocalizationTest, MissingResourceGivesEmptyTextsAndOneError) {
  auto saved = engine::AssetDir();
  engine::SetAssetDir("/nonexistent-assets");
  engine::LogCapture log;
  // Nothing was loaded since Clear, so this lookup itself makes the attempt to load.
  EXPECT_EQ(Localization::Get("TEXT_SHOP"), "");
  EXPECT_EQ(Localization::Get("TEXT_SHOP"), "");
  // Every screen asks for many terms: the missing file is said once, not once per term.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Localization::Get("Object/OBJNAME_" + std::to_string(i)), "");
  // 52 lookups leave one line in all, so the absent terms add no warnings of their own.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "Localization/terms"));
  engine::SetAssetDir(saved);
}

}  // namespace
