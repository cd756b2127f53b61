/*
 * Checks how tab-separated text becomes a Table and how its rows fill a record. Text enters
 * through Table::Parse, or from disk through FromResource and FromFile; its rows are then read
 * cell by cell or through a ColumnMap that ties column names to fields. Row 0 is the header, so
 * data starts at row 1. Reading is lenient and turns a bad cell into zero, while separate checks
 * describe the same cell as a problem. The tests that read files point the engine's asset
 * directory at a temporary one and put it back afterwards.
 */
#include "engine/table_reader.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/resources.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::ColumnType;
using engine::Table;

// The defaults -1 and "unset" differ from the zero or empty text that a bad or blank cell gives,
// so a test can tell a field left alone from one that was filled.
struct Base {
  int _id = -1;
  std::string _name = "unset";
};

// Target of the fill tests. The non-zero defaults of _hp and _count serve the same purpose as
// those of Base: they show whether a column was applied at all.
struct Record : Base {
  float _hp = 9.f;
  bool _boss = false;
  std::string _prefPath;
  int _count = 42;
  double _price = 0.0;

  // Shared by all tests in the process and never reset, so a test may only compare two readings of
  // it, not expect a fixed number.
  static inline int s_columnsCalls = 0;
  static void Columns(engine::ColumnMap<Record>& m) {
    ++s_columnsCalls;
    // _id and _name are declared in Base, so &Record::_id is really a pointer to a member of Base;
    // the mapping relies on its conversion to a member pointer of Record.
    m.Int("_id", &Record::_id)
        .Text("_name", &Record::_name)
        .Float("_hp", &Record::_hp)
        .Bool("_boss", &Record::_boss)
        .Text("_prefPath", &Record::_prefPath)
        .Int("_count", &Record::_count)
        .Double("_price", &Record::_price);
  }
};

TEST(TableFormat, HeaderKeysAndMarkers) {
  Table t = Table::Parse("_id,[int]\thp,[float]\t_boss,[bool]\tplain\tx,y,[int]\t w ,[INT] \n", "T");
  // Only tabs separate cells, so "x,y,[int]" is one column in spite of its two commas.
  ASSERT_EQ(t.ColumnCount(), 6);
  EXPECT_EQ(t.ColumnName(0), "_id");
  EXPECT_EQ(t.TypeOf("_id"), ColumnType::INT);
  EXPECT_EQ(t.TypeOf("hp"), ColumnType::FLOAT);
  EXPECT_EQ(t.TypeOf("_boss"), ColumnType::BOOL);
  // A header cell without a marker is a text column.
  EXPECT_EQ(t.TypeOf("plain"), ColumnType::TEXT);
  // The key is the part before the first comma; what follows is no marker here.
  EXPECT_TRUE(t.HasColumn("x"));
  EXPECT_EQ(t.TypeOf("x"), ColumnType::TEXT);
  // The name is trimmed and the marker's case does not matter: " w ,[INT] " is the column "w" of
  // type INT.
  EXPECT_EQ(t.TypeOf("w"), ColumnType::INT);
  EXPECT_FALSE(t.HasColumn("hp,[float]"));
}

TEST(TableFormat, RowsCellsAndCarriageReturns) {
  // CRLF endings, a CR inside a cell, a short row, a long row, a blank line and a
  // trailing newline.
  Table t = Table::Parse("a\tb\tc\r\n1\tx\ry\t3\r\n2\r\n\r\n4\t5\t6\t7\t8\n", "T");
  ASSERT_EQ(t.RowCount(), 4);  // header + three data rows
  // The carriage return inside "x\ry" is dropped, not turned into a space or a line break.
  EXPECT_EQ(t.GetString(1, "b"), "xy");
  EXPECT_EQ(t.GetString(1, "c"), "3");
  EXPECT_EQ(t.GetString(2, "a"), "2");
  // Row 2 has a single cell; the columns it does not reach read as empty text.
  EXPECT_EQ(t.GetString(2, "c"), "");
  // Surplus cells do not shift the others: "c" is still the third cell of "4 5 6 7 8".
  EXPECT_EQ(t.GetString(3, "c"), "6");
  EXPECT_EQ(t.LineOf(3), 5);
  EXPECT_EQ(t.Where(3), "table \"T\" row 3 (line 5)");
}

TEST(TableFormat, ByteOrderMarkIsNotPartOfTheFirstColumn) {
  // The last hex escape ends at the underscore because that is no hex digit. A column name
  // starting with a letter from a to f would be swallowed by the escape.
  Table t = Table::Parse("\xEF\xBB\xBF_id,[int]\n5\n", "T");
  EXPECT_TRUE(t.HasColumn("_id"));
  EXPECT_EQ(t.Fill<Record>(1)._id, 5);
}

TEST(TableFormat, EmptyTextHasNoRows) {
  EXPECT_EQ(Table::Parse("", "T").RowCount(), 0);
  EXPECT_EQ(Table::Parse("\n\n", "T").RowCount(), 0);
}

TEST(TableCurrentRow, UnknownColumnOrRowOutOfRangeGivesEmptyText) {
  Table t = Table::Parse("a\tb\n1\t2\n", "T");
  t.SetRow(1);
  EXPECT_EQ(t.GetString("b"), "2");
  EXPECT_EQ(t.GetString("zzz"), "");
  // The table has rows 0 and 1, so 2 is the first index past the end. Choosing a bad row does not
  // fail; the reads that follow give empty text.
  for (int row : {-1, 2, 1000}) {
    t.SetRow(row);
    EXPECT_EQ(t.GetString("a"), "") << row;
  }
  t.SetRow(0);
  EXPECT_EQ(t.GetString("a"), "a");  // row 0 is the header as it stands
}

// One cell text and what it must become in an int, a float and a bool field; the same text is put
// under all three columns.
struct FillCase {
  const char* header;
  const char* cell;
  int id;
  float hp;
  bool boss;
};

class TableFillCells : public ::testing::TestWithParam<FillCase> {};

TEST_P(TableFillCells, TypedCellsParseOrGiveZero) {
  const FillCase& c = GetParam();
  // The "tag" cell keeps a row of empty cells from reading as a blank line.
  std::string text = std::string(c.header) + "\ttag\n" + c.cell + "\t" + c.cell + "\t" + c.cell + "\tx\n";
  Record r = Table::Parse(text, "T").Fill<Record>(1);
  EXPECT_EQ(r._id, c.id);
  // Compared with a tolerance of a few float steps, since a text such as 99999999999 has no exact
  // float value.
  EXPECT_FLOAT_EQ(r._hp, c.hp);
  EXPECT_EQ(r._boss, c.boss);
}

constexpr const char* kTyped = "_id,[int]\t_hp,[float]\t_boss,[bool]";
// No cell is read in part: "1.5" gives the int 0, not 1, and "12abc" gives 0 everywhere.
// 99999999999 is too big for the int and gives 0 there, yet fills the float. Of the numbers here
// only "1" counts as true; "12" and "4" do not.
INSTANTIATE_TEST_SUITE_P(
    Cells, TableFillCells,
    ::testing::Values(FillCase{kTyped, "12", 12, 12.f, false}, FillCase{kTyped, " 7 ", 7, 7.f, false},
                      FillCase{kTyped, "-3", -3, -3.f, false}, FillCase{kTyped, "1.5", 0, 1.5f, false},
                      FillCase{kTyped, "abc", 0, 0.f, false}, FillCase{kTyped, "", 0, 0.f, false},
                      FillCase{kTyped, "12abc", 0, 0.f, false},
                      FillCase{kTyped, "99999999999", 0, 99999999999.f, false},
                      FillCase{kTyped, "nan", 0, 0.f, false}, FillCase{kTyped, "TRUE", 0, 0.f, true},
                      FillCase{kTyped, "false", 0, 0.f, false}, FillCase{kTyped, "1", 1, 1.f, true},
                      FillCase{kTyped, "yes", 0, 0.f, false},
                      // Unmarked columns parse by the field's type.
                      FillCase{"_id\t_hp\t_boss", "4", 4, 4.f, false},
                      FillCase{"_id\t_hp\t_boss", "true", 0, 0.f, true}));

TEST(TableFill, FieldsOfTheBaseClassAndTextAsItStands) {
  // The escaped backslash is a single one in the cell, and it must reach the field unchanged.
  Table t = Table::Parse("_id,[int]\t_name\t_prefPath\t_price,[float]\n3\t Rock A \tObj\\Big\t1e300\n", "T");
  Record r = t.Fill<Record>(1);
  EXPECT_EQ(r._id, 3);
  // Text keeps its outer spaces, unlike numbers, where " 7 " parses as 7.
  EXPECT_EQ(r._name, " Rock A ");
  EXPECT_EQ(r._prefPath, "Obj\\Big");
  // 1e300 lies far beyond the range of a float, so a [float] column that fills a double field must
  // be parsed as a double.
  EXPECT_DOUBLE_EQ(r._price, 1e300);
}

TEST(TableFill, ColumnsTheHeaderLacksKeepTheirDefaults) {
  Table t = Table::Parse("_id,[int]\tunrelated\n3\tz\n", "T");
  Record r = t.Fill<Record>(1);
  EXPECT_EQ(r._id, 3);
  // An absent column is not the same as an empty cell: the first keeps the default, the second
  // would overwrite it.
  EXPECT_EQ(r._name, "unset");
  EXPECT_FLOAT_EQ(r._hp, 9.f);
  EXPECT_EQ(r._count, 42);
}

TEST(TableFill, RowOutOfRangeLeavesTheRecordAlone) {
  Table t = Table::Parse("_id,[int]\n3\n", "T");
  Record r;
  // The table has only rows 0 and 1. This form of Fill reports a bad row through its result and
  // must not touch the record.
  EXPECT_FALSE(t.Fill(5, r));
  EXPECT_EQ(r._id, -1);
  EXPECT_TRUE(t.Fill(1, r));
  EXPECT_EQ(r._id, 3);
}

TEST(TableFill, ColumnMapIsBuiltOncePerType) {
  Table t = Table::Parse("_id,[int]\n1\n2\n", "T");
  (void)t.Fill<Record>(1);
  // Read after the first Fill, because an earlier test may already have built the map; the result
  // then does not depend on which tests ran before.
  int calls = Record::s_columnsCalls;
  (void)t.Fill<Record>(2);
  Record r;
  t.Fill(1, r);
  EXPECT_EQ(Record::s_columnsCalls, calls);
}

TEST(TableFill, ExplicitMapCanDifferFromTheRecordsOwn) {
  engine::ColumnMap<Record> map;
  map.Custom("_id", [](Record& r, std::string_view cell) { r._name = "id=" + std::string(cell); });
  Record r = Table::Parse("_id,[int]\n8\n", "T").Fill(1, map);
  EXPECT_EQ(r._name, "id=8");
  // Only the given map is applied. It has no field for _id, so the default stays although the
  // table has that column.
  EXPECT_EQ(r._id, -1);
}

// A table keeps the column indexes of the map it was last read with: a map read after it,
// one that gained a column since, or a copy that went its own way must find its own columns.
TEST(TableFill, EachMapFindsItsOwnColumnsOnTheSameTable) {
  const Table t = Table::Parse("_name\t_id,[int]\t_count,[int]\nann\t3\t9\n", "T");
  engine::ColumnMap<Record> ids;
  ids.Int("_id", &Record::_id);
  engine::ColumnMap<Record> counts;
  // Fills _id from the column "_count" on purpose: both maps write the same field, so a column
  // index left over from the other map would show as 3 instead of 9.
  counts.Int("_count", &Record::_id);
  EXPECT_EQ(t.Fill(1, ids)._id, 3);
  EXPECT_EQ(t.Fill(1, counts)._id, 9);
  EXPECT_EQ(t.Fill(1, ids)._id, 3);

  // The map grows after it has already been used on this table, so indexes remembered from the
  // earlier read do not cover the new column.
  ids.Text("_name", &Record::_name);
  EXPECT_EQ(t.Fill(1, ids)._name, "ann");

  // Copied after counts was used on the table, then extended; from here on the two must not share
  // what the table remembers.
  engine::ColumnMap<Record> copy = counts;
  copy.Text("_name", &Record::_prefPath);
  const Record fromCopy = t.Fill(1, copy);
  EXPECT_EQ(fromCopy._id, 9);
  EXPECT_EQ(fromCopy._prefPath, "ann");
  const Record fromOriginal = t.Fill(1, counts);
  EXPECT_EQ(fromOriginal._prefPath, "");
  EXPECT_EQ(t.CellProblemIn(1, counts), "");

  // A map moved into another one's place takes its columns along.
  counts = std::move(ids);
  // Before the move counts read 9 from "_count"; now it must read 3 from "_id".
  EXPECT_EQ(t.Fill(1, counts)._id, 3);
}

TEST(TableFormat, CellsOfEveryWidthAndCarriageReturnsAnywhere) {
  const std::string longCell(300, 'x');
  const Table t = Table::Parse("a\tb\tc\r\n" + longCell + "\t\r\t x\ry \r\n\t\n", "T");
  // The last line is a lone tab, that is two empty cells, and still counts as blank. Only the
  // header and the long row remain.
  ASSERT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.Cell(1, 0), longCell);
  EXPECT_EQ(t.Cell(1, 1), "");
  EXPECT_EQ(t.Cell(1, 2), " xy ");
  EXPECT_EQ(t.ColumnName(2), "c");
  EXPECT_EQ(t.CellCountOf(1), 3);
}

TEST(TableCells, StrictParsersRejectPartialValues) {
  EXPECT_EQ(engine::ParseIntCell(" 15 "), 15);
  EXPECT_EQ(engine::ParseIntCell("+15"), 15);
  EXPECT_FALSE(engine::ParseIntCell("15x"));
  EXPECT_FALSE(engine::ParseIntCell(""));
  // One more than 2147483647, the largest 32-bit integer: it is refused, not wrapped or clamped.
  EXPECT_FALSE(engine::ParseIntCell("2147483648"));
  EXPECT_FALSE(engine::ParseFloatCell("inf"));
  EXPECT_EQ(engine::ParseDoubleCell("2.5e3"), 2500.0);
  EXPECT_EQ(engine::ParseBoolCell("False"), false);
  EXPECT_FALSE(engine::ParseBoolCell("maybe"));
}

// The registries' strict check of a cell: the column's marker decides, an unmarked column
// is judged by the field it fills, and a blank cell is always fine.
TEST(TableCells, CellProblemByMarkerAndField) {
  using engine::FieldKind;
  struct Case {
    const char* cell;
    ColumnType type;
    FieldKind kind;
    const char* problem;  // empty: the cell can fill the field
  };
  // The marker is checked first and the field can narrow it further. "12.5" fails under [int] even
  // for a float field. "3e9" is a fine [float] but exceeds 2147483647, so an int field refuses it.
  // "1e39" is above the float maximum of about 3.4e38, so it fails for a float and passes for a
  // double.
  for (const Case& c : {
           Case{"", ColumnType::INT, FieldKind::INT, ""},
           Case{"  ", ColumnType::FLOAT, FieldKind::FLOAT, ""},
           Case{"-12", ColumnType::INT, FieldKind::INT, ""},
           Case{"12.5", ColumnType::INT, FieldKind::FLOAT, "\"12.5\" is not an integer"},
           Case{"-2147483649", ColumnType::INT, FieldKind::INT, "\"-2147483649\" does not fit a 32-bit integer"},
           Case{"inf", ColumnType::FLOAT, FieldKind::FLOAT, "\"inf\" is not a finite number"},
           Case{"1e39", ColumnType::FLOAT, FieldKind::FLOAT, "\"1e39\" is out of range for a float"},
           Case{"1e39", ColumnType::FLOAT, FieldKind::DOUBLE, ""},
           Case{"3e9", ColumnType::FLOAT, FieldKind::INT, "\"3e9\" does not fit a 32-bit integer"},
           Case{"7,5", ColumnType::FLOAT, FieldKind::CUSTOM, "\"7,5\" is not a number"},
           Case{"yes", ColumnType::BOOL, FieldKind::BOOL, "\"yes\" is neither true nor false"},
           Case{"True", ColumnType::BOOL, FieldKind::BOOL, ""},
           Case{"x", ColumnType::TEXT, FieldKind::INT, "\"x\" is not an integer"},
           Case{"x", ColumnType::TEXT, FieldKind::TEXT, ""},
           Case{"x", ColumnType::TEXT, FieldKind::CUSTOM, ""},
       }) {
    EXPECT_EQ(engine::CellProblem(c.cell, c.type, c.kind), c.problem) << c.cell;
  }
}

TEST(TableChecks, ShortRowsDroppedColumnsAndUnknownNames) {
  Table t = Table::Parse("_id,[int]\t_name\t_hp,[float]\t\n1\ta\t2\n3\tb\n4\tc\t5\textra\tmore\n", "T");
  EXPECT_EQ(t.ShapeProblem(1), "");  // the unnamed last header cell needs none
  EXPECT_EQ(t.ShapeProblem(2), "the row has 2 cells, the header 3");
  // Row 3 has five cells for three named columns; only too few cells are a problem, not too many.
  EXPECT_EQ(t.ShapeProblem(3), "");
  // Several mapped columns are absent here; the one reported is the first in the order in which
  // Columns lists them.
  EXPECT_EQ(t.MissingColumn(engine::ColumnMap<Record>::Of()), "_boss");
  EXPECT_EQ(t.CellProblemIn(1, engine::ColumnMap<Record>::Of()), "");
  EXPECT_EQ(t.FirstUnknownColumn(), "");
  t.SetRow(1);
  (void)t.GetString("_materialStr");
  (void)t.GetString("_other");
  // A name becomes known as missing only when somebody asks for it, which is why the same call
  // gave empty text above. The first one asked for is kept.
  EXPECT_EQ(t.FirstUnknownColumn(), "_materialStr");
}

class TableSources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old directory must be read before it is replaced, or TearDown would put the temporary
    // one back.
    _saved = engine::AssetDir();
    engine::SetAssetDir(_assets.path());
    std::filesystem::create_directories(_assets.path() / "Tables");
  }
  void TearDown() override { engine::SetAssetDir(_saved); }
  void Write(const std::filesystem::path& i_rel, std::string_view i_text) {
    // Binary mode keeps line endings as given on every platform. The stream is a temporary, so it
    // is flushed and closed at the end of the statement, before a test reads the file.
    std::ofstream(_assets.path() / i_rel, std::ios::binary) << i_text;
  }
  rbtest::TempDir _assets{"assets"};
  std::filesystem::path _saved;
};

TEST_F(TableSources, ResourceIsReadByEnginePath) {
  Write("Tables/Mini.tsv", "_id,[int]\n1\n2\n");
  // An engine path leaves out the extension; the file found is Tables/Mini.tsv.
  auto t = Table::FromResource("Tables/Mini");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Name(), "Tables/Mini");
  EXPECT_EQ(t->RowCount(), 3);
}

TEST_F(TableSources, MissingResourceGivesNoneAndOneErrorNamingIt) {
  // The capture must exist before the call whose messages it is to count.
  engine::LogCapture log;
  EXPECT_FALSE(Table::FromResource("Tables/Nowhere"));
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "Tables/Nowhere"));
}

TEST_F(TableSources, WholeFilesReadAsTheyStand) {
  std::string big;
  // Gives 48,890 bytes: 18,890 digits plus six more bytes on each of 5000 lines, with multi-byte
  // characters and CRLF endings that must all come back unchanged.
  for (int i = 0; i < 5000; ++i) big += std::to_string(i) + "\t\xEC\x95\x88\r\n";
  Write("Tables/Big.tsv", big);
  Write("Tables/Empty.tsv", "");
  EXPECT_EQ(engine::Resources::ReadWholeFile(_assets.path() / "Tables/Big.tsv"), big);
  EXPECT_EQ(engine::Resources::ReadWholeFile(_assets.path() / "Tables/Empty.tsv"), "");
  // A missing file gives no value, whereas an empty one gives empty text; callers can tell the two
  // apart.
  EXPECT_EQ(engine::Resources::ReadWholeFile(_assets.path() / "Tables/None.tsv"), std::nullopt);
  // A folder holds no text, whatever its end says.
  const std::optional<std::string> folder = engine::Resources::ReadWholeFile(_assets.path() / "Tables");
  EXPECT_TRUE(!folder || folder->empty());
  EXPECT_EQ(engine::Resources::TryLoadText("Tables/Big"), big);
}

TEST_F(TableSources, FileOnDisk) {
  Write("Tables/Disk.tsv", "_id,[int]\n7\n");
  // Unlike FromResource, this takes the full path with its extension.
  auto t = Table::FromFile(_assets.path() / "Tables/Disk.tsv");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Fill<Record>(1)._id, 7);

  engine::LogCapture log;
  EXPECT_FALSE(Table::FromFile(_assets.path() / "missing.tsv"));
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "missing.tsv"));
}

}  // namespace
