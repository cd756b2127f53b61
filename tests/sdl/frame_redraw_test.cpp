// Frames drawn again only where they changed: a battle with taps, bursts and damage numbers,
// drawn every frame as a window draws it, comes out pixel for pixel as each frame drawn whole;
// a frame like the last one draws nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/input.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "render_fixture.hpp"
#include "scenes/game_setup.hpp"
#include "sdl/frame_renderer.hpp"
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

  std::vector<Uint32> Pixels() const {
    std::vector<Uint32> out(static_cast<std::size_t>(_surface->w) * static_cast<std::size_t>(_surface->h));
    for (int y = 0; y < _surface->h; ++y) {
      std::memcpy(&out[static_cast<std::size_t>(y) * static_cast<std::size_t>(_surface->w)],
                  static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch,
                  static_cast<std::size_t>(_surface->w) * sizeof(Uint32));
    }
    return out;
  }

  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
};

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
    const std::vector<Uint32> whole = Pixels();
    std::size_t differ = 0;
    for (std::size_t p = 0; p < whole.size(); ++p) differ += whole[p] != inParts[p] ? 1u : 0u;
    EXPECT_EQ(differ, 0u) << "frame " << i << ", drawn again in " << drawn.x << "," << drawn.y << " " << drawn.w
                          << "x" << drawn.h;
  }
  EXPECT_GT(partial, 30);
  EXPECT_GE(compared, 3);
  // The battle always moves a little (the fighter breathes): no frame is skipped here.
  EXPECT_EQ(unchanged, 0);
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
