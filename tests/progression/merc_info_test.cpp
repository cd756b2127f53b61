/*
 * Checks the price and damage formulas of a single mercenary row, and the registry that reads such
 * rows from a table text. The formula tests need no world and work on a row filled by hand. The
 * registry tests go through MercTable() of the fixture, which adds the component and then loads
 * the given text over the rows it already has. A broken table is judged by the rows that remain
 * and by the error it logs.
 */
#include "progression/merc_info.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "progression_fixture.hpp"

namespace rb {
namespace {

// Level -1 means not hired, so the formulas count from level + 1: this row costs 20 x 1.07^(level
// + 1) for the next level and deals 3 x (level + 1) damage.
MercInfo Sample() {
  MercInfo info;
  info._id = 4;
  info._priceSlope = 20.0;
  info._priceExp = 1.07;
  info._damageSlope = 3.0;
  return info;
}

TEST(MercInfoTest, PriceOfOneLevelGrowsFromTheHirePrice) {
  const MercInfo info = Sample();
  EXPECT_DOUBLE_EQ(info.GetPrice(-1), 20.0);  // hiring
  EXPECT_DOUBLE_EQ(info.GetPrice(0), 20.0 * 1.07);
  EXPECT_DOUBLE_EQ(info.GetPrice(9), 20.0 * std::pow(1.07, 10));
}

TEST(MercInfoTest, PriceOfABundleIsTheSumOfItsLevels) {
  const MercInfo info = Sample();
  double sum = 0.0;
  // A bundle begins with the price at the current level, so GetPrice(8, 10) adds up the single
  // prices at levels 8 to 17.
  for (int i = 0; i < 10; ++i) sum += info.GetPrice(8 + i);
  EXPECT_DOUBLE_EQ(info.GetPrice(8, 10), sum);
  EXPECT_DOUBLE_EQ(info.GetPrice(-1, 1), 20.0);
  // A count of zero or below costs nothing instead of giving a negative price.
  EXPECT_EQ(info.GetPrice(3, 0), 0.0);
  EXPECT_EQ(info.GetPrice(3, -2), 0.0);
}

TEST(MercInfoTest, DamageIsLinearInTheLevel) {
  const MercInfo info = Sample();
  EXPECT_EQ(info.GetDamage(-1), 0.0);
  EXPECT_DOUBLE_EQ(info.GetDamage(0), 3.0);
  EXPECT_DOUBLE_EQ(info.GetDamage(108), 3.0 * 109);
}

TEST(MercInfoTest, SkillListParsesCommaSeparatedIds) {
  MercInfo info;
  EXPECT_TRUE(info.SetSkillList("3, 7,12"));
  EXPECT_EQ(info.SkillList(), (std::vector<int>{3, 7, 12}));
  EXPECT_TRUE(info.SetSkillList(""));
  EXPECT_EQ(info.SkillList(), (std::vector<int>{3, 7, 12}));  // empty leaves it as it was
  // One bad entry rejects the whole text: the valid 4 before it is not taken over, and the former
  // ids stay.
  EXPECT_FALSE(info.SetSkillList("4,x"));
  EXPECT_EQ(info.SkillList(), (std::vector<int>{3, 7, 12}));
}

class MercInfoManagerTest : public rbtest::ProgressionTest {};

TEST_F(MercInfoManagerTest, NumberColumnsLoseTheirSeparators) {
  MercInfoManager& table = MercTable(
      "_id,[int]\t_name\t_iconPath\t_levelLimit,[int]\t_priceSlopeStr\t_priceExpStr\t_priceAddStr\t_damageSlopeStr\t"
      "_damageExpStr\t_damageAddStr\tSkillList\n"
      "0\tA\tImage/Merc/A\t3\t1,500\t1.07\t\t2,000,000\t9\t\t1,2\n"
      "1\tB\tImage/Merc/B\t5\t\t1.1\t\t\t\t\t\n");
  ASSERT_EQ(table.Count(), 2);
  const MercInfo* a = table.Get(0);
  EXPECT_EQ(a->_priceSlope, 1500.0);
  EXPECT_EQ(a->_damageSlope, 2000000.0);
  EXPECT_EQ(a->_damageExp, 1.05);  // whatever the table says
  EXPECT_EQ(a->_levelLimit, 3);
  EXPECT_EQ(a->_iconPath, "Image/Merc/A");
  EXPECT_EQ(a->SkillList(), (std::vector<int>{1, 2}));
  const MercInfo* b = table.Get(1);
  EXPECT_EQ(b->_priceSlope, 0.0);  // empty reads as 0
  EXPECT_EQ(b->_priceAdd, 0.0);
}

TEST_F(MercInfoManagerTest, NamesComeFromTheLocalizationTerms) {
  // The terms are keyed by the row's id and win over the _name column, which holds "TableName"
  // here.
  engine::Localization::LoadFromText(
      "Key\tEnglish\tKorean\nMercenary/MERCNAME_0\tSparrow\t참새\nMercenary/MERCINFO_0\tPecks.\t쪼아요.\n");
  MercInfoManager& table = MercTable(
      "_id,[int]\t_name\t_iconPath\t_levelLimit,[int]\t_priceSlopeStr\t_priceExpStr\t_priceAddStr\t_damageSlopeStr\t"
      "_damageExpStr\t_damageAddStr\tSkillList\n0\tTableName\ticon\t1\t1\t1\t0\t1\t1\t0\t\n");
  EXPECT_EQ(table.Get(0)->_name, "Sparrow");
  EXPECT_EQ(table.Get(0)->_info, "Pecks.");
}

TEST_F(MercInfoManagerTest, BadCellStopsTheTableAtItsRow) {
  struct Case {
    const char* row;
    const char* fragment;
  };
  // Columns: _id, _priceSlopeStr, _damageSlopeStr, SkillList (the others stand after them).
  for (const Case& c : {Case{"1\t2x\t1\t", "_priceSlopeStr: \"2x\""}, Case{"1\t2\t1.0.5\t", "_damageSlopeStr"},
                        Case{"1\t2\t1\t3,a", "SkillList"}, Case{"0\t2\t1\t", "a second row with id 0"},
                        Case{"1\t-20\t1\t", "_priceSlopeStr: \"-20\" is below 0"},
                        Case{"1\t20\t-1\t", "_damageSlopeStr: \"-1\" is below 0"}}) {
    const std::string rest = "\tname\ticon\t1\t1.07\t0\t1.05\t0\n";
    engine::LogCapture log;
    // Each table is a good row 0, the bad row and a good row 2. The text in rest supplies the last
    // seven columns of each row, so a case spells out just the first four.
    MercInfoManager& table =
        MercTable(std::string("_id,[int]\t_priceSlopeStr\t_damageSlopeStr\tSkillList\t_name\t_iconPath\t"
                              "_levelLimit,[int]\t_priceExpStr\t_priceAddStr\t_damageExpStr\t_damageAddStr\n"
                              "0\t5\t1\t") +
                  rest + c.row + rest + "2\t5\t1\t" + rest);
    EXPECT_EQ(table.Count(), 1) << c.row;
    EXPECT_NE(table.Get(0), nullptr);
    // Row 2 is well formed, so its absence shows that loading ended at the bad row rather than
    // skipping it.
    EXPECT_EQ(table.Get(2), nullptr) << c.row;
    ASSERT_EQ(log.Count(engine::LogType::ERROR), 1u) << c.row;
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "MercInfo.tsv")) << log.Lines().back().text;
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "row 2")) << log.Lines().back().text;
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, c.fragment)) << log.Lines().back().text;
    // The next pass needs a new registry, so the world is emptied here. The log capture is also
    // new in each pass, which keeps the error count at one.
    world().Reset();
  }
}

TEST_F(MercInfoManagerTest, MissingTableLeavesNoRows) {
  engine::LogCapture log;
  MercInfoManager& table = MercTable();
  // The component has filled itself from the shipped table by now, so a count of 0 shows that a
  // failed Load() drops the earlier rows too.
  table.Load("Tables/NoSuchMercs", true);
  EXPECT_EQ(table.Count(), 0);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "Tables/NoSuchMercs"));
}

TEST_F(MercInfoManagerTest, ShippedTableOffersRisingMercenaries) {
  engine::LogCapture log;
  MercInfoManager& table = MercTable();
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u);
  ASSERT_GE(table.Count(), 30);
  const MercInfo* previous = nullptr;
  for (const auto& [id, info] : table.GetDictionary()) {
    EXPECT_GT(info._priceSlope, 0.0) << id;
    EXPECT_GT(info._priceExp, 1.0) << id;
    EXPECT_GT(info._damageSlope, 0.0) << id;
    if (previous != nullptr) {
      // Neighbouring rows may share a level limit, but price and damage have to rise strictly.
      EXPECT_GE(info._levelLimit, previous->_levelLimit) << id;
      EXPECT_GT(info._priceSlope, previous->_priceSlope) << id;
      EXPECT_GT(info._damageSlope, previous->_damageSlope) << id;
    }
    previous = &info;
  }
  EXPECT_GT(table.GetDictionary().rbegin()->second._levelLimit, table.Get(0)->_levelLimit);
}

}  // namespace
}  // namespace rb
