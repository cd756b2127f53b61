// The kept scenery layer moved on screen (the camera's quake): its pixels are moved and the
// edge the move uncovers is drawn from the layer moved, so the picture is the one the layer
// drawn at its new place gives; the bars of a letterboxed output stay black, and a change in
// front drawn again in parts over the moved layer matches the frame drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "look/draw_list.hpp"
#include "render_fixture.hpp"
#include "sdl/painter.hpp"

namespace {

using rb::look::Rgba;
using rb::look::Vertex;

class Target {
 public:
  Target(int i_width, int i_height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, i_width, i_height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface != nullptr) _renderer = SDL_CreateSoftwareRenderer(_surface);
  }
  ~Target() {
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    if (_surface != nullptr) SDL_FreeSurface(_surface);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  bool ok() const { return _renderer != nullptr; }
  SDL_Renderer* renderer() const { return _renderer; }
  SDL_Surface* surface() const { return _surface; }
  std::vector<Uint32> Pixels() const { return rbtest::SurfacePixels(_surface); }
  Uint32 At(int i_x, int i_y) const {
    return static_cast<const Uint32*>(_surface->pixels)[static_cast<std::size_t>(i_y) * static_cast<std::size_t>(_surface->w) +
                                                        static_cast<std::size_t>(i_x)];
  }

 private:
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
};

// Axis-aligned rects on whole units, so a layer moved by whole pixels is the same layer
// drawn from moved points.
void AddRect(std::vector<Vertex>& io_vertices, std::vector<int>& io_indices, float i_x0, float i_y0, float i_x1,
             float i_y1, Rgba i_top, Rgba i_bottom) {
  const int base = static_cast<int>(io_vertices.size());
  io_vertices.push_back({i_x0, i_y0, i_top, 0.f, 0.f});
  io_vertices.push_back({i_x1, i_y0, i_top, 0.f, 0.f});
  io_vertices.push_back({i_x1, i_y1, i_bottom, 0.f, 0.f});
  io_vertices.push_back({i_x0, i_y1, i_bottom, 0.f, 0.f});
  for (int k : {0, 1, 2, 0, 2, 3}) io_indices.push_back(base + k);
}

// A sky past the canvas on every side, a band of hills, stripes of floor.
void Scenery(std::vector<Vertex>& o_vertices, std::vector<int>& o_indices, float i_dx, float i_dy) {
  o_vertices.clear();
  o_indices.clear();
  const auto rect = [&](float x0, float y0, float x1, float y1, Rgba top, Rgba bottom) {
    AddRect(o_vertices, o_indices, x0 + i_dx, y0 + i_dy, x1 + i_dx, y1 + i_dy, top, bottom);
  };
  rect(-20.f, -20.f, 740.f, 700.f, Rgba::Hex(0x3070C0), Rgba::Hex(0xC0E0F0));
  rect(-20.f, 700.f, 740.f, 1300.f, Rgba::Hex(0x70A040), Rgba::Hex(0x406020));
  for (int i = 0; i < 8; ++i) {
    const float x = -20.f + static_cast<float>(i) * 100.f;
    rect(x, 560.f + static_cast<float>(i % 3) * 20.f, x + 60.f, 700.f, Rgba::Hex(0x506080, 220), Rgba::Hex(0x304050));
    rect(x + 30.f, 900.f, x + 80.f, 1300.f, Rgba::Hex(0x90C060), Rgba::Hex(0x90C060));
  }
}

// One frame: the scenery (moved by i_shift on screen, or drawn from moved points when
// i_pointsMoved), then a block in front at i_front.
void DrawFrame(rb::sdl::Painter& io_painter, engine::Vec2 i_shift, bool i_pointsMoved, float i_front) {
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  io_painter.BeginFrame(Rgba::Hex(0x101010));
  Scenery(vertices, indices, i_pointsMoved ? i_shift.x : 0.f, i_pointsMoved ? i_shift.y : 0.f);
  io_painter.DrawTriangles(vertices, indices);
  io_painter.MarkLayer(i_pointsMoved ? engine::Vec2{} : i_shift);
  vertices.clear();
  indices.clear();
  AddRect(vertices, indices, i_front + i_shift.x, 300.f + i_shift.y, i_front + 90.f + i_shift.x, 420.f + i_shift.y,
          Rgba::Hex(0xF0A020, 200), Rgba::Hex(0xA04010));
  io_painter.DrawTriangles(vertices, indices);
}

struct Case {
  int width;
  int height;
  engine::Vec2 shift;
};

void PrintTo(const Case& i_case, std::ostream* o_out) {
  *o_out << i_case.width << "x" << i_case.height << " moved " << i_case.shift.x << "," << i_case.shift.y;
}

class MovedLayer : public ::testing::TestWithParam<Case> {};

TEST_P(MovedLayer, ShowsTheLayerDrawnWhereItMoved) {
  const Case c = GetParam();
  Target moved(c.width, c.height), drawn(c.width, c.height);
  ASSERT_TRUE(moved.ok() && drawn.ok());
  rb::sdl::Painter byPixels(moved.renderer(), moved.surface());
  rb::sdl::Painter byPoints(drawn.renderer(), drawn.surface());
  // Still first, so the layer is kept; then moved without being drawn again.
  DrawFrame(byPixels, {}, false, 200.f);
  ASSERT_TRUE(byPixels.EndFrame());
  DrawFrame(byPixels, c.shift, false, 200.f);
  ASSERT_TRUE(byPixels.EndFrame());
  EXPECT_EQ(byPixels.lastLayerPixels(), 0) << "the layer is moved, not drawn again";
  DrawFrame(byPoints, c.shift, true, 200.f);
  ASSERT_TRUE(byPoints.EndFrame());
  EXPECT_TRUE(moved.Pixels() == drawn.Pixels());

  // The block in front moves; the frame is drawn again in parts over the moved layer.
  DrawFrame(byPixels, c.shift, false, 260.f);
  ASSERT_TRUE(byPixels.EndFrame());
  EXPECT_LT(byPixels.lastDrawnPixels(), static_cast<long long>(c.width) * c.height / 4);
  DrawFrame(byPoints, c.shift, true, 260.f);
  ASSERT_TRUE(byPoints.EndFrame(true));
  EXPECT_TRUE(moved.Pixels() == drawn.Pixels());

  // Still again: back where it was.
  DrawFrame(byPixels, {}, false, 260.f);
  ASSERT_TRUE(byPixels.EndFrame());
  DrawFrame(byPoints, {}, true, 260.f);
  ASSERT_TRUE(byPoints.EndFrame(true));
  EXPECT_TRUE(moved.Pixels() == drawn.Pixels());
}

TEST_P(MovedLayer, KeepsTheBarsBlack) {
  const Case c = GetParam();
  Target target(c.width, c.height);
  ASSERT_TRUE(target.ok());
  rb::sdl::Painter painter(target.renderer(), target.surface());
  DrawFrame(painter, {}, false, 200.f);
  painter.EndFrame();
  DrawFrame(painter, c.shift, false, 200.f);
  painter.EndFrame();
  const rb::sdl::Letterbox box(c.width, c.height);
  const engine::Vec2 offset = box.offset();
  const auto bars = [&](int x, int y) {
    return static_cast<float>(x) < offset.x - 0.5f || static_cast<float>(x) > offset.x + box.contentSize().x + 0.5f ||
           static_cast<float>(y) < offset.y - 0.5f || static_cast<float>(y) > offset.y + box.contentSize().y + 0.5f;
  };
  int barPixels = 0;
  for (int y = 0; y < c.height; y += 3) {
    for (int x = 0; x < c.width; x += 3) {
      if (!bars(x, y)) continue;
      ++barPixels;
      ASSERT_EQ(target.At(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
    }
  }
  if (offset.x >= 2.f || offset.y >= 2.f) {
    EXPECT_GT(barPixels, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Outputs, MovedLayer,
                         ::testing::Values(Case{720, 1280, {7.f, -5.f}}, Case{720, 1280, {-20.f, 20.f}},
                                           Case{720, 1280, {0.f, 13.f}}, Case{800, 1280, {-9.f, 4.f}},
                                           Case{720, 1400, {6.f, -17.f}}));

}  // namespace

// With the screens kept as a layer of their own, the world behind an opaque part of them is
// not drawn again: a block moving there draws nothing and shows no motion; moving out from
// behind it, only what shows is drawn, and every frame matches the frame drawn whole. A
// texture blended onto the panel (a text) leaves it opaque.
class OpaqueScreens : public ::testing::Test {
 protected:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 1280;

  void SetUp() override {
    ASSERT_TRUE(_target.ok() && _whole.ok());
    // White with every alpha, as a rendered text; drawn untinted, SDL blends it with its own
    // rounding, which takes a step or two off the opaque panel's alpha.
    SDL_Surface* text = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(text, nullptr);
    for (int y = 0; y < 64; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(text->pixels) + y * text->pitch);
      for (int x = 0; x < 64; ++x) row[x] = static_cast<Uint32>((y * 64 + x) % 256) << 24 | 0xFFFFFFu;
    }
    _label = SDL_CreateTextureFromSurface(_target.renderer(), text);
    _wholeLabel = SDL_CreateTextureFromSurface(_whole.renderer(), text);
    SDL_FreeSurface(text);
    ASSERT_TRUE(_label != nullptr && _wholeLabel != nullptr);
    for (SDL_Texture* t : {_label, _wholeLabel}) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  void TearDown() override {
    if (_label != nullptr) SDL_DestroyTexture(_label);
    if (_wholeLabel != nullptr) SDL_DestroyTexture(_wholeLabel);
  }

  // The scenery, a block in the world at i_block (its left edge, moving fast), and in front
  // an opaque panel over x 160..560 with a translucent rim, a label on it.
  static void Frame(rb::sdl::Painter& io_painter, float i_block, SDL_Texture* i_label) {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    io_painter.BeginFrame(Rgba::Hex(0x101010));
    Scenery(vertices, indices, 0.f, 0.f);
    io_painter.DrawTriangles(vertices, indices);
    io_painter.MarkLayer();
    vertices.clear();
    indices.clear();
    AddRect(vertices, indices, i_block, 500.f, i_block + 120.f, 640.f, Rgba::Hex(0xF0A020), Rgba::Hex(0xA04010, 230));
    io_painter.DrawTriangles(vertices, indices);
    io_painter.MarkFront();
    vertices.clear();
    indices.clear();
    AddRect(vertices, indices, 150.f, 390.f, 570.f, 810.f, Rgba::Hex(0x1B1825, 120), Rgba::Hex(0x1B1825, 120));
    AddRect(vertices, indices, 160.f, 400.f, 560.f, 800.f, Rgba::Hex(0x1B1825), Rgba::Hex(0x2B2835));
    io_painter.DrawTriangles(vertices, indices);
    io_painter.DrawTexture(i_label, {300.f, 520.f}, 64, 64, Rgba::Hex(0xFFFFFF));
  }

  // Draws the frame in parts on the kept target and whole on the other; what the kept one
  // drew, and whether the two agree.
  bool Step(float i_block, long long& o_drawn) {
    Frame(_kept, i_block, _label);
    o_drawn = _kept.EndFrame() ? _kept.lastDrawnPixels() : 0;
    Frame(_drawnWhole, i_block, _wholeLabel);
    _drawnWhole.DropKept();
    _drawnWhole.EndFrame(true);
    return _target.Pixels() == _whole.Pixels();
  }

  Target _target{kWidth, kHeight};
  Target _whole{kWidth, kHeight};
  rb::sdl::Painter _kept{_target.renderer(), _target.surface()};
  rb::sdl::Painter _drawnWhole{_whole.renderer(), _whole.surface()};
  SDL_Texture* _label = nullptr;
  SDL_Texture* _wholeLabel = nullptr;
};

TEST_F(OpaqueScreens, TheWorldBehindThemIsNotDrawnAgain) {
  _kept.SetFrontLayer(true);
  _drawnWhole.SetFrontLayer(true);
  long long drawn = 0;
  ASSERT_TRUE(Step(240.f, drawn));
  EXPECT_EQ(drawn, static_cast<long long>(kWidth) * kHeight);
  // Behind the panel, and behind the label on it: nothing shows, nothing is drawn or sent.
  for (float x : {250.f, 275.f, 300.f}) {
    EXPECT_TRUE(Step(x, drawn)) << x;
    EXPECT_EQ(drawn, 0) << x;
    EXPECT_TRUE(_kept.lastDrawnRects().empty()) << x;
  }
  // Out past the panel's edge: only the tiles where it shows.
  for (float x : {460.f, 520.f, 600.f}) {
    EXPECT_TRUE(Step(x, drawn)) << x;
    EXPECT_GT(drawn, 0) << x;
    EXPECT_LT(drawn, 260LL * 200LL) << x;
  }
  // And back behind it.
  EXPECT_TRUE(Step(300.f, drawn));
  EXPECT_GT(drawn, 0) << "where it was outside is drawn again";
  EXPECT_TRUE(Step(310.f, drawn));
  EXPECT_EQ(drawn, 0);
}

TEST_F(OpaqueScreens, MotionBehindThemIsNoMotion) {
  _kept.SetFrontLayer(true);
  _drawnWhole.SetFrontLayer(true);
  long long drawn = 0;
  ASSERT_TRUE(Step(440.f, drawn));
  ASSERT_TRUE(Step(441.f, drawn));
  // Half out past the panel, moving 30 pixels a frame: the corners that show move fast.
  ASSERT_TRUE(Step(471.f, drawn));
  ASSERT_GT(drawn, 0);
  const rb::sdl::Painter::Motion out = _kept.LastMotion(3.f, 6);
  EXPECT_TRUE(out.only);
  EXPECT_EQ(out.moved, 2u) << "the two corners behind the panel do not count";
  EXPECT_EQ(out.fast, 2u);
}
