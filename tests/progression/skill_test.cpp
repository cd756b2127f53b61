/*
 * Checks a skill from its level tables to its saved cool-down. The tests build a SkillInfo by
 * hand, wrap it in a Skill, give it a level, and then either call SetEffect and read what landed
 * in a CharCore and a set of controller values, or call Active and Process and read the timers.
 * SetLevel has to come before SetEffect, Save and Load, because a skill without a level counts as
 * not learned. Strikes and power rebuilds are reported to a host, which the tests replace with a
 * counter. The cool-down tests at the end also go through the preference store, keyed by the id of
 * the skill.
 */
#include "progression/skill.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "progression/char_core.hpp"
#include "engine/prefs_store.hpp"
#include "player/buf.hpp"
#include "engine/save_store.hpp"
#include "support/world_fixture.hpp"

namespace rb {
namespace {

// Levels count from 0 while the min and max columns count from 1, so level 9 is the first of the
// band 10 to 24 and level 23 the last. Level -1, the state before learning, shares the first band.
// From level 399 on there is no further band, and both bounds read 0.
TEST(SkillMilestoneTest, BandsOfTheLevelTables) {
  struct Band {
    int level;
    double dps;
    double hit;
    int min;
    int max;
  };
  // The rows sit on both sides of the steps. The hit rate has steps of its own inside a damage
  // band: between levels 18 and 19 it goes from 2 to 4 while the damage rate stays 2, and at 249
  // it is 75 while the damage rate stays 8.
  for (const Band& b : {Band{-1, 1, 1, 0, 9},      Band{0, 1, 1, 0, 9},          Band{8, 1, 1, 0, 9},
                        Band{9, 2, 2, 10, 24},     Band{18, 2, 2, 10, 24},       Band{19, 2, 4, 10, 24},
                        Band{23, 2, 4, 10, 24},    Band{24, 3, 4, 25, 49},       Band{30, 3, 4, 25, 49},
                        Band{49, 4, 8, 50, 74},    Band{74, 5, 12, 75, 99},      Band{98, 5, 12, 75, 99},
                        Band{99, 6, 20, 100, 149}, Band{149, 7, 30, 150, 199},   Band{199, 8, 50, 200, 299},
                        Band{249, 8, 75, 200, 299}, Band{298, 8, 75, 200, 299},  Band{299, 9, 100, 300, 399},
                        Band{398, 9, 100, 300, 399}, Band{399, 10, 100, 0, 0},   Band{5000, 10, 100, 0, 0}}) {
    EXPECT_EQ(Skill::CheckDPSRate(b.level), b.dps) << b.level;
    EXPECT_EQ(Skill::CheckHitRate(b.level), b.hit) << b.level;
    EXPECT_EQ(Skill::CheckDPSMinLevel(b.level), b.min) << b.level;
    EXPECT_EQ(Skill::CheckDPSMaxLevel(b.level), b.max) << b.level;
  }
}

// Counts what a skill asks of its host.
class CountingHost : public SkillHost {
 public:
  void OnSkillAutoAttack(Skill&) override { ++strikes; }
  void OnSkillPowerChanged(Skill&) override { ++rebuilds; }
  // Strikes come from the auto attack, rebuilds from a change that makes the host recompute its
  // power effects. A skill holds the host by pointer, so tests declare the host before the skill
  // and it is destroyed after it.
  int strikes = 0;
  int rebuilds = 0;
};

// One column of the given type; a finite list of 30 levels whose value is i_value at
// every level, or an infinite curve.
std::shared_ptr<SkillInfo> OneColumn(SKILLEFFTYPE i_type, float i_value,
                                     SKILLENCHANT i_enchant = SKILLENCHANT::NONE) {
  // The column is added before the levels, and each new level then gets i_value in slot 0, the
  // slot of that one column. The 30 entries cover levels 0 to 29, which is why a test can use
  // level 30 as one without an entry.
  auto info = std::make_shared<SkillInfo>();
  info->_id = 5;
  info->_type = SKILLTYPE::STATUP;
  info->_level._enchant = i_enchant;
  info->_level.AddEffect(i_type);
  for (int i = 0; i < 30; ++i) info->_level.AddLevel()._listValue[0] = i_value;
  return info;
}

// The values outside the character that a skill can change. Several start away from 0 so that
// adding and assigning give different results: a gem box rate of 9 written over 5 reads 9, while
// an addition would read 14.
struct Controller {
  float goldRate = 1.f;
  float expRate = 1.f;
  float expAdd = 0.f;
  double timeNotConnect = 600.0;
  int reduceEnemyCount = 0;
  float rateGemBox = 5.f;

  // Hands out pointers into this object, so it must outlive the SetEffect call. The order of the
  // addresses has to match the field order of SkillEffectTargets; two float pointers swapped by
  // mistake would still compile.
  SkillEffectTargets Targets() {
    return {&goldRate, &expRate, &expAdd, &timeNotConnect, &reduceEnemyCount, &rateGemBox};
  }
};

// One column type with its value and everything it is expected to leave behind. The defaults equal
// the untouched state, so a case names just the field that should move and the test still notices
// a write to any of the others listed here.
struct EffectCase {
  const char* label;
  SKILLEFFTYPE type;
  float value;
  bool active;
  double power = 0, atkSpeed = 0, criRate = 0, criPower = 0, dbl = 0, kick = 0, butt = 0;
  double powerRate = 0, mercShare = 0;
  float goldRate = 1.f, expRate = 1.f, expAdd = 0.f;
  double timeNotConnect = 600.0;
  int reduceEnemy = 0;
  float gemBox = 5.f;
};

class SkillEffectTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SkillEffectTest, ColumnWritesWhereItsTypeSays) {
  const EffectCase& c = GetParam();
  Skill skill(OneColumn(c.type, c.value));
  // Level 0 is the first learned level; without this call SetEffect would leave everything as it
  // was.
  skill.SetLevel(0);
  // The flag is set directly instead of through Active, so no timer starts and the case depends on
  // nothing but the column type and the flag.
  skill._isActive = c.active;
  CharCore core;
  core.Reset();
  Controller game;
  skill.SetEffect(core, game.Targets());

  // Both sides are narrowed to float because the column stores floats. A value of 0.3f widened to
  // double is not the double 0.3, so an exact comparison in double would fail.
  EXPECT_FLOAT_EQ(static_cast<float>(core._addStat._power), static_cast<float>(c.power));
  EXPECT_FLOAT_EQ(core._addStat._atkSpeed, static_cast<float>(c.atkSpeed));
  EXPECT_FLOAT_EQ(core._addStat._criRate, static_cast<float>(c.criRate));
  EXPECT_FLOAT_EQ(core._addStat._criPower, static_cast<float>(c.criPower));
  EXPECT_FLOAT_EQ(core._addStat._dblAtkRate, static_cast<float>(c.dbl));
  EXPECT_FLOAT_EQ(core._addStat._kickAtkRate, static_cast<float>(c.kick));
  EXPECT_FLOAT_EQ(core._addStat._buttAtkRate, static_cast<float>(c.butt));
  EXPECT_FLOAT_EQ(core._powerRate, static_cast<float>(c.powerRate));
  EXPECT_FLOAT_EQ(static_cast<float>(core._mercPowerRate), static_cast<float>(c.mercShare));
  EXPECT_EQ(core._addStat._mercPowerRate, 0.0);  // the added stats' share is never written
  EXPECT_FLOAT_EQ(game.goldRate, c.goldRate);
  EXPECT_FLOAT_EQ(game.expRate, c.expRate);
  EXPECT_FLOAT_EQ(game.expAdd, c.expAdd);
  EXPECT_DOUBLE_EQ(game.timeNotConnect, c.timeNotConnect);
  EXPECT_EQ(game.reduceEnemyCount, c.reduceEnemy);
  EXPECT_FLOAT_EQ(game.rateGemBox, c.gemBox);
}

// Leaves all expectations at their defaults, which states that the column changes nothing. Cases
// that do expect a change set that one field afterwards, inside a lambda called on the spot.
EffectCase Case(const char* i_label, SKILLEFFTYPE i_type, float i_value, bool i_active = false) {
  return EffectCase{i_label, i_type, i_value, i_active};
}

// The buff types appear twice, switched off and switched on, since their columns count just while
// the skill is active. The absence time is reduced with a floor: 600 - 120 gives 480, but 600 -
// 580 would give 20 and is held at 60. The enemy reduction is cut toward zero, so 2.9 becomes 2
// and -1.5 becomes -1. Labels become test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    EveryType, SkillEffectTest,
    ::testing::Values(
        [] { auto c = Case("AddDamage", SKILLEFFTYPE::ADD_DAMAGE, 7); c.power = 7; return c; }(),
        [] { auto c = Case("AddAtkSpeed", SKILLEFFTYPE::ADD_ATKSPEED, 0.3f); c.atkSpeed = 0.3; return c; }(),
        [] { auto c = Case("AddCriRate", SKILLEFFTYPE::ADD_CRIRATE, 4); c.criRate = 4; return c; }(),
        [] { auto c = Case("AddCriDamage", SKILLEFFTYPE::ADD_CRIDAMAGE, 0.5f); c.criPower = 0.5; return c; }(),
        [] { auto c = Case("AddGoldRate", SKILLEFFTYPE::ADD_GOLDRATE, 0.25f); c.goldRate = 1.25f; return c; }(),
        [] { auto c = Case("AddExpRate", SKILLEFFTYPE::ADD_EXPRATE, 0.5f); c.expRate = 1.5f; return c; }(),
        [] { auto c = Case("DoublePunch", SKILLEFFTYPE::DBlATK_RATE, 6); c.dbl = 6; return c; }(),
        [] { auto c = Case("Kick", SKILLEFFTYPE::KICKATK_RATE, 3); c.kick = 3; return c; }(),
        [] { auto c = Case("Butt", SKILLEFFTYPE::BUTTATK_RATE, 2); c.butt = 2; return c; }(),
        Case("AutoAttackDoesNothingHere", SKILLEFFTYPE::BUF_AUTOATK, 1, true),
        Case("DamageRateNeedsActive", SKILLEFFTYPE::BUF_ADD_DMGRATE, 1.5f, false),
        [] { auto c = Case("DamageRateWhileActive", SKILLEFFTYPE::BUF_ADD_DMGRATE, 1.5f, true); c.powerRate = 1.5; return c; }(),
        Case("CritBuffNeedsActive", SKILLEFFTYPE::BUF_ADD_CRIRATE, 30, false),
        [] { auto c = Case("CritBuffWhileActive", SKILLEFFTYPE::BUF_ADD_CRIRATE, 30, true); c.criRate = 30; return c; }(),
        Case("BufTimeDoesNothingHere", SKILLEFFTYPE::ADD_BUFTIME, 20, true),
        [] { auto c = Case("GemBoxAssigned", SKILLEFFTYPE::ADD_GEMBOX_RATE, 9); c.gemBox = 9; return c; }(),
        [] { auto c = Case("ExpAssigned", SKILLEFFTYPE::ADD_EXP, 4); c.expAdd = 4; return c; }(),
        Case("GoldBuffNeedsActive", SKILLEFFTYPE::BUF_ADD_GOLDRATE, 1, false),
        [] { auto c = Case("GoldBuffWhileActive", SKILLEFFTYPE::BUF_ADD_GOLDRATE, 1, true); c.goldRate = 2; return c; }(),
        [] { auto c = Case("MercShareAssigned", SKILLEFFTYPE::ADD_DAMAGE_BYMERC, 0.2f); c.mercShare = 0.2; return c; }(),
        [] { auto c = Case("AbsenceTime", SKILLEFFTYPE::NOTCONNECT_GOLD, 120); c.timeNotConnect = 480; return c; }(),
        [] { auto c = Case("AbsenceTimeFloor", SKILLEFFTYPE::NOTCONNECT_GOLD, 580); c.timeNotConnect = 60; return c; }(),
        [] { auto c = Case("ReduceEnemyTruncates", SKILLEFFTYPE::REDUCE_ENEMY, 2.9f); c.reduceEnemy = 2; return c; }(),
        [] { auto c = Case("ReduceEnemyTowardZero", SKILLEFFTYPE::REDUCE_ENEMY, -1.5f); c.reduceEnemy = -1; return c; }(),
        Case("NoEffectType", SKILLEFFTYPE::ADD_RAGETIME, 50, true),
        Case("NoneType", SKILLEFFTYPE::NONE, 50, true)),
    [](const ::testing::TestParamInfo<EffectCase>& i_info) { return std::string(i_info.param.label); });

// The same column as the AddDamage case, but with no SetLevel call, so the 7 must not be added.
TEST(SkillTest, NotLearnedChangesNothing) {
  Skill skill(OneColumn(SKILLEFFTYPE::ADD_DAMAGE, 7));
  CharCore core;
  core.Reset();
  Controller game;
  skill.SetEffect(core, game.Targets());
  EXPECT_EQ(core._addStat._power, 0.0);
}

// The enchant picks the table that multiplies the column value of 10. DEFAULT uses the damage
// rate: 10 x 1 at level 8, 10 x 2 at level 9. HIT uses the hit rate, 10 x 4 at level 19, where the
// damage rate would have given 20. NONE leaves the 10 alone.
TEST(SkillTest, EnchantMultipliesByTheMilestoneOfTheLevel) {
  struct Case {
    SKILLENCHANT enchant;
    int level;
    double power;
  };
  for (const Case& c : {Case{SKILLENCHANT::DEFAULT, 8, 10}, Case{SKILLENCHANT::DEFAULT, 9, 20},
                        Case{SKILLENCHANT::HIT, 19, 40}, Case{SKILLENCHANT::NONE, 19, 10}}) {
    Skill skill(OneColumn(SKILLEFFTYPE::ADD_DAMAGE, 10, c.enchant));
    skill.SetLevel(c.level);
    CharCore core;
    core.Reset();
    skill.SetEffect(core, {});
    EXPECT_DOUBLE_EQ(core._addStat._power, c.power) << c.level;
  }
}

// An infinite skill needs no level entries: the value is slope times level plus the constant, 2 x
// 4 + 1 = 9. The level enters the formula counted from 0; counted from 1 the result would be 11.
TEST(SkillTest, InfiniteSkillUsesItsLinearValue) {
  auto info = std::make_shared<SkillInfo>();
  info->_level._isInfinity = true;
  info->_level._valueSlope = 2.0;
  info->_level._valueAdd = 1.0;
  info->_level.AddEffect(SKILLEFFTYPE::ADD_CRIRATE);
  Skill skill(info);
  skill.SetLevel(4);
  CharCore core;
  core.Reset();
  skill.SetEffect(core, {});
  EXPECT_FLOAT_EQ(core._addStat._criRate, 9.f);
}

TEST(SkillTest, FiniteLevelWithoutEntryContributesNothing) {
  Skill skill(OneColumn(SKILLEFFTYPE::ADD_DAMAGE, 10));
  skill.SetLevel(30);  // past the 30 entries
  CharCore core;
  core.Reset();
  skill.SetEffect(core, {});
  EXPECT_EQ(core._addStat._power, 0.0);
}

// A single level entry, so tests use level 0 when they need column values. The id 21 is also the
// end of the preference key skcooltime_21 that the saving tests look up.
std::shared_ptr<SkillInfo> ActiveSkill(float i_activeTime, float i_coolTime) {
  auto info = std::make_shared<SkillInfo>();
  info->_id = 21;
  info->_type = SKILLTYPE::ACTIVE;
  info->_activeTime = i_activeTime;
  info->_coolTime = i_coolTime;
  info->_level.AddEffect(SKILLEFFTYPE::BUF_AUTOATK);
  info->_level.AddLevel()._listValue[0] = 1.f;
  return info;
}

TEST(SkillTest, ActiveTimeOfThreePointTwoSecondsTicksSixTimes) {
  CountingHost host;
  Skill skill(ActiveSkill(3.2f, 40.f), &host);
  skill.SetLevel(0);
  CharCore core;
  skill.Active(core);
  EXPECT_TRUE(skill.IsActive());
  int frames = 0;
  // The frame limit keeps a skill that never ends from hanging the test. At 60 frames a second,
  // 3.2 seconds take about 192 frames, far below 1000.
  while (skill.IsActive() && frames < 1000) {
    skill.Process(1.f / 60.f);
    ++frames;
  }
  EXPECT_EQ(host.strikes, 6);
  EXPECT_EQ(host.rebuilds, 1);  // End() rebuilt the power effects
  // The end can only fall on a frame, so the measured time may differ from 3.2 by one frame, plus
  // a little for float rounding.
  EXPECT_NEAR(static_cast<float>(frames) / 60.f, 3.2f, 1.f / 60.f + 1e-4f);
  // The cool-down started, and already counted the frame of the end.
  EXPECT_NEAR(skill._coolTime, 40.f - 1.f / 60.f, 1e-4f);
  EXPECT_EQ(skill._activeTime, 0.f);
}

// The buff time replaces the 10 seconds of the skill instead of adding to them, and two such
// columns do not add up either: the result is 14, not 26 or 36.
TEST(SkillTest, BufTimeColumnReplacesTheActiveTime) {
  auto info = ActiveSkill(10.f, 5.f);
  info->_level.AddEffect(SKILLEFFTYPE::ADD_BUFTIME);
  info->_level.AddEffect(SKILLEFFTYPE::ADD_BUFTIME);
  // The level entry was made before these two columns, so the writes rely on an existing level
  // having room for columns added later. Slot 0 still belongs to the auto attack.
  info->_level.GetLevel(0)->_listValue[1] = 12.f;
  info->_level.GetLevel(0)->_listValue[2] = 14.f;  // the last such column wins
  Skill skill(info);
  skill.SetLevel(0);
  CharCore core;
  skill.Active(core);
  EXPECT_FLOAT_EQ(skill._activeTime, 14.f);
  EXPECT_EQ(skill._tickTime, 0.f);
}

// The cool-down is charged with the whole frame in which the active time ended, not just the part
// past the end: 2 - 1.5 leaves 0.5. The next step takes it to about -0.1, so readiness has to be
// tested as at or below 0, not as equal to 0.
TEST(SkillTest, CoolDownCountsDownToReady) {
  Skill skill(ActiveSkill(1.f, 2.f));
  skill.SetLevel(0);
  CharCore core;
  skill.Active(core);
  skill.Process(1.5f);  // the active time runs out: ends, cool-down starts and counts this frame
  EXPECT_FALSE(skill.IsActive());
  EXPECT_FLOAT_EQ(skill._coolTime, 0.5f);
  skill.Process(0.6f);
  EXPECT_LE(skill._coolTime, 0.f);
}

// With an active time of 0 the first Process call already ends the skill, yet it goes through the
// normal end: one rebuild at the host and a running cool-down.
TEST(SkillTest, SkillSwitchedOnWithoutActiveTimeEndsAtOnce) {
  CountingHost host;
  Skill skill(ActiveSkill(0.f, 30.f), &host);
  skill.SetLevel(0);
  CharCore core;
  skill.Active(core);
  skill.Process(0.1f);
  EXPECT_FALSE(skill.IsActive());
  EXPECT_EQ(host.rebuilds, 1);
  EXPECT_GT(skill._coolTime, 0.f);
}

// Ending a buff sets the full cool-down of 40 at once, without a Process call that would take a
// frame off it. LifeTimeRate reads 1 at that moment.
TEST(SkillTest, EndOfAnAttachedBuffStartsTheCoolDown) {
  Skill skill(ActiveSkill(3.f, 40.f));
  skill.EndBuf(nullptr);
  EXPECT_EQ(skill._buf, nullptr);
  EXPECT_EQ(skill._coolTime, 40.f);
  EXPECT_EQ(skill.LifeTimeRate(), 1.f);
}

class SkillCoolDownTest : public rbtest::WorldFixture {};

TEST_F(SkillCoolDownTest, CoolDownSurvivesARestart) {
  {
    Skill skill(ActiveSkill(3.f, 40.f));
    skill.SetLevel(0);
    skill._coolTime = 25.f;
    skill.Save();
    ASSERT_TRUE(engine::SaveStore::SavePoint(engine::SavePointKind::DEEP));
  }
  engine::PlayerPrefs::Reload();
  Skill again(ActiveSkill(3.f, 40.f));
  again.SetLevel(0);
  again.Load();
  EXPECT_FLOAT_EQ(again._coolTime, 25.f);
  // The default of -1 tells a missing key apart from a stored time.
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("skcooltime_21", -1.f), 25.f);
}

// Learned and active are separate conditions, so each is broken on its own. All three skills share
// id 21 and therefore one key: the first two must not create it, and the last must ignore a value
// of 7 put there by hand.
TEST_F(SkillCoolDownTest, OnlyLearnedActiveSkillsKeepACoolDown) {
  Skill unlearned(ActiveSkill(3.f, 40.f));
  unlearned._coolTime = 9.f;
  unlearned.Save();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("skcooltime_21"));

  auto passive = ActiveSkill(3.f, 40.f);
  passive->_type = SKILLTYPE::STATUP;
  Skill skill(passive);
  skill.SetLevel(2);
  skill._coolTime = 9.f;
  skill.Save();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("skcooltime_21"));

  engine::PlayerPrefs::SetFloat("skcooltime_21", 7.f);
  Skill fresh(ActiveSkill(3.f, 40.f));
  fresh.Load();  // not learned: keeps 0
  EXPECT_EQ(fresh._coolTime, 0.f);
}

// Create tells the buff which skill it belongs to, and the next line sets the link back from the
// skill. Die must then reach the skill, which drops its pointer and starts the full 30 seconds; a
// pointer left behind would outlive the buff.
TEST_F(SkillCoolDownTest, ItsBuffDyingStartsTheCoolDown) {
  auto info = std::make_shared<SkillInfo>();
  info->_id = 4;
  info->_coolTime = 30.f;
  Skill skill(info);
  Buf buf;
  buf.Create(BUFTYPE::ADD_DAMAGE, &skill, 2.f, 1.f);
  skill._buf = &buf;
  buf.Die();
  EXPECT_EQ(skill._buf, nullptr);
  EXPECT_EQ(skill._coolTime, 30.f);
}

}  // namespace
}  // namespace rb
