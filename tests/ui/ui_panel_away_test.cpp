/*
 * Checks the message shown at the start of a game after time away. The clock is pinned and a
 * leaving time is stored in the preferences before the battle starts, so the length of the absence
 * is exact. Starting the game then pays gold and rage and may open the panel, whose texts are
 * compared. The text functions are also called directly for their limits.
 */
#include "ui/ui_panel_away.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/absence_clock.hpp"
#include "battle/game_fixture.hpp"
#include "battle/rage_manager.hpp"
#include "engine/localization.hpp"
#include "engine/prefs_store.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"

namespace rb {
namespace {

class UIPanelAwayTest : public rbtest::GameFixture {
 protected:
  static constexpr std::int64_t kNow = 638'000'000'000'000'000;

  void SetUp() override {
    GameFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    // With the clock held at kNow, the time a test takes to run does not add to the absence.
    AbsenceClock::SetNow([] { return kNow; });
    UIPanelAway::Install();
  }
  void TearDown() override {
    GameFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
  // Has to be called before Start(), which works out the absence from this stored text. Seconds
  // are turned into clock ticks first.
  static void LeftSecondsAgo(double i_seconds) {
    const auto then = kNow - static_cast<std::int64_t>(i_seconds * AbsenceClock::kTicksPerSecond);
    engine::PlayerPrefs::SetString(GameManager::kPrefSysString, AbsenceClock::ToBinaryText(then));
  }
  static UIPanelAway* Panel() {
    const auto panels = engine::World::FindObjectsOfType<UIPanelAway>(false);
    return panels.empty() ? nullptr : panels.front();
  }
  static std::string T(const char* i_term) { return engine::Localization::Get(i_term); }
};

TEST_F(UIPanelAwayTest, SaysHowLongTheGoldAndTheRageOfTheTimeAway) {
  engine::Localization::SetLanguage("en");
  LeftSecondsAgo(3 * 3600 + 5 * 60);
  Start();
  UIPanelAway* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // The pay's own message stays in it; gold for two hours of area 0 rocks at 1 each.
  EXPECT_EQ(panel->_textMessage->text(), T("TEXT_NOTCONNECT_GOLD_INFO") + "\n12 Gold");
  // The time is told in full, although the gold covers just two of the three hours.
  EXPECT_EQ(panel->_textTime->text(), "3 h 05 min");
  EXPECT_EQ(panel->_textGold->text(), "+12");
  EXPECT_EQ(panel->_textRage->text(), T("TEXT_AWAY_RAGE_FULL"));  // three hours fill a 30-minute gauge
  EXPECT_DOUBLE_EQ(User()->Gold(), 12.0);
  panel->OnClickOk();
  // The panel is looked for after one step, which lets its removal take effect.
  Step();
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(UIPanelAwayTest, ShortAbsenceShowsNothing) {
  LeftSecondsAgo(300);  // under the pay interval: no gold, no panel
  Start();
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(UIPanelAwayTest, DurationAndRageTextsInBothLanguages) {
  struct Case {
    const char* language;
    double seconds;
    const char* text;
  };
  // Parts of a minute are dropped, so 3599 seconds is 59 min. Minutes get two digits once hours
  // are shown. A negative time counts as under a minute, and 1e300 gives the same text as 1e12
  // seconds: 277777777 hours and 2800 seconds, which is 46 whole minutes.
  const Case cases[] = {{"en", 30.0, "Under a minute"}, {"en", 61.0, "1 min"},     {"en", 3599.0, "59 min"},
                        {"en", 3600.0, "1 h 00 min"},   {"ko", 90.0, "1분"},        {"ko", 7322.0, "2시간 02분"},
                        {"ko", -5.0, "1분 미만"},        {"en", 1e300, "277777777 h 46 min"}};
  for (const Case& c : cases) {
    engine::Localization::SetLanguage(c.language);
    EXPECT_EQ(UIPanelAway::DurationText(c.seconds), c.text) << c.seconds;
  }
  engine::Localization::SetLanguage("en");
  BattleLinks::AbsencePay pay;
  pay.rageMax = 1800.f;
  pay.rageBefore = 300.f;
  pay.rageAfter = 750.f;
  // The gain is measured against the whole gauge: (750 - 300) / 1800 = 25%.
  EXPECT_EQ(UIPanelAway::RageText(pay), "+25%");
  pay.rageAfter = 1800.f;
  // Reaching the maximum replaces the percentage, which would have been 1500 / 1800, or 83%.
  EXPECT_EQ(UIPanelAway::RageText(pay), "Full!");
}

}  // namespace
}  // namespace rb
