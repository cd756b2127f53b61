/*
 * Draws triangles into small in-memory surfaces and checks the result pixel by pixel. Each test
 * builds vertices, either as a quad or from a seeded random generator, passes them with an index
 * list to RasterTriangles and reads the surface back. What it reads is compared with an exact
 * pixel count, with a blend formula worked out separately in integers, or with a second draw that
 * must agree. The tests share no surfaces or generators, so they can run in any order.
 */
#include "sdl/soft_raster.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "sdl/redraw_mask.hpp"

namespace {

using rb::look::Rgba;
using rb::look::Vertex;
using rb::sdl::PixelRect;
using rb::sdl::RasterTriangles;
using rb::sdl::RedrawMask;

// Owns one SDL surface and frees it through the deleter. The format is fixed at 32-bit ARGB, so a
// pixel reads as 0xAARRGGBB and the tests can write expected values as plain hex.
struct Surface {
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s{nullptr, SDL_FreeSurface};
  Surface(int i_w, int i_h, Uint32 i_fill) {
    s.reset(SDL_CreateRGBSurfaceWithFormat(0, i_w, i_h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, i_fill);
  }
  // The pitch is in bytes and a pixel takes four, so pitch / 4 is the step from one row to the
  // next even if rows are padded. Coordinates aren't checked and must lie on the surface.
  Uint32 At(int x, int y) const { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
  // A pixel counts only if all four channels match, alpha included, so a value that is off by one
  // in a single channel shows up as a lower count.
  int Count(Uint32 i_value) const {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) n += At(x, y) == i_value;
    return n;
  }
};

// Corners run top left, top right, bottom right, bottom left. The gradient tests rely on this
// order: they recolour corners 1 and 2 to give the right-hand side another colour.
std::vector<Vertex> Quad(float i_x0, float i_y0, float i_x1, float i_y1, Rgba i_c) {
  return {{i_x0, i_y0, i_c, 0, 0}, {i_x1, i_y0, i_c, 0, 0}, {i_x1, i_y1, i_c, 0, 0}, {i_x0, i_y1, i_c, 0, 0}};
}
// Two triangles that share the diagonal from corner 0 to corner 2. Pixels along that diagonal are
// where a double draw or a gap would appear.
const std::vector<int> kQuad{0, 1, 2, 0, 2, 3};

TEST(SoftRaster, AQuadCoversExactlyItsPixelsOnce) {
  Surface s(20, 20, 0xFF000000u);
  // Half-transparent white: a pixel drawn twice would come out brighter.
  RasterTriangles(s.s.get(), {0, 0, 20, 20}, Quad(2, 3, 12, 13, {255, 255, 255, 128}), kQuad);
  // One inner pixel serves as the sample. The two counts below add up to all 400 pixels, so each
  // pixel is either this value or untouched background.
  const Uint32 once = s.At(5, 5);
  EXPECT_EQ(s.Count(once), 100);            // 10 x 10, diagonal included
  EXPECT_EQ(s.Count(0xFF000000u), 400 - 100);
  EXPECT_EQ((once >> 16) & 0xFF, 128u);
}

TEST(SoftRaster, NeighbouringQuadsLeaveNoGapAndNoOverlap) {
  Surface s(30, 10, 0xFF000000u);
  // The shared edge at 10.5 runs through the centres of pixel column 10, the hardest case to
  // assign. If neither quad took the column it would stay black. If both did, its channels would
  // reach about 192 instead of 128. Either way fewer than 300 pixels would match.
  std::vector<Vertex> v = Quad(0, 0, 10.5f, 10, {255, 255, 255, 128});
  const std::vector<Vertex> right = Quad(10.5f, 0, 30, 10, {255, 255, 255, 128});
  v.insert(v.end(), right.begin(), right.end());
  // The right quad's vertices were appended after the left one's four, so its indices are the same
  // pattern shifted by 4.
  const std::vector<int> idx{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  RasterTriangles(s.s.get(), {0, 0, 30, 10}, v, idx);
  EXPECT_EQ(s.Count(s.At(0, 0)), 300);
}

TEST(SoftRaster, StaysInsideTheClip) {
  Surface s(20, 20, 0xFF000000u);
  // The clip is a corner and a size: {5, 5, 4, 4} covers pixels 5 to 8 both ways, 16 in all. That
  // makes (5, 5) the first pixel inside and (9, 9) the first one outside.
  RasterTriangles(s.s.get(), {5, 5, 4, 4}, Quad(-10, -10, 40, 40, {0, 255, 0, 255}), kQuad);
  EXPECT_EQ(s.Count(0xFF00FF00u), 16);
  EXPECT_EQ(s.At(5, 5), 0xFF00FF00u);
  EXPECT_EQ(s.At(9, 9), 0xFF000000u);
}

TEST(SoftRaster, ColoursFollowTheVertices) {
  Surface s(101, 1, 0xFF000000u);
  std::vector<Vertex> v = Quad(0, 0, 101, 1, {0, 0, 0, 255});
  v[1].color = v[2].color = {200, 0, 0, 255};
  RasterTriangles(s.s.get(), {0, 0, 101, 1}, v, kQuad);
  // Colour is taken at pixel centres, not at left edges. Red at x is 200 * (x + 0.5) / 101, which
  // gives about 1 at x = 0, exactly 100 at x = 50 and about 199 at x = 100.
  EXPECT_NEAR(static_cast<int>((s.At(0, 0) >> 16) & 0xFF), 1, 1);
  EXPECT_NEAR(static_cast<int>((s.At(50, 0) >> 16) & 0xFF), 100, 2);
  EXPECT_NEAR(static_cast<int>((s.At(100, 0) >> 16) & 0xFF), 199, 2);
}

TEST(SoftRaster, BadInputDrawsNothing) {
  Surface s(10, 10, 0xFF000000u);
  std::vector<Vertex> v = Quad(0, 0, 10, 10, {255, 255, 255, 255});
  RasterTriangles(s.s.get(), {0, 0, 10, 10}, v, std::vector<int>{0, 1, 9});  // index out of range
  // v is changed in place and keeps its bad corner, so this call and the next use only the
  // triangle that contains corner 2. Each bad value gets a call of its own.
  v[2].x = std::nanf("");
  RasterTriangles(s.s.get(), {0, 0, 10, 10}, v, std::vector<int>{0, 1, 2});
  v[2].x = INFINITY;
  RasterTriangles(s.s.get(), {0, 0, 10, 10}, v, std::vector<int>{0, 1, 2});
  RasterTriangles(s.s.get(), {0, 0, 10, 10}, Quad(0, 0, 10, 10, {255, 255, 255, 0}), kQuad);  // invisible
  // One count covers all four calls above. The three with bad indices or corners use opaque white,
  // so even a single pixel drawn by one of them would lower it.
  EXPECT_EQ(s.Count(0xFF000000u), 100);
  // Points very far away are clipped, not overflowed.
  RasterTriangles(s.s.get(), {0, 0, 10, 10}, Quad(-1e30f, -1e30f, 1e30f, 1e30f, {9, 9, 9, 255}), kQuad);
  EXPECT_EQ(s.Count(0xFF090909u), 100);
  // There is no surface to read back, so the check is simply that the call returns.
  RasterTriangles(nullptr, {0, 0, 10, 10}, v, kQuad);
}

// Straight alpha over what is there, each channel rounded to nearest: c' = (s a + d (255 - a)) / 255,
// alpha' = a + da (255 - a) / 255.
Uint32 Over(Uint32 i_dst, Rgba i_src) {
  // Integer division by 255 with rounding to nearest: adding half the divisor before dividing,
  // with everything doubled to stay whole. A sum of 127 gives 509 / 510 = 0, and 128 gives 511 /
  // 510 = 1.
  const auto round = [](unsigned i_x) { return (2u * i_x + 255u) / 510u; };
  const unsigned a = i_src.a, inv = 255u - a;
  const unsigned r = round(i_src.r * a + ((i_dst >> 16) & 0xFFu) * inv);
  const unsigned g = round(i_src.g * a + ((i_dst >> 8) & 0xFFu) * inv);
  const unsigned b = round(i_src.b * a + (i_dst & 0xFFu) * inv);
  // The result can't exceed 255, because the rounded term is at most inv and a + inv is 255. The
  // shift below therefore loses no bits.
  const unsigned da = a + round((i_dst >> 24) * inv);
  return da << 24 | r << 16 | g << 8 | b;
}

TEST(SoftRaster, TranslucentRunsBlendEveryPixelTheSame) {
  // Runs of every length around the four-pixel steps, over pixels that all differ, alpha
  // included.
  const Rgba colours[] = {{250, 10, 128, 1}, {3, 200, 77, 128}, {255, 255, 255, 254}, {0, 0, 0, 77}};
  for (const Rgba c : colours) {
    // Widths 1 to 11 cover runs shorter than one step of four, runs of exactly one or two steps,
    // and each possible remainder up to 11 = 4 + 4 + 3.
    for (int width = 1; width <= 11; ++width) {
      Surface s(16, 3, 0);
      auto* px = static_cast<Uint32*>(s.s->pixels);
      for (int i = 0; i < 16 * 3; ++i) {
        // The alpha part and the colour part don't collide: the largest colour value, at i = 47,
        // is 0x8DEC49, which stays below the alpha byte. As 37 is odd, all 48 alphas differ.
        // Filling through one index relies on rows of 16 pixels having no padding.
        px[i] = 0x01000000u * static_cast<Uint32>(i * 37 % 256) + static_cast<Uint32>(i) * 0x030507u;
      }
      const std::vector<Uint32> before(px, px + 16 * 3);
      // The run starts at x = 1, so there is an untouched pixel on its left as well as on its
      // right, and a write past either end is caught by the comparison with the old value.
      RasterTriangles(s.s.get(), {0, 0, 16, 3}, Quad(1, 0, static_cast<float>(1 + width), 3, c), kQuad);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 16; ++x) {
          const Uint32 was = before[static_cast<std::size_t>(y * 16 + x)];
          const Uint32 want = x >= 1 && x < 1 + width ? Over(was, c) : was;
          EXPECT_EQ(s.At(x, y), want) << "alpha " << int{c.a} << ", width " << width << ", pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST(SoftRaster, TranslucentGradientsBlendTheColoursTheOpaqueOneShows) {
  // A gradient along the rows of one alpha below 255: each pixel is the opaque gradient's
  // colour there blended over what was there, for runs of every length.
  const Rgba left{250, 10, 128, 255}, right{3, 200, 77, 255};
  // Both ends get the same alpha, so only the colour varies along the row. The opaque and
  // translucent draws then differ in nothing but that alpha.
  const auto gradient = [&](float i_x1, std::uint8_t i_alpha) {
    std::vector<Vertex> v = Quad(1, 0, i_x1, 3, left.WithAlpha(i_alpha));
    v[1].color = v[2].color = right.WithAlpha(i_alpha);
    return v;
  };
  for (const std::uint8_t alpha : {std::uint8_t{1}, std::uint8_t{128}, std::uint8_t{254}}) {
    for (int width = 1; width <= 11; ++width) {
      const float x1 = static_cast<float>(1 + width);
      Surface opaque(16, 3, 0);
      // The opaque draw reveals the colour the rasteriser settles on at each pixel, already
      // rounded to 8 bits. Taking it from there keeps this test from depending on how the gradient
      // is interpolated.
      RasterTriangles(opaque.s.get(), {0, 0, 16, 3}, gradient(x1, 255), kQuad);
      Surface s(16, 3, 0);
      auto* px = static_cast<Uint32*>(s.s->pixels);
      for (int i = 0; i < 16 * 3; ++i) {
        px[i] = 0x01000000u * static_cast<Uint32>(i * 37 % 256) + static_cast<Uint32>(i) * 0x030507u;
      }
      const std::vector<Uint32> before(px, px + 16 * 3);
      RasterTriangles(s.s.get(), {0, 0, 16, 3}, gradient(x1, alpha), kQuad);
      for (int y = 0; y < 3; ++y) {
        for (int x = 1; x < 1 + width; ++x) {
          const Uint32 shown = opaque.At(x, y);
          // The colour channels come from the opaque pixel, while its alpha of 255 is replaced by
          // the one under test before blending.
          const Rgba c{static_cast<std::uint8_t>(shown >> 16), static_cast<std::uint8_t>(shown >> 8),
                       static_cast<std::uint8_t>(shown), alpha};
          EXPECT_EQ(s.At(x, y), Over(before[static_cast<std::size_t>(y * 16 + x)], c))
              << "alpha " << int{alpha} << ", width " << width << ", pixel " << x << "," << y;
        }
      }
    }
  }
}

// Triangles of every size the game draws, from debris a pixel or two across to large
// shapes, some hanging off the surface, corners off the pixel grid, both windings.
std::vector<Vertex> RandomTriangles(std::mt19937& io_rng, int i_count, int i_w, int i_h) {
  // Centres reach 8 pixels past the surface, and the longer side sets the range for both axes. On
  // a 96 by 80 surface y can go up to 104, so some triangles lie partly or wholly outside.
  std::uniform_real_distribution<float> where(-8.f, static_cast<float>(std::max(i_w, i_h)) + 8.f);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  std::uniform_int_distribution<int> kind(0, 3);
  std::vector<Vertex> v;
  for (int i = 0; i < i_count; ++i) {
    const float cx = where(io_rng), cy = where(io_rng);
    const float sizes[] = {1.5f, 4.f, 12.f, 60.f};
    const float size = sizes[kind(io_rng)];
    for (int k = 0; k < 3; ++k) {
      // Each corner lies within half the size of the centre: a size of 1.5 keeps it within 0.75
      // pixels, so such a triangle may cover no pixel centre at all. The colour is left at its
      // default for the caller to set.
      v.push_back({cx + (unit(io_rng) - 0.5f) * size, cy + (unit(io_rng) - 0.5f) * size, {}, 0, 0});
    }
  }
  return v;
}

// Gives 0, 1, 2 and so on, so every three vertices in a row form a triangle and none are shared.
std::vector<int> Sequence(std::size_t i_count) {
  std::vector<int> idx(i_count);
  for (std::size_t i = 0; i < i_count; ++i) idx[i] = static_cast<int>(i);
  return idx;
}

TEST(SoftRaster, EveryColouringCoversTheSamePixels) {
  // One colour and gradients, opaque and translucent, take different paths through a row:
  // the pixels they cover must not differ, from the smallest triangles up.
  constexpr int kSize = 48;
  // The fixed seed repeats the same shapes on every run. The standard leaves the distributions'
  // exact output to the library, so another standard library may produce different triangles.
  std::mt19937 rng(7);
  const std::vector<Vertex> shapes = RandomTriangles(rng, 400, kSize, kSize);
  const std::vector<int> one{0, 1, 2};
  struct Colouring {
    const char* name;
    Rgba a, b, c;
  };
  const Colouring colourings[] = {
      {"flat opaque", {200, 200, 200, 255}, {200, 200, 200, 255}, {200, 200, 200, 255}},
      {"flat translucent", {200, 200, 200, 100}, {200, 200, 200, 100}, {200, 200, 200, 100}},
      {"gradient", {250, 20, 128, 255}, {20, 240, 60, 255}, {90, 90, 250, 255}},
      {"vertical gradient", {250, 20, 128, 255}, {250, 20, 128, 255}, {20, 240, 60, 255}},
      {"translucent gradient", {250, 20, 128, 90}, {20, 240, 60, 90}, {90, 90, 250, 90}},
      {"alpha gradient", {250, 20, 128, 255}, {20, 240, 60, 60}, {90, 90, 250, 160}},
  };
  int drawn = 0;
  for (std::size_t t = 0; t + 2 < shapes.size(); t += 3) {
    std::vector<bool> reference;
    for (const Colouring& colouring : colourings) {
      std::vector<Vertex> tri(shapes.begin() + static_cast<std::ptrdiff_t>(t), shapes.begin() + static_cast<std::ptrdiff_t>(t + 3));
      tri[0].color = colouring.a;
      tri[1].color = colouring.b;
      tri[2].color = colouring.c;
      Surface s(kSize, kSize, 0xFF000000u);
      RasterTriangles(s.s.get(), {0, 0, kSize, kSize}, tri, one);
      std::vector<bool> covered;
      // Coverage is read as "no longer the background", so each colouring has to change black
      // visibly even at its lowest alpha. A near-black or nearly transparent entry added to the
      // table would look like missing pixels.
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) covered.push_back(s.At(x, y) != 0xFF000000u);
      // The first colouring sets the reference that the others are compared with. Its list has 48
      // * 48 entries, so it is empty only before that first draw, even for a triangle that covers
      // nothing.
      if (reference.empty()) {
        reference = covered;
        for (const bool c : covered) drawn += c;
      } else {
        EXPECT_EQ(covered, reference) << colouring.name << ", triangle " << t / 3;
      }
    }
  }
  // Without this, triangles that all missed the surface would agree on covering nothing and the
  // test would pass without checking anything.
  EXPECT_GT(drawn, 1000);  // the shapes do land on the surface
}

TEST(SoftRaster, AMaskedDrawIsTheWholeDrawInsideTheMarkedTiles) {
  // Part of a frame drawn again through the redraw tiles must come out pixel for pixel as the
  // whole frame, whatever the colouring, and leave every other pixel alone.
  constexpr int kW = 96, kH = 80;
  std::mt19937 rng(11);
  std::vector<Vertex> v = RandomTriangles(rng, 600, kW, kH);
  std::uniform_int_distribution<int> channel(0, 255);
  std::uniform_int_distribution<int> kind(0, 3);
  for (std::size_t t = 0; t + 2 < v.size(); t += 3) {
    const auto colour = [&](std::uint8_t i_alpha) {
      return Rgba{static_cast<std::uint8_t>(channel(rng)), static_cast<std::uint8_t>(channel(rng)),
                  static_cast<std::uint8_t>(channel(rng)), i_alpha};
    };
    // The four kinds are one opaque colour, one translucent colour, an opaque gradient and a
    // gradient that also varies in alpha. The first two call colour once for all three corners.
    // The others call it per corner.
    switch (kind(rng)) {
      case 0: v[t].color = v[t + 1].color = v[t + 2].color = colour(255); break;
      case 1: v[t].color = v[t + 1].color = v[t + 2].color = colour(140); break;
      case 2: v[t].color = colour(255), v[t + 1].color = colour(255), v[t + 2].color = colour(255); break;
      default: v[t].color = colour(255), v[t + 1].color = colour(30), v[t + 2].color = colour(200); break;
    }
  }
  const std::vector<int> idx = Sequence(v.size());
  const Uint32 background = 0xFF102030u;
  Surface whole(kW, kH, background);
  // All triangles go in by a single call and in the same order as in the masked draw. With
  // translucent shapes overlapping, a different order would give different pixels.
  RasterTriangles(whole.s.get(), {0, 0, kW, kH}, v, idx);

  RedrawMask mask;
  // The mask is sized first, then given its boxes, then finished, and only after that is it drawn
  // through and read by row.
  mask.Reset(kW, kH);
  mask.AddBox(3, 5, 9, 7);      // one tile
  mask.AddBox(40, 20, 75, 50);  // a block of them
  mask.AddBox(90, 70, 96, 80);  // the corner
  mask.Finish();
  Surface part(kW, kH, background);
  RasterTriangles(part.s.get(), {0, 0, kW, kH}, v, idx, nullptr, &mask);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      bool marked = false;
      // The expected area is read from the mask itself, not from the boxes, so the test doesn't
      // depend on the tile size. Runs are half open: x0 is inside and x1 is outside.
      for (const RedrawMask::Span& run : mask.Row(y)) marked = marked || (x >= run.x0 && x < run.x1);
      // ASSERT stops at the first differing pixel, where EXPECT could report thousands of them for
      // a single mistake.
      ASSERT_EQ(part.At(x, y), marked ? whole.At(x, y) : background) << "pixel " << x << "," << y;
    }
  }
}

}  // namespace
