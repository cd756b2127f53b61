// Contact sheets of the look, for a person to inspect. Disabled: run with
//   rb_tests_look --gtest_also_run_disabled_tests --gtest_filter='*Preview*'
// and find the PNGs in the build folder.
#include <gtest/gtest.h>

#include <string>

#include "look/draw_list.hpp"
#include "look/raster.hpp"
#include "look/rock_painter.hpp"
#include "look/rock_shape.hpp"

namespace rb::look {
namespace {

std::string OutPath(const std::string& i_name) { return std::string(RB_BINARY_DIR) + "/" + i_name; }

TEST(LookPreview, DISABLED_RockSheet) {
  DrawList list;
  const int columns = 6;
  const auto models = KnownRockModels();
  const int rows = static_cast<int>((models.size() + columns - 1) / columns);
  const int materials[] = {1, 2, 3, 4, 5, 0};
  for (std::size_t i = 0; i < models.size(); ++i) {
    const RockShape& shape = RockShapeFor(models[i]);
    RockPose pose;
    pose.base = {60.f + 120.f * static_cast<float>(i % columns), 130.f + 130.f * static_cast<float>(i / columns)};
    pose.scale = 26.f;
    const RockPalette palette = RockPalette::For(shape, materials[i % 6], "");
    PaintRock(list, shape, palette, pose);
  }
  Raster raster(720, 130 * rows + 40);
  raster.Clear(Rgba::Hex(0x8FD3FF));
  raster.Draw(list);
  EXPECT_TRUE(raster.WritePng(OutPath("look_rocks.png")));
}

}  // namespace
}  // namespace rb::look
