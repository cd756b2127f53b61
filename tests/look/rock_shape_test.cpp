/*
 * Checks that rock models can be told apart and coloured, mostly by painting them into a small
 * raster and reading the pixels back. Shapes are looked up by model name, a palette is derived
 * from shape, material and kind name, and the painter joins both with a pose. The shipped object
 * table is also compared with the list of known models, which ties the data to the drawing code.
 */
#include "look/rock_shape.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/obj_info.hpp"
#include "engine/resources.hpp"
#include "engine/table_reader.hpp"
#include "look/raster.hpp"
#include "look/rock_painter.hpp"
#include "support/world_fixture.hpp"

namespace rb::look {
namespace {

// The model's silhouette at a fixed size: which pixels it covers.
std::vector<bool> Silhouette(const RockShape& i_shape) {
  DrawList list;
  RockPose pose;
  pose.base = {64.f, 120.f};
  pose.scale = 24.f;
  // Stone is opaque, and the raster starts fully transparent, so an alpha above 0 marks a pixel
  // the model covers.
  RockPalette palette = RockPalette::For(i_shape, static_cast<int>(MATERIALTYPE::STONE), "");
  PaintRock(list, i_shape, palette, pose);
  Raster raster(128, 128);
  raster.Clear(Rgba{0, 0, 0, 0});
  raster.Draw(list);
  std::vector<bool> mask;
  // Row by row, so pixel (x, y) is at index y * 128 + x in every mask and masks can be compared by
  // index.
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) mask.push_back(raster.At(x, y).a > 0);
  }
  return mask;
}

TEST(RockShape, EveryModelIsADistinctNonEmptyShape) {
  const auto models = KnownRockModels();
  ASSERT_GE(models.size(), 40u);
  std::vector<std::vector<bool>> masks;
  for (std::string_view model : models) {
    const RockShape& shape = RockShapeFor(model);
    EXPECT_FALSE(shape.pieces.empty()) << model;
    masks.push_back(Silhouette(shape));
    int covered = 0;
    for (bool b : masks.back()) covered += b;
    // The limit is 16384 / 20 = 819 pixels, about a twentieth of the picture.
    EXPECT_GT(covered, 128 * 128 / 20) << model << " is too small to read";
  }
  // Compares each pair once. The difference is measured against the pixels covered by either
  // model, not the whole picture, so empty background does not count: with 3000 covered pixels,
  // more than 150 must differ.
  for (std::size_t i = 0; i < masks.size(); ++i) {
    for (std::size_t j = i + 1; j < masks.size(); ++j) {
      int differ = 0, either = 0;
      for (std::size_t k = 0; k < masks[i].size(); ++k) {
        differ += masks[i][k] != masks[j][k];
        either += masks[i][k] || masks[j][k];
      }
      EXPECT_GT(differ, either / 20) << models[i] << " looks like " << models[j];
    }
  }
}

TEST(RockShape, EveryShippedRockKindHasItsOwnModel) {
  // There is no fixture here, so the test resets the process state itself before it loads the
  // table.
  rbtest::ResetProcessState();
  const auto text = engine::Resources::TryLoadText("Tables/ObjInfo");
  ASSERT_TRUE(text.has_value());
  const engine::Table table = engine::Table::Parse(*text, "Tables/ObjInfo");
  const auto models = KnownRockModels();
  const std::set<std::string_view> known(models.begin(), models.end());
  int rows = 0;
  // Reading starts at row 1; row 0 is not taken as a rock kind.
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::optional<ObjInfo> info = table.Fill<ObjInfo>(row);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(known.contains(info->_prefPath)) << info->_name << " uses " << info->_prefPath;
    ++rows;
  }
  // Without this a table with no rows would pass, since the loop would check nothing.
  EXPECT_GT(rows, 52);
}

// Two missing names get two separate shapes, each kept under its own name. Comparing addresses
// works because the lookup returns a reference to the stored shape.
TEST(RockShape, UnknownModelStillDraws) {
  const RockShape& a = RockShapeFor("NoSuchModel");
  EXPECT_FALSE(a.pieces.empty());
  EXPECT_EQ(&a, &RockShapeFor("NoSuchModel"));  // built once
  EXPECT_NE(&a, &RockShapeFor("AnotherMissingModel"));
}

TEST(RockPalette, MaterialsAndKindNamesColourTheModel) {
  const RockShape& rock = RockShapeFor("Rock01");
  const RockPalette stone = RockPalette::For(rock, static_cast<int>(MATERIALTYPE::STONE), "Grey Rock");
  const RockPalette wood = RockPalette::For(rock, static_cast<int>(MATERIALTYPE::WOOD), "Grey Rock");
  const RockPalette glass = RockPalette::For(rock, static_cast<int>(MATERIALTYPE::GLASS), "Grey Rock");
  EXPECT_NE(stone.base, wood.base);
  EXPECT_LT(glass.base.a, 255);  // see-through
  EXPECT_EQ(stone.base.a, 255);

  struct Case {
    const char* name;
    RockPalette::Overlay overlay;
  };
  // Shape and material stay the same in all six cases, so only the kind name can decide the
  // overlay.
  for (const Case& c : {Case{"Mossy Rock", RockPalette::Overlay::MOSS}, Case{"Lava Rock", RockPalette::Overlay::LAVA},
                        Case{"Granite Boulder", RockPalette::Overlay::SPECKLE}, Case{"Rusty Drum", RockPalette::Overlay::RUST},
                        Case{"Frozen Block", RockPalette::Overlay::FROST}, Case{"Grey Rock", RockPalette::Overlay::NONE}}) {
    EXPECT_EQ(RockPalette::For(rock, 1, c.name).overlay, c.overlay) << c.name;
  }
  // A pumpkin stays orange whatever it is made of; a plain vase takes its own clay colour.
  const RockShape& pumpkin = RockShapeFor("Pumpkin");
  EXPECT_EQ(RockPalette::For(pumpkin, static_cast<int>(MATERIALTYPE::STONE), "").base, pumpkin.nativeBase);
  const RockShape& vase = RockShapeFor("Vase");
  EXPECT_EQ(RockPalette::For(vase, static_cast<int>(MATERIALTYPE::DEFAULT), "").base, vase.nativeBase);
}

TEST(RockPainter, HitFlashWhitensAndFogTints) {
  const RockShape& shape = RockShapeFor("Boulder");
  const RockPalette palette = RockPalette::For(shape, 1, "");
  // The mean colour over the model.
  auto centre = [&](const RockPose& pose) {
    DrawList list;
    PaintRock(list, shape, palette, pose);
    Raster raster(128, 128);
    raster.Clear(Rgba{0, 0, 0, 0});
    raster.Draw(list);
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 128; ++x) {
        const Rgba p = raster.At(x, y);
        if (p.a == 0) continue;
        r += p.r;
        g += p.g;
        b += p.b;
        ++n;
      }
    }
    return n == 0 ? Rgba{} : Rgba{static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n), 255};
  };
  RockPose pose;
  pose.base = {64.f, 120.f};
  pose.scale = 24.f;
  const Rgba plain = centre(pose);
  pose.flash = 1.f;
  const Rgba flashed = centre(pose);
  // The 120 is spread over three channels, about 40 each: a plain mean of (100, 100, 100) needs a
  // flashed sum above 420.
  EXPECT_GT(flashed.r + flashed.g + flashed.b, plain.r + plain.g + plain.b + 120);
  // The flash is taken back first, so the last comparison measures the fog alone.
  pose.flash = 0.f;
  pose.fog = 0.6f;
  pose.fogColor = Rgba::Hex(0x0000FF);
  EXPECT_GT(centre(pose).b, plain.b + 40);
}

}  // namespace
}  // namespace rb::look
