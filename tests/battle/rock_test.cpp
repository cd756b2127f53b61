/*
 * Follows a rock from creation to removal: its values by level, the reaction to a hit, the break,
 * and its return from the pool. Hits come from the fighter or from mercenaries, the latter through
 * DPSHit(); both take hit points, but only the first kind makes the rock react. A killed rock
 * breaks after a short delay, bursts into pieces and is then removed by its manager. Boss rocks
 * also fall, land and run a countdown. Since holders are reused, the last tests check that nothing
 * of an earlier rock survives.
 */
#include "battle/rock.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/fragment_burst.hpp"
#include "battle/obj_hit_effect.hpp"
#include "battle_fixture.hpp"
#include "engine/animator.hpp"
#include "player/user_data.hpp"

namespace {

using rb::BattleLinks;

class RockTest : public rbtest::BattleFixture {};

struct CurveCase {
  int level;
  double health;
  double gold;
};

class RockCurveTest : public RockTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(RockCurveTest, HitPointsAndGold) {
  const CurveCase& c = GetParam();
  // The tolerance is relative because the values grow huge: at level 100 the hit points are around
  // 1e20, where a fixed margin would mean nothing.
  EXPECT_NEAR(rockManager->GetHealth(c.level), c.health, std::abs(c.health) * 1e-9);
  EXPECT_NEAR(rockManager->GetGold(c.level), c.gold, std::abs(c.gold) * 1e-9);
}

// From level 1 on, hit points are 10 * 1.55^level + 10 and gold is 10 * 1.45^level + 1, so level 1
// gives 25.5 and 15.5. Level 0 does not follow the formula, which would give 20 and 11; it and
// negative levels get 10 and 1.
INSTANTIATE_TEST_SUITE_P(Curves, RockCurveTest,
                         ::testing::Values(CurveCase{-3, 10.0, 1.0}, CurveCase{0, 10.0, 1.0},
                                           CurveCase{1, 25.5, 15.5},
                                           CurveCase{10, 10 * std::pow(1.55, 10) + 10, 10 * std::pow(1.45, 10) + 1},
                                           CurveCase{100, 10 * std::pow(1.55, 100) + 10,
                                                     10 * std::pow(1.45, 100) + 1}));

TEST_F(RockTest, OrdinaryRockOfAreaZero) {
  rockManager->CreateStone(0, nullptr);
  const rb::Rock* rock = rockManager->GetRock();
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->HP().Value(), 10.0);
  EXPECT_EQ(rock->HP().Max(), 10.0);
  EXPECT_EQ(rock->Gold(), 1.0);
  EXPECT_EQ(rock->Exp(), 3.f);
  EXPECT_FALSE(rock->IsBoss());
  EXPECT_NE(rock->_rockObj, nullptr);  // the model of its kind
  EXPECT_EQ(rock->node()->localPosition(), engine::Vec3::zero());
}

TEST_F(RockTest, UnknownKindCreatesNothing) {
  EXPECT_EQ(rockManager->CreateStone(9999, nullptr), nullptr);
  // A failed creation must not leave a half-made rock behind as the current one.
  EXPECT_EQ(rockManager->GetRock(), nullptr);
}

TEST_F(RockTest, RockGrowsFromStartScaleToTarget) {
  rb::Rock* rock = MakeRock(10);
  Step();
  // The first frame covers a tenth of the way from 0.3 to 1, which is 0.37.
  EXPECT_NEAR(rock->node()->localScale().x, 0.3f + 0.7f * 0.1f, 1e-4f);
  Run(2.f);
  // Growth slows down as it nears the target, so after two seconds the scale is compared with a
  // small margin.
  EXPECT_NEAR(rock->node()->localScale().x, 1.f, 0.002f);
  EXPECT_EQ(rock->node()->localScale().x, rock->node()->localScale().z);
}

// One kind of attack with the animation trigger and the shake time it must cause.
struct ReactionCase {
  const char* name;
  bool butt;
  bool kick;
  bool critical;
  const char* trigger;
  float quake;
};

class RockReactionTest : public RockTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(RockReactionTest, TapHitReaction) {
  const ReactionCase& c = GetParam();
  rb::Rock* rock = MakeRock(100);
  fighter->_isAtkButt = c.butt;
  fighter->_isAtkKick = c.kick;
  rock->Hit(fighter, 5, c.critical);
  EXPECT_EQ(rock->LastReaction(), c.trigger);
  EXPECT_FLOAT_EQ(rock->_timeQuake, c.quake);
  EXPECT_EQ(rock->HP().Value(), 95.0);
  // Sound and effect follow the critical flag alone. A kick or butt that is not critical shakes
  // the rock for 1.2 s like a critical hit, but still uses the normal sound and effect.
  const char* sound = c.critical ? "SFX_STONE_HITCRI" : "SFX_STONE_HITNORM";
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, sound), 1);
  EXPECT_EQ(Count(BattleLinks::KIND::EFFECT,
                  c.critical ? "Prefabs/Effect/EffPunchHit" : "Prefabs/Effect/CFX2_RockHit"),
            1);
}

INSTANTIATE_TEST_SUITE_P(Reactions, RockReactionTest,
                         ::testing::Values(ReactionCase{"Normal", false, false, false, "hit", 0.7f},
                                           ReactionCase{"Critical", false, false, true, "hitCritical", 1.2f},
                                           ReactionCase{"Kick", false, true, false, "hitLeft", 1.2f},
                                           ReactionCase{"Butt", true, false, false, "hitCritical", 1.2f}),
                         [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(RockTest, ShakeEndsBackAtRest) {
  rb::Rock* rock = MakeRock(100);
  rock->Hit(fighter, 1, false);
  Step();
  const engine::Vec3 shaken = rock->node()->localPosition();
  // The shake moves the rock sideways by at most 0.07 and not up or down.
  EXPECT_LE(std::abs(shaken.x), 0.07f);
  EXPECT_EQ(shaken.y, 0.f);
  // A normal hit shakes for 0.7 s, so after 0.8 s the rock must be exactly at rest, with no
  // remainder of the last shift.
  Run(0.8f);
  EXPECT_EQ(rock->_timeQuake, 0.f);
  EXPECT_EQ(rock->node()->localPosition(), engine::Vec3::zero());
}

TEST_F(RockTest, TapTakingExactlyTheRestKills) {
  rb::Rock* rock = MakeRock(10);
  // The hit equals the hit points left, so the limit is inclusive: reaching 0 kills.
  rock->Hit(fighter, 10, false);
  EXPECT_TRUE(rock->IsDie());
  EXPECT_EQ(rock->HP().Value(), 0.0);
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_STONE_CRUSH"), 0);  // 0.01 s later
  Step();
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_STONE_CRUSH"), 1);
  rock->Hit(fighter, 10, false);  // dead: nothing
  // The one sound comes from the first hit; the hit on the dead rock adds none.
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_STONE_HITNORM"), 1);
}

TEST_F(RockTest, MercenaryHitOnDeadRockDoesNothing) {
  rb::Rock* rock = MakeRock(10);
  rock->Hit(fighter, 20, false);
  rock->DPSHit(50);
  // Half a second is longer than a mercenary kill takes to break the rock, so a second break would
  // be heard by now.
  Run(0.5f);
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_STONE_CRUSH"), 1);
}

TEST_F(RockTest, MercenaryKillBreaksLaterWithoutReaction) {
  rb::Rock* rock = MakeRock(10);
  rock->DPSHit(10);
  EXPECT_TRUE(rock->IsDie());
  EXPECT_TRUE(rock->LastReaction().empty());
  // The break after a mercenary kill falls between 0.25 s and 0.35 s, much later than the 0.01 s
  // after a tap.
  Run(0.25f);
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_STONE_CRUSH"), 0);
  Run(0.1f);
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_STONE_CRUSH"), 1);
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_STONE_HITNORM"), 0);
}

// A fragment setting and the number of pieces the burst must use for it.
struct FragmentCase {
  rb::FRAGMENT setting;
  int pieces;
};

class RockFragmentTest : public RockTest, public ::testing::WithParamInterface<FragmentCase> {};

TEST_P(RockFragmentTest, SmashedRockGoesAfterItsBurst) {
  const FragmentCase& c = GetParam();
  rb::UserData::Instance()->SetValueFragment(c.setting);
  rb::Rock* rock = MakeRock(10);
  rb::FragmentBurst* burst = rock->_trExplosion;
  ASSERT_NE(burst, nullptr);
  rock->Hit(fighter, 10, false);
  Step();
  // With no pieces to throw, the burst does not count as exploded, yet the rock has to disappear
  // on the same schedule as the others.
  EXPECT_EQ(burst->IsExploded(), c.pieces > 0);
  EXPECT_EQ(burst->FragmentCountUsed(), c.pieces);
  // The rock stays current for this time so that its burst can be seen, and is gone 0.1 s later.
  Run(0.25f);
  EXPECT_EQ(rockManager->GetRock(), rock);
  Run(0.1f);
  EXPECT_EQ(rockManager->GetRock(), nullptr);
}

// The value 7 is no member of the enum and behaves like NONE.
INSTANTIATE_TEST_SUITE_P(Settings, RockFragmentTest,
                         ::testing::Values(FragmentCase{rb::FRAGMENT::NONE, 0}, FragmentCase{rb::FRAGMENT::LOW, 147},
                                           FragmentCase{rb::FRAGMENT::MIDDLE, 387},
                                           FragmentCase{rb::FRAGMENT::HIGH, 897},
                                           FragmentCase{static_cast<rb::FRAGMENT>(7), 0}));

TEST_F(RockTest, ModelWithoutBurstIsStillRemoved) {
  rb::Rock* rock = MakeRock(10);
  rock->_trExplosion = nullptr;
  rock->DPSHit(10);
  // The time covers both waits, the one before the mercenary break and the one before removal.
  Run(0.65f);
  EXPECT_EQ(rockManager->GetRock(), nullptr);
}

TEST_F(RockTest, HitsAreDroppedWhileAttacksAreDisabled) {
  rb::Rock* rock = MakeRock(10);
  EXPECT_FALSE(rockManager->EnableAttack(false));
  // Both kinds of hit are sent through the manager and dropped there. Once attacks are enabled, a
  // hit of 4 leaves 6 of 10.
  rockManager->Hit(fighter, 5, false);
  rockManager->DPSHit(5);
  EXPECT_EQ(rock->HP().Value(), 10.0);
  rockManager->EnableAttack(true);
  rockManager->DPSHit(4);
  EXPECT_EQ(rock->HP().Value(), 6.0);
}

TEST_F(RockTest, ClearStoneRemovesAnyRockAndTheBossFlag) {
  // The flag has to be set before the rock is made, as creation reads it to decide whether the
  // rock is a boss. ClearStone() resets it, or the next rock would be a boss again.
  rockManager->_isBossCreate = true;
  MakeRock(10);
  rockManager->ClearStone();
  EXPECT_EQ(rockManager->GetRock(), nullptr);
  EXPECT_FALSE(rockManager->isBossCreate());
  Step();
  EXPECT_EQ(engine::World::Find("Game/RockManager/Rock"), nullptr);
  rockManager->DPSHit(1);  // no rock: nothing
}

TEST_F(RockTest, BossFallsLandsAndCountsDown) {
  rockManager->_isBossCreate = true;
  rb::Rock* boss = MakeRock(1000);
  ASSERT_TRUE(boss->IsBoss());
  EXPECT_TRUE(boss->IsClearTrigger());
  // The boss starts 10 up and 5 off in depth and has to reach zero by its landing. The manager's
  // own node is moved for a boss as well.
  EXPECT_EQ(boss->node()->localPosition(), (engine::Vec3{0.f, 10.f, -5.f}));
  EXPECT_EQ(rockManager->node()->localPosition(), (engine::Vec3{0.f, 0.f, -3.f}));
  EXPECT_EQ(boss->_targetScale, 1.5f);
  Run(1.f);
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_STONE_LAND"), 1);
  EXPECT_EQ(boss->node()->localPosition(), engine::Vec3::zero());

  EXPECT_FALSE(boss->_isBossCountStart);
  // Landing alone does not start the countdown; the start of the battle does.
  boss->OnStartBattle();
  EXPECT_FLOAT_EQ(boss->_timeBossCount, 30.f);
  // 1000 - 400 leaves 600, which must still stand at 29.9 s. The refill comes once 30 s are over.
  boss->DPSHit(400);
  Run(29.9f);
  EXPECT_EQ(boss->HP().Value(), 600.0);
  Run(0.2f);
  // Out of time: full again, and counting down from 30 once more.
  EXPECT_EQ(boss->HP().Value(), 1000.0);
  EXPECT_GT(boss->_timeBossCount, 29.f);
  Run(1.f);
  // The second countdown began about 0.1 s before the last check, so after another second it
  // stands near 28.9.
  EXPECT_LT(boss->_timeBossCount, 29.2f);
}

TEST_F(RockTest, BossWithoutFallClipStillLands) {
  // No animator comes with this prefab name, so the landing, its sound and the final position
  // cannot depend on an animation clip.
  rockManager->_prefStone = "Prefabs/Obj/Missing";
  rockManager->_isBossCreate = true;
  rb::Rock* boss = MakeRock(1000);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->_anim, nullptr);
  Run(1.f);
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_STONE_LAND"), 1);
  EXPECT_EQ(boss->node()->localPosition(), engine::Vec3::zero());
}

TEST_F(RockTest, OrdinaryRockHasNoCountdown) {
  rb::Rock* rock = MakeRock(10);
  rock->OnStartBattle();
  EXPECT_FALSE(rock->_isBossCountStart);
}

// A rock that is done goes back to the pool; the next one out must be a new rock in every way.
TEST_F(RockTest, RockClearedMidFallComesBackAsNew) {
  rockManager->_isBossCreate = true;
  rb::Rock* boss = MakeRock(1000);
  ASSERT_NE(boss, nullptr);
  engine::Node* holder = boss->node();
  engine::Node* model = boss->_rockObj;
  Run(0.2f);  // falling, root motion on
  boss->Hit(fighter, 5, true);  // shaking, flashing
  boss->OnStartBattle();
  ASSERT_TRUE(boss->_anim->applyRootMotion);
  rockManager->ClearStone();
  Step();
  // Counted after the boss is cleared, so that a landing still pending from its fall would show up
  // as a difference later.
  const int landings = Count(BattleLinks::KIND::SOUND, "SFX_STONE_LAND");

  rb::Rock* rock = MakeRock(10);
  // The checks below mean something only if the holder is reused; a fresh one would pass them in
  // any case.
  ASSERT_EQ(rock->node(), holder);  // the same holder, from the pool
  EXPECT_EQ(rock->_rockObj, model);
  EXPECT_FALSE(rock->IsBoss());
  EXPECT_FALSE(rock->IsDie());
  EXPECT_FALSE(rock->_isBossCountStart);
  EXPECT_EQ(rock->_timeQuake, 0.f);
  EXPECT_EQ(rock->_curScale, 0.1f);
  EXPECT_EQ(rock->_targetScale, 1.f);
  EXPECT_TRUE(rock->LastReaction().empty());
  EXPECT_EQ(holder->localPosition(), engine::Vec3::zero());
  // Until Start has run, the scale is that of an unused node. The small starting size appears with
  // the first frame.
  EXPECT_EQ(holder->localScale(), engine::Vec3::one());
  EXPECT_EQ(rock->_anim->CurrentStateName(), "wait");
  // A trigger left set would play the boss's hit reaction on the new rock.
  EXPECT_FALSE(rock->_anim->IsTriggerSet("hitCritical"));
  EXPECT_FALSE(model->GetComponent<rb::ObjHitEffect>()->IsFlashing());

  Step();  // Start runs again
  EXPECT_FLOAT_EQ(holder->localScale().x, 0.3f + 0.7f * 0.1f);
  EXPECT_EQ(rock->_anim->CurrentStateName(), "normalStart");
  EXPECT_FALSE(rock->_anim->applyRootMotion);
  Run(2.f);
  // Nothing of the boss goes on: no landing, no fall, no countdown refill.
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_STONE_LAND"), landings);
  EXPECT_EQ(holder->localPosition(), engine::Vec3::zero());
  EXPECT_EQ(rock->HP().Value(), 10.0);
}

TEST_F(RockTest, SmashedRockComesBackWhole) {
  // This setting throws pieces, so the burst really changes the model and there is something to
  // restore.
  rb::UserData::Instance()->SetValueFragment(rb::FRAGMENT::HIGH);
  rb::Rock* rock = MakeRock(10);
  rb::FragmentBurst* burst = rock->_trExplosion;
  ASSERT_NE(burst, nullptr);
  // A child added by hand to watch the burst: it is hidden with the explosion and must be visible
  // again on the reused rock.
  engine::Node* shard = world().CreateNode("Shard", rock->_rockObj);
  rock->Hit(fighter, 10, false);
  Step();
  ASSERT_TRUE(burst->IsExploded());
  EXPECT_FALSE(shard->activeSelf());
  Run(0.4f);
  ASSERT_EQ(rockManager->GetRock(), nullptr);
  EXPECT_EQ(engine::World::FindObjectOfType<rb::Rock>(), nullptr);  // waiting in the pool

  rb::Rock* next = MakeRock(10);
  ASSERT_EQ(next, rock);
  EXPECT_EQ(next->_trExplosion, burst);
  EXPECT_FALSE(burst->IsExploded());
  EXPECT_EQ(burst->FragmentCountUsed(), 0);
  EXPECT_TRUE(shard->activeInHierarchy());
  EXPECT_EQ(next->_rockObj->parent(), next->node());
  // Exactly one child means that the old model was taken back and no second one was put beside it.
  EXPECT_EQ(next->node()->childCount(), 1);
  // It breaks again like the first.
  next->Hit(fighter, 10, false);
  Step();
  EXPECT_TRUE(burst->IsExploded());
  // One crush for each life of the rock, so the delayed break works again after reuse.
  EXPECT_EQ(Count(BattleLinks::KIND::SOUND, "SFX_STONE_CRUSH"), 2);
}

}  // namespace
