/*
 * Checks how RelicManager sums relic counts into a level, applies relic effects, clears relics at
 * rebirth and rolls boss drops. A test loads a small relic table through Relics(), may set counts
 * and flags straight on the shared RelicInfo entries, and then calls a local manager. Results are
 * read from the manager, the user's wallet and character data, the save store and the calls the
 * fixture has recorded. The manager finds its relics through the RelicInfoManager singleton, so
 * the table has to be loaded before a test touches relics.
 */
#include "progression/relic_manager.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "progression/char_core.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/random.hpp"
#include "player/save_manager.hpp"
#include "progression/merc.hpp"
#include "progression/relic_info_manager.hpp"
#include "progression_fixture.hpp"

namespace rb {
namespace {

// Rows must keep these twelve tab-separated cells in order, with the empty _iconPath cell still
// written out. The eighth cell, _levelMax, is the highest count a relic can reach: 20 for the
// first three rows, 3 for relic 5.
const std::string kHeader =
    "_id,[int]\t_name\t_iconPath\t_gradeStr\t_isActiveStr\t_randNum,[int]\t_level,[int]\t_levelMax,[int]\t"
    "_exp,[int]\t_typeStr_0\t_idStr_0\t_valueStr_0\n";

// Four relics: 0 power +10, 1 gold +5 %, 2 mercenary 1 +50 %, 5 LEGEND power +100 (highest count 3).
const std::string kRows =
    "0\tA\t\tNORMAL\tTrue\t1\t0\t20\t0\tADDPOW\t0\t10\n"
    "1\tB\t\tMAGIC\tTrue\t1\t0\t20\t0\tGOLDRATE\t0\t5\n"
    "2\tC\t\tRARE\tTrue\t1\t0\t20\t0\tMERCUP_RATE\t1\t50\n"
    "5\tD\t\tLEGEND\tTrue\t1\t0\t3\t0\tADDPOW\t0\t100\n";

class RelicManagerTest : public rbtest::ProgressionTest {
 protected:
  // Builds a new registry on every call. Calling it a second time in a test stands for a restart,
  // with LoadData() run again on a freshly parsed table.
  RelicInfoManager& Relics() {
    auto* registry = world().CreateNode("InfoManager")->AddComponent<RelicInfoManager>();
    registry->Load(WriteText("RelicInfo.tsv", kHeader + kRows).string(), false);
    registry->LoadData();
    return *registry;
  }
  // The lookup is dereferenced unchecked, so the id must be one of 0, 1, 2 or 5.
  static RelicInfo& Relic(int i_id) { return *RelicInfoManager::Get()->Get(i_id); }
  // Changes the entry in memory only. A test that needs the state on disk has to call SaveData()
  // itself.
  static void Own(int i_id, int i_count) {
    Relic(i_id)._count = i_count;
    Relic(i_id)._isCollected = true;
  }

  // The pointers refer to elements of calls, so fetch the list again after anything that records
  // or clears calls.
  std::vector<const ProgressionLinks::Call*> Scores() const {
    std::vector<const ProgressionLinks::Call*> out;
    for (const auto& c : calls) {
      if (c.kind == ProgressionLinks::KIND::SCORE) out.push_back(&c);
    }
    return out;
  }
};

// --- relic level ---------------------------------------------------------------------------

TEST_F(RelicManagerTest, RelicLevelRisesToTheSumOfCountsAndIsReported) {
  Relics();
  User();
  Own(0, 4);
  Relic(1)._count = 3;  // counts without being collected
  RelicManager manager;
  manager.Init();
  // 4 from relic 0 plus 3 from the uncollected relic 1 gives 7: the sum ignores the collected
  // flag.
  EXPECT_EQ(User().charData().RelicLevel(), 7);
  ASSERT_EQ(Scores().size(), 1u);
  EXPECT_EQ(Scores()[0]->title, "leaderboard_relic_level");
  EXPECT_EQ(Scores()[0]->score, 7);
  EXPECT_EQ(manager.DropList().size(), 10u);
}

// The counts add up to 9, below the stored 12, so the level stays and no score is reported.
TEST_F(RelicManagerTest, ALowerSumNeverLowersTheStoredLevel) {
  Relics();
  User().charData().SetRelicLevel(12);
  Own(0, 9);
  RelicManager manager;
  manager.RefreshLevel();
  EXPECT_EQ(User().charData().RelicLevel(), 12);
  EXPECT_TRUE(Scores().empty());
}

// --- active relics and their effects -----------------------------------------------------------

TEST_F(RelicManagerTest, ActiveListHoldsCollectedRelicsInTableOrderEvenAtCountZero) {
  Relics();
  Own(5, 1);
  Own(0, 0);
  Relic(1)._count = 8;  // not collected
  RelicManager manager;
  manager.CheckActiveRelic();
  // Relic 5 was marked first but still comes second, and relic 1 is left out despite its count of
  // 8.
  EXPECT_EQ(manager.ActiveRelics(), (std::vector<int>{0, 5}));
}

TEST_F(RelicManagerTest, EffectsStartFromFreshMercenaryRates) {
  Relics();
  MercTable(SmallMercTable());
  MercManager* mercs = world().CreateNode("MercManager")->AddComponent<MercManager>();
  mercs->CreateAll();
  Own(0, 2);
  Own(1, 4);
  Own(2, 2);
  RelicManager manager;
  manager.CheckActiveRelic();
  manager._listActiveRelic.push_back(42);  // no longer in the table: skipped

  CharCore core;
  core._addStat.Reset();
  float gold = 1.f;
  engine::LogCapture log;
  manager.InitRelicEffect(core, {&gold, nullptr, mercs});
  // The number is the length of the active list, three collected relics plus the stray 42, taken
  // before the unknown id is skipped.
  EXPECT_TRUE(log.Contains("InitRelicEffect Start : 4"));
  // An effect is the relic's value times its count: 2 x 10 = 20 power, 4 x 5 % takes gold from 1
  // to 1.2, and 2 x 50 % takes the mercenary rate from 1 to 2.
  EXPECT_DOUBLE_EQ(core._addStat._power, 20.0);
  EXPECT_FLOAT_EQ(gold, 1.2f);
  EXPECT_DOUBLE_EQ(mercs->Get(1)->_relicRate, 2.0);

  // A second rebuild does not compound the mercenary rate.
  core._addStat.Reset();
  // Targets may be null and are then left out. Adding to the earlier mercenary rate would give 3.0
  // here instead of 2.0.
  manager.InitRelicEffect(core, {nullptr, nullptr, mercs});
  EXPECT_DOUBLE_EQ(mercs->Get(1)->_relicRate, 2.0);
}

TEST_F(RelicManagerTest, RebirthUncollectsEveryRelicOnDiskAndKeepsTheCounts) {
  Relics();
  Own(0, 6);
  Own(2, 1);
  // The collected state has to reach the disk first. Otherwise the checks after the reload could
  // pass merely because nothing had ever been saved.
  for (int id : {0, 2}) Relic(id).SaveData();
  engine::PlayerPrefs::Save();
  RelicManager manager;
  manager.CheckActiveRelic();
  manager.ClearAllRelic();
  EXPECT_TRUE(manager.ActiveRelics().empty());
  EXPECT_FALSE(Relic(0).IsCollected());

  engine::SaveStore::EndOfFrame(0.f);  // the frame's save point, then a kill
  engine::SaveStore::Discard();  // as if the game were killed right after
  // Reading the table and the saved data again shows what survived: the collected flags are gone,
  // the counts are not.
  Relics();
  EXPECT_FALSE(Relic(0).IsCollected());
  EXPECT_FALSE(Relic(2).IsCollected());
  EXPECT_EQ(Relic(0).Count(), 6);
  EXPECT_EQ(Relic(2).Count(), 1);
}

// --- the boss roll -----------------------------------------------------------------------------

TEST_F(RelicManagerTest, ANonBossCallChangesNothing) {
  Relics();
  RelicManager manager;
  manager.Init();
  // With a certain relic chance, a roll that went ahead by mistake would show up in the counts.
  manager._relicDropChance = 100.f;
  int raised = 0;
  struct Counter {
    int* n;
    void On() { ++*n; }
  } counter{&raised};
  manager._delItemDrop.Add<&Counter::On>(&counter);
  const double gold = User().Gold();
  // The third argument is stored even though the call is refused, as IsTestDrop() shows next.
  EXPECT_FALSE(manager.ItemDrop(false, 3, true));
  EXPECT_TRUE(manager.IsTestDrop());
  EXPECT_EQ(manager.NewDropCount(), 0);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(User().Gold(), gold);
  EXPECT_EQ(Relic(0).Count(), 0);
}

TEST_F(RelicManagerTest, BossRollsGiveOneOrTwoDropsWithTheirOdds) {
  Relics();
  User();
  RelicManager manager;
  manager.Init();
  // A chance of zero keeps relics out, so an entry can only be a potion or a kind of gold drop.
  manager._relicDropChance = 0.f;
  // The fixed seed makes the measured shares repeatable.
  engine::Random::InitState(777);
  constexpr int kRolls = 4000;
  int ones = 0;
  int entries = 0;
  std::map<std::pair<DropItem::TYPE, int>, int> kinds;
  for (int i = 0; i < kRolls; ++i) {
    ASSERT_TRUE(manager.ItemDrop(true, 1, false));
    const int count = manager.NewDropCount();
    ASSERT_TRUE(count == 1 || count == 2) << count;
    ones += count == 1 ? 1 : 0;
    for (int k = 0; k < count; ++k) {
      const DropItem& item = manager.GetDropItem(k);
      ++kinds[{item._type, item._id}];
      ++entries;
    }
  }
  // One drop is expected in about 0.526 of the rolls, roughly 2105 of 4000.
  EXPECT_NEAR(ones / double(kRolls), 1.0 / 1.9, 0.03);
  // Shares are taken per entry, not per roll, so a roll with two drops counts twice in the
  // divisor.
  auto share = [&](DropItem::TYPE i_type, int i_id) { return kinds[{i_type, i_id}] / double(entries); };
  EXPECT_NEAR(share(DropItem::TYPE::POTION, DropItem::kPotionExp), 0.06, 0.015);
  EXPECT_NEAR(share(DropItem::TYPE::POTION, DropItem::kPotionPower), 0.14, 0.02);
  EXPECT_NEAR(share(DropItem::TYPE::GOLD, DropItem::kRebirthCoin), 0.08, 0.015);
  EXPECT_NEAR(share(DropItem::TYPE::GOLD, DropItem::kRuby), 0.08, 0.015);
  EXPECT_NEAR(share(DropItem::TYPE::GOLD, DropItem::kGold), 0.64, 0.03);
  // The five expected shares add up to 1.00. The lookups above insert their own keys, so a size
  // above five means that some other kind was dropped.
  EXPECT_EQ(kinds.size(), 5u);
}

TEST_F(RelicManagerTest, EveryDropIsPaidIntoTheWallet) {
  Relics();
  UserData& user = User();
  RelicManager manager;
  manager.Init();
  manager._relicDropChance = 0.f;
  double coins = 0;
  double rubies = 0;
  for (int i = 0; i < 200; ++i) {
    manager.ItemDrop(true, 1, false);
    for (int k = 0; k < manager.NewDropCount(); ++k) {
      const DropItem& item = manager.GetDropItem(k);
      if (item._type == DropItem::TYPE::GOLD && item._id == DropItem::kRebirthCoin) coins += 1;
      if (item._type == DropItem::TYPE::GOLD && item._id == DropItem::kRuby) rubies += 1;
    }
  }
  // Guards against an empty comparison: 200 rolls give around 295 entries, of which 8 % or so
  // should be coins.
  EXPECT_GT(coins, 0);
  EXPECT_EQ(user.RebirthCoin(), coins);
  EXPECT_EQ(user.Crystal(), rubies);
  EXPECT_TRUE(user.PowerBUff() != nullptr && user.PowerBUff()->_time > 0.f);
}

TEST_F(RelicManagerTest, DropEntriesAreClampedToTheLastRoll) {
  Relics();
  RelicManager manager;
  manager.Init();
  manager._relicDropChance = 0.f;
  manager._maxDrop = 1;  // always exactly one drop... unless the top end is drawn
  do {
    manager.ItemDrop(true, 1, false);
  } while (manager.NewDropCount() != 1);
  manager._listNewDrop[1].Set(DropItem::TYPE::RELIC, 3, 1);  // left over, not part of the roll
  // Addresses are compared because two different entries could hold equal contents. Index 5 must
  // fall back to slot 0, not to the stale relic in slot 1.
  EXPECT_EQ(&manager.GetDropItem(5), &manager.GetDropItem(0));
  EXPECT_EQ(&manager.GetDropItem(-2), &manager.GetDropItem(0));

  manager._maxDrop = 2;
  do {
    manager.ItemDrop(true, 1, false);
  } while (manager.NewDropCount() != 2);
  EXPECT_EQ(&manager.GetDropItem(5), &manager._listNewDrop[1]);

  manager.ClearNewDrop();
  EXPECT_EQ(manager.NewDropCount(), 0);
  for (const DropItem& item : manager.DropList()) EXPECT_EQ(item._type, DropItem::TYPE::NONE);
}

TEST_F(RelicManagerTest, BeforeInitTheDropListIsSafeToRead) {
  RelicManager manager;
  EXPECT_EQ(manager.GetDropItem(3)._type, DropItem::TYPE::NONE);
}

// --- the relic award -------------------------------------------------------------------------

TEST_F(RelicManagerTest, ABossRollCanAwardARelicShownAfterTheOtherDrops) {
  Relics();
  User();
  RelicManager manager;
  manager.Init();
  manager._relicDropChance = 100.f;
  ASSERT_TRUE(manager.ItemDrop(true, 1, false));
  // One or two ordinary drops come first and the relic is appended, which makes at least two.
  ASSERT_GE(manager.NewDropCount(), 2);
  const DropItem& last = manager.GetDropItem(manager.NewDropCount() - 1);
  ASSERT_EQ(last._type, DropItem::TYPE::RELIC);
  EXPECT_EQ(manager.NewRelicCount(), 1);
  const RelicInfo& relic = Relic(last._id);
  EXPECT_TRUE(relic.IsCollected());
  EXPECT_EQ(relic.Count(), 1);
  EXPECT_EQ(last._value, 1.0);
  // The award itself refreshes the active list and the relic level; the test calls neither
  // CheckActiveRelic() nor RefreshLevel().
  EXPECT_EQ(manager.ActiveRelics(), std::vector<int>{last._id});
  EXPECT_EQ(User().charData().RelicLevel(), 1);

  engine::SaveStore::EndOfFrame(0.f);  // the frame's save point, then a kill
  engine::SaveStore::Discard();  // the award is on disk at once
  // The fallbacks 0 and false differ from the expected values, so a missing key fails the test.
  EXPECT_EQ(SaveManager::Instance().GetInt("rc_cnt_" + std::to_string(last._id), 0), 1);
  EXPECT_TRUE(SaveManager::Instance().GetBool("rc_col_" + std::to_string(last._id), false));
}

TEST_F(RelicManagerTest, RelicsAtTheirHighestCountAreNoLongerDrawn) {
  Relics();
  RelicManager manager;
  manager.Init();
  for (int id : {0, 1, 2}) Own(id, 20);
  // Fifty draws exceed relic 5's highest count of 3 and still return it, since drawing alone does
  // not raise the count.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(manager.DrawRelic(), 5);
  Own(5, 3);
  // With every relic full there is nothing left to draw, and -1 says so. A boss roll then adds no
  // relic even at a chance of 100.
  EXPECT_EQ(manager.DrawRelic(), -1);

  manager._relicDropChance = 100.f;
  manager.ItemDrop(true, 1, false);
  for (int k = 0; k < manager.NewDropCount(); ++k) EXPECT_NE(manager.GetDropItem(k)._type, DropItem::TYPE::RELIC);
  EXPECT_EQ(manager.NewRelicCount(), 0);
}

TEST_F(RelicManagerTest, CommonGradesAreDrawnMoreOftenThanLegends) {
  Relics();
  RelicManager manager;
  std::map<int, int> drawn;
  // All four rows have the same _randNum, so the difference in frequency comes from the grade.
  // Only the order is checked, not exact odds.
  for (int i = 0; i < 3000; ++i) ++drawn[manager.DrawRelic()];
  EXPECT_GT(drawn[0], drawn[1]);
  EXPECT_GT(drawn[1], drawn[2]);
  EXPECT_GT(drawn[2], drawn[5]);
  EXPECT_GT(drawn[5], 0);
}

TEST_F(RelicManagerTest, AwardingAnUnknownRelicDoesNothing) {
  Relics();
  RelicManager manager;
  // AwardRelic() returns the relic's new count, or -1 for an id that is not in the table.
  EXPECT_EQ(manager.AwardRelic(99), -1);
  EXPECT_EQ(manager.AwardRelic(5), 1);
  EXPECT_EQ(manager.AwardRelic(5), 2);
}

}  // namespace
}  // namespace rb
