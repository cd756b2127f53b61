/*
 * Checks how MercManager owns the hired levels: buying, the summed damage per second, the timed
 * strikes, and saving to "merc.dat". A test usually builds the small table and its mercenaries
 * with Mercs(), sets levels directly or buys them with gold, and then reads the totals from the
 * manager or from PlayData. Level -1 means not hired and level 0 is the first level, so damage and
 * totals count level + 1. Restarts are played by resetting the world and building the manager
 * again over the same data folder.
 */
#include "progression/merc_manager.hpp"

#include <gtest/gtest.h>

#include "engine/save_store.hpp"
#include "player/save_manager.hpp"
#include "progression/merc.hpp"
#include "progression/merc_info.hpp"
#include "progression/battle_port.hpp"
#include "progression_fixture.hpp"

namespace rb {
namespace {

class MercManagerTest : public rbtest::ProgressionTest {
 protected:
  // The registry of the small table and a manager with every mercenary, not started.
  MercManager& Mercs() {
    // The table has to be loaded before CreateAll(), which makes one mercenary per row.
    MercTable(SmallMercTable());
    MercManager* mercs = world().CreateNode("MercManager")->AddComponent<MercManager>();
    mercs->CreateAll();
    return *mercs;
  }
  const MercInfo& Row(int i_id) { return *MercInfoManager::Instance()->Get(i_id); }

  // What the mercenaries strike (the battle's rock manager in the game).
  struct Target : MercTarget {
    // Counts strikes apart from damage, so that a test can tell one strong strike from two weaker
    // ones.
    void DPSHit(double i_damage) override {
      taken += i_damage;
      ++strikes;
    }
    double taken = 0.0;
    int strikes = 0;
  };
  Target rock;
};

TEST_F(MercManagerTest, TotalsCountOnlyHiredMercenaries) {
  MercManager& mercs = Mercs();
  User();
  EXPECT_EQ(mercs.UpdateDps(), 0.0);
  EXPECT_EQ(mercs.TotalLevel(), 0);
  EXPECT_EQ(mercs.TotalCount(), 0);

  mercs.Get(0)->SetLevel(8);  // 9 x 1 x milestone 1
  mercs.Get(1)->SetLevel(9);  // 10 x 5 x milestone 2
  EXPECT_DOUBLE_EQ(mercs.UpdateDps(), 9.0 + 100.0);
  // Levels are summed as level + 1, and the unhired third mercenary adds 0 to both totals.
  EXPECT_EQ(mercs.TotalLevel(), 9 + 10);
  EXPECT_EQ(mercs.TotalCount(), 2);
  EXPECT_EQ(PlayData::Instance()->TotalMercLevel(), 19);
  EXPECT_EQ(PlayData::Instance()->TotalMercCount(), 2);
}

TEST_F(MercManagerTest, MilestonesMultiplyTheMercenarysDps) {
  MercManager& mercs = Mercs();
  Merc& merc = *mercs.Get(0);
  merc.SetLevel(8);
  const double before = merc.Process();
  merc.SetLevel(9);
  // Level 8 gives 9 x 1 and level 9 gives 10 x 2, so the step is worth 20 / 9: one more level and
  // the doubled milestone rate.
  EXPECT_DOUBLE_EQ(merc.Process() / before, 2.0 * 10.0 / 9.0);
  merc.SetLevel(399);
  EXPECT_EQ(merc._dpsRate, 10.0);
  merc._relicRate = 1.5;
  merc._artifactRate = 3.0;
  // The three rates multiply: 10 x 1.5 x 3 = 45. Process() returns the damage with them, while
  // _dps keeps the plain 400 of the levels.
  EXPECT_DOUBLE_EQ(merc.TotalDPSRate(), 45.0);
  EXPECT_DOUBLE_EQ(merc.Process(), 400.0 * 45.0);
  EXPECT_DOUBLE_EQ(merc._dps, 400.0);
}

TEST_F(MercManagerTest, CreateReturnsTheExistingMercenary) {
  MercManager& mercs = Mercs();
  Merc* first = mercs.Get(1);
  first->SetLevel(4);
  // Creating a row a second time must not replace its mercenary, or the level reached would be
  // lost and pointers held elsewhere would no longer match.
  EXPECT_EQ(mercs.Create(&Row(1)), first);
  EXPECT_EQ(mercs.Get(1)->Level(), 4);
  EXPECT_EQ(mercs.Create(nullptr), nullptr);
  EXPECT_EQ(mercs.Get(77), nullptr);
  EXPECT_EQ(mercs.List().size(), 3u);
}

TEST_F(MercManagerTest, StrikesOnceASecondWithTheRemainderCarried) {
  MercManager& mercs = Mercs();
  User();
  mercs.Get(1)->SetLevel(0);  // 5 DPS

  mercs.Process(&rock, 1.0f);  // exactly one second: not yet
  EXPECT_EQ(rock.strikes, 0);
  mercs.Process(&rock, 1.4f);  // 2.4 s: one strike, 1.4 s left
  EXPECT_EQ(rock.strikes, 1);
  EXPECT_DOUBLE_EQ(rock.taken, 5.0);
  EXPECT_NEAR(mercs.StrikeTime(), 1.4f, 1e-5f);
  EXPECT_EQ(PlayData::Instance()->TotalMercDPS(), 5.0);
  // A call strikes at most once, however much time has gathered. The 1.4 s left over are enough
  // for a strike even though no time passes in this call.
  mercs.Process(&rock, 0.f);  // still above a second: the next strike
  EXPECT_EQ(rock.strikes, 2);
  EXPECT_DOUBLE_EQ(rock.taken, 10.0);
}

TEST_F(MercManagerTest, StrikeIsRaisedByPotionAndRebirthCoins) {
  MercManager& mercs = Mercs();
  UserData& user = User();
  mercs.Get(0)->SetLevel(0);  // 1 DPS
  user.SetRebirthCoin(100.0);  // x2
  user.DrinkPotion(BuffData::BUFFTYPE::POWER_POTION, 600.f);
  user.ProcessBuff();  // x2
  // 1.5 s is past the one-second mark, so exactly one strike lands, worth 1 x 2 x 2 = 4.
  mercs.Process(&rock, 1.5f);
  EXPECT_DOUBLE_EQ(rock.taken, 4.0);
  EXPECT_EQ(mercs.DPS(), 1.0);  // the total itself stays without the factors
}

TEST_F(MercManagerTest, WithoutMercenariesNothingStrikes) {
  MercTable("_id,[int]\t_priceSlopeStr\n");
  MercManager* mercs = world().CreateNode("MercManager")->AddComponent<MercManager>();
  mercs->CreateAll();
  User();
  // With an empty list the call neither touches the target, which may be null here, nor gathers
  // strike time.
  mercs->Process(nullptr, 5.f);
  EXPECT_EQ(mercs->StrikeTime(), 0.f);
  EXPECT_EQ(PlayData::Instance()->TotalMercDPS(), 0.0);
}

TEST_F(MercManagerTest, BuyingWithTooLittleGoldShowsTheAlertAndChangesNothing) {
  MercManager& mercs = Mercs();
  UserData& user = User();
  user.SetGold(9.0);
  // With false as the last argument the check stays silent; the purchase below makes the same
  // check and raises the alert.
  EXPECT_FALSE(mercs.IsEnableBuy(Row(0), 1, false));
  EXPECT_TRUE(Alerts().empty());
  EXPECT_FALSE(mercs.BuyLevel(Row(0), 1));
  EXPECT_EQ(user.Gold(), 9.0);
  EXPECT_EQ(mercs.Get(0)->Level(), -1);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].alertId, 100);
  EXPECT_EQ(Alerts()[0].title, "Mercenary");
  EXPECT_EQ(Alerts()[0].message, "Not enough money.");
  EXPECT_EQ(CountSounds(SOUND_ID::SFX_UPGRADE), 0);
  EXPECT_FALSE(engine::SaveStore::FileExists("merc.dat"));
}

TEST_F(MercManagerTest, HiringWithExactlyThePriceLeavesNoGold) {
  MercManager& mercs = Mercs();
  UserData& user = User();
  user.SetGold(10.0);
  EXPECT_TRUE(mercs.BuyLevel(Row(0), 1));
  EXPECT_EQ(user.Gold(), 0.0);
  EXPECT_EQ(mercs.Get(0)->Level(), 0);
  // The purchase refreshes the total by itself, with no call to UpdateDps() in between.
  EXPECT_EQ(mercs.DPS(), 1.0);
  EXPECT_EQ(CountSounds(SOUND_ID::SFX_UPGRADE), 1);
  // The default of -9 is no level the game uses, so a missing key cannot pass for a saved 0 or -1.
  EXPECT_EQ(engine::SaveStore::LoadInt("merc0", -9, "merc.dat"), 0);
  EXPECT_EQ(PlayData::Instance()->TotalMercCount(), 1);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(MercManagerTest, BuyingABundleCostsEveryLevelOfIt) {
  MercManager& mercs = Mercs();
  UserData& user = User();
  mercs.Get(1)->SetLevel(4);
  // The price is taken before the purchase, because it depends on the level that the purchase
  // changes. It covers the prices at levels 4 to 13.
  const double price = Row(1).GetPrice(4, 10);
  user.SetGold(price + 1.0);
  EXPECT_TRUE(mercs.BuyLevel(Row(1), 10));
  EXPECT_EQ(mercs.Get(1)->Level(), 14);
  EXPECT_NEAR(user.Gold(), 1.0, 1e-6 * price);
  EXPECT_DOUBLE_EQ(mercs.DPS(), 15.0 * 5.0 * 2.0);
}

TEST_F(MercManagerTest, FighterBelowTheLevelLimitCannotHire) {
  MercManager& mercs = Mercs();
  UserData& user = User();
  user.SetGold(1e6);
  EXPECT_FALSE(mercs.BuyLevel(Row(2), 1));  // needs fighter level 10
  EXPECT_EQ(user.Gold(), 1e6);
  EXPECT_EQ(mercs.Get(2)->Level(), -1);
  // A level limit refuses the purchase without an alert, unlike missing gold.
  EXPECT_TRUE(Alerts().empty());
  SetFighterLevel(10);
  EXPECT_TRUE(mercs.BuyLevel(Row(2), 1));
  EXPECT_EQ(user.Gold(), 1e6 - 1000.0);
}

TEST_F(MercManagerTest, LevelsSurviveARestart) {
  {
    MercManager& mercs = Mercs();
    UserData& user = User();
    user.SetGold(1e6);
    ASSERT_TRUE(mercs.BuyLevel(Row(1), 10));
  }
  // This destroys the first manager, which is why its reference lives in the block above. Only
  // what BuyLevel() wrote to disk is left: ten levels from -1 end at 9.
  world().Reset();
  MercManager& again = Mercs();
  again.LoadLevel();
  EXPECT_EQ(again.Get(1)->Level(), 9);
  EXPECT_EQ(again.Get(0)->Level(), -1);
  // The milestone rate is worked out again from the loaded level.
  EXPECT_EQ(again.Get(1)->_dpsRate, 2.0);
}

TEST_F(MercManagerTest, OlderSaveMovesIntoTheFileOnTheNextSave) {
  // The older save kept levels in the preferences, and with no "merc.dat" present LoadLevel()
  // takes them from there.
  SaveManager::Instance().SetInt("char_0_merc1", 24);
  MercManager& mercs = Mercs();
  mercs.LoadLevel();
  EXPECT_EQ(mercs.Get(1)->Level(), 24);
  EXPECT_EQ(mercs.Get(1)->_dpsRate, 3.0);
  // Unhired mercenaries are marked as changed too, so that the next save writes a complete file.
  EXPECT_TRUE(mercs.Get(0)->IsDirty());
  mercs.SaveLevel();
  EXPECT_EQ(engine::SaveStore::LoadInt("merc1", -9, "merc.dat"), 24);
  EXPECT_EQ(engine::SaveStore::LoadInt("merc0", -9, "merc.dat"), -1);  // unhired ones too
  EXPECT_EQ(engine::SaveStore::LoadInt("merc2", -9, "merc.dat"), -1);
  EXPECT_FLOAT_EQ(engine::SaveStore::LoadFloat("fileVer", 0.f, "merc.dat"), 0.1f);
  EXPECT_FALSE(mercs.Get(1)->IsDirty());
}

TEST_F(MercManagerTest, RebirthClearsEveryLevelOnDisk) {
  MercManager& mercs = Mercs();
  mercs.Get(0)->SetLevel(30);
  mercs.Get(2)->SetLevel(3);
  mercs.SaveLevel();
  // ClearLevel() writes the cleared levels itself; no SaveLevel() follows before the restart.
  mercs.ClearLevel();
  EXPECT_EQ(mercs.Get(0)->_dpsRate, 1.0);
  world().Reset();
  MercManager& again = Mercs();
  again.LoadLevel();
  for (const Merc* merc : again.List()) EXPECT_EQ(merc->Level(), -1) << merc->ID();
}

TEST_F(MercManagerTest, RatesResetToOne) {
  MercManager& mercs = Mercs();
  for (Merc* merc : mercs.List()) {
    merc->_relicRate = 2.0;
    merc->_artifactRate = 3.0;
  }
  mercs.InitRelicRate();
  for (const Merc* merc : mercs.List()) EXPECT_EQ(merc->_relicRate, 1.0);
  mercs.InitArtifactRate();
  for (const Merc* merc : mercs.List()) EXPECT_EQ(merc->_artifactRate, 1.0);
}

TEST_F(MercManagerTest, StartsWithTheSavedLevels) {
  MercTable(SmallMercTable());
  engine::SaveStore::SaveFloat("fileVer", 0.1f, "merc.dat");
  engine::SaveStore::SaveInt("merc2", 5, "merc.dat");
  User();
  MercManager* mercs = MercManager::Instance();
  ASSERT_NE(mercs, nullptr);
  // Nothing is created by hand here: the first step runs Start, which has to load the levels
  // before it sums 6 x 50.
  Step();  // Start: every row, the saved levels, the total
  ASSERT_EQ(mercs->List().size(), 3u);
  EXPECT_EQ(mercs->Get(2)->Level(), 5);
  EXPECT_DOUBLE_EQ(mercs->DPS(), 6.0 * 50.0);
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

TEST_F(MercManagerTest, AnAbsurdSavedLevelIsNotHiredAndTheSumsNeverWrap) {
  engine::SaveStore::SaveFloat("fileVer", 0.1f, "merc.dat");
  engine::SaveStore::SaveInt("merc0", 2147483647, "merc.dat");
  engine::SaveStore::SaveInt("merc1", 4, "merc.dat");
  engine::LogCapture log;
  MercManager& mercs = Mercs();
  User();
  mercs.LoadLevel();
  EXPECT_EQ(mercs.Get(0)->Level(), -1);
  EXPECT_EQ(mercs.Get(1)->Level(), 4);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "\"merc0\" in \"merc.dat\" holds 2147483647"));
  mercs.UpdateDps();
  EXPECT_EQ(mercs.TotalLevel(), 0 + 5);

  // Levels set in play near the top of the range are summed without overflow.
  mercs.Get(0)->SetLevel(2147483646);
  mercs.Get(1)->SetLevel(2147483646);
  mercs.UpdateDps();
  // Each of the two counts as 2147483647 levels, so the sum stops at the largest int instead of
  // turning negative.
  EXPECT_EQ(mercs.TotalLevel(), 2147483647);
}

}  // namespace
}  // namespace rb
