// The tiles a redraw marks: boxes mark every tile they touch and nothing else, the spans and
// rectangles cover exactly the marked tiles, edge tiles are cut at the output's border.
#include "sdl/redraw_mask.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rb::sdl::PixelRect;
using rb::sdl::RedrawMask;
constexpr int T = RedrawMask::kTile;

// Pixel by pixel, from the spans; and from the rectangles, each pixel counted once.
std::vector<int> FromSpans(const RedrawMask& i_mask, int i_w, int i_h) {
  std::vector<int> out(static_cast<std::size_t>(i_w * i_h), 0);
  for (int y = 0; y < i_h; ++y) {
    for (const RedrawMask::Span& s : i_mask.Row(y)) {
      for (int x = s.x0; x < s.x1; ++x) out[static_cast<std::size_t>(y * i_w + x)] += 1;
    }
  }
  return out;
}
std::vector<int> FromRects(const RedrawMask& i_mask, int i_w, int i_h) {
  std::vector<int> out(static_cast<std::size_t>(i_w * i_h), 0);
  for (const PixelRect& r : i_mask.rects()) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) out[static_cast<std::size_t>(y * i_w + x)] += 1;
    }
  }
  return out;
}

struct Case {
  const char* what;
  std::vector<PixelRect> boxes;  // x0, y0, x1, y1 in the fields x, y, w, h
  std::vector<PixelRect> tiles;  // expected marked tiles: tx0, ty0, tx1, ty1 inclusive
};

TEST(RedrawMask, BoxesMarkTheTilesTheyTouch) {
  const int w = 5 * T + 3, h = 4 * T + 7;  // edge tiles cut short
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"one pixel", {{T + 1, T + 1, T + 2, T + 2}}, {{1, 1, 1, 1}}},
      {"across a tile border", {{T - 1, 0, T + 1, 1}}, {{0, 0, 1, 0}}},
      {"ending on a border touches no further", {{0, 0, T, T}}, {{0, 0, 0, 0}}},
      {"empty box", {{10, 10, 10, 20}}, {}},
      {"clipped to the output", {{-50, -50, 1, 1}, {w - 1, h - 1, w + 40, h + 40}}, {{0, 0, 0, 0}, {5, 4, 5, 4}}},
      {"far outside", {{-900, 10, -800, 20}, {w + 5, 0, w + 9, 5}}, {}},
      {"two apart in one row", {{0, 0, 1, 1}, {3 * T, 0, 3 * T + 1, 1}}, {{0, 0, 0, 0}, {3, 0, 3, 0}}},
      {"an L of tiles", {{0, 0, 3 * T, T}, {0, T, T, 3 * T}}, {{0, 0, 2, 0}, {0, 1, 0, 2}}},
  };
  for (const Case& c : cases) {
    RedrawMask mask;
    mask.Reset(w, h);
    for (const PixelRect& b : c.boxes) mask.AddBox(b.x, b.y, b.w, b.h);
    mask.Finish();
    std::vector<int> want(static_cast<std::size_t>(w * h), 0);
    long long pixels = 0;
    for (const PixelRect& t : c.tiles) {
      for (int y = t.y * T; y < std::min(h, (t.h + 1) * T); ++y) {
        for (int x = t.x * T; x < std::min(w, (t.w + 1) * T); ++x) {
          want[static_cast<std::size_t>(y * w + x)] = 1;
          ++pixels;
        }
      }
    }
    EXPECT_EQ(FromSpans(mask, w, h), want) << c.what;
    EXPECT_EQ(FromRects(mask, w, h), want) << c.what;
    EXPECT_EQ(mask.pixels(), pixels) << c.what;
    EXPECT_EQ(mask.empty(), c.tiles.empty()) << c.what;
    for (const PixelRect& t : c.tiles) {
      EXPECT_TRUE(mask.Touches(t.x * T, t.y * T, t.x * T, t.y * T)) << c.what;
    }
  }
}

TEST(RedrawMask, TouchesOnlyMarkedPixels) {
  RedrawMask mask;
  mask.Reset(4 * T, 4 * T);
  mask.AddBox(2 * T, 2 * T, 2 * T + 1, 2 * T + 1);
  mask.Finish();
  EXPECT_TRUE(mask.Touches(0, 0, 4 * T, 4 * T));
  EXPECT_TRUE(mask.Touches(3 * T - 1, 3 * T - 1, 3 * T - 1, 3 * T - 1));  // the tile's last pixel
  EXPECT_FALSE(mask.Touches(0, 0, 2 * T - 1, 4 * T));
  EXPECT_FALSE(mask.Touches(3 * T, 0, 4 * T, 4 * T));
  EXPECT_FALSE(mask.Touches(0, 3 * T, 4 * T, 9 * T));
  EXPECT_TRUE(mask.Row(-1).empty());
  EXPECT_TRUE(mask.Row(4 * T).empty());
}

TEST(RedrawMask, AllAndUnion) {
  RedrawMask a, b;
  a.Reset(3 * T, 2 * T);
  b.Reset(3 * T, 2 * T);
  a.AddBox(0, 0, 1, 1);
  b.AddBox(2 * T, T, 2 * T + 1, T + 1);
  a.Add(b);
  a.Finish();
  EXPECT_EQ(a.pixels(), 2LL * T * T);
  EXPECT_FALSE(a.all());
  const PixelRect box = a.bounds();
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.w, 3 * T);
  EXPECT_EQ(box.h, 2 * T);
  a.AddAll();
  a.Finish();
  EXPECT_TRUE(a.all());
  ASSERT_EQ(a.rects().size(), 1u);
  EXPECT_EQ(a.pixels(), 6LL * T * T);
}

TEST(RedrawMask, RemovingTilesUnmarksOnlyThose) {
  RedrawMask mask;
  mask.Reset(3 * T, 2 * T);
  mask.AddAll();
  // Flagged: the middle of the top row and the last tile; a list of another size does nothing.
  const std::vector<unsigned char> flags = {0, 1, 0, 0, 0, 1};
  mask.Remove(std::vector<unsigned char>(4, 1));
  mask.Remove(flags);
  EXPECT_FALSE(mask.all());
  mask.Finish();
  EXPECT_EQ(mask.pixels(), 4LL * T * T);
  EXPECT_FALSE(mask.Touches(T, 0, 2 * T - 1, T - 1));
  EXPECT_FALSE(mask.Touches(2 * T, T, 3 * T - 1, 2 * T - 1));
  EXPECT_TRUE(mask.Touches(0, 0, 0, 0));
  EXPECT_TRUE(mask.Touches(2 * T, 0, 2 * T, 0));
  // Every tile removed: empty.
  mask.Remove(std::vector<unsigned char>(6, 1));
  mask.Finish();
  EXPECT_TRUE(mask.empty());
  EXPECT_TRUE(mask.rects().empty());
}

}  // namespace
