/*
 * Checks the catalog that maps costume ids to looks, read from one table each for bodies, hairs
 * and accessories. A catalog filled from strings shows how cells end up in an outfit and which row
 * is used when an id is unknown. Broken tables show the two ways a load fails: a bad cell stops it
 * and keeps the rows before, while a missing column refuses the table. The last test holds the
 * shipped look tables against the shipped costume list.
 */
#include "look/outfit_catalog.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "engine/log.hpp"
#include "engine/table_reader.hpp"
#include "support/world_fixture.hpp"

namespace rb::look {
namespace {

class OutfitCatalogTest : public rbtest::WorldFixture {};

const std::string kBodyHeader =
    "_id,[int]\tbodyStr\tbottomStr\tsleeves,[int]\tapron,[bool]\tscarf,[bool]\tarmor,[bool]\ttop\ttopTrim\t"
    "bottomColor\tbottomTrim\tbelt\tscarfColor\tgloves\tgloveCuff\tboots\tbootTrim\n";
const std::string kTrainingRow =
    "0\tTRAINING\tSHORTS\t0\tfalse\tfalse\tfalse\t#E8474A\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A67\t#D8342C\t#E33B3B\t"
    "#FFFFFF\t#F4F4F8\t#E33B3B\n";

engine::Table BodyTable(const std::string& i_rows) {
  return engine::Table::Parse(kBodyHeader + kTrainingRow + i_rows, "Tables/ClothBodyLook");
}

TEST_F(OutfitCatalogTest, ANewCostumeIsOneRow) {
  OutfitCatalog catalog;
  // Every colour cell has its own value, so a column read into the wrong field shows up. The belt
  // is written in lower case and must still equal 0xD0E0F0.
  ASSERT_TRUE(catalog.ReadBodies(BodyTable(
      "8\tNINJA\tGOWN\t2\ttrue\tfalse\ttrue\t#102030\t#405060\t#708090\t#A0B0C0\t#d0e0f0\t#010203\t#040506\t"
      "#070809\t#0A0B0C\t#0D0E0F\n")));
  ASSERT_TRUE(catalog.ReadHairs(engine::Table::Parse("_id,[int]\thairStr\thairColor\teyes\n"
                                                     "100\tPONYTAIL\t#7A4A2A\t#6A3A2A\n"
                                                     "108\tWAVE\t#112233\t#445566\n",
                                                     "Tables/ClothHairLook")));
  // Only 206 has a row, so the 207 asked for below is unknown and must not pick up this crown.
  ASSERT_TRUE(catalog.ReadAccessories(engine::Table::Parse("_id,[int]\taccessoryStr\taccessoryColor\n"
                                                           "206\tCROWN\t#ABCDEF\n",
                                                           "Tables/ClothAccLook")));
  const FighterOutfit o = FighterOutfit::FromSlots(catalog, 8, 108, 206);
  EXPECT_EQ(o.body, BODY_STYLE::NINJA);
  EXPECT_EQ(o.bottom, BOTTOM::GOWN);
  EXPECT_EQ(o.sleeves, 2);
  EXPECT_TRUE(o.apron);
  EXPECT_FALSE(o.scarf);
  EXPECT_TRUE(o.armor);
  EXPECT_EQ(o.top, Rgba::Hex(0x102030));
  EXPECT_EQ(o.belt, Rgba::Hex(0xD0E0F0));
  EXPECT_EQ(o.bootTrim, Rgba::Hex(0x0D0E0F));
  EXPECT_EQ(o.hair, HAIR_STYLE::WAVE);
  EXPECT_EQ(o.hairColor, Rgba::Hex(0x112233));
  EXPECT_EQ(o.eyes, Rgba::Hex(0x445566));
  EXPECT_EQ(o.accessory, ACCESSORY::CROWN);
  EXPECT_EQ(o.accessoryColor, Rgba::Hex(0xABCDEF));

  // Ids without a row: the first body and hair rows' slots, no accessory.
  const FighterOutfit fallback = FighterOutfit::FromSlots(catalog, 9, 109, 207);
  EXPECT_EQ(fallback.body, BODY_STYLE::TRAINING);
  // Comes from the training row. The fallback copies the colours of body 0 and not just its style.
  EXPECT_EQ(fallback.top, Rgba::Hex(0xE8474A));
  EXPECT_EQ(fallback.hair, HAIR_STYLE::PONYTAIL);
  EXPECT_EQ(fallback.accessory, ACCESSORY::NONE);
}

TEST_F(OutfitCatalogTest, ABrokenRowStopsTheLoadWithOneLineNamingRowAndColumn) {
  const std::string good =
      "1\tSCHOOL\tSKIRT\t1\tfalse\ttrue\tfalse\t#F6F6FA\t#2B3A67\t#2B3A67\t#F6F6FA\t#2B3A67\t#D8342C\t#E33B3B\t"
      "#FFFFFF\t#3A2A24\t#F6F6FA\n";
  // Row 2 of each table is broken in one cell; the row after it is good but never read.
  struct Case {
    std::string row;
    std::string column;
  };
  // The last four cells of a body row: gloves, cuffs, boots and boot trim. Cases that leave it out
  // test a row that ends early.
  const std::string tail = "\t#E33B3B\t#FFFFFF\t#F4F4F8\t#E33B3B\n";
  // The cases cover a colour with five digits, without its # or with a G, unknown words, a sleeve
  // count above 2, and ids that are not a number, already used or negative. Words are matched by
  // case, as "shorts" is refused where "SHORTS" is accepted. In the short row several cells are
  // missing and the first of them, gloves, is the one reported.
  for (const Case& c : {
           Case{"2\tTRAINING\tSHORTS\t0\tfalse\tfalse\tfalse\t#E8474\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A67\t#D8342C" + tail, "top"},
           Case{"2\tTRAINING\tSHORTS\t0\tfalse\tfalse\tfalse\tred\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A67\t#D8342C" + tail, "top"},
           Case{"2\tTRAINING\tSHORTS\t0\tfalse\tfalse\tfalse\t#E8474A\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A6G\t#D8342C" + tail, "belt"},
           Case{"2\tPIRATE\tSHORTS\t0\tfalse\tfalse\tfalse\t#E8474A\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A67\t#D8342C" + tail, "bodyStr"},
           Case{"2\tTRAINING\tshorts\t0\tfalse\tfalse\tfalse\t#E8474A\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A67\t#D8342C" + tail, "bottomStr"},
           Case{"2\tTRAINING\tSHORTS\t3\tfalse\tfalse\tfalse\t#E8474A\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A67\t#D8342C" + tail, "sleeves"},
           Case{"2\tTRAINING\tSHORTS\t0\tmaybe\tfalse\tfalse\t#E8474A\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A67\t#D8342C" + tail, "apron"},
           Case{"two\tTRAINING\tSHORTS\t0\tfalse\tfalse\tfalse\t#E8474A\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A67\t#D8342C" + tail, "_id"},
           // A short row: its last cells are empty.
           Case{"2\tTRAINING\tSHORTS\t0\tfalse\tfalse\tfalse\t#E8474A\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A67\t#D8342C\n", "gloves"},
           Case{"1\tTRAINING\tSHORTS\t0\tfalse\tfalse\tfalse\t#E8474A\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A67\t#D8342C" + tail, "_id"},
           Case{"-2\tTRAINING\tSHORTS\t0\tfalse\tfalse\tfalse\t#E8474A\t#FFFFFF\t#2B3A67\t#FFFFFF\t#2B3A67\t#D8342C" + tail, "_id"},
       }) {
    SCOPED_TRACE(c.row);
    OutfitCatalog catalog;
    engine::LogCapture capture;
    // Swaps the one-digit id 1 for 3, which gives a valid row with an id not used before.
    const std::string after = "3" + good.substr(1);
    EXPECT_FALSE(catalog.ReadBodies(BodyTable(good + c.row + after)));
    ASSERT_EQ(capture.Count(engine::LogType::ERROR), 1u);
    const std::string& line = capture.Lines().back().text;
    EXPECT_NE(line.find("\"Tables/ClothBodyLook\" row 3 (line 4)"), std::string::npos) << line;
    EXPECT_NE(line.find("column \"" + c.column + "\""), std::string::npos) << line;
    EXPECT_NE(line.find("2 rows kept"), std::string::npos) << line;
    EXPECT_NE(catalog.Body(0), nullptr);
    EXPECT_NE(catalog.Body(1), nullptr);
    // Row 4 is valid, so its absence shows that reading ended at the broken row and did not just
    // skip it.
    EXPECT_EQ(catalog.Body(3), nullptr);
  }
}

TEST_F(OutfitCatalogTest, ATableWithoutAColumnLoadsNothing) {
  OutfitCatalog catalog;
  engine::LogCapture capture;
  // The row's other cells are valid, yet hair 100 must not be loaded: a missing column is a fault
  // of the table, not of one row.
  EXPECT_FALSE(catalog.ReadHairs(engine::Table::Parse("_id,[int]\thairStr\thairColor\n100\tPONYTAIL\t#7A4A2A\n",
                                                      "Tables/ClothHairLook")));
  EXPECT_EQ(capture.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(capture.Contains("\"Tables/ClothHairLook\" has no column \"eyes\"; nothing loaded"));
  EXPECT_EQ(catalog.Hair(100), nullptr);
}

TEST_F(OutfitCatalogTest, EveryShippedCostumeHasALookRow) {
  engine::LogCapture capture;
  const OutfitCatalog& catalog = OutfitCatalog::Shipped();
  EXPECT_EQ(capture.Count(engine::LogType::ERROR), 0u);

  std::optional<engine::Table> cloth = engine::Table::FromResource("Tables/ClothInfo");
  ASSERT_TRUE(cloth.has_value());
  std::set<std::string> parts;
  // Row 0 is the header, so the data starts at 1.
  for (int row = 1; row < cloth->RowCount(); ++row) {
    const std::optional<std::int32_t> id = engine::ParseIntCell(cloth->GetString(row, "_id"));
    // ASSERT ends the test here, because the id is dereferenced below and an empty optional must
    // not be.
    ASSERT_TRUE(id.has_value()) << cloth->Where(row);
    const std::string& part = cloth->GetString(row, "partTypeStr");
    parts.insert(part);
    if (part == "BODY") {
      EXPECT_NE(catalog.Body(*id), nullptr) << "body costume " << *id;
    } else if (part == "HAIR") {
      EXPECT_NE(catalog.Hair(*id), nullptr) << "hair costume " << *id;
    } else if (part == "ACCESSORY") {
      EXPECT_NE(catalog.Accessory(*id), nullptr) << "accessory " << *id;
    } else {
      ADD_FAILURE() << "costume " << *id << " of an unknown part " << part;
    }
  }
  // Also fails if the table has no rows or lacks one of the three parts, cases in which the loop
  // would check less than intended.
  EXPECT_EQ(parts, (std::set<std::string>{"BODY", "HAIR", "ACCESSORY"}));
  // Each body costume looks like itself.
  std::set<std::tuple<int, std::uint8_t, std::uint8_t, std::uint8_t>> tops;
  // Two bodies may share a style if their top colours differ. Equal pairs merge in the set and
  // make it smaller than the number of bodies.
  for (const auto& [id, body] : catalog.bodies()) tops.emplace(static_cast<int>(body.body), body.top.r, body.top.g, body.top.b);
  EXPECT_EQ(tops.size(), catalog.bodies().size());
}

}  // namespace
}  // namespace rb::look
