// Frames drawn again only where they changed: a battle with taps, bursts and damage numbers,
// drawn every frame as a window draws it, comes out pixel for pixel as each frame drawn whole;
// so does a battle whose menu panels spring open while clouds drift and rocks burst, and the
// window shown piece by piece, and a battle whose camera quakes; a frame like the last one
// draws nothing. With the screens kept as a layer of their own (the window's way), a fighter
// breathing under a translucent panel, a panel whose text changes and panels opening over
// bursts match their whole frames too, and the picture stays within rounding of the one
// drawn straight.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/cam_manager.hpp"
#include "battle/game_manager.hpp"
#include "engine/input.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "render_fixture.hpp"
#include "scenes/game_setup.hpp"
#include "sdl/frame_renderer.hpp"
#include "sdl/window_canvas.hpp"
#include "ui/ui_panel.hpp"
#include "ui/ui_panel_start.hpp"

namespace {

class FrameRedraw : public rbtest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    rb::GameSetup::RegisterAll();
    engine::Node* events = engine::World::Current().CreateNode("EventSystem");
    events->AddComponent<engine::ui::EventSystem>();
    engine::World::DontDestroyOnLoad(events);
    _surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(_surface, nullptr);
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    ASSERT_NE(_renderer, nullptr);
  }
  void TearDown() override {
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    if (_surface != nullptr) SDL_FreeSurface(_surface);
    RenderFixture::TearDown();
  }

  std::vector<Uint32> Pixels() const { return rbtest::SurfacePixels(_surface); }

  // Taps the start button on frame i_start, then the field every sixth frame from
  // i_start + 30 on; on each frame of i_panels the next of the game's panels opens, as its
  // menu entry would open it (the one open before closes).
  static void Play(int i_frame, int i_start, const std::vector<int>& i_panels = {}) {
    if (i_frame == i_start) {
      if (auto* start = engine::World::FindObjectOfType<rb::UIPanelStart>()) {
        const engine::Vec2 c = engine::ui::RectOf(start->_btnStart->node()).center();
        engine::Input::Tap({c.x, 1280.f - c.y});
      }
      return;
    }
    std::size_t n = 0;
    for (int at : i_panels) {
      if (at == i_frame) {
        for (rb::UIPanel* open : engine::World::FindObjectsOfType<rb::UIPanel>()) open->PanelClose();
        const std::vector<rb::UIPanel*> panels = engine::World::FindObjectsOfType<rb::UIPanel>(true);
        if (!panels.empty()) panels[(n * 3) % panels.size()]->node()->SetActive(true);
        return;
      }
      ++n;
    }
    if (i_frame > i_start + 30 && i_frame % 6 == 0) engine::Input::Tap({300.f, 1280.f - 700.f});
  }

  // How two pictures of the same size differ.
  struct Difference {
    std::size_t pixels = 0;
    int most = 0;  // the largest difference of a channel
    std::size_t first = 0;
  };
  static Difference Compare(const std::vector<Uint32>& i_a, const std::vector<Uint32>& i_b) {
    Difference out;
    out.first = i_a.size();
    for (std::size_t p = 0; p < i_a.size() && p < i_b.size(); ++p) {
      if (i_a[p] == i_b[p]) continue;
      ++out.pixels;
      out.first = std::min(out.first, p);
      for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((i_a[p] >> shift) & 0xFFu), b = static_cast<int>((i_b[p] >> shift) & 0xFFu);
        out.most = std::max(out.most, std::abs(a - b));
      }
    }
    return out;
  }
  std::string Where(std::size_t i_pixel) const {
    const auto w = static_cast<std::size_t>(_surface->w);
    return std::to_string(i_pixel % w) + "," + std::to_string(i_pixel / w);
  }

  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
};

struct LayerCase {
  const char* name;
  int start;                 // the frame the start button is tapped on; -1: never
  std::vector<int> panels;   // frames a panel opens on
  bool countingPlate;        // a translucent plate with a changing label over the fighter
  int frames;
};

class FrontLayerRedraw : public FrameRedraw, public ::testing::WithParamInterface<LayerCase> {
 protected:
  // A translucent plate over the middle of the field with a label: a screen in front of
  // the world whose text changes while the fighter breathes.
  engine::ui::Text* AddCountingPlate() {
    engine::Node* canvas = NewCanvas("Counting", 50);
    auto* plate = Widget(canvas, "Plate", {120.f, 520.f, 480.f, 360.f})->AddComponent<engine::ui::Image>();
    plate->sprite = "UI/Panel";
    plate->color = {0.1f, 0.1f, 0.2f, 0.8f};
    auto* label = Widget(canvas, "Count", {160.f, 640.f, 400.f, 120.f})->AddComponent<engine::ui::Text>();
    label->fontSize = 64;
    label->color = {1.f, 0.85f, 0.3f, 0.9f};
    label->alignment = engine::ui::TextAnchor::MIDDLE_CENTER;
    label->SetText("0");
    return label;
  }
};

TEST_P(FrontLayerRedraw, PartsDrawnAgainMatchTheWholeFrame) {
  const LayerCase& c = GetParam();
  engine::SceneManager::LoadScene("Game10");
  rb::sdl::FrameRenderer frame(_renderer, Fonts(), _surface);
  frame.SetFrontLayer(true);
  engine::World& world = engine::World::Current();
  world.Step(1.f / 60.f);
  if (rb::UserData* user = rb::UserData::Instance()) user->SetValueFragment(static_cast<rb::FRAGMENT>(3));
  engine::ui::Text* label = c.countingPlate ? AddCountingPlate() : nullptr;
  const long long all = static_cast<long long>(_surface->w) * _surface->h;
  int partial = 0, compared = 0;
  for (int i = 0; i < c.frames; ++i) {
    if (c.start >= 0) Play(i, c.start, c.panels);
    if (label != nullptr && i % 7 == 0) label->SetText(std::to_string(i * 13));
    world.Step(1.f / 60.f);
    if (!frame.Render(world)) continue;
    if (frame.painter().lastDrawnPixels() >= all) continue;
    ++partial;
    if (i % 5 != 0) continue;
    const std::vector<Uint32> inParts = Pixels();
    // From nothing: the kept layers are made again too.
    frame.painter().DropKept();
    ASSERT_TRUE(frame.Render(world, false, true));
    ++compared;
    const Difference d = Compare(Pixels(), inParts);
    EXPECT_EQ(d.pixels, 0u) << c.name << ": frame " << i << ", first at " << Where(d.first);
  }
  EXPECT_GT(partial, c.frames / 4) << c.name;
  EXPECT_GE(compared, 8) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FrontLayerRedraw,
    ::testing::Values(LayerCase{"breathing under the notice panel", -1, {}, false, 240},
                      LayerCase{"a label counting up over the fighter", -1, {}, true, 240},
                      LayerCase{"panels opening over bursts", 20, {150, 200, 260, 330}, false, 420}),
    [](const ::testing::TestParamInfo<LayerCase>& i_info) { return std::to_string(i_info.index); });

TEST_F(FrameRedraw, TheScreensKeptAsALayerLookAsDrawnStraight) {
  engine::SceneManager::LoadScene("Game10");
  SDL_Surface* straightSurface = SDL_CreateRGBSurfaceWithFormat(0, _surface->w, _surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(straightSurface, nullptr);
  SDL_Renderer* straightRenderer = SDL_CreateSoftwareRenderer(straightSurface);
  ASSERT_NE(straightRenderer, nullptr);
  {
    rb::sdl::FrameRenderer layered(_renderer, Fonts(), _surface);
    layered.SetFrontLayer(true);
    rb::sdl::FrameRenderer straight(straightRenderer, Fonts(), straightSurface);
    engine::World& world = engine::World::Current();
    // The notice panel over the fighter, then the battle screen with its counters.
    for (int i = 0; i < 200; ++i) {
      Play(i, 150);
      world.Step(1.f / 60.f);
      layered.Render(world);
      straight.Render(world);
      if (i != 120 && i != 199) continue;
      std::vector<Uint32> other(Pixels().size());
      for (int y = 0; y < straightSurface->h; ++y) {
        std::memcpy(&other[static_cast<std::size_t>(y) * static_cast<std::size_t>(straightSurface->w)],
                    static_cast<const Uint8*>(straightSurface->pixels) + y * straightSurface->pitch,
                    static_cast<std::size_t>(straightSurface->w) * sizeof(Uint32));
      }
      const Difference d = Compare(Pixels(), other);
      // Premultiplied and laid over once, the screens' edges round a step apart at most
      // per layer; a wrong blend (dark fringes, lost alpha) is tens of steps off.
      EXPECT_LE(d.most, 3) << "frame " << i << ", first at " << Where(d.first);
      EXPECT_GT(d.pixels, 0u) << "frame " << i << ": the layer was not used";
    }
  }
  SDL_DestroyRenderer(straightRenderer);
  SDL_FreeSurface(straightSurface);
}

TEST_F(FrameRedraw, PartsDrawnAgainMatchTheWholeFrame) {
  engine::SceneManager::LoadScene("Game10");
  rb::sdl::FrameRenderer frame(_renderer, Fonts(), _surface);
  engine::World& world = engine::World::Current();
  world.Step(1.f / 60.f);
  if (rb::UserData* user = rb::UserData::Instance()) user->SetValueFragment(static_cast<rb::FRAGMENT>(3));
  int partial = 0, compared = 0, unchanged = 0;
  for (int i = 0; i < 240; ++i) {
    if (i == 30) {
      const engine::Vec2 c = engine::ui::RectOf(engine::World::FindObjectOfType<rb::UIPanelStart>()->_btnStart->node()).center();
      engine::Input::Tap({c.x, 1280.f - c.y});
    } else if (i > 60 && i % 6 == 0) {
      engine::Input::Tap({300.f, 1280.f - 700.f});
    }
    world.Step(1.f / 60.f);
    if (!frame.Render(world)) {
      ++unchanged;
      continue;
    }
    const rb::sdl::PixelRect& drawn = frame.painter().lastDrawn();
    if (frame.painter().lastDrawnPixels() >= _surface->w * _surface->h) continue;
    ++partial;
    if (i % 10 != 0) continue;
    const std::vector<Uint32> inParts = Pixels();
    ASSERT_TRUE(frame.Render(world, false, true));
    ++compared;
    EXPECT_EQ(Compare(Pixels(), inParts).pixels, 0u) << "frame " << i << ", drawn again in " << drawn.x << "," << drawn.y << " " << drawn.w
                          << "x" << drawn.h;
  }
  EXPECT_GT(partial, 30);
  EXPECT_GE(compared, 3);
  // The battle always moves a little (the fighter breathes): no frame is skipped here.
  EXPECT_EQ(unchanged, 0);
}

TEST_F(FrameRedraw, PanelsOpeningOverBurstsMatchTheWholeFrame) {
  engine::SceneManager::LoadScene("Game10");
  rb::sdl::FrameRenderer frame(_renderer, Fonts(), _surface);
  engine::World& world = engine::World::Current();
  world.Step(1.f / 60.f);
  if (rb::UserData* user = rb::UserData::Instance()) user->SetValueFragment(static_cast<rb::FRAGMENT>(3));
  int compared = 0, fewTiles = 0;
  for (int i = 0; i < 420; ++i) {
    Play(i, 20, {150, 200, 260, 330});
    world.Step(1.f / 60.f);
    if (!frame.Render(world)) continue;
    const long long drawn = frame.painter().lastDrawnPixels();
    if (drawn >= static_cast<long long>(_surface->w) * _surface->h) continue;
    // Pieces in flight redraw the tiles around them, not the box around all of them.
    const rb::sdl::PixelRect& box = frame.painter().lastDrawn();
    if (drawn < static_cast<long long>(box.w) * box.h * 3 / 4) ++fewTiles;
    if (i % 5 != 0) continue;
    const std::vector<Uint32> inParts = Pixels();
    ASSERT_TRUE(frame.Render(world, false, true));
    ++compared;
    const Difference differ = Compare(Pixels(), inParts);
    EXPECT_EQ(differ.pixels, 0u) << "frame " << i << ", first at " << Where(differ.first);
  }
  EXPECT_GE(compared, 40);
  EXPECT_GT(fewTiles, 10);
}

// The camera quakes on and off (as on hits and smashes): the picture moves on screen, the
// kept scenery is moved instead of drawn again, and every frame, moved or not, comes out as
// the frame drawn whole; on a letterboxed output too, and under the kept screens.
TEST_F(FrameRedraw, AQuakingBattleMatchesTheWholeFrame) {
  // Letterboxed, and with the screens kept as a layer of their own as the window keeps them.
  for (const auto& [width, height, screensKept] :
       {std::tuple{540, 960, false}, std::tuple{600, 960, false}, std::tuple{540, 960, true}}) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    std::swap(surface, _surface);
    {
      engine::SceneManager::LoadScene("Game10");
      rb::sdl::FrameRenderer frame(renderer, Fonts(), _surface);
      frame.SetFrontLayer(screensKept);
      engine::World& world = engine::World::Current();
      world.Step(1.f / 60.f);
      if (rb::UserData* user = rb::UserData::Instance()) user->SetValueFragment(static_cast<rb::FRAGMENT>(3));
      const long long all = static_cast<long long>(width) * height;
      int moved = 0, sceneryKept = 0, compared = 0;
      for (int i = 0; i < 260; ++i) {
        Play(i, 20);
        if (i >= 80 && i % 40 == 0) {
          if (rb::GameManager* game = engine::World::FindObjectOfType<rb::GameManager>()) game->GetCamManager()->Quake(0.4f, 0.6f);
        }
        world.Step(1.f / 60.f);
        if (!frame.Render(world)) continue;
        const engine::Vec2 shift = frame.worldList().backdropShift();
        if (shift.x != 0.f || shift.y != 0.f) {
          ++moved;
          if (frame.painter().lastLayerPixels() < all) ++sceneryKept;
        }
        if (i < 80 || i % 3 != 0) continue;
        const std::vector<Uint32> inParts = Pixels();
        ASSERT_TRUE(frame.Render(world, false, true));
        ++compared;
        const Difference differ = Compare(Pixels(), inParts);
        EXPECT_EQ(differ.pixels, 0u) << width << "x" << height << (screensKept ? " screens kept" : "") << " frame " << i
                                     << ", first at " << Where(differ.first);
      }
      EXPECT_GT(moved, 20) << width << "x" << height;
      // The sky's colour fades after each new area, which draws all of the scenery again;
      // otherwise a moved picture keeps it.
      EXPECT_GT(sceneryKept, moved / 2) << width << "x" << height;
      EXPECT_GE(compared, 50);
    }
    std::swap(surface, _surface);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}

// A hidden window on SDL's dummy driver with SDL's software renderer, as the game opens one
// without a display.
struct DummyWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool video = false;
  DummyWindow() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (video) window = SDL_CreateWindow("redraw", 0, 0, 360, 640, SDL_WINDOW_HIDDEN);
    if (window != nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  ~DummyWindow() {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  DummyWindow(const DummyWindow&) = delete;
  DummyWindow& operator=(const DummyWindow&) = delete;
  bool ok() const { return renderer != nullptr; }
};

TEST_F(FrameRedraw, TheWindowShownPieceByPieceMatchesItShownWhole) {
  DummyWindow dummy;
  ASSERT_TRUE(dummy.ok()) << SDL_GetError();
  SDL_Renderer* renderer = dummy.renderer;
  {
    rb::sdl::WindowCanvas canvas(renderer, Fonts());
    ASSERT_TRUE(canvas.streaming());
    engine::SceneManager::LoadScene("Game10");
    engine::World& world = engine::World::Current();
    world.Step(1.f / 60.f);
    if (rb::UserData* user = rb::UserData::Instance()) user->SetValueFragment(static_cast<rb::FRAGMENT>(3));
    std::vector<Uint32> pieces(360 * 640), whole(360 * 640);
    const auto read = [&](std::vector<Uint32>& o_pixels) {
      return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, o_pixels.data(), 360 * 4) == 0;
    };
    int compared = 0;
    for (int i = 0; i < 300; ++i) {
      Play(i, 20, {200});
      world.Step(1.f / 60.f);
      rb::sdl::FrameRenderer* frame = canvas.Frame();
      ASSERT_NE(frame, nullptr);
      const bool drawn = frame->Render(world);
      if (drawn) canvas.Present(true, true);
      if (i % 25 != 0 || !drawn) continue;
      ASSERT_TRUE(read(pieces)) << SDL_GetError();
      canvas.Present(false);  // the whole picture again, as for an exposed window
      ASSERT_TRUE(read(whole)) << SDL_GetError();
      ++compared;
      EXPECT_TRUE(pieces == whole) << "frame " << i;
    }
    EXPECT_GE(compared, 8);
  }
}

TEST_F(FrameRedraw, AWindowDrawnDirectlyIsSentEveryPixelThatChanged) {
  DummyWindow dummy;
  ASSERT_TRUE(dummy.ok()) << SDL_GetError();
  SDL_Window* window = dummy.window;
  SDL_Renderer* renderer = dummy.renderer;
  {
    rb::sdl::WindowCanvas canvas(renderer, Fonts());
    engine::SceneManager::LoadScene("Game10");
    engine::World& world = engine::World::Current();
    world.Step(1.f / 60.f);
    if (rb::UserData* user = rb::UserData::Instance()) user->SetValueFragment(static_cast<rb::FRAGMENT>(3));
    ASSERT_NE(canvas.Frame(), nullptr);
    ASSERT_TRUE(canvas.direct()) << "the dummy window's surface has the canvas's layout";
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr);
    const auto pixels = [&] {
      std::vector<Uint32> out(static_cast<std::size_t>(shown->w) * static_cast<std::size_t>(shown->h));
      for (int y = 0; y < shown->h; ++y) {
        std::memcpy(&out[static_cast<std::size_t>(y * shown->w)], static_cast<const Uint8*>(shown->pixels) + y * shown->pitch,
                    static_cast<std::size_t>(shown->w) * 4);
      }
      return out;
    };
    int inPieces = 0;
    for (int i = 0; i < 240; ++i) {
      Play(i, 20, {200});
      world.Step(1.f / 60.f);
      const std::vector<Uint32> before = pixels();
      rb::sdl::FrameRenderer* frame = canvas.Frame();
      ASSERT_NE(frame, nullptr);
      const bool drawn = frame->Render(world);
      if (!drawn) continue;
      canvas.Present(true, true);
      if (canvas.sentWhole()) continue;
      ++inPieces;
      const std::vector<Uint32> after = pixels();
      std::size_t missed = 0;
      for (int y = 0; y < shown->h; ++y) {
        for (int x = 0; x < shown->w; ++x) {
          const std::size_t p = static_cast<std::size_t>(y * shown->w + x);
          if (before[p] == after[p]) continue;
          const SDL_Point point{x, y};
          const bool sent = std::any_of(canvas.sentPieces().begin(), canvas.sentPieces().end(),
                                        [&](const SDL_Rect& i_r) { return SDL_PointInRect(&point, &i_r) == SDL_TRUE; });
          if (!sent) ++missed;
        }
      }
      EXPECT_EQ(missed, 0u) << "frame " << i << ": changed pixels the window was not sent";
    }
    EXPECT_GT(inPieces, 100);
  }
}

TEST_F(FrameRedraw, OnTheStartPanelOnlyTheBreathingFighterIsDrawnAgain) {
  engine::SceneManager::LoadScene("Game10");
  rb::sdl::FrameRenderer frame(_renderer, Fonts(), _surface);
  engine::World& world = engine::World::Current();
  // The scene fades in first.
  for (int i = 0; i < 120; ++i) {
    world.Step(1.f / 60.f);
    frame.Render(world);
  }
  const long long all = static_cast<long long>(_surface->w) * _surface->h;
  for (int i = 0; i < 60; ++i) {
    world.Step(1.f / 60.f);
    EXPECT_TRUE(frame.Render(world)) << "she breathes";
    EXPECT_GT(frame.painter().lastDrawnPixels(), 0);
    EXPECT_LT(frame.painter().lastDrawnPixels(), all / 3) << "frame " << i;
  }
  const std::vector<Uint32> inParts = Pixels();
  frame.Render(world, false, true);
  EXPECT_TRUE(Pixels() == inParts);
}

TEST_F(FrameRedraw, AFrameLikeTheLastDrawsNothing) {
  engine::SceneManager::LoadScene("Title");
  rb::sdl::FrameRenderer frame(_renderer, Fonts(), _surface);
  engine::World& world = engine::World::Current();
  world.Step(1.f / 60.f);
  EXPECT_TRUE(frame.Render(world));
  EXPECT_EQ(frame.painter().lastDrawnPixels(), _surface->w * _surface->h);
  // Nothing stepped: the same frame.
  EXPECT_FALSE(frame.Render(world));
  EXPECT_EQ(frame.painter().lastDrawn().w, 0);
  // Asked for, it is drawn whole.
  EXPECT_TRUE(frame.Render(world, false, true));
  EXPECT_EQ(frame.painter().lastDrawn().w, _surface->w);
  EXPECT_EQ(frame.painter().lastDrawn().h, _surface->h);
}

}  // namespace
