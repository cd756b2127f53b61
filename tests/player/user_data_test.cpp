/*
 * Checks when the player's wallet, settings and character reach pow.dat and what a restart brings
 * back. The tests change a UserData through its methods, let time pass with Step or Run, and then
 * read the stored keys directly, so the value in memory and the value on disk are judged apart.
 * Crash stands for the game dying: whatever was not written by then is gone, and the next User
 * call loads from the file again. A reference taken before Crash is therefore not used after it.
 */
#include "player/user_data.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/initialize_manager.hpp"
#include "engine/log.hpp"
#include "engine/prefabs.hpp"
#include "player/cloth_info_manager.hpp"
#include "player/play_data.hpp"
#include "player_fixture.hpp"

namespace rb {
namespace {

using rbtest::PlayerTest;

class UserDataTest : public PlayerTest {};

// --- when the wallet is written --------------------------------------------------------

TEST_F(UserDataTest, GoldEarnedEveryFrameIsWrittenOncePerDelay) {
  UserData& user = User();
  int writes = 0;
  double lastStored = StoredDouble("gold");
  for (int frame = 0; frame < 20 * 60; ++frame) {
    user.AddGold(1.0);
    Step();
    const double stored = StoredDouble("gold");
    if (stored != lastStored) ++writes;
    lastStored = stored;
  }
  // The loop covers 20 s at 60 steps a second. With a 5 s delay, writes fall near 5, 10, 15 and 20
  // s, and the last may land just past the end. If each AddGold restarted the delay, there would
  // be no write at all.
  EXPECT_GE(writes, 3);
  EXPECT_LE(writes, 4);
}

TEST_F(UserDataTest, GoldSetEveryFrameIsWrittenOnlyADelayAfterTheLastSet) {
  UserData& user = User();
  for (int frame = 1; frame <= 3 * 60; ++frame) {
    user.SetGold(frame);  // rising: a payout, not a spend
    Step();
  }
  // Unlike AddGold, each raising SetGold restarts the 5 s delay. So 4.9 s after the last set
  // nothing is stored yet, and at 5.1 s the final 180 is.
  Run(4.9f);
  EXPECT_FALSE(HasKey("gold"));
  Run(0.2f);
  EXPECT_EQ(StoredDouble("gold"), 180.0);
}

struct WalletCase {
  const char* name;
  std::function<void(UserData&)> change;
  bool writtenAtOnce;
  // Counts a write made at once as well, because it is checked against the same starting values
  // after one more step.
  bool writtenNextFrame;
};

class WalletTiming : public PlayerTest, public ::testing::WithParamInterface<WalletCase> {};

TEST_P(WalletTiming, WritesWhenTheChangeAsks) {
  UserData& user = User();
  user.SetCrystal(100);
  user.SetGold(1000);
  // Longer than the 5 s gold delay, so the starting wallet is on disk and no earlier write can be
  // mistaken for one caused by the change.
  Run(6.f);
  ASSERT_EQ(StoredDouble("gold"), 1000.0);
  const double goldBefore = StoredDouble("gold");
  const double crystalBefore = StoredDouble("crystal");

  GetParam().change(user);
  auto changed = [&] {
    return StoredDouble("gold") != goldBefore || StoredDouble("crystal") != crystalBefore ||
           StoredDouble("rebirthCoin") != 0.0;
  };
  EXPECT_EQ(changed(), GetParam().writtenAtOnce);
  Step();
  EXPECT_EQ(changed(), GetParam().writtenNextFrame);
}

// Lowering gold or crystals is written at once, so a crash cannot give back what was spent. Raised
// crystals or coins wait for the next frame, and raised gold waits out its delay, hence false
// twice. RubyPack raises crystals too, and only its explicit save moves the write ahead of the
// frame.
INSTANTIATE_TEST_SUITE_P(
    Changes, WalletTiming,
    ::testing::Values(
        WalletCase{"SpendGold", [](UserData& u) { u.SetGold(u.Gold() - 300); }, true, true},
        WalletCase{"SpendCrystal", [](UserData& u) { u.SetCrystal(u.Crystal() - 30); }, true, true},
        WalletCase{"RubyPack",
                   [](UserData& u) {
                     u.SetCrystal(u.Crystal() + 60);
                     u.SaveGoldimmediately();
                   },
                   true, true},
        WalletCase{"AddCrystal", [](UserData& u) { u.AddCrystal(2); }, false, true},
        WalletCase{"RaiseCrystal", [](UserData& u) { u.SetCrystal(u.Crystal() + 5); }, false, true},
        WalletCase{"RaiseRebirthCoin", [](UserData& u) { u.SetRebirthCoin(3); }, false, true},
        WalletCase{"EarnGold", [](UserData& u) { u.AddGold(5); }, false, false},
        WalletCase{"PayoutGold", [](UserData& u) { u.SetGold(u.Gold() + 5); }, false, false}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(UserDataTest, CheckSaveGoldKeepsARunningDelay) {
  UserData& user = User();
  user.SetGold(10);
  Run(3.f);
  user.CheckSaveGold();  // already pending: the write still comes 5 s after the set
  // This makes 5.1 s since the set. Had CheckSaveGold restarted the delay, the write would be due
  // only at 8 s.
  Run(2.1f);
  EXPECT_EQ(StoredDouble("gold"), 10.0);
}

TEST_F(UserDataTest, GoldIsFlooredOnlyWhenSet) {
  UserData& user = User();
  user.SetGold(-10);
  EXPECT_EQ(user.Gold(), 0.0);
  user.SetGold(20);
  // AddGold has no floor and returns the new total: 20 - 50 = -30.
  EXPECT_EQ(user.AddGold(-50), -30.0);
}

// --- battery guard ---------------------------------------------------------------------

struct BatteryCase {
  // A fraction from 0 to 1; a negative level counts as unknown and holds nothing back.
  float level;
  bool walletWritten;
  bool fullSaveRuns;
};

class BatteryGuard : public PlayerTest, public ::testing::WithParamInterface<BatteryCase> {};

TEST_P(BatteryGuard, SkipsWritesOnALowKnownLevel) {
  UserData& user = User();
  engine::Device::SetBatteryLevel(GetParam().level);
  user.SetGold(77);
  EXPECT_EQ(user.SaveGoldES(), GetParam().walletWritten);
  EXPECT_EQ(user.SaveSettingES(), GetParam().walletWritten);
  // The full save has a lower limit than the wallet, settings and character writes. At 0.03 and
  // 0.05 it reports true, yet the three keys checked below stay absent, because those parts are
  // still held back by their own limit.
  EXPECT_EQ(user.SaveES(), GetParam().fullSaveRuns);
  EXPECT_EQ(HasKey("gold"), GetParam().walletWritten);
  EXPECT_EQ(HasKey("valueBGM"), GetParam().walletWritten);
  EXPECT_EQ(HasKey("char_0_skCount"), GetParam().walletWritten);
}

// The levels sit on both sides of each limit: the full save is refused at 0.02 and runs at 0.03,
// the wallet is refused at 0.05 and written at 0.06.
INSTANTIATE_TEST_SUITE_P(Levels, BatteryGuard,
                         ::testing::Values(BatteryCase{-1.f, true, true}, BatteryCase{0.f, false, false},
                                           BatteryCase{0.02f, false, false}, BatteryCase{0.03f, false, true},
                                           BatteryCase{0.05f, false, true}, BatteryCase{0.06f, true, true},
                                           BatteryCase{1.f, true, true}));

TEST_F(UserDataTest, APendingWriteSkippedForLowBatteryIsDroppedUntilTheNextChange) {
  UserData& user = User();
  engine::Device::SetBatteryLevel(0.04f);
  user.AddCrystal(5);
  Run(1.f);
  EXPECT_FALSE(user.IsSaveGoldPending());
  EXPECT_FALSE(HasKey("crystal"));
  engine::Device::SetBatteryLevel(0.5f);
  // The skipped write is not kept for later, so a recovered battery alone stores nothing. The next
  // change writes the whole total, 5 + 1 = 6.
  Run(1.f);
  EXPECT_FALSE(HasKey("crystal"));
  user.AddCrystal(1);
  Step();
  EXPECT_EQ(StoredDouble("crystal"), 6.0);
}

// --- files -----------------------------------------------------------------------------

TEST_F(UserDataTest, AFirstStartHasDefaultsAndTheFirstWalletWriteStampsTheVersion) {
  UserData& user = User();
  EXPECT_EQ(user.Gold(), 0.0);
  EXPECT_EQ(user.ValueBGM(), 100.f);
  EXPECT_EQ(user.ValueFragment(), FRAGMENT::HIGH);
  EXPECT_EQ(user.TargetFrameRate(), 60);
  EXPECT_TRUE(user._isAdsMenu);
  EXPECT_EQ(user.charData().Level(), 1);
  // Loading the defaults must not create the file.
  EXPECT_FALSE(engine::SaveStore::FileExists("pow.dat"));

  user.AddCrystal(1);
  Step();
  EXPECT_FLOAT_EQ(engine::SaveStore::LoadFloat("fileVer", 0.f, "pow.dat"), 0.12f);
}

TEST_F(UserDataTest, AFileOfAnOlderVersionIsNotReadAndIsCarriedOverToTheCurrentOne) {
  engine::SaveStore::SaveFloat("fileVer", 0.1f, "pow.dat");
  engine::SaveStore::SaveDouble("gold", 500.0, "pow.dat");
  engine::SaveStore::SaveFloat("valueBGM", 20.f, "pow.dat");
  engine::SaveStore::SaveInt("char_0_level", 9, "pow.dat");

  UserData& user = User();
  EXPECT_EQ(user.Gold(), 0.0);
  EXPECT_EQ(user.ValueBGM(), 100.f);
  EXPECT_EQ(user.charData().Level(), 1);

  // Progress made from now on survives the next start.
  user.SetGold(42);
  user.SetValueBGM(70);
  Run(6.f);
  Crash();
  UserData& again = User();
  EXPECT_EQ(again.Gold(), 42.0);
  EXPECT_EQ(again.ValueBGM(), 70.f);
  // The old level 9 was still in the file at the first start. Once the file carries the current
  // version its values are read again, so that 9 must not come back with them.
  EXPECT_EQ(again.charData().Level(), 1);
}

TEST_F(UserDataTest, EverythingWrittenByTheFullSaveReadsBack) {
  {
    UserData& user = User();
    user.SetGold(1.5e30);
    user.SetCrystal(321);
    user.SetRebirthCoin(7);
    user._coolTimeReward = 125.5f;
    user.SetValueBGM(10);
    user.SetValueSFX(20);
    user.SetValueVCE(30);
    user.SetValueFragment(FRAGMENT::LOW);
    user.SetTargetFrameRate(30);
    user._isAdsMenu = false;
    user._isAdsBanner = false;
    user.charData().SetExp(12.f);  // level 2 with 2 left
    // The full save is needed here because the setters for the fragment and the frame rate do not
    // write by themselves.
    ASSERT_TRUE(user.Save());
  }
  Crash();
  UserData& user = User();
  EXPECT_EQ(user.Gold(), 1.5e30);
  EXPECT_EQ(user.Crystal(), 321.0);
  EXPECT_EQ(user.RebirthCoin(), 7.0);
  EXPECT_EQ(user._coolTimeReward, 125.5f);
  EXPECT_EQ(user.ValueBGM(), 10.f);
  EXPECT_EQ(user.ValueSFX(), 20.f);
  EXPECT_EQ(user.ValueVCE(), 30.f);
  EXPECT_EQ(user.ValueFragment(), FRAGMENT::LOW);
  EXPECT_EQ(user.TargetFrameRate(), 30);
  EXPECT_FALSE(user._isAdsMenu);
  EXPECT_FALSE(user._isAdsBanner);
  EXPECT_EQ(user.charData().Level(), 2);
  EXPECT_FLOAT_EQ(user.charData().Exp(), 2.f);
}

TEST_F(UserDataTest, TheStoredFrameRateSetsVerticalSync) {
  for (auto [rate, vsync] : {std::pair{30, 0}, std::pair{59, 0}, std::pair{60, 1}}) {
    // Without the current version the stored rate would be ignored at load. The rates 59 and 60
    // show that vertical sync comes on only at 60.
    engine::SaveStore::SaveFloat("fileVer", 0.12f, "pow.dat");
    engine::SaveStore::SaveInt("targetFrameRate", rate, "pow.dat");
    User();
    EXPECT_EQ(engine::Device::targetFrameRate(), rate);
    EXPECT_EQ(engine::Device::vSyncCount(), vsync) << rate;
    Crash();
  }
}

// --- a crash loses only what may be lost -------------------------------------------------

TEST_F(UserDataTest, ACrashLosesOnlyTheGoldEarnedSinceTheLastWrite) {
  UserData& user = User();
  user.AddGold(100);
  Run(5.5f);
  user.AddGold(50);
  // The first 100 was written at about 5 s. The 50 came at 5.5 s and would be due at about 10.5 s,
  // so a crash at 7.5 s loses just that.
  Run(2.f);
  Crash();
  EXPECT_EQ(User().Gold(), 100.0);
}

TEST_F(UserDataTest, ACrashRightAfterAPurchaseKeepsThePurchase) {
  UserData& user = User();
  user.SetGold(1000);
  user.SetCrystal(50);
  // Puts 1000 and 50 on disk first, so an unwritten spend would show up as the old amounts after
  // the crash.
  Run(6.f);
  user.SetGold(user.Gold() - 400);       // a mercenary level
  user.SetCrystal(user.Crystal() - 20);  // a potion
  Crash();
  UserData& again = User();
  EXPECT_EQ(again.Gold(), 600.0);
  EXPECT_EQ(again.Crystal(), 30.0);
}

TEST_F(UserDataTest, ACrashRightAfterARubyPackKeepsTheRubies) {
  UserData& user = User();
  user.SetCrystal(user.Crystal() + 110);
  user.SaveGoldimmediately();
  Crash();
  EXPECT_EQ(User().Crystal(), 110.0);
}

TEST_F(UserDataTest, ACrashOnAFirstStartKeepsTheLevelsGained) {
  UserData& user = User();
  // The level has to reach the disk in a file the next start accepts, although no wallet write has
  // stamped its version yet.
  user.charData().SetExp(10.f);  // level 1 -> 2, before any wallet write
  ASSERT_EQ(user.charData().Level(), 2);
  Crash();
  EXPECT_EQ(User().charData().Level(), 2);
}

// --- settings --------------------------------------------------------------------------

TEST_F(UserDataTest, VolumesAreClampedAndWrittenAtOnce) {
  UserData& user = User();
  user.SetValueBGM(150);
  user.SetValueSFX(-5);
  EXPECT_EQ(user.ValueBGM(), 100.f);
  EXPECT_EQ(user.ValueSFX(), 0.f);
  // The fallback of -1 lies outside the clamped range of 0 to 100, so a missing key cannot pass
  // for a stored 0.
  EXPECT_EQ(engine::SaveStore::LoadFloat("valueBGM", -1.f, "pow.dat"), 100.f);
  EXPECT_EQ(engine::SaveStore::LoadFloat("valueSFX", -1.f, "pow.dat"), 0.f);
}

TEST_F(UserDataTest, FragmentAndFrameRateAreNotWrittenByTheirSetters) {
  UserData& user = User();
  user.SetValueFragment(FRAGMENT::NONE);
  user.SetTargetFrameRate(30);
  EXPECT_EQ(engine::Device::targetFrameRate(), 30);
  EXPECT_FALSE(HasKey("valueFrag"));
  EXPECT_FALSE(HasKey("targetFrameRate"));
  user.SaveSettingES();
  EXPECT_EQ(engine::SaveStore::LoadInt("valueFrag", -1, "pow.dat"), 0);
}

TEST_F(UserDataTest, CoolTimeNeverGoesBelowZero) {
  UserData& user = User();
  user._coolTimeReward = 600.f;
  // The amount is time that has passed and is subtracted: 600 - 1000 stops at 0, while 600 - 100
  // leaves 500.
  user.AddCoolTime(1000.f);
  EXPECT_EQ(user._coolTimeReward, 0.f);
  user._coolTimeReward = 600.f;
  user.AddCoolTime(100.f);
  EXPECT_EQ(user._coolTimeReward, 500.f);
}

// --- rebirth ---------------------------------------------------------------------------

TEST_F(UserDataTest, RebirthKeepsCoinsAndLevelAndEmptiesTheRun) {
  UserData& user = User();
  PlayData& play = *PlayData::Instance();
  user.AddGold(5e12);
  user.charData().SetExp(10.f);
  user.SetRebirthCoin(2);
  Run(6.f);
  ASSERT_EQ(StoredDouble("gold"), 5e12);

  user.Rebirth(3);
  EXPECT_EQ(user.RebirthCoin(), 5.0);
  EXPECT_EQ(user.Gold(), 0.0);
  EXPECT_EQ(user.charData().SkillCount(), 0);
  EXPECT_EQ(user.charData().Level(), 2);
  EXPECT_EQ(play._totalGold, 0.0);
  EXPECT_EQ(play._alltimeGold, 5e12);
  EXPECT_EQ(play._rebirthCount, 1);
  EXPECT_DOUBLE_EQ(user.RebirthBuffRate(), 1.05);

  // Rebirth empties the gold but does not write at once as a spend does. The old 5e12 is still
  // stored after 4.8 s, and by 5.2 s the 0 is there together with the coins, 2 + 3 = 5.
  Run(4.8f);
  EXPECT_EQ(StoredDouble("gold"), 5e12);
  Run(0.4f);
  EXPECT_EQ(StoredDouble("gold"), 0.0);
  EXPECT_EQ(StoredDouble("rebirthCoin"), 5.0);
}

TEST_F(UserDataTest, RebirthCoinsFollowTheCubeRootOfTheRunGold) {
  const std::pair<double, double> cases[] = {{0, 0},      {999999999999.0, 0}, {1e12, 1},    {8e12, 2},
                                             {2.7e13, 3}, {64e12, 3},          {1.25e14, 4}, {1e15, 9}};
  // The coins are the cube root of gold / 1e12 with the fraction cut off, so 8e12 pays 2. For
  // 64e12, 1.25e14 and 1e15 the table holds 3, 4 and 9, one below the exact roots, as raising a
  // double to the power 1/3 lands just under the whole number. A more exact root would change
  // these payouts.
  for (auto [gold, coins] : cases) EXPECT_EQ(UserData::GetRebirthCoin(gold), coins) << gold;
}

TEST_F(UserDataTest, EarnedGoldAndCrystalsFeedTheStatisticsButSpendingDoesNot) {
  UserData& user = User();
  PlayData& play = *PlayData::Instance();
  user.AddGold(500);
  user.AddCrystal(3);
  user.SetGold(100);
  user.SetCrystal(1);
  EXPECT_EQ(play._alltimeGold, 500.0);
  EXPECT_EQ(play._totalGold, 500.0);
  EXPECT_EQ(play._alltimeCrystal, 3.0);
}

TEST_F(UserDataTest, StartUpHooksCreateAndLoadTheRecords) {
  engine::SaveStore::SaveFloat("fileVer", 0.12f, "pow.dat");
  engine::SaveStore::SaveDouble("crystal", 9.0, "pow.dat");
  UserData::RegisterStartup();
  // Prefabs may already be registered by an earlier test in the same process. A bare node is
  // enough for start-up here.
  if (!engine::Prefabs::Has(InitializeManager::kSkillManagerPrefab)) {
    engine::Prefabs::Register(
        std::string(InitializeManager::kSkillManagerPrefab),
        [](engine::Node* i_parent) { return engine::World::Current().CreateNode("SkillManager", i_parent); });
  }
  InitializeManager::Init();
  // User is not called in this test, so the record can only come from the registered start-up
  // hooks.
  ASSERT_NE(UserData::Instance(), nullptr);
  EXPECT_TRUE(UserData::Instance()->IsInit());
  EXPECT_EQ(UserData::Instance()->Crystal(), 9.0);
  EXPECT_NE(ClothInfoManager::Instance(), nullptr);
}

}  // namespace
}  // namespace rb
