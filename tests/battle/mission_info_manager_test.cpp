/*
 * Loads small tab-separated area tables into a registry and checks both the columns and the
 * player's progress kept beside them. Most tests write a table, create the registry, change an
 * area or the stored text, then create the registry again to see what the load makes of it.
 * Progress is stored for one area under a key such as msn3, as count, opened flag and cleared
 * flag, with the highest cleared id stored apart. The load also saves, so a first CreateRegistry()
 * already leaves a save file behind. The last fixture checks the shipped table against the rock
 * and backdrop tables.
 */
#include "battle/mission_info_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "area_fixture.hpp"
#include "battle/rock_manager.hpp"
#include "data/back_info_manager.hpp"
#include "data/obj_info_manager.hpp"
#include "engine/log.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"

namespace {

using engine::SaveStore;

class MissionInfoManagerTest : public rbtest::AreaFixture {};

// An empty cell has to leave the default of its field alone. Row 0 leaves the boss rate, the quota
// and the backdrop empty and gets 10, 10 and -1, while row 1 fills them.
TEST_F(MissionInfoManagerTest, ReadsEveryColumnAndKeepsDefaultsOfEmptyCells) {
  WriteTable(std::string(kHeader) +
             "0\tMeadow Gate I\t12.5\t120\t\t\tFirst steps\t3, 7,12\t-1\t\tGrass\n"
             "1\tMeadow Boss\t-40\t250\t6\t1\tA boss\t52\t52\t2\tSand\n");
  rb::MissionInfoManager* registry = CreateRegistry();
  ASSERT_EQ(registry->Count(), 2);

  const rb::MissionInfo* first = registry->Get(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->_name, "Meadow Gate I");
  EXPECT_FLOAT_EQ(first->_xPos, 12.5f);
  EXPECT_FLOAT_EQ(first->_yPos, 120.f);
  EXPECT_FLOAT_EQ(first->_bossRate, 10.f);
  EXPECT_EQ(first->_enemyMax, 10);
  EXPECT_EQ(first->_info, "First steps");
  // The cell is "3, 7,12": entries are split at the commas, and the blank before the 7 does no
  // harm.
  EXPECT_EQ(first->_idEnemy, (std::vector<int32_t>{3, 7, 12}));
  // An id of -1 means no boss here, and IsBossMission() follows it: row 1 names boss 52 and counts
  // as a boss area.
  EXPECT_EQ(first->_idBoss, -1);
  EXPECT_EQ(first->_idBack, -1);
  EXPECT_EQ(first->_floorMaterial, "Grass");
  EXPECT_FALSE(first->IsBossMission());

  const rb::MissionInfo* boss = registry->Get(1);
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->IsBossMission());
  EXPECT_FLOAT_EQ(boss->_bossRate, 6.f);
  EXPECT_EQ(boss->_idBack, 2);
  // The rows hold no cell for this flag. It falls to the area with the highest id, here 1 of 0 and
  // 1.
  EXPECT_TRUE(boss->_isLastMission);
  EXPECT_FALSE(first->_isLastMission);
}

// The load stops at the first bad row and keeps what came before. Row 1 holds "1,two", so only row
// 0 remains, and the well-formed row 2 is not read either: the count is 1, not 2.
TEST_F(MissionInfoManagerTest, AnEnemyListEntryThatIsNoIntegerStopsTheTable) {
  WriteTable(std::string(kHeader) + "0\tA\t0\t0\t10\t10\tinfo\t1,2\t-1\t0\tGrass\n" +
             "1\tB\t0\t0\t10\t10\tinfo\t1,two\t-1\t0\tGrass\n" + "2\tC\t0\t0\t10\t10\tinfo\t1\t-1\t0\tGrass\n");
  engine::LogCapture log;
  rb::MissionInfoManager* registry = CreateRegistry();
  EXPECT_EQ(registry->Count(), 1);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "EnemyList"));
}

TEST_F(MissionInfoManagerTest, AFreshInstallOpensOnlyTheFirstArea) {
  WriteTable(Areas(50));
  rb::MissionInfoManager* registry = CreateRegistry();
  // -1 stands for no cleared area, since 0 would say that area 0 is cleared.
  EXPECT_EQ(registry->clearMaxID(), -1);
  for (const auto& [id, info] : registry->GetDictionary()) {
    EXPECT_EQ(info._isActivated, id == 0) << id;
    EXPECT_FALSE(info._isCleared) << id;
    EXPECT_EQ(info._clearCount, 0) << id;
    EXPECT_EQ(info._isLastMission, id == 49) << id;
  }
  // The load ends with a save: the header, the highest cleared id and the opened area 0.
  EXPECT_FLOAT_EQ(SaveStore::LoadFloat("fileVer", 0.f, File()), 0.1f);
  // The fallback 0 differs from the expected -1, so a missing key cannot pass for a stored one.
  EXPECT_EQ(SaveStore::LoadInt("clearMax", 0, File()), -1);
  // Area 0 was changed by being opened during the load, so it has a key; area 1 still has its
  // defaults and gets none.
  EXPECT_EQ(SaveStore::LoadString("msn0", "", File()), "0,True,False");
  EXPECT_FALSE(SaveStore::KeyExists("msn1", File()));
}

TEST_F(MissionInfoManagerTest, ProgressIsWrittenAsCountAndFlagsAndReadBack) {
  WriteTable(Areas(10));
  rb::MissionInfoManager* registry = CreateRegistry();
  rb::MissionInfo* area = registry->Get(3);
  for (int i = 0; i < 12; ++i) area->AddClearCount();
  // The setters change only the area in memory and mark it dirty. The text reaches the store with
  // SaveData(), which also takes the mark off again.
  area->SetActivate(true);
  area->SetClear(true);
  EXPECT_EQ(area->ProgressText(), "12,True,True");
  registry->SaveData();
  EXPECT_FALSE(area->IsDirty());
  EXPECT_EQ(SaveStore::LoadString("msn3", "", File()), "12,True,True");

  registry = CreateRegistry();
  // The area is fetched again because the earlier pointer belongs to the first registry and would
  // show its values, not the loaded ones.
  const rb::MissionInfo* again = registry->Get(3);
  EXPECT_EQ(again->_clearCount, 12);
  EXPECT_TRUE(again->_isActivated);
  EXPECT_TRUE(again->_isCleared);
  // clearMax was never raised when the area was cleared; the load finds it from the flags.
  EXPECT_EQ(registry->clearMaxID(), 3);
}

// One counted rock is enough to mark area 5 as changed. Area 6 was not touched, so its key must
// not appear.
TEST_F(MissionInfoManagerTest, OnlyChangedAreasAreWritten) {
  WriteTable(Areas(10));
  rb::MissionInfoManager* registry = CreateRegistry();
  registry->Get(5)->AddClearCount();
  registry->SaveData();
  EXPECT_TRUE(SaveStore::KeyExists("msn5", File()));
  EXPECT_FALSE(SaveStore::KeyExists("msn6", File()));
}

TEST_F(MissionInfoManagerTest, AStoredClearMaxAboveTheClearedFlagsIsKept) {
  WriteTable(Areas(10));
  // The first load creates the save file. Without it the next registry would turn to the old
  // preference keys instead of the values stored below.
  CreateRegistry();
  SaveStore::SaveInt("clearMax", 7, File());
  SaveStore::SaveString("msn2", "10,True,True", File());
  // The flags alone give 2, the stored number says 7, and the higher one wins. 7 is still an id of
  // this table, which ends at 9.
  EXPECT_EQ(CreateRegistry()->clearMaxID(), 7);
}

// One stored text that cannot be used as progress. The reported flag separates texts with fewer
// than three parts, which pass silently as no progress, from three parts with an unusable one,
// which are logged as an error.
struct BadValueCase {
  const char* name;
  const char* stored;
  bool reported;
};

class MissionBadValueTest : public rbtest::AreaFixture, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(MissionBadValueTest, TheAreaStartsWithoutProgressAndTheRestStillLoads) {
  const BadValueCase& c = GetParam();
  WriteTable(Areas(10));
  CreateRegistry();
  // Areas 1 and 3 get good values on both sides of the bad one, so the checks at the end show that
  // the load neither stops at area 2 nor damages its neighbours.
  SaveStore::SaveString("msn1", "4,True,True", File());
  SaveStore::SaveString("msn2", c.stored, File());
  SaveStore::SaveString("msn3", "9,True,False", File());

  engine::LogCapture log;
  rb::MissionInfoManager* registry = CreateRegistry();
  const rb::MissionInfo* bad = registry->Get(2);
  EXPECT_EQ(bad->_clearCount, 0);
  EXPECT_FALSE(bad->_isActivated);
  EXPECT_FALSE(bad->_isCleared);
  // Comparing with the flag tests both directions: a malformed text must be logged, and a short
  // one must not be.
  EXPECT_EQ(log.Contains(engine::LogType::ERROR, "area 2"), c.reported);
  EXPECT_EQ(registry->LoadErrorCount(), c.reported ? 1 : 0);

  EXPECT_EQ(registry->Get(1)->_clearCount, 4);
  EXPECT_TRUE(registry->Get(1)->_isCleared);
  EXPECT_EQ(registry->Get(3)->_clearCount, 9);
  EXPECT_TRUE(registry->Get(3)->_isActivated);
}

// The name of each case becomes part of the test name, so it may hold only letters, digits and
// underscores and must be unique. "2.5" is refused rather than cut to 2, and "Yes" is not taken
// for a flag.
INSTANTIATE_TEST_SUITE_P(
    Values, MissionBadValueTest,
    ::testing::Values(BadValueCase{"Empty", "", false}, BadValueCase{"OnePart", "12", false},
                      BadValueCase{"TwoParts", "12,True", false}, BadValueCase{"CountNotANumber", "x,True,True", true},
                      BadValueCase{"FlagNotABool", "3,Yes,False", true},
                      BadValueCase{"NegativeCount", "-2,True,True", true},
                      BadValueCase{"CountWithFraction", "2.5,True,False", true}),
    [](const ::testing::TestParamInfo<BadValueCase>& i_info) { return std::string(i_info.param.name); });

TEST_F(MissionInfoManagerTest, FlagsAreReadInAnyCase) {
  WriteTable(Areas(5));
  CreateRegistry();
  // Blanks around the count are ignored and the flags may be in any case: " 3 ,true,FALSE" reads
  // as 3, opened, not cleared.
  SaveStore::SaveString("msn1", " 3 ,true,FALSE", File());
  const rb::MissionInfo* area = CreateRegistry()->Get(1);
  EXPECT_EQ(area->_clearCount, 3);
  EXPECT_TRUE(area->_isActivated);
  EXPECT_FALSE(area->_isCleared);
}

TEST_F(MissionInfoManagerTest, AreaZeroIsOpenWhateverWasSaved) {
  WriteTable(Areas(5));
  CreateRegistry();
  // The stored text locks area 0. The load opens it again, keeps the count of 2 and writes the
  // corrected text back, as the game needs one open area to begin with.
  SaveStore::SaveString("msn0", "2,False,False", File());
  EXPECT_TRUE(CreateRegistry()->Get(0)->_isActivated);
  EXPECT_EQ(SaveStore::LoadString("msn0", "", File()), "2,True,False");
}

TEST_F(MissionInfoManagerTest, WithoutASaveFileTheOldPreferenceKeysAreReadAndMovedIntoTheFile) {
  WriteTable(Areas(5));
  // The old form used one integer key for each field of an area, with 1 for true. Area 2 has no
  // iscleared key, which reads as not cleared.
  engine::PlayerPrefs::SetInt("msn_1_clearcount", 6);
  engine::PlayerPrefs::SetInt("msn_1_isactivated", 1);
  engine::PlayerPrefs::SetInt("msn_1_iscleared", 1);
  engine::PlayerPrefs::SetInt("msn_2_clearcount", 3);
  engine::PlayerPrefs::SetInt("msn_2_isactivated", 1);

  rb::MissionInfoManager* registry = CreateRegistry();
  EXPECT_EQ(registry->Get(1)->_clearCount, 6);
  EXPECT_TRUE(registry->Get(1)->_isCleared);
  EXPECT_EQ(registry->Get(2)->_clearCount, 3);
  EXPECT_TRUE(registry->Get(2)->_isActivated);
  EXPECT_FALSE(registry->Get(2)->_isCleared);
  // Area 2 is open but not cleared, so the highest cleared id is 1.
  EXPECT_EQ(registry->clearMaxID(), 1);
  EXPECT_EQ(SaveStore::LoadString("msn1", "", File()), "6,True,True");
  EXPECT_EQ(SaveStore::LoadString("msn2", "", File()), "3,True,False");
  // Areas never played have nothing to move.
  EXPECT_FALSE(SaveStore::KeyExists("msn3", File()));

  // Once the file exists the old keys are no longer read.
  engine::PlayerPrefs::SetInt("msn_3_clearcount", 8);
  EXPECT_EQ(CreateRegistry()->Get(3)->_clearCount, 0);
}

TEST_F(MissionInfoManagerTest, ClearLevelLocksEveryAreaButTheFirst) {
  WriteTable(Areas(10));
  rb::MissionInfoManager* registry = CreateRegistry();
  for (int id = 0; id < 6; ++id) {
    rb::MissionInfo* area = registry->Get(id);
    area->AddClearCount();
    area->SetActivate(true);
    area->SetClear(true);
  }
  registry->SaveData();
  // SetClear() does not raise the highest cleared id. A new load works it out from the flags,
  // which gives 5 for the areas 0 to 5.
  registry = CreateRegistry();
  ASSERT_EQ(registry->clearMaxID(), 5);

  registry->ClearLevel();
  EXPECT_EQ(registry->clearMaxID(), -1);
  for (const auto& [id, info] : registry->GetDictionary()) {
    EXPECT_EQ(info._isActivated, id == 0) << id;
    EXPECT_FALSE(info._isCleared) << id;
    EXPECT_EQ(info._clearCount, 0) << id;
  }
  // No SaveData() call stands between the reset and this load, so the test also proves that
  // ClearLevel() stores its result.
  registry = CreateRegistry();
  EXPECT_EQ(registry->clearMaxID(), -1);
  EXPECT_FALSE(registry->Get(3)->_isCleared);
  // The key stays and holds the reset values. Were the old text left in it, the next load would
  // bring the progress back.
  EXPECT_EQ(SaveStore::LoadString("msn3", "", File()), "0,False,False");
}

}  // namespace

namespace {

// The table the game ships, against the rock and backdrop tables it names.
class ShippedMissionTableTest : public rbtest::WorldFixture {};

// Every area must fit the other two tables: its backdrop has to exist, and a boss area needs a
// boss that exists. The capture begins before the components are added, so that errors of their
// loading are counted too.
TEST_F(ShippedMissionTableTest, FiveHundredAreasWithABossEveryFifthAndKnownBossesAndBackdrops) {
  engine::LogCapture log;
  engine::Node* node = world().CreateNode("InfoManager");
  auto* objs = node->AddComponent<rb::ObjInfoManager>();
  auto* backs = node->AddComponent<rb::BackInfoManager>();
  auto* areas = node->AddComponent<rb::MissionInfoManager>();
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u);
  ASSERT_GE(areas->Count(), 500);

  for (const auto& [id, area] : areas->GetDictionary()) {
    SCOPED_TRACE(id);
    ASSERT_EQ(id, area._id);
    EXPECT_FALSE(area._name.empty());
    EXPECT_FALSE(area._info.empty());
    EXPECT_FALSE(area._floorMaterial.empty());
    EXPECT_NE(backs->Get(area._idBack), nullptr);
    // Bosses stand at the ids 4, 9, 14 and so on, the fifth area of each group when counting from
    // 0.
    EXPECT_EQ(area.IsBossMission(), id % 5 == 4);
    if (area.IsBossMission()) {
      // The rock kinds are split at this constant: ordinary areas list kinds below it, and a boss
      // is at or above it.
      EXPECT_GE(area._idBoss, rb::RockManager::kOrdinaryRockKinds);
      EXPECT_NE(objs->Get(area._idBoss), nullptr);
      EXPECT_GT(area._bossRate, 0.f);
    } else {
      // Quotas fall again past the first walls (a rebirth walks them back), but never to nothing.
      EXPECT_GE(area._enemyMax, 1);
      for (int kind : area._idEnemy) EXPECT_LT(kind, rb::RockManager::kOrdinaryRockKinds);
    }
  }
  EXPECT_TRUE(areas->LastMission()->_isLastMission);
}

}  // namespace

namespace {

TEST_F(MissionInfoManagerTest, AClearMaxBeyondTheTableIsNotTaken) {
  WriteTable(Areas(10));
  // Writing these keys by hand makes the very first registry of this test find a save file.
  SaveStore::SaveFloat("fileVer", 0.1f, File());
  // The highest id here is 9. Taking a number like this one would mark areas as reached that the
  // table does not have.
  SaveStore::SaveInt(rb::MissionInfoManager::kClearMaxKey, 1000000000, File());
  SaveStore::SaveString("msn2", "3,True,True", File());
  engine::LogCapture log;
  rb::MissionInfoManager* registry = CreateRegistry();
  EXPECT_EQ(registry->clearMaxID(), 2);  // from the cleared flags, the rest of the file
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "\"clearMax\" in \"msn.dat\" holds 1000000000"));
}

}  // namespace
