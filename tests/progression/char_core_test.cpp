/*
 * Checks how CharCore turns level, bonuses and mercenary strength into the fighter's final stats,
 * and what its resets keep. The parameterised test fills the bonus fields first and then calls
 * CalculateStat(), whose results the accessors return. The two reset tests write the fields
 * directly and look at them again afterwards.
 */
#include "progression/char_core.hpp"

#include <gtest/gtest.h>

namespace {

using rb::CharCore;

struct StatCase {
  const char* name;
  int level;
  double addPower;
  float addCriRate;
  float powerRate;
  double mercShare;
  double mercDps;
  float speedRate;
  double power;
  float criRate;
  float atkSpeed;
};

class CharCoreStatTest : public ::testing::TestWithParam<StatCase> {};

TEST_P(CharCoreStatTest, ResultingStats) {
  const StatCase& c = GetParam();
  CharCore core;
  core._addStat._power = c.addPower;
  core._addStat._criRate = c.addCriRate;
  core._powerRate = c.powerRate;
  core._mercPowerRate = c.mercShare;
  core.CalculateStat(c.level, c.mercDps, c.speedRate);
  EXPECT_DOUBLE_EQ(core.Power(), c.power);
  EXPECT_FLOAT_EQ(core.CriRate(), c.criRate);
  EXPECT_FLOAT_EQ(core.AttackSpeed(), c.atkSpeed);
}

// The rows are positional, so they must follow the field order of StatCase. SkillPowerAndRate
// expects (1 + 4) x 1.5 = 7.5 power, and MercenaryShare adds 0.1 x 500 to the 3 of its level for
// 53. The critical rate starts at 5 and gains 0.1 per level above the first, so level 11 expects
// 6.
INSTANTIATE_TEST_SUITE_P(
    Formula, CharCoreStatTest,
    ::testing::Values(StatCase{"FreshFighter", 1, 0, 0, 0, 0, 0, 1, 1.0, 5.f, 1.6f},
                      StatCase{"Level11", 11, 0, 0, 0, 0, 0, 1, 11.0, 6.f, 1.6f},
                      StatCase{"SkillPowerAndRate", 1, 4, 2, 0.5f, 0, 0, 1, 7.5, 7.f, 1.6f},
                      StatCase{"MercenaryShare", 3, 0, 0, 0, 0.1, 500, 1, 53.0, 5.2f, 1.6f},
                      StatCase{"SpeedPotion", 1, 0, 0, 0, 0, 0, 1.2f, 1.0, 5.f, 1.6f * 1.2f}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST(CharCoreTest, ResetClearsBonusesButKeepsMercenaryShare) {
  CharCore core;
  core._addStat._power = 5;
  core._addStat._kickAtkRate = 20;
  core._powerRate = 1.f;
  core._mercPowerRate = 0.25;
  core.Reset();
  EXPECT_EQ(core._addStat._power, 0.0);
  EXPECT_EQ(core._addStat._kickAtkRate, 0.f);
  EXPECT_EQ(core.PowerRate(), 1.f);
  EXPECT_EQ(core._mercPowerRate, 0.25);
  // The base stats are not bonuses.
  EXPECT_EQ(core._defStat._atkSpeed, 1.6f);
}

TEST(CharCoreTest, StatResetLeavesMercenaryShare) {
  rb::STAT stat;
  stat._power = 3;
  stat._buttAtkRate = 9;
  stat._mercPowerRate = 0.5;
  stat.Reset();
  EXPECT_EQ(stat._power, 0.0);
  EXPECT_EQ(stat._buttAtkRate, 0.f);
  EXPECT_EQ(stat._mercPowerRate, 0.5);
}

}  // namespace
