/*
 * Checks artifacts, which are bought with gold and change the artifact rate of a mercenary. The
 * fixture creates the mercenaries first and then loads a registry from rows; Process unlocks
 * artifacts once levels are reached, Purchase takes the gold, applies the effect and stores the
 * result, and LoadData applies stored purchases again. Tests therefore look at the player's gold,
 * the mercenary's rate and the save file together. Unlike unlocking, buying does not depend on the
 * artifact being active, so purchase tests skip Process.
 */
#include "progression/artifact_info.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/save_store.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/merc.hpp"
#include "progression/skill.hpp"
#include "progression_fixture.hpp"

namespace rb {
namespace {

// Columns ending in Str hold text that is converted after reading. A bad number is reported under
// its column name, so these spellings also appear in the expected errors.
const std::string kHeader =
    "_id,[int]\t_name\t_nameTag\t_desc\t_isEnable,[bool]\t_idTarget,[int]\t_idActiveTarget,[int]\tactiveTypeStr\t"
    "activeValueStr\ttargetTypeStr\tupgradeTypeStr\tupgrdeValueStr\tpriceStr\t_iconPath\n";

// One skill whose level unlocks artifact 6.
constexpr const char* kSkills = R"(<skill>
  <skillinfo id="4"><skilltype>STATUP</skilltype><buyenable>True</buyenable><levelinfinity>True</levelinfinity>
    <levelpriceslope>10</levelpriceslope><levelpriceexp>1.1</levelpriceexp>
    <skilleffect><count>1</count><type0>1</type0></skilleffect></skillinfo>
</skill>)";

// A mercenary artifact unlocked at the target's shown level 10.
std::string Row(int i_id, int i_target, const std::string& i_upgrade, const std::string& i_value,
                const std::string& i_price = "100") {
  // One id fills both _idTarget, which receives the effect, and _idActiveTarget, whose level
  // unlocks it. Tests that need the two to differ write their rows out in full.
  return std::to_string(i_id) + "\tN\t\t\tTrue\t" + std::to_string(i_target) + "\t" + std::to_string(i_target) +
         "\tMERC_LEVEL\t10\tMERC\t" + i_upgrade + "\t" + i_value + "\t" + i_price + "\t\n";
}

class ArtifactTest : public rbtest::ProgressionTest {
 protected:
  // Mercenaries of the small table, hired or not, and the artifact registry from rows.
  ArtifactInfoManager& Artifacts(const std::string& i_rows) {
    // Mercenaries have to exist before purchases can be applied to them, so they are created ahead
    // of the registry. LoadData is not called here; tests that need stored purchases call it
    // themselves.
    User();
    MercTable(SmallMercTable());
    mercs = world().CreateNode("MercManager")->AddComponent<MercManager>();
    mercs->CreateAll();
    auto* registry = world().CreateNode("InfoManager")->AddComponent<ArtifactInfoManager>();
    registry->Load(WriteText("ArtifactInfo.tsv", kHeader + i_rows).string(), false);
    return *registry;
  }
  // Dereferences without a check, so the id must be in the loaded table.
  static ArtifactInfo& Artifact(int i_id) { return *ArtifactInfoManager::Get()->Get(i_id); }

  // Null until Artifacts() has run.
  MercManager* mercs = nullptr;
};

// --- table -----------------------------------------------------------------------------------

TEST_F(ArtifactTest, RowsConvertTheirTextColumns) {
  // Target 2 and unlock id 1 differ so that swapped columns would show.
  ArtifactInfoManager& artifacts = Artifacts(
      "3\tCAT\tII\tdesc\tFalse\t2\t1\tMERC_LEVEL\t50\tMERC\tADD\t0.25\t1,500,000\tImage/Art/3\n"
      "4\tPLAIN\t\t\t\t0\t0\t\t\t\t\t\t\t\n");
  const ArtifactInfo& a = *artifacts.Get(3);
  EXPECT_EQ(a._name, "CAT");
  EXPECT_EQ(a._nameTag, "II");
  EXPECT_FALSE(a._isEnable);
  EXPECT_EQ(a._idTarget, 2);
  EXPECT_EQ(a._idActiveTarget, 1);
  EXPECT_EQ(a._activeType, AT_ACTIVETYPE::MERC_LEVEL);
  EXPECT_EQ(a._activeValue, 49.0);  // the shown level 50 is level 49
  EXPECT_EQ(a._targetType, AT_TARGETTYPE::MERC);
  EXPECT_EQ(a._upgradeType, AT_UPGRADETYPE::ADD);
  EXPECT_EQ(a._upgradeValue, 0.25);
  // The commas in the price are thousands separators and are dropped: 1,500,000 reads as 1500000.
  EXPECT_EQ(a._price, 1500000.0);
  EXPECT_EQ(a._iconPath, "Image/Art/3");

  const ArtifactInfo& b = *artifacts.Get(4);
  EXPECT_TRUE(b._isEnable);  // an empty cell is not "disabled"
  EXPECT_EQ(b._activeType, AT_ACTIVETYPE::NONE);
  // A blank level stays 0; the step from shown to stored level must not turn it into -1.
  EXPECT_EQ(b._activeValue, 0.0);
  EXPECT_EQ(b._upgradeType, AT_UPGRADETYPE::NONE);
  EXPECT_EQ(b._price, 0.0);
}

struct BadRowCase {
  const char* name;
  std::string row;
  // For enum cells this is the rejected text, for numbers the name of the column.
  const char* reason;
};

class ArtifactBadRowTest : public ArtifactTest, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(ArtifactBadRowTest, StopsTheLoadKeepingTheRowsBefore) {
  engine::LogCapture log;
  // Row 9 is valid and must still be missing, since the first rejected row ends the load. The row
  // before it stays.
  ArtifactInfoManager& artifacts = Artifacts(Row(0, 0, "MUL", "2") + GetParam().row + Row(9, 0, "MUL", "2"));
  EXPECT_EQ(artifacts.Count(), 1);
  EXPECT_EQ(artifacts.Get(9), nullptr);
  ASSERT_EQ(log.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "ArtifactInfo.tsv\" row 2 (line 3)"));
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, GetParam().reason));
}

// The price "12O" ends in a letter, so a parser that accepted the leading digits would wrongly
// pass it. "merc" shows that names are case-sensitive. The last row is well formed and fails only
// by repeating id 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, ArtifactBadRowTest,
    ::testing::Values(
        BadRowCase{"UnknownActiveType", "1\tN\t\t\tTrue\t0\t0\tHERO_LEVEL\t10\tMERC\tMUL\t2\t100\t\n", "HERO_LEVEL"},
        BadRowCase{"UnknownTarget", "1\tN\t\t\tTrue\t0\t0\tMERC_LEVEL\t10\tmerc\tMUL\t2\t100\t\n", "merc"},
        BadRowCase{"UnknownUpgrade", "1\tN\t\t\tTrue\t0\t0\tMERC_LEVEL\t10\tMERC\tPOW\t2\t100\t\n", "POW"},
        BadRowCase{"LevelIsNoNumber", "1\tN\t\t\tTrue\t0\t0\tMERC_LEVEL\tten\tMERC\tMUL\t2\t100\t\n", "activeValueStr"},
        BadRowCase{"PriceIsNoNumber", "1\tN\t\t\tTrue\t0\t0\tMERC_LEVEL\t10\tMERC\tMUL\t2\t12O\t\n", "priceStr"},
        BadRowCase{"SecondRowWithId0", Row(0, 1, "ADD", "1"), "a second row with id 0"}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(ArtifactTest, ShippedTableFitsTheShippedMercenariesAndSkills) {
  User();
  MercTable();
  SkillInfoManager* skills = world().CreateNode("SkillManager")->AddComponent<SkillInfoManager>();
  // Mercenaries and skills are loaded before capturing starts, so the count covers the artifact
  // table alone.
  engine::LogCapture log;
  auto* artifacts = world().CreateNode("InfoManager")->AddComponent<ArtifactInfoManager>();
  EXPECT_EQ(log.Count(engine::LogType::ERROR) + log.Count(engine::LogType::WARNING), 0u);
  EXPECT_GE(artifacts->Count(), 40);
  int bySkill = 0;
  // Each row is checked against the other two shipped tables, so removing a mercenary or skill
  // that an artifact refers to fails here, with the artifact's id in the message.
  for (const auto& [id, info] : artifacts->GetDictionary()) {
    EXPECT_EQ(info._targetType, AT_TARGETTYPE::MERC) << id;
    EXPECT_NE(MercInfoManager::Instance()->Get(info._idTarget), nullptr) << id;
    EXPECT_GT(info._price, 0.0) << id;
    EXPECT_GE(info._activeValue, 0.0) << id;
    if (info._activeType == AT_ACTIVETYPE::SKILL_LEVEL) {
      ++bySkill;
      EXPECT_NE(skills->Get(info._idActiveTarget), nullptr) << id;
    } else {
      // An artifact not unlocked by a skill must be unlocked by a mercenary. The assert ends the
      // test, because looking up the id makes no sense for another kind.
      ASSERT_EQ(info._activeType, AT_ACTIVETYPE::MERC_LEVEL) << id;
      EXPECT_NE(MercInfoManager::Instance()->Get(info._idActiveTarget), nullptr) << id;
    }
  }
  // Makes sure the skill branch above ran at least once.
  EXPECT_GT(bySkill, 0);
}

// --- purchase --------------------------------------------------------------------------------

TEST_F(ArtifactTest, BuyingWithExactlyThePriceLeavesNoGold) {
  // Price and gold are equal to pin down the boundary: having exactly enough is enough.
  Artifacts(Row(0, 1, "MUL", "2", "250"));
  User().SetGold(250);
  ASSERT_TRUE(Artifact(0).Purchase());
  EXPECT_EQ(User().Gold(), 0.0);
  EXPECT_TRUE(Artifact(0).IsPurchased());
  EXPECT_FALSE(Artifact(0).IsDirty());  // the purchase wrote it already
  EXPECT_DOUBLE_EQ(mercs->Get(1)->_artifactRate, 2.0);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(ArtifactTest, TooLittleGoldChangesNothingAndSaysSo) {
  Artifacts(Row(0, 1, "MUL", "2", "250"));
  // Gold can be fractional, and half a coin short is still too little. The refusal must come
  // before any change: gold, purchase flag, dirty mark and rate all keep their values.
  User().SetGold(249.5);
  EXPECT_FALSE(Artifact(0).Purchase());
  EXPECT_EQ(User().Gold(), 249.5);
  EXPECT_FALSE(Artifact(0).IsPurchased());
  EXPECT_FALSE(Artifact(0).IsDirty());
  EXPECT_DOUBLE_EQ(mercs->Get(1)->_artifactRate, 1.0);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].message, "Not enough money.");
  EXPECT_EQ(Alerts()[0].alertId, ArtifactInfo::kAlertId);
}

TEST_F(ArtifactTest, DisabledOrBoughtArtifactsCannotBeBought) {
  Artifacts(Row(0, 1, "MUL", "2", "10") + Row(1, 1, "MUL", "2", "10"));
  User().SetGold(1000);
  Artifact(0)._isEnable = false;
  EXPECT_FALSE(Artifact(0).Purchase());
  ASSERT_TRUE(Artifact(1).Purchase());
  EXPECT_FALSE(Artifact(1).Purchase());
  // Only one of the three attempts is paid: 1000 - 10 = 990. A repeated effect would also show in
  // the rate, as 4 instead of 2.
  EXPECT_EQ(User().Gold(), 990.0);
  EXPECT_DOUBLE_EQ(mercs->Get(1)->_artifactRate, 2.0);
}

TEST_F(ArtifactTest, SkillTargetsAndMissingMercenariesAreLeftAlone) {
  Artifacts(Row(0, 1, "MUL", "2", "0") + Row(1, 77, "MUL", "2", "0"));
  // The id still matches mercenary 1, so only the target type keeps the effect away from it.
  // Artifact 1 points at a mercenary that does not exist. Both purchases succeed all the same;
  // they just have nothing to change.
  Artifact(0)._targetType = AT_TARGETTYPE::SKILL;
  EXPECT_TRUE(Artifact(0).Purchase());
  EXPECT_TRUE(Artifact(1).Purchase());
  for (Merc* merc : mercs->List()) EXPECT_DOUBLE_EQ(merc->_artifactRate, 1.0);
}

// --- applying all purchases --------------------------------------------------------------------

struct OrderCase {
  const char* name;
  std::string rows;
  // Expected rate of mercenary 1, starting from 1.0.
  double rate;
};

class ArtifactOrderTest : public ArtifactTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ArtifactOrderTest, PurchasesCombineInTableOrder) {
  ArtifactInfoManager& artifacts = Artifacts(GetParam().rows);
  // Marks the artifacts as bought without paying, and as changed so that SaveData writes them. The
  // effect is applied only when LoadData reads them back.
  for (auto& [id, info] : artifacts.GetDictionary()) info._isPurchaed = true, info._isDirty = true;
  artifacts.SaveData();
  artifacts.LoadData();
  EXPECT_DOUBLE_EQ(mercs->Get(1)->_artifactRate, GetParam().rate);
  // The rates must start over from 1.0 on each load. Otherwise two and three would give 36 the
  // second time instead of 6.
  artifacts.LoadData();  // a second game start in the same run
  EXPECT_DOUBLE_EQ(mercs->Get(1)->_artifactRate, GetParam().rate);
}

// Effects are applied one after another in row order, and the order matters: (1 + 0.5) * 2 = 3,
// but 1 * 2 + 0.5 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Orders, ArtifactOrderTest,
    ::testing::Values(OrderCase{"TwoAndThree", Row(0, 1, "MUL", "2") + Row(1, 1, "MUL", "3"), 6.0},
                      OrderCase{"AddThenMul", Row(0, 1, "ADD", "0.5") + Row(1, 1, "MUL", "2"), 3.0},
                      OrderCase{"MulThenAdd", Row(0, 1, "MUL", "2") + Row(1, 1, "ADD", "0.5"), 2.5}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(ArtifactTest, PurchasesSurviveARestartAndRebirthTakesThemBack) {
  ArtifactInfoManager& artifacts = Artifacts(Row(0, 1, "MUL", "2", "5") + Row(1, 2, "ADD", "1", "5"));
  User().SetGold(10);
  ASSERT_TRUE(Artifact(0).Purchase());
  artifacts.SaveData();
  EXPECT_FALSE(Artifact(0).IsDirty());

  // The next start reads the file.
  mercs->InitArtifactRate();
  // The purchase had already raised the rate, so it was reset just above; the 2.0 below must come
  // from the file. From here on Artifact() reaches this newer registry.
  auto& again = *world().CreateNode("InfoManager")->AddComponent<ArtifactInfoManager>();
  again.Load(WriteText("ArtifactInfo.tsv", kHeader + Row(0, 1, "MUL", "2", "5") + Row(1, 2, "ADD", "1", "5")).string(),
             false);
  again.LoadData();
  EXPECT_TRUE(Artifact(0).IsPurchased());
  EXPECT_FALSE(Artifact(1).IsPurchased());
  EXPECT_DOUBLE_EQ(mercs->Get(1)->_artifactRate, 2.0);

  // Set by hand to show that ClearLevel takes back the unlock as well as the purchase.
  Artifact(0)._isActive = true;
  again.ClearLevel();
  EXPECT_FALSE(Artifact(0).IsPurchased());
  EXPECT_FALSE(Artifact(0).IsActive());
  const engine::SaveSettings& file = again.Header().Settings();
  EXPECT_TRUE(engine::SaveStore::KeyExists("purchaed_0", file));
  // Artifact 1 was never bought, yet its key is written too. The default of true below makes a
  // missing key fail instead of passing as false. The spelling purchaed_ is part of existing save
  // files; changing it would lose stored purchases.
  EXPECT_TRUE(engine::SaveStore::KeyExists("purchaed_1", file));
  EXPECT_FALSE(engine::SaveStore::LoadBool("purchaed_0", true, file));
  EXPECT_FALSE(engine::SaveStore::LoadBool("purchaed_1", true, file));
  EXPECT_EQ(engine::SaveStore::LoadFloat("fileVer", 0.f, file), 0.1f);
}

TEST_F(ArtifactTest, APurchaseSavesItselfWithItsPriceInOneSavePoint) {
  Artifacts(Row(0, 1, "MUL", "2", "5"));
  User().SetGold(12);
  ASSERT_TRUE(Artifact(0).Purchase());  // as the bot buys: no panel, no explicit save
  EXPECT_FALSE(Artifact(0).IsDirty());
  // No SaveData call comes before this, so Purchase must already have handed both flag and gold to
  // the store. The save point then keeps them together: 12 - 5 = 7 gold and the artifact, never
  // one without the other.
  ASSERT_TRUE(engine::SaveStore::SavePoint());
  engine::SaveStore::Discard();  // killed right after the save point
  EXPECT_TRUE(engine::SaveStore::LoadBool("purchaed_0", false, ArtifactInfoManager::kFileName));
  EXPECT_EQ(engine::SaveStore::LoadDouble("gold", -1.0, "pow.dat"), 7.0);
}

// --- unlocking -------------------------------------------------------------------------------

TEST_F(ArtifactTest, AMercenaryShownAtTheTableLevelUnlocksWithinASecond) {
  ArtifactInfoManager& artifacts = Artifacts(Row(0, 1, "MUL", "2"));  // shown level 10
  // The row's shown level 10 is stored as 9, so level 8 is one short and level 9 is the first that
  // unlocks.
  mercs->Get(1)->SetLevel(8);  // shown as 9
  artifacts.Process(1.f);
  EXPECT_FALSE(Artifact(0).IsActive());
  mercs->Get(1)->SetLevel(9);
  // The level is already high enough, but half a second does not trigger the check; the second
  // half does.
  artifacts.Process(0.5f);
  EXPECT_FALSE(Artifact(0).IsActive());  // the check runs once a second
  artifacts.Process(0.5f);
  EXPECT_TRUE(Artifact(0).IsActive());
  EXPECT_TRUE(Artifact(0).IsOffered());
  EXPECT_EQ(artifacts.OfferedCount(), 1);
  EXPECT_EQ(artifacts.CheckTime(), 0.f);
}

TEST_F(ArtifactTest, ASkillLevelUnlocksItsArtifact) {
  // The unlock id names skill 4, while the effect would go to mercenary 0. Shown level 3 is stored
  // as 2, so skill level 1 is not enough.
  ArtifactInfoManager& artifacts = Artifacts(
      "6\tN\t\t\tTrue\t0\t4\tSKILL_LEVEL\t3\tMERC\tMUL\t2\t1\t\n"
      "7\tN\t\t\tTrue\t0\t99\tSKILL_LEVEL\t1\tMERC\tMUL\t2\t1\t\n");
  // The skills are set up after the artifacts, which works because the unlock check looks them up
  // when Process runs.
  SkillTable(kSkills);
  SkillManager::Instance()->InitSkillList();
  SkillManager::Instance()->Get(4)->SetLevel(1);
  artifacts.Process(1.f);
  EXPECT_FALSE(Artifact(6).IsActive());
  SkillManager::Instance()->Get(4)->SetLevel(2);
  artifacts.Process(1.f);
  EXPECT_TRUE(Artifact(6).IsActive());
  EXPECT_FALSE(Artifact(7).IsActive());  // no such skill
}

TEST_F(ArtifactTest, SomeArtifactsNeverUnlock) {
  ArtifactInfoManager& artifacts = Artifacts(
      "0\tN\t\t\tTrue\t0\t0\t\t1\tMERC\tMUL\t2\t1\t\n"          // no unlock kind
      "1\tN\t\t\tFalse\t0\t0\tMERC_LEVEL\t1\tMERC\tMUL\t2\t1\t\n"  // disabled
      "2\tN\t\t\tTrue\t0\t0\tMERC_LEVEL\t1\tMERC\tMUL\t2\t1\t\n"   // bought already
      "3\tN\t\t\tTrue\t0\t42\tMERC_LEVEL\t1\tMERC\tMUL\t2\t1\t\n");  // no such mercenary
  Artifact(2)._isPurchaed = true;
  // Shown level 1 is stored as 0, and mercenary 0 is raised far beyond it, so no row stays locked
  // for lack of a level. What remains is the reason noted beside each row.
  mercs->Get(0)->SetLevel(300);
  artifacts.Process(1.f);
  for (int id = 0; id < 4; ++id) EXPECT_FALSE(Artifact(id).IsActive()) << id;
  EXPECT_EQ(artifacts.OfferedCount(), 0);
  EXPECT_EQ(artifacts.PurchasedCount(), 1);
}

}  // namespace
}  // namespace rb
