// Broken shipped tables: each case breaks one table of a copy of the shipped assets and
// starts the game's tables as a run does. The table's load stops with one error line that
// names the table, the row and the column; a table the game cannot play without stops the
// start-up, and the screens then show one message in front of everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound_info.hpp"
#include "data/initialize_manager.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/paths.hpp"
#include "engine/save_store.hpp"
#include "engine/time.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "scenes/game_setup.hpp"
#include "scenes/startup_failure_screen.hpp"
#include "support/temp_dir.hpp"
#include "support/world_fixture.hpp"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Splits at line ends and tabs without dropping empty cells: "a", tab, tab, "b" gives three cells.
// Each line has at least one cell, so even a blank line becomes a row.
Rows Split(const std::string& i_text) {
  Rows rows;
  std::istringstream in(i_text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells(1);
    for (char c : line) {
      if (c == '\t') {
        cells.emplace_back();
      } else {
        cells.back().push_back(c);
      }
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

// The reverse of Split, with a line end after every row including the last, so cells that were not
// edited go back as they were read.
std::string Join(const Rows& i_rows) {
  std::string text;
  for (const auto& row : i_rows) {
    for (std::size_t i = 0; i < row.size(); ++i) text += (i == 0 ? "" : "\t") + row[i];
    text += "\n";
  }
  return text;
}

// A header cell may carry more text after a comma, so only the part before it is compared; without
// a comma the whole cell counts. An unknown name marks the test as failed but still returns 0, and
// the edit then goes on with the first column. An empty table throws at the first line.
std::size_t ColumnOf(const Rows& i_rows, const std::string& i_column) {
  const auto& header = i_rows.at(0);
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i].substr(0, header[i].find(',')) == i_column) return i;
  }
  ADD_FAILURE() << "no column " << i_column;
  return 0;
}

using Edit = std::function<void(Rows&)>;

Edit SetCell(int i_row, std::string i_column, std::string i_value) {
  return [=](Rows& io_rows) {
    io_rows.at(static_cast<std::size_t>(i_row)).at(ColumnOf(io_rows, i_column)) = i_value;
  };
}
// Takes the column out of the header and the data rows alike, so the rows stay in line with the
// header and the missing name is the one thing wrong. Each row must reach as far as the column.
Edit DropColumn(std::string i_column) {
  return [=](Rows& io_rows) {
    const auto column = static_cast<std::ptrdiff_t>(ColumnOf(io_rows, i_column));
    for (auto& row : io_rows) row.erase(row.begin() + column);
  };
}
// Shortens one row and leaves the header alone, which makes their cell counts differ. A count
// above the present length would add empty cells instead.
Edit KeepCells(int i_row, std::size_t i_cells) {
  return [=](Rows& io_rows) { io_rows.at(static_cast<std::size_t>(i_row)).resize(i_cells); };
}
Edit HeaderOnly() {
  return [](Rows& io_rows) { io_rows.resize(1); };
}

struct BrokenCase {
  const char* name;
  const char* file;      // in Tables/
  Edit edit;
  const char* logPrefix;  // the registry's error lines start with it
  // Each fragment must occur somewhere in the error line; their order is not checked.
  std::vector<std::string> fragments;
  bool stopsTheGame;
};

// Combines the world fixture with the parameter interface, so the same set-up serves the
// parameterised test and, through the alias further down, plain tests that have no parameter and
// must not call GetParam.
class BrokenTables : public rbtest::WorldFixture, public ::testing::WithParamInterface<BrokenCase> {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    _assets = std::make_unique<rbtest::TempDir>("assets");
    // The shipped directory has to be copied before SetAssetDir points the engine at the copy,
    // since AssetDir would afterwards return the copy itself. Edits then never touch the shipped
    // tables.
    std::filesystem::copy(engine::AssetDir(), _assets->path(), std::filesystem::copy_options::recursive);
    engine::SetAssetDir(_assets->path());
  }
  void TearDown() override {
    // The world goes first and the directory after it, so the files are still there while the
    // world shuts down.
    WorldFixture::TearDown();
    _assets.reset();
  }

  // Has to run before StartTables, which reads the files. Binary mode in both directions keeps
  // line ends from being translated, so the edit is the only difference.
  void Break(const std::string& i_file, const Edit& i_edit) {
    const auto path = _assets->path() / "Tables" / i_file;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Rows rows = Split(text.str());
    i_edit(rows);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Join(rows);
  }

  // The tables as a run loads them; the sound table is read by the sound manager.
  void StartTables() {
    rb::GameSetup::RegisterAll();
    rb::InitializeManager::Init();
    // The map is thrown away; the call is made for the error lines it may write.
    std::map<int, std::shared_ptr<rb::SoundInfo>> sounds;
    rb::SoundInfo::ReadTable(sounds);
  }

  std::unique_ptr<rbtest::TempDir> _assets;
};

// Exactly one line may carry the prefix of the table, so a loader that went on after the first
// fault and reported again would fail here. Errors with another prefix are not counted.
TEST_P(BrokenTables, StopTheirLoadWithOneLine) {
  const BrokenCase& c = GetParam();
  Break(c.file, c.edit);
  engine::LogCapture log;
  StartTables();
  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) {
    // rfind with position 0 can match only at the start of the text, which makes it a test for the
    // prefix.
    if (line.type == engine::LogType::ERROR && line.text.rfind(c.logPrefix, 0) == 0) lines.push_back(line.text);
  }
  // An assertion rather than an expectation, because the checks below read lines[0].
  ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? std::string("no line") : lines.back());
  for (const std::string& fragment : c.fragments) EXPECT_NE(lines[0].find(fragment), std::string::npos) << lines[0];
  EXPECT_EQ(rb::InitializeManager::HasFailed(), c.stopsTheGame) << rb::InitializeManager::FailureMessage();
  // The failure screen must be there when the start-up stopped and must be absent when it did not,
  // so a harmless fault cannot bring it up unnoticed.
  EXPECT_EQ(engine::World::Find(rb::StartupFailureScreen::kNodeName) != nullptr, c.stopsTheGame);
}

const char* const kRocks = "ObjInfoManager.Load";
const char* const kAreas = "MissionInfoManager.Load";
// Builds the three fragments of a case: the quoted table path without its file extension, the row,
// and what is wrong. For ObjInfo the first one reads "Tables/ObjInfo" with the quotes included.
std::vector<std::string> At(std::string i_table, std::string i_row, std::string i_what) {
  return {"\"Tables/" + i_table + "\"", i_row, i_what};
}

// The last value tells whether the game can go on. Here that is false for any fault in the tables
// other than ObjInfo and MissionInfo, and true for each ObjInfo fault. MissionInfo has both: no
// rows or a quota of 0 in row 1 stops the start, while bad cells in rows 2, 3 and 5 do not. The
// number cases differ on purpose: 1e400 is a number but too large for a double, 99999999999 is an
// integer but above 2147483647, and -1e30 is a fine float in a cell that needs an integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTables,
    ::testing::Values(
        BrokenCase{"LettersInAFloat", "ObjInfo.tsv", SetCell(1, "_exp", "abc"), kRocks,
                   At("ObjInfo", "row 1 (line 2)", "column _exp: \"abc\" is not a number"), true},
        BrokenCase{"LettersInAnId", "ObjInfo.tsv", SetCell(1, "_id", "zero"), kRocks,
                   At("ObjInfo", "row 1", "column _id: \"zero\" is not an integer"), true},
        BrokenCase{"Nan", "ObjInfo.tsv", SetCell(1, "_breakScale", "nan"), kRocks,
                   At("ObjInfo", "row 1", "column _breakScale: \"nan\" is not a finite number"), true},
        BrokenCase{"BeyondADouble", "ObjInfo.tsv", SetCell(1, "_explosionForce", "1e400"), kRocks,
                   At("ObjInfo", "row 1", "column _explosionForce: \"1e400\" is out of range"), true},
        BrokenCase{"IdBeyondAnInt", "ObjInfo.tsv", SetCell(1, "_id", "99999999999"), kRocks,
                   At("ObjInfo", "row 1", "column _id: \"99999999999\" does not fit a 32-bit integer"), true},
        BrokenCase{"DroppedStrColumn", "ObjInfo.tsv", DropColumn("_materialStr"), kRocks,
                   At("ObjInfo", "row 0", "the header has no column _materialStr"), true},
        BrokenCase{"DroppedColumn", "ObjInfo.tsv", DropColumn("_exp"), kRocks,
                   At("ObjInfo", "row 0", "the header has no column _exp"), true},
        BrokenCase{"TwoCells", "ObjInfo.tsv", KeepCells(1, 2), kRocks,
                   At("ObjInfo", "row 1", "the row has 2 cells, the header 8"), true},
        BrokenCase{"NoRocks", "ObjInfo.tsv", HeaderOnly(), kRocks, At("ObjInfo", "", "holds no rows"), true},
        BrokenCase{"NoAreas", "MissionInfo.tsv", HeaderOnly(), kAreas, At("MissionInfo", "", "holds no rows"), true},
        BrokenCase{"NoQuotaInTheFirstArea", "MissionInfo.tsv", SetCell(1, "_enemyMax", "0"), kAreas,
                   At("MissionInfo", "row 1", "column _enemyMax: 0"), true},
        BrokenCase{"NegativeQuota", "MissionInfo.tsv", SetCell(3, "_enemyMax", "-5"), kAreas,
                   At("MissionInfo", "row 3", "column _enemyMax: -5"), false},
        BrokenCase{"IntCellHoldingAFloat", "MissionInfo.tsv", SetCell(3, "_enemyMax", "-1e30"), kAreas,
                   At("MissionInfo", "row 3", "column _enemyMax: \"-1e30\" is not an integer"), false},
        BrokenCase{"NegativeBossFactor", "MissionInfo.tsv", SetCell(5, "_bossRate", "-1e30"), kAreas,
                   At("MissionInfo", "row 5", "column _bossRate"), false},
        BrokenCase{"UnknownEnemy", "MissionInfo.tsv", SetCell(2, "EnemyList", "0,999"), kAreas,
                   At("MissionInfo", "row 2", "column EnemyList: rock kind 999"), false},
        BrokenCase{"UnknownBoss", "MissionInfo.tsv", SetCell(5, "_idBoss", "9999"), kAreas,
                   At("MissionInfo", "row 5", "column _idBoss: rock kind 9999"), false},
        BrokenCase{"NoMercenaries", "MercInfo.tsv", HeaderOnly(), "MercInfoManager.Load",
                   At("MercInfo", "", "holds no rows"), false},
        BrokenCase{"NegativePrice", "MercInfo.tsv", SetCell(2, "_priceSlopeStr", "-20"), "MercInfoManager.Load",
                   At("MercInfo", "row 2", "column _priceSlopeStr: \"-20\" is below 0"), false},
        BrokenCase{"NoRelics", "RelicInfo.tsv", HeaderOnly(), "RelicInfoManager.Load",
                   At("RelicInfo", "", "holds no rows"), false},
        BrokenCase{"NoArtifacts", "ArtifactInfo.tsv", HeaderOnly(), "ArtifactInfoManager.Load",
                   At("ArtifactInfo", "", "holds no rows"), false},
        BrokenCase{"NoAchievements", "AchieveInfo.tsv", HeaderOnly(), "AchieveInfoManager.Load",
                   At("AchieveInfo", "", "holds no rows"), false},
        BrokenCase{"NoCostumes", "ClothInfo.tsv", HeaderOnly(), "ClothInfoManager.Load",
                   At("ClothInfo", "", "holds no rows"), false},
        BrokenCase{"LettersInAPrice", "ClothInfo.tsv", SetCell(3, "priceStr", "cheap"), "ClothInfoManager.Load",
                   At("ClothInfo", "row 3", "column priceStr: \"cheap\" is not a number"), false},
        BrokenCase{"NoBackdrops", "BackInfo.tsv", HeaderOnly(), "BackInfoManager.Load",
                   At("BackInfo", "", "holds no rows"), false},
        BrokenCase{"NoSounds", "SoundInfo.tsv", HeaderOnly(), "SoundInfo :", At("SoundInfo", "", "holds no sounds"),
                   false},
        BrokenCase{"LettersInASoundId", "SoundInfo.tsv", SetCell(4, "_id", "x"), "SoundInfo :",
                   At("SoundInfo", "row 4", "column _id: \"x\" is not an integer"), false}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

using StartupFailure = BrokenTables;

// The save is written before the tables start, so the 1234 gold can only be there afterwards if
// the records were read in spite of the failure. Time scale 0 is what holds the game still behind
// the message.
TEST_F(StartupFailure, TheMessageIsShownOnceOverAStoppedGameAndTheSavesAreKept) {
  engine::SaveStore::SaveFloat("fileVer", rb::UserData::kFileVersion, rb::UserData::kFileName);
  engine::SaveStore::SaveDouble("gold", 1234.0, rb::UserData::kFileName);
  Break("MissionInfo.tsv", HeaderOnly());
  StartTables();
  ASSERT_TRUE(rb::InitializeManager::HasFailed());
  // The records were read, so nothing behind the message writes defaults over them.
  EXPECT_TRUE(rb::InitializeManager::IsInit());
  ASSERT_NE(rb::UserData::Instance(), nullptr);
  EXPECT_EQ(rb::UserData::Instance()->Gold(), 1234.0);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  engine::Node* screen = engine::World::Find(rb::StartupFailureScreen::kNodeName);
  ASSERT_NE(screen, nullptr);
  const std::string shown = screen->GetComponentInChildren<engine::ui::Text>()->text();
  EXPECT_EQ(shown, engine::Localization::Get(rb::StartupFailureScreen::kTerm));
  // Without this check an empty text on both sides would satisfy the comparison above.
  EXPECT_FALSE(shown.empty());

  // A second Init after the failure must return without reading the tables again, or the same
  // error line would appear here.
  engine::LogCapture log;
  rb::InitializeManager::Init();
  EXPECT_TRUE(log.Lines().empty());
}

// The counterpart to the broken cases: the copied tables load without an error when no edit is
// made, so the errors above come from the edits.
TEST_F(StartupFailure, TheShippedTablesStartTheGame) {
  engine::LogCapture log;
  StartTables();
  // The text after the check is built only when the check fails. At least one line has been
  // captured by then, so front() has something to return.
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u) << log.Lines().front().text;
  EXPECT_TRUE(rb::InitializeManager::IsInit());
  EXPECT_FALSE(rb::InitializeManager::HasFailed());
}

}  // namespace
