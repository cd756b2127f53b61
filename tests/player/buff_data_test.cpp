/*
 * Covers the timed potion slots that UserData holds for power, speed and gold. DrinkPotion adds
 * time to a slot, the frames run by Step and Run count it down, and buf.dat keeps the remaining
 * time across a crash. The rates are read after a frame has run. The plain BuffData tests need no
 * player and check a slot's own countdown, timer text, panel positions and type names.
 */
#include "player/buff_data.hpp"

#include <gtest/gtest.h>

#include "player_fixture.hpp"

namespace rb {
namespace {

using Type = BuffData::BUFFTYPE;

class PotionTest : public rbtest::PlayerTest {};

TEST_F(PotionTest, PotionsOfOneKindStackInTimeNotInStrength) {
  UserData& user = User();
  user.DrinkPotion(Type::POWER_POTION, 600.f);
  user.DrinkPotion(Type::POWER_POTION, 600.f);
  // Two drinks of 600 add up on one timer, while the rate after the next frame is 2 and not 4.
  EXPECT_EQ(user.PowerBUff()->Time(), 1200.f);
  Step();
  EXPECT_EQ(user.BuffPowerRate(), 2.f);
  EXPECT_EQ(user.BuffSpeedRate(), 1.f);
  EXPECT_EQ(user.BuffGoldRate(), 1.f);
}

TEST_F(PotionTest, ASlotThatRanOutStartsAgainFromZero) {
  UserData& user = User();
  BuffData& gold = *user.GoldBUff();
  // The small negative rest of a stopped slot must not carry over: the new time is exactly 600,
  // not 599.99.
  gold._time = -0.01f;
  gold._isActive = false;
  user.DrinkPotion(Type::GOLD_POTION, 600.f);
  EXPECT_EQ(gold.Time(), 600.f);
  EXPECT_TRUE(gold._isActive);
  Run(1.f);
  EXPECT_LT(gold.Time(), 600.f);
  EXPECT_EQ(user.BuffGoldRate(), 2.f);
}

TEST_F(PotionTest, RatesMultiplyWhileTheSlotsRunAndFallBackAfter) {
  UserData& user = User();
  user.DrinkPotion(Type::POWER_POTION, 1.f);
  user.DrinkPotion(Type::SPEED_POTION, 1.f);
  user.DrinkPotion(Type::GOLD_POTION, 1.f);
  Step();
  EXPECT_EQ(user.BuffPowerRate(), 2.f);
  EXPECT_FLOAT_EQ(user.BuffSpeedRate(), 1.2f);
  EXPECT_EQ(user.BuffGoldRate(), 2.f);
  Run(1.f);  // the frame a slot runs out still counts it
  Step();
  EXPECT_EQ(user.BuffPowerRate(), 1.f);
  EXPECT_EQ(user.BuffSpeedRate(), 1.f);
  EXPECT_EQ(user.BuffGoldRate(), 1.f);
  EXPECT_FALSE(user.PowerBUff()->_isActive);
}

TEST_F(PotionTest, ACrashCostsOnlyTheSecondsSinceTheLastTenSecondWrite) {
  UserData& user = User();
  user.DrinkPotion(Type::SPEED_POTION, 600.f);
  // These 10.1 seconds get past the ten-second write, which stores about 590. The next 7 bring the
  // live timer to about 583 but reach no second write, so the crash brings back 590.
  Run(10.1f);
  Run(7.f);
  EXPECT_NEAR(user.SpeedBUff()->Time(), 583.f, 0.2f);
  Crash();
  EXPECT_NEAR(User().SpeedBUff()->Time(), 590.f, 0.2f);
}

TEST_F(PotionTest, MissingFileGivesEmptySlotsAndAPotionWithoutSlotStillWrites) {
  UserData& user = User();
  ASSERT_EQ(user.BuffList().size(), 3u);
  for (const BuffData& slot : user.BuffList()) EXPECT_EQ(slot.Time(), 0.f);
  EXPECT_FALSE(engine::SaveStore::FileExists("buf.dat"));
  user.DrinkPotion(Type::CRITICAL_POTION, 600.f);
  EXPECT_TRUE(engine::SaveStore::FileExists("buf.dat"));
  for (const BuffData& slot : user.BuffList()) EXPECT_EQ(slot.Time(), 0.f);
  EXPECT_EQ(engine::SaveStore::LoadFloat("fileVer", 0.f, "buf.dat"), 0.1f);
}

TEST_F(PotionTest, SlotsAreFoundOnlyByAValidIndex) {
  UserData& user = User();
  EXPECT_EQ(user.GetBuffData(-1), nullptr);
  EXPECT_EQ(user.GetBuffData(3), nullptr);
  EXPECT_EQ(user.GetBuffData(0)->_type, Type::POWER_POTION);
  EXPECT_EQ(user.GetBuffData(1)->_type, Type::SPEED_POTION);
  EXPECT_EQ(user.GetBuffData(2)->_type, Type::GOLD_POTION);
}

TEST(BuffData, TimerTextShowsHoursOnlyWhenNeeded) {
  struct Case {
    Type type;
    float time;
    const char* text;
  };
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Leading units that are zero are left out,
  // fractions are cut, so 9.5 shows as 09, and a slot without time gives an empty text.
  const Case cases[] = {{Type::POWER_POTION, 3725.f, "P : 01:02:05"},
                        {Type::POWER_POTION, 65.f, "P : 01:05"},
                        {Type::POWER_POTION, 9.5f, "P : 09"},
                        {Type::SPEED_POTION, 60.f, "S : 01:00"},
                        {Type::GOLD_POTION, 36000.f, "G : 10:00:00"},
                        {Type::GOLD_POTION, 0.f, ""},
                        {Type::CRITICAL_POTION, 30.f, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(BuffData::Create(c.type, 1.f, c.time).TimerText(), c.text) << c.time;
  }
}

TEST(BuffData, TimersStackUnderOneAnotherAndPushTheSkillBarDown) {
  // Speed and gold running, power empty: two timers.
  EXPECT_EQ(BuffData::PanelY(0), -20.f);
  // A timer takes 40 units, so two of them move the skill bar by 80, from -170 to -250.
  EXPECT_EQ(BuffData::PanelY(1), -60.f);
  EXPECT_EQ(BuffData::SkillBarTargetY(2), -250.f);
  EXPECT_EQ(BuffData::SkillBarTargetY(0), -170.f);
}

TEST(BuffData, ProcessStopsASlotAtZero) {
  BuffData slot = BuffData::Create(Type::POWER_POTION, 2.f, 1.f);
  // Process answers false on the call that uses up the time; a slot already stopped answers true
  // again.
  EXPECT_TRUE(slot.Process(0.5f));
  EXPECT_EQ(slot.Rate(), 2.f);
  EXPECT_FALSE(slot.Process(0.5f));
  EXPECT_FALSE(slot._isActive);
  EXPECT_EQ(slot.Rate(), 1.f);
  EXPECT_TRUE(slot.Process(5.f));  // stopped: no change
  EXPECT_EQ(slot.Time(), 0.f);
}

TEST(BuffData, TypeNamesRoundTrip) {
  for (int v = 0; v <= 4; ++v) {
    const auto type = static_cast<Type>(v);
    EXPECT_EQ(ParseBuffType(ToString(type)), type);
  }
  // Names match by exact case, so the lower-case form yields no type.
  EXPECT_EQ(ParseBuffType("power_potion"), std::nullopt);
}

}  // namespace
}  // namespace rb
