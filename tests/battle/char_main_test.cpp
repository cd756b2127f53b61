/*
 * Tests the fighter against rocks: cooldown, damage formula, strike kinds, kneeling, saluting and
 * resets. A test makes a rock, fixes the chances so that nothing is left to luck, and starts an
 * attack. The hit then comes either from a direct call to Hit or, when frames are run, from the
 * animation's event. Sounds and effects are read from the calls the battle fixture records.
 */
#include "battle/char_main.hpp"

#include <gtest/gtest.h>

#include "battle/face_controller.hpp"
#include "battle_fixture.hpp"
#include "engine/animator.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"

namespace {

using rb::BattleLinks;
using rb::FACE_TYPE;

class CharMainTest : public rbtest::BattleFixture {
 protected:
  // Fixes the fighter's numbers (level 1, no potions): power, critical chance, strike chances.
  void SetStats(double i_power, float i_criRate, float i_butt = 0.f, float i_kick = 0.f, float i_double = 0.f) {
    rb::CharCore& core = fighter->Core();
    core._defStat._power = i_power;
    core._defStat._criRate = i_criRate;
    core._defStat._buttAtkRate = i_butt;
    core._defStat._kickAtkRate = i_kick;
    core._defStat._dblAtkRate = i_double;
    // The base numbers set above reach the fighter's working values through this recalculation.
    core.CalculateStat();
  }
  // Damage of one hit event of an attack started now.
  double OneHit() {
    // A rock must have been made before this is called.
    rb::Rock* rock = rockManager->GetRock();
    const double before = rock->HP().Value();
    fighter->Attack();
    // Hit is called by hand and no frame runs in between, so the animation's own event cannot add
    // a second strike to the difference.
    fighter->Hit();
    return before - rock->HP().Value();
  }
  engine::Animator* Anim() const { return fighter->_anim; }
};

TEST_F(CharMainTest, FreshFighterStrikesOncePerCooldown) {
  // So many hit points keep the rock from breaking during the test.
  MakeRock(1e9);
  EXPECT_DOUBLE_EQ(fighter->Power(), 1.0);
  EXPECT_FLOAT_EQ(fighter->CriRate(), 5.f);
  fighter->Attack();
  EXPECT_FALSE(fighter->IsAttackEnable());
  EXPECT_FLOAT_EQ(fighter->_attackTime, 0.625f);
  // This counts every recorded call, so the ignored attack may ask for neither a sound nor an
  // effect.
  const auto voices = calls.size();
  fighter->Attack();  // during the cooldown: nothing
  EXPECT_EQ(calls.size(), voices);
  // The cooldown is 0.625 s: 0.6 s is too short, 0.65 s is enough.
  Run(0.6f);
  EXPECT_FALSE(fighter->IsAttackEnable());
  Run(0.05f);
  EXPECT_TRUE(fighter->IsAttackEnable());
}

TEST_F(CharMainTest, RageCooldownIgnoresAttackSpeed) {
  // The added attack speed must not change the rage cooldown, which is compared with the bare
  // constant.
  fighter->Core()._addStat._atkSpeed = 10.f;
  fighter->Core().CalculateStat();
  fighter->_isRageOn = true;
  fighter->Attack();
  EXPECT_FLOAT_EQ(fighter->_attackTime, rb::CharMain::kRageCooldown);
}

// One row of the damage table: the fighter's state before the strike and the hit points a single
// hit must take.
struct DamageCase {
  const char* name;
  double power;
  bool critical;
  bool butt;
  bool kick;
  bool rage;
  double rebirthCoins;
  double expected;
};

class CharMainDamageTest : public CharMainTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(CharMainDamageTest, HitDamage) {
  const DamageCase& c = GetParam();
  MakeRock(1e9);
  // A chance of 100 always passes; a negative one never does.
  SetStats(c.power, c.critical ? 100.f : -1.f, c.butt ? 100.f : -1.f, c.kick ? 100.f : -1.f, -1.f);
  // Rage is switched on directly, so only its effect on the damage is tested.
  fighter->_isRageOn = c.rage;
  rb::UserData::Instance()->SetRebirthCoin(c.rebirthCoins);
  EXPECT_DOUBLE_EQ(OneHit(), c.expected);
}

// The factors multiply: critical 1.5, kick 3, butt strike 5, rage 2, and 1 % more for each rebirth
// coin. Power 10 with butt strike, critical and rage gives 10 * 5 * 1.5 * 2 = 150; power 1 with
// 100 coins gives 2.
INSTANTIATE_TEST_SUITE_P(
    Formula, CharMainDamageTest,
    ::testing::Values(DamageCase{"Normal", 1, false, false, false, false, 0, 1.0},
                      DamageCase{"Critical", 1, true, false, false, false, 0, 1.5},
                      DamageCase{"Kick", 2, false, false, true, false, 0, 6.0},
                      DamageCase{"ButtCritical", 10, true, true, false, false, 0, 75.0},
                      DamageCase{"ButtCriticalRage", 10, true, true, false, true, 0, 150.0},
                      DamageCase{"HundredRebirthCoins", 1, false, false, false, false, 100, 2.0}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(CharMainTest, CriticalHitCountsAndFlagsClearAfterFirstHit) {
  MakeRock(1e9);
  SetStats(1, 100.f, 100.f);
  // The counter belongs to a shared instance, so the test compares the change and not the total.
  const int before = rb::PlayData::Instance()->_criHitCount;
  fighter->Attack();
  // Attack picks the strike kind and Hit uses it up, so a second hit event would no longer count
  // as a butt strike.
  EXPECT_TRUE(fighter->isAtkButt());
  fighter->Hit();
  EXPECT_FALSE(fighter->isAtkButt());
  EXPECT_EQ(rb::PlayData::Instance()->_criHitCount, before + 1);
  EXPECT_EQ(fighter->_face->Face(), FACE_TYPE::ANGRY);
}

TEST_F(CharMainTest, AnimationHitEventStrikesTheRock) {
  rb::Rock* rock = MakeRock(1e9);
  SetStats(1, -1.f);
  fighter->Attack();
  // Starting the attack does no damage; that comes with the hit event, within the next 0.25 s.
  EXPECT_EQ(rock->HP().Value(), 1e9);
  Run(0.25f);
  EXPECT_DOUBLE_EQ(rock->HP().Value(), 1e9 - 1);
  EXPECT_FALSE(fighter->IsRootMotion());  // switched off by the hit event
}

TEST_F(CharMainTest, StrikeKindsPickClipAndSlash) {
  MakeRock(1e9);
  const engine::Vec3 at = fighter->node()->position();

  SetStats(1, -1.f, 100.f);  // butt strike: no slash effect, no mouth shape
  fighter->Attack();
  // The animator needs a frame to enter the new state before its name can be read.
  Step();
  EXPECT_EQ(Anim()->CurrentStateName(), "buttStrike");
  // 0.7 s outlasts the 0.625 s cooldown; otherwise the kick below would be ignored. The wait after
  // the kick does the same for the double punch.
  Run(0.7f);
  EXPECT_EQ(Count(BattleLinks::KIND::EFFECT, "Prefabs/Effect/EffKickSlash") +
                Count(BattleLinks::KIND::EFFECT, "Prefabs/Effect/EffPunchSlash"),
            0);

  SetStats(1, -1.f, -1.f, 100.f);  // kick
  fighter->Attack();
  Step();
  EXPECT_EQ(Anim()->CurrentStateName(), "kick");
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "VOICE_SIDEKICK"), 1);
  EXPECT_EQ(Count(BattleLinks::KIND::EFFECT, "Prefabs/Effect/EffKickSlash"), 0);  // 0.2 s later
  Run(0.25f);
  const auto* slash = Last(BattleLinks::KIND::EFFECT, "Prefabs/Effect/EffKickSlash");
  ASSERT_NE(slash, nullptr);
  EXPECT_EQ(slash->position, (at + engine::Vec3{0.f, 3.f, -7.f}));
  Run(0.5f);

  SetStats(1, -1.f, -1.f, -1.f, 100.f);  // double punch
  fighter->Attack();
  Step();
  EXPECT_EQ(Anim()->CurrentStateName(), "punchDouble");
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "VOICE_DBLATK"), 1);
  Run(0.25f);
  slash = Last(BattleLinks::KIND::EFFECT, "Prefabs/Effect/EffPunchSlash");
  ASSERT_NE(slash, nullptr);
  EXPECT_EQ(slash->position, (at + engine::Vec3{-0.1f, 3.5f, -7.f}));
}

TEST_F(CharMainTest, SlashMovesTowardABoss) {
  rockManager->_isBossCreate = true;
  MakeRock(1e9);
  SetStats(1, -1.f, -1.f, 100.f);
  fighter->Attack();
  Run(0.25f);
  const auto* slash = Last(BattleLinks::KIND::EFFECT, "Prefabs/Effect/EffKickSlash");
  ASSERT_NE(slash, nullptr);
  // Against an ordinary rock the kick's offset is {0, 3, -7}; with a boss it lies 3 higher and 6
  // further along negative z.
  EXPECT_EQ(slash->position, (fighter->node()->position() + engine::Vec3{0.f, 6.f, -13.f}));
}

TEST_F(CharMainTest, TapDamagePerSecondIsSmoothed) {
  // With the timer at zero a full second starts here. Each second the new value is the mean of the
  // old one and the damage gathered: (0 + 100) / 2 = 50, then (50 + 0) / 2 = 25, as the sum starts
  // again from nothing.
  fighter->_timeHitDPS = 0.f;
  fighter->_hitSum = 100.0;
  Run(1.01f);
  EXPECT_DOUBLE_EQ(fighter->HitDPS(), 50.0);
  Run(1.01f);
  EXPECT_DOUBLE_EQ(fighter->HitDPS(), 25.0);
}

TEST_F(CharMainTest, KneelDownStandsUpAfterTheDelay) {
  fighter->KneelDown(5.f);
  EXPECT_FALSE(fighter->IsAttackEnable());
  EXPECT_EQ(fighter->_face->Face(), FACE_TYPE::DAMAGED);
  Run(4.9f);
  EXPECT_FALSE(fighter->IsAttackEnable());
  Run(0.2f);
  EXPECT_TRUE(fighter->IsAttackEnable());
  EXPECT_EQ(fighter->_face->Face(), FACE_TYPE::DEFAULT);
}

TEST_F(CharMainTest, SaluteCancelsPendingStandUp) {
  fighter->KneelDown(8.f);
  // The stand-up is due 8 s after kneeling. The salute comes at 1 s, ends within 4.1 s, and the
  // last 3.5 s bring the total to 8.6 s, past the moment when an uncancelled stand-up would have
  // played.
  Run(1.f);
  fighter->Salute();
  EXPECT_EQ(fighter->_face->Face(), FACE_TYPE::SMILE);
  EXPECT_FALSE(fighter->_isLookAt);
  Run(4.1f);  // the salute's own end
  EXPECT_TRUE(fighter->IsAttackEnable());
  EXPECT_TRUE(fighter->_isLookAt);
  fighter->Attack();  // attacking again before the cancelled stand-up would have come
  Run(3.5f);
  EXPECT_NE(Anim()->CurrentStateName(), "kneeldowntoup");
  // The previous state is checked too, since the clip could have begun and already given way to
  // another.
  EXPECT_NE(Anim()->PreviousStateName(), "kneeldowntoup");
}

TEST_F(CharMainTest, ResetSkillKeepsBaseAndMercenaryShare) {
  // All three values are moved off their defaults, so the test tells those that are reset from the
  // one that is kept.
  fighter->Core()._addStat._power = 9;
  fighter->Core()._powerRate = 2.f;
  fighter->Core()._mercPowerRate = 0.3;
  fighter->ResetSkill();
  EXPECT_EQ(fighter->Core()._addStat._power, 0.0);
  EXPECT_EQ(fighter->Core().PowerRate(), 1.f);
  EXPECT_EQ(fighter->Core()._mercPowerRate, 0.3);
}

TEST_F(CharMainTest, StartGamePutsTheModelAtRest) {
  engine::Node* model = fighter->Model();
  model->SetLocalPosition({1.f, 2.f, 3.f});
  // Identity is not the resting pose: at rest the model is turned 180 degrees about y.
  model->SetLocalRotation(engine::Quat::Identity());
  fighter->SetRootMotion(true);
  fighter->StartGame();
  EXPECT_EQ(model->localPosition(), engine::Vec3::zero());
  EXPECT_NEAR(model->localRotation().EulerAngles().y, 180.f, 1e-3f);
  EXPECT_FALSE(fighter->IsRootMotion());
}

}  // namespace
