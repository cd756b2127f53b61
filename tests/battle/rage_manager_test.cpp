/*
 * Checks the rage gauge by feeding the manager chosen time steps: it charges up to 1800 s, can
 * then be spent on five seconds of rage, and begins again at zero. The fighter's rage flag has to
 * follow the manager's state at both ends. The other tests cover charge that comes from outside,
 * by time away, a potion or the stored value.
 */
#include "battle/rage_manager.hpp"

#include <gtest/gtest.h>

#include "battle_fixture.hpp"
#include "engine/log.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"

namespace {

class RageManagerTest : public rbtest::BattleFixture {
 protected:
  // A full gauge, as after 30 minutes of charge.
  rb::RageManager Ready() {
    rb::RageManager rage(fighter);
    // Adding time only raises the charge. The Process() call with 0 s then lets the manager judge
    // the gauge without moving it.
    rage.AddCoolTime(rage._coolTimeMax);
    rage.Process(0.f);
    return rage;
  }
};

TEST_F(RageManagerTest, TheGaugeFillsOverThirtyMinutesAndThenStaysFull) {
  rb::RageManager rage(fighter);
  rage.Process(1799.f);
  EXPECT_FALSE(rage.IsRageReady());
  rage.Process(1.f);
  EXPECT_TRUE(rage.IsRageReady());
  // A full gauge takes no more charge from passing frames, so it stays at 1800.
  rage.Process(100.f);
  EXPECT_FLOAT_EQ(rage._coolTime, 1800.f);
}

TEST_F(RageManagerTest, TimeAwayIsAddedWithoutACap) {
  rb::RageManager rage(fighter);
  rage._coolTime = 15.f * 60.f;
  // 900 s and 1200 s make 2100 s, a rate of about 1.17. The limit applies to the charge from
  // frames, not to added time, and the next frame does not cut the surplus off.
  rage.AddCoolTime(20.f * 60.f);
  rage.Process(1.f / 60.f);
  EXPECT_TRUE(rage.IsRageReady());
  EXPECT_GT(rage.ChargeRate(), 1.f);
}

TEST_F(RageManagerTest, RageStartsOnlyOnAFullGaugeAndNotTwice) {
  engine::LogCapture log;
  rb::RageManager rage(fighter);
  EXPECT_FALSE(rage.StartRage());
  EXPECT_TRUE(log.Contains("RageManager.StartRage fail"));
  EXPECT_FALSE(fighter->_isRageOn);

  rage = Ready();
  ASSERT_TRUE(rage.StartRage());
  EXPECT_TRUE(rage.IsRageOn());
  EXPECT_TRUE(fighter->_isRageOn);
  rage.Process(2.f);

  log.Clear();
  EXPECT_FALSE(rage.StartRage());
  EXPECT_TRUE(log.Contains("RageManager.StartRage fail"));
  // The refused start must leave the running rage alone. Setting its time back to 0 would let the
  // player prolong it.
  EXPECT_FLOAT_EQ(rage._rageTime, 2.f);
}

TEST_F(RageManagerTest, RageEndsInTheFirstFrameAfterFiveSecondsAndTheChargeRestarts) {
  rb::RageManager rage = Ready();
  ASSERT_TRUE(rage.StartRage());
  // 2.5 is exact as a float, so the two steps make exactly 5 s. Rage lasts through that and ends
  // only when the time goes beyond it.
  rage.Process(2.5f);
  rage.Process(2.5f);
  EXPECT_TRUE(rage.IsRageOn());
  EXPECT_TRUE(fighter->_isRageOn);
  rage.Process(1.f / 60.f);
  EXPECT_FALSE(rage.IsRageOn());
  EXPECT_FALSE(fighter->_isRageOn);
  EXPECT_FALSE(rage.IsRageReady());
  // The frame that ends the rage adds nothing to the charge; counting begins with the next one.
  EXPECT_FLOAT_EQ(rage._coolTime, 0.f);
  rage.Process(1.f);
  EXPECT_FLOAT_EQ(rage._coolTime, 1.f);
}

TEST_F(RageManagerTest, TheRagePotionFillsTheGaugeAtOnce) {
  rb::RageManager rage(fighter);
  rage._coolTime = 10.f;
  rage.SetCoolMax();
  EXPECT_TRUE(rage.IsRageReady());
  EXPECT_FLOAT_EQ(rage._coolTime, rage._coolTimeMax);
  EXPECT_TRUE(rage.StartRage());
}

TEST_F(RageManagerTest, TheChargeIsWrittenAndFlushedEveryThreeSeconds) {
  rb::RageManager rage(fighter);
  rage._coolTime = 100.f;
  // A step of exactly 3 s does not write yet. The following one stores 100 + 3 = 103 and sets the
  // save timer back to 0.
  rage.Process(3.f);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(rb::RageManager::kPrefCoolTime));
  rage.Process(0.5f);
  // The write comes first in the frame, before that frame's charge.
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(rb::RageManager::kPrefCoolTime), 103.f);
  // Committed by the next save point, with every other change.
  EXPECT_TRUE(engine::SaveStore::HasUnsavedChanges());
  EXPECT_FLOAT_EQ(rage._saveTime, 0.f);
}

TEST_F(RageManagerTest, TheStoredChargeIsTakenOnceAtStart) {
  engine::PlayerPrefs::SetFloat(rb::RageManager::kPrefCoolTime, 900.f);
  rb::RageManager rage(fighter);
  rage.Init();
  EXPECT_FLOAT_EQ(rage._coolTime, 900.f);
  // The fallback -1 shows that the key still exists and really holds 0. Init() empties it so that
  // the same charge cannot be taken twice, as the second manager proves.
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(rb::RageManager::kPrefCoolTime, -1.f), 0.f);
  // Ten minutes away, paid by the controller's absence rule.
  rage.AddCoolTime(600.f);
  EXPECT_FLOAT_EQ(rage._coolTime, 1500.f);

  rb::RageManager second(fighter);
  EXPECT_FLOAT_EQ(second.Load(), 0.f);
}

}  // namespace
