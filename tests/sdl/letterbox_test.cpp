/*
 * Checks how a 720 x 1280 canvas is fitted into outputs of other sizes: one scale for both axes,
 * with the spare room split between the two sides. A parameterised test compares scale and offset
 * with worked values, and the later tests take points from canvas to pixels and back, and from
 * pixels to input positions.
 */
#include "sdl/letterbox.hpp"

#include <gtest/gtest.h>

namespace {

using rb::sdl::Letterbox;

struct BoxCase {
  int width;
  int height;
  float scale;
  float offsetX;
  float offsetY;
};

class LetterboxFit : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LetterboxFit, KeepsThePortraitCanvasWholeAndCentred) {
  const BoxCase c = GetParam();
  const Letterbox box(c.width, c.height);
  EXPECT_FLOAT_EQ(box.scale(), c.scale);
  EXPECT_FLOAT_EQ(box.offset().x, c.offsetX);
  EXPECT_FLOAT_EQ(box.offset().y, c.offsetY);
  // The whole canvas is inside the output.
  const engine::Vec2 far = box.ToPixels({720.f, 1280.f});
  EXPECT_LE(far.x, static_cast<float>(c.width) + 0.01f);
  EXPECT_LE(far.y, static_cast<float>(c.height) + 0.01f);
}

// In the landscape case 1080 / 1280 = 0.84375 makes the canvas 607.5 wide, which leaves 656.25 a
// side; the expected 656 puts the offset on a whole pixel.
INSTANTIATE_TEST_SUITE_P(Sizes, LetterboxFit,
                         ::testing::Values(BoxCase{720, 1280, 1.f, 0.f, 0.f},     // exact
                                           BoxCase{1440, 2560, 2.f, 0.f, 0.f},    // high dpi
                                           BoxCase{1000, 1280, 1.f, 140.f, 0.f},  // bars left and right
                                           BoxCase{720, 1600, 1.f, 0.f, 160.f},   // bars above and below
                                           BoxCase{1920, 1080, 1080.f / 1280.f, 656.f, 0.f}));  // landscape

TEST(Letterbox, PixelsAndCanvasRoundTrip) {
  const Letterbox box(1000, 900);
  for (const engine::Vec2 p : {engine::Vec2{0.f, 0.f}, engine::Vec2{360.f, 640.f}, engine::Vec2{719.f, 1279.f}}) {
    const engine::Vec2 back = box.ToCanvas(box.ToPixels(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
}

TEST(Letterbox, InputPositionsCountFromTheBottom) {
  const Letterbox box(1000, 1280);  // 140 pixels of bar on the left
  const engine::Vec2 topLeft = box.ToInput({140.f, 0.f});
  EXPECT_NEAR(topLeft.x, 0.f, 1e-3f);
  EXPECT_NEAR(topLeft.y, 1280.f, 1e-3f);
  // At scale 1 the canvas spans pixels 140 to 860 across, and the lowest row is input height 0.
  const engine::Vec2 bottomRight = box.ToInput({860.f, 1280.f});
  EXPECT_NEAR(bottomRight.x, 720.f, 1e-3f);
  EXPECT_NEAR(bottomRight.y, 0.f, 1e-3f);
  // A tap on a bar lands outside the canvas, where no widget is.
  EXPECT_LT(box.ToInput({50.f, 600.f}).x, 0.f);
}

TEST(Letterbox, DegenerateOutputStaysUsable) {
  const Letterbox box(0, -5);
  // A zero scale could not be inverted to map pixels back to the canvas.
  EXPECT_GT(box.scale(), 0.f);
  EXPECT_EQ(box.outputWidth(), 1);
}

}  // namespace
