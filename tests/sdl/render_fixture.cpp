/*
 * Draws the current world into memory and reads colours back for the drawing tests. Shoot runs
 * Capture with the suite's shared font library and hands the surface to a Picture, which frees it.
 * Canvas positions are turned into pixels through a letterbox built from the picture's own size.
 * The font library lives for the whole suite, while its measure hooks are installed and removed
 * around each test.
 */
#include "render_fixture.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/node.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/world.hpp"
#include "sdl/link_anchor.hpp"

RB_SDL_LINK_ANCHOR()

namespace rbtest {

rb::look::Rgba Picture::At(int i_x, int i_y) const {
  if (i_x < 0 || i_y < 0 || i_x >= width() || i_y >= height()) return {0, 0, 0, 0};
  // The pitch counts bytes and may include padding, so the row is found in bytes before indexing
  // 32-bit pixels.
  const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + i_y * _surface->pitch;
  const Uint32 p = reinterpret_cast<const Uint32*>(row)[i_x];
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(p, _surface->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

rb::look::Rgba Picture::AtCanvas(engine::Vec2 i_canvas) const {
  const engine::Vec2 p = Box().ToPixels(i_canvas);
  // Floor, not a plain cast: -0.4 becomes -1, which At treats as outside, where a cast would give
  // pixel 0.
  return At(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

int Picture::Count(const engine::ui::Rect& i_canvas, const std::function<bool(rb::look::Rgba)>& i_match) const {
  const rb::sdl::Letterbox box = Box();
  const engine::Vec2 a = box.ToPixels({i_canvas.x, i_canvas.y});
  const engine::Vec2 b = box.ToPixels({i_canvas.xMax(), i_canvas.yMax()});
  int n = 0;
  // Clamped to the picture, end excluded: x from 10.6 to 20.2 covers columns 10 to 19.
  for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(height(), static_cast<int>(b.y)); ++y) {
    for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(width(), static_cast<int>(b.x)); ++x) {
      n += i_match(At(x, y)) ? 1 : 0;
    }
  }
  return n;
}

int Picture::Colours(const engine::ui::Rect& i_canvas) const {
  std::set<int> seen;
  // Count serves only as the pixel walk here, so its result is ignored. Four bits per channel are
  // kept: 0x12 and 0x1F count as one shade, 0x20 as another.
  Count(i_canvas, [&](rb::look::Rgba c) {
    seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
    return false;
  });
  return static_cast<int>(seen.size());
}

void Picture::Save(const std::string& i_name) const {
#ifdef RB_BINARY_DIR
  const std::filesystem::path dir = std::filesystem::path(RB_BINARY_DIR) / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string error;
  rb::sdl::SavePng(_surface.get(), dir / (i_name + ".png"), error);
#else
  (void)i_name;
#endif
}

bool Near(rb::look::Rgba i_a, rb::look::Rgba i_b, int i_tolerance) {
  // The tolerance is inclusive and alpha is ignored: at 12, channel values 100 and 112 match, 100
  // and 113 do not.
  return std::abs(i_a.r - i_b.r) <= i_tolerance && std::abs(i_a.g - i_b.g) <= i_tolerance &&
         std::abs(i_a.b - i_b.b) <= i_tolerance;
}

void RenderFixture::SetUpTestSuite() {
  SDL_Init(0);
  TTF_Init();
  s_fonts = new rb::sdl::FontLibrary();
}

void RenderFixture::TearDownTestSuite() {
  // Fonts have to be closed while SDL_ttf is still running, so the library goes before TTF_Quit.
  delete s_fonts;
  s_fonts = nullptr;
  TTF_Quit();
  SDL_Quit();
}

void RenderFixture::SetUp() {
  WorldFixture::SetUp();
  s_fonts->InstallMeasureHooks();
}

void RenderFixture::TearDown() {
  // The world goes first, so the hooks are still in place while it is torn down.
  WorldFixture::TearDown();
  s_fonts->UninstallMeasureHooks();
}

Picture RenderFixture::Shoot(float i_seconds, int i_width, int i_height, std::function<void(int)> i_beforeFrame) {
  rb::sdl::CaptureOptions options;
  options.width = i_width;
  options.height = i_height;
  options.seconds = i_seconds;
  options.beforeFrame = std::move(i_beforeFrame);
  std::string error;
  SDL_Surface* surface = rb::sdl::Capture(*s_fonts, options, error);
  // ASSERT_NE needs a void function, so a failed capture still returns a Picture; valid() is then
  // false and its size must not be read.
  EXPECT_NE(surface, nullptr) << error;
  return Picture(surface);
}

engine::Node* RenderFixture::NewCanvas(const std::string& i_name, int i_sortOrder) {
  engine::Node* node = engine::World::Current().CreateNode(i_name);
  node->AddComponent<engine::ui::Canvas>()->sortOrder = i_sortOrder;
  return node;
}

engine::Node* RenderFixture::Widget(engine::Node* i_parent, const std::string& i_name, const engine::ui::Rect& i_rect) {
  engine::Node* node = engine::World::Current().CreateNode(i_name, i_parent);
  engine::RectData& r = node->rect();
  // With both anchors and the pivot at the parent's top left, sizeDelta is the plain size. Layout
  // y points up, hence the minus: a rect at y 50 gets -50.
  r.anchorMin = r.anchorMax = {0.f, 1.f};
  r.pivot = {0.f, 1.f};
  r.anchoredPosition = {i_rect.x, -i_rect.y};
  r.sizeDelta = {i_rect.w, i_rect.h};
  return node;
}

}  // namespace rbtest
