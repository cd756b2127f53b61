/*
 * Checks how a tab-separated table becomes records keyed by id, and how a load fails. The tests
 * write table text to a file, load it through a small registry component on a world node, then
 * look at the records and the captured log. A load that meets a bad row returns false, logs one
 * error and keeps the rows before it. The closing tests cover the rock table's material names,
 * one-time initialisation and the lifetime of the registry instance.
 */
#include "data/info_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/obj_info_manager.hpp"
#include "data_fixture.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace {

// A record with a typed column and a list column, as the area table has.
class TestInfo : public rb::InfoBase {
 public:
  // Starts at -1 so that a cell read as zero can be told apart from a field that was never filled.
  float hp = -1.f;
  std::vector<int32_t> _idEnemy;

  // EnemyList is absent from the map because the registry's LoadInfo parses that column itself.
  static void Columns(engine::ColumnMap<TestInfo>& io_map) {
    BaseColumns(io_map);
    io_map.Float("hp", &TestInfo::hp);
  }
};

class TestInfoManager : public rb::InfoManager<TestInfo> {
 public:
  // The base class fills the mapped columns first, and the list is parsed only if that worked, so
  // a bad row is reported once. Returning nullopt from either step makes the load stop at this
  // row.
  std::optional<TestInfo> LoadInfo(engine::Table& i_array, int i_index) override {
    auto info = InfoManager::LoadInfo(i_array, i_index);
    if (info && !ParseIntList("EnemyList", i_array.GetString("EnemyList"), info->_idEnemy)) {
      return std::nullopt;
    }
    return info;
  }

 protected:
  // Used as the prefix of error lines, as in "TestInfoManager.Load".
  std::string RegistryName() const override { return "TestInfoManager"; }
};

class InfoManagerTest : public rbtest::DataTest {
 protected:
  // Creates the registry on first use and returns the same one afterwards, so two loads in one
  // test act on the same records. Tests that bring their own registry never create this one.
  TestInfoManager& Registry() {
    if (_registry == nullptr) {
      _registry = engine::World::Current().CreateNode("tables")->AddComponent<TestInfoManager>();
    }
    return *_registry;
  }
  // Overwrites the same file on each call. The false argument goes with a file path; a named game
  // table such as "Tables/NoSuchTable" is loaded with true.
  bool LoadText(const std::string& i_text) {
    return Registry().Load(WriteFile("table.tsv", i_text).string(), false);
  }

  TestInfoManager* _registry = nullptr;
};

TEST_F(InfoManagerTest, GetFindsRowsByIdAndNothingElse) {
  // The part after the comma in a header cell is a type note and not part of the name, so
  // "hp,[float]" is found as hp. Ids 0 and 7 leave a gap, and asking for 3 must give null rather
  // than a neighbour.
  ASSERT_TRUE(LoadText("_id,[int]\t_name\thp,[float]\tEnemyList\n0\tzero\t1.5\t\n7\tseven\t2\t\n"));
  EXPECT_EQ(Registry().Count(), 2);
  ASSERT_NE(Registry().Get(7), nullptr);
  EXPECT_EQ(Registry().Get(7)->_name, "seven");
  EXPECT_FLOAT_EQ(Registry().Get(0)->hp, 1.5f);
  EXPECT_EQ(Registry().Get(-1), nullptr);
  EXPECT_EQ(Registry().Get(3), nullptr);
}

TEST_F(InfoManagerTest, RowsInAnyOrderAreListedById) {
  ASSERT_TRUE(LoadText("_id,[int]\t_name\thp,[float]\tEnemyList\n4\tfour\t1\t\n9\tnine\t1\t\n2\ttwo\t1\t\n6\tsix\t1\t\n"));
  std::vector<int32_t> ids;
  // The rows come as 4, 9, 2, 6, but the dictionary is walked in ascending id order.
  for (const auto& [id, info] : Registry().GetDictionary()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 4, 6, 9}));
  ASSERT_NE(Registry().Get(2), nullptr);
  EXPECT_EQ(Registry().Get(2)->_name, "two");
}

TEST_F(InfoManagerTest, NegativeIdRowsAreSkipped) {
  // A negative id marks a row to pass over, not an error: the load succeeds and the row is not
  // counted.
  ASSERT_TRUE(LoadText("_id,[int]\t_name\thp,[float]\tEnemyList\n-1\tcomment row\t1\t\n2\ttwo\t1\t\n"));
  EXPECT_EQ(Registry().Count(), 1);
  EXPECT_EQ(Registry().Get(-1), nullptr);
}

TEST_F(InfoManagerTest, EmptyTypedCellReadsZero) {
  // The second row's cell holds a single space, which counts as empty too.
  ASSERT_TRUE(LoadText("_id,[int]\t_name\thp,[float]\tEnemyList\n0\tzero\t\t\n1\tone\t \t\n"));
  EXPECT_EQ(Registry().Get(0)->hp, 0.f);
  EXPECT_EQ(Registry().Get(1)->hp, 0.f);
}

TEST_F(InfoManagerTest, ListColumnIsParsed) {
  // Spaces around list entries are accepted, and an empty cell gives an empty list. An empty entry
  // between two commas is an error, as the failure cases show.
  ASSERT_TRUE(LoadText("_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\t1\t3, 7,12\n1\tb\t1\t\n"));
  EXPECT_EQ(Registry().Get(0)->_idEnemy, (std::vector<int32_t>{3, 7, 12}));
  EXPECT_TRUE(Registry().Get(1)->_idEnemy.empty());
}

TEST_F(InfoManagerTest, LoadReplacesTheRecords) {
  ASSERT_TRUE(LoadText("_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\t1\t\n1\tb\t1\t\n"));
  // The second load drops ids 0 and 1 instead of merging them with id 5.
  ASSERT_TRUE(LoadText("_id,[int]\t_name\thp,[float]\tEnemyList\n5\tc\t1\t\n"));
  EXPECT_EQ(Registry().Count(), 1);
  EXPECT_EQ(Registry().Get(0), nullptr);
}

// One broken table: kept is the number of records left after the failed load, and where is text
// the error line must contain. The name becomes part of the test's name, so it has to be unique
// and made of letters and digits.
struct FailureCase {
  const char* name;
  const char* table;
  int kept;
  const char* where;
};

class InfoManagerFailure : public InfoManagerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(InfoManagerFailure, StopsAtTheBadRowAndKeepsTheRowsBefore) {
  engine::LogCapture capture;
  EXPECT_FALSE(LoadText(GetParam().table));
  EXPECT_EQ(Registry().Count(), GetParam().kept);
  // Must stop the test on failure, because the message further down reads the last captured line
  // and needs one to exist.
  ASSERT_EQ(capture.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR, "TestInfoManager.Load"));
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR, GetParam().where)) << capture.Lines().back().text;
}

// Every way a table can be broken stops its load at that row, with one error line naming
// the row and the column.
constexpr const char* kHead = "_id,[int]\t_name\thp,[float]\tEnemyList\n";
INSTANTIATE_TEST_SUITE_P(
    Rows, InfoManagerFailure,
    ::testing::Values(
        FailureCase{"DuplicateId", "_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\t1\t1\n1\tb\t1\t2\n0\tc\t1\t3\n4\td\t1\t4\n",
                    2, "row 3 (line 4): column _id: a second row with id 0"},
        FailureCase{"DuplicateAfterIdsOutOfOrder", "_id,[int]\t_name\thp,[float]\tEnemyList\n5\ta\t1\t1\n3\tb\t1\t2\n5\tc\t1\t3\n",
                    2, "row 3 (line 4): column _id: a second row with id 5"},
        FailureCase{"DuplicateOfTheLastId", "_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\t1\t1\n1\tb\t1\t2\n1\tc\t1\t3\n",
                    2, "row 3 (line 4): column _id: a second row with id 1"},
        FailureCase{"BadListEntry", "_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\t1\t1\n1\tb\t1\t2,x\n2\tc\t1\t3\n", 1,
                    "row 2 (line 3): not an integer in EnemyList"},
        FailureCase{"EmptyListEntry", "_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\t1\t1,,2\n", 0, "row 1 (line 2)"},
        FailureCase{"LettersInAFloat", "_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\t1\t\n1\tb\tabc\t\n", 1,
                    "row 2 (line 3): column hp: \"abc\" is not a number"},
        FailureCase{"NanInAFloat", "_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\tnan\t\n", 0,
                    "column hp: \"nan\" is not a finite number"},
        FailureCase{"HugeFloat", "_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\t1e400\t\n", 0,
                    "column hp: \"1e400\" is out of range"},
        FailureCase{"FloatBeyondAFloat", "_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\t1e300\t\n", 0,
                    "column hp: \"1e300\" is out of range for a float"},
        FailureCase{"LettersInAnId", "_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\t1\t\nzero\tb\t1\t\n", 1,
                    "row 2 (line 3): column _id: \"zero\" is not an integer"},
        FailureCase{"IdBeyondAnInt", "_id,[int]\t_name\thp,[float]\tEnemyList\n99999999999\ta\t1\t\n", 0,
                    "column _id: \"99999999999\" does not fit a 32-bit integer"},
        FailureCase{"FloatInAnInt", "_id,[int]\t_name\thp,[float]\tEnemyList\n-1e30\ta\t1\t\n", 0,
                    "column _id: \"-1e30\" is not an integer"},
        FailureCase{"EmptyId", "_id,[int]\t_name\thp,[float]\tEnemyList\n\ta\t1\t\n", 0, "column _id is empty"},
        FailureCase{"ShortRow", "_id,[int]\t_name\thp,[float]\tEnemyList\n0\ta\t1\t\n1\tb\n", 1,
                    "row 2 (line 3): the row has 2 cells, the header 4"},
        FailureCase{"DroppedColumn", "_id,[int]\t_name\tEnemyList\n0\ta\t\n", 0,
                    "row 0 (line 1): the header has no column hp"},
        FailureCase{"DroppedListColumn", "_id,[int]\t_name\thp,[float]\n0\ta\t1\n", 0,
                    "the header has no column EnemyList"},
        FailureCase{"NoRows", kHead, 0, "holds no rows"},
        FailureCase{"OnlyNegativeIds", "_id,[int]\t_name\thp,[float]\tEnemyList\n-1\ta\t1\t\n", 0, "holds no rows"}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(InfoManagerTest, ExtraCellsAndBlankLinesAreFine) {
  // The header ends in a tab and the rows carry more cells than it names. Surplus cells are
  // ignored, whereas a row with too few cells fails.
  EXPECT_TRUE(LoadText("_id,[int]\t_name\thp,[float]\tEnemyList\t\n0\ta\t1\t\textra\tmore\n\n1\tb\t2\t\t\n"));
  EXPECT_EQ(Registry().Count(), 2);
}

TEST_F(InfoManagerTest, MissingTableIsOneError) {
  engine::LogCapture capture;
  EXPECT_FALSE(Registry().Load("Tables/NoSuchTable", true));
  EXPECT_EQ(Registry().Count(), 0);
  ASSERT_EQ(capture.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR, "\"Tables/NoSuchTable\""));
}

TEST_F(InfoManagerTest, UnknownMaterialStopsTheRockTable) {
  auto* rocks = engine::World::Current().CreateNode("tables")->AddComponent<rb::ObjInfoManager>();
  // Material names are case-sensitive: STONE loads, "stone" stops the table, and the valid METAL
  // row after it is not reached, which leaves one record.
  const auto path =
      WriteFile("rocks.tsv",
                "_id,[int]\t_name\t_exp,[float]\t_breakScale,[float]\t_explosionForce,[float]\t_localYPos,[float]\t"
                "_prefPath\t_materialStr\n0\ta\t3\t0.1\t50\t0\tRock01\tSTONE\n1\tb\t3\t0.1\t50\t0\tRock02\tstone\n"
                "2\tc\t3\t0.1\t50\t0\tSafe\tMETAL\n");
  engine::LogCapture capture;
  EXPECT_FALSE(rocks->Load(path.string(), false));
  EXPECT_EQ(rocks->Count(), 1);
  EXPECT_EQ(rocks->Get(0)->_materialType, rb::MATERIALTYPE::STONE);
  ASSERT_EQ(capture.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR, "ObjInfoManager.Load"));
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR, "row 2 (line 3)"));
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR, "\"stone\""));
}

TEST_F(InfoManagerTest, InitLoadsOnce) {
  int loads = 0;
  class Counting : public rb::InfoManager<TestInfo> {
   public:
    // Keeps a reference to the test's local counter, so Load must not run once the test body has
    // ended.
    explicit Counting(int& io_loads) : _loads(io_loads) {}
    bool Load() override {
      ++_loads;
      return false;
    }
    int& _loads;
  };
  auto* registry = engine::World::Current().CreateNode("tables")->AddComponent<Counting>(loads);
  EXPECT_FALSE(registry->IsInit());
  registry->Init();
  // Load returned false the first time, and the second Init still does not try again.
  registry->Init();
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(registry->IsInit());  // even though the load failed
}

TEST_F(InfoManagerTest, InstanceIsForgottenWithTheRegistry) {
  auto* node = engine::World::Current().CreateNode("tables");
  auto* rocks = node->AddComponent<rb::ObjInfoManager>();
  EXPECT_EQ(rb::ObjInfoManager::Instance(), rocks);
  engine::World::Destroy(node);
  // The instance has to be gone after the next world step; the test does not ask for it right
  // after Destroy.
  engine::World::Current().Step(0.f);
  EXPECT_EQ(rb::ObjInfoManager::Instance(), nullptr);
}

}  // namespace
