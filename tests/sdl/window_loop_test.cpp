// The real window loop on SDL's dummy video driver: input reaches the game in canvas
// units, the back key, pause and resume on minimising, quit from the game, and everything
// saved on the way out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "sdl/front_end.hpp"
#include "sdl/game_session.hpp"
#include "sdl/window_geometry.hpp"
#include "support/world_fixture.hpp"

namespace {

// What the probe saw while the window loop ran. It is global because RunWindow makes the world and
// its probe itself, and the test reads the results after the run. Key flags are only ever set
// during a run, since a key counts as down for a single frame; SetUp clears them between tests.
struct Seen {
  int frames = 0;
  bool pointerDown = false;
  engine::Vec2 pointer{};
  bool backKey = false;
  bool consoleKey = false;
  bool strikeKey = false;
  bool digitKey = false;
  float wheel = 0.f;
  std::vector<bool> pauses;
  bool quit = false;
};
Seen g_seen;

// Puts the event in SDL's queue, from where the window loop picks it up as if the system had sent
// it.
void PushWindowEvent(SDL_WindowEventID i_id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(i_id);
  SDL_PushEvent(&e);
}

// Press and release go into the queue together. The loop therefore has to report the key as down
// for a frame even when its release arrives in the same batch.
void PushKey(SDL_Keycode i_key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = i_key;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
}

// Scripts the run from inside the game, one step per frame.
class Probe : public engine::Behaviour {
 public:
  // Input is read before the script pushes anything, so what is pushed in frame 3 shows up in a
  // later frame. The steps are spaced out to leave room for that.
  void Update() override {
    ++g_seen.frames;
    const int f = g_seen.frames;
    if (engine::Input::pointerDown()) {
      g_seen.pointerDown = true;
      g_seen.pointer = engine::Input::pointerPosition();
    }
    g_seen.backKey |= engine::Device::backKeyDown();
    g_seen.consoleKey |= engine::Input::GetKeyDown(engine::Key::BACKSPACE);
    g_seen.strikeKey |= engine::Input::GetKeyDown(engine::Key::SPACE);
    g_seen.digitKey |= engine::Input::GetKeyDown(engine::Key::DIGIT_3);
    g_seen.wheel += engine::Input::scrollWheel();
    if (f == 3) {
      // The middle of a 360 x 640 window is the middle of the canvas.
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = 180;
      e.button.y = 160;  // a quarter down
      SDL_PushEvent(&e);
      // The release reuses the event, so it keeps the button and the position of the press.
      e.type = SDL_MOUSEBUTTONUP;
      SDL_PushEvent(&e);
      PushKey(SDLK_ESCAPE);
      PushKey(SDLK_BACKSPACE);
      PushKey(SDLK_SPACE);
      // The keypad's 3 has to arrive as DIGIT_3, the same key as the one in the top row.
      PushKey(SDLK_KP_3);
      SDL_Event wheel{};
      wheel.type = SDL_MOUSEWHEEL;
      // The wheel is added up over all frames, so an event counted twice would give -4 and not -2.
      wheel.wheel.y = -2;
      wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      SDL_PushEvent(&wheel);
    }
    if (f == 6) {
      // Hidden and shown again in one go is no pause at all.
      PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
      PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    }
    if (f == 10) {
      // Set just before the window is minimised. The test looks for this value on disk once the
      // run is over.
      engine::PlayerPrefs::SetInt("probeKey", 42);  // never saved by the game itself
      PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    }
    // Frame 20 is reached only if the loop resumes after the pause of frame 10, as Update does not
    // run in between.
    if (f == 20) engine::Device::Quit();
  }
  void OnApplicationPause(bool i_paused) override {
    g_seen.pauses.push_back(i_paused);
    // Paused, nothing updates: the window comes back by itself.
    if (i_paused) PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  }
  void OnApplicationQuit() override { g_seen.quit = true; }
};

class WindowLoopTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Both drivers are chosen before RunWindow starts SDL, which reads these variables when its
    // video and audio come up.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_seen = Seen{};
    engine::SceneManager::Register("ProbeScene", [](engine::World& i_world) {
      i_world.CreateNode("Probe")->AddComponent<Probe>();
    });
  }
};

TEST_F(WindowLoopTest, PlaysUntilTheGameQuitsAndSavesOnTheWayOut) {
  rb::sdl::WindowOptions options;
  options.scene = "ProbeScene";
  options.dataDir = dataDir();
  options.assetDir = RB_ASSET_DIR;
  options.width = 360;
  options.height = 640;
  options.softwareRenderer = true;
  const int code = rb::sdl::RunWindow(options);
  // Exit code 3 means no video could be opened. That says nothing about the loop, so the test is
  // skipped and not failed.
  if (code == 3) GTEST_SKIP() << "SDL has no dummy video here";
  ASSERT_EQ(code, 0);

  EXPECT_GE(g_seen.frames, 20);
  EXPECT_TRUE(g_seen.pointerDown);
  // The 360 x 640 window shows a 720 x 1280 canvas, so a window pixel is two units. The click at
  // (180, 160) becomes x 360 and 320 from the top, which is 1280 - 320 = 960 with y counted from
  // the bottom.
  EXPECT_NEAR(g_seen.pointer.x, 360.f, 1.f);
  EXPECT_NEAR(g_seen.pointer.y, 960.f, 1.f);  // a quarter down is three quarters up
  EXPECT_TRUE(g_seen.backKey);
  EXPECT_TRUE(g_seen.consoleKey);
  EXPECT_TRUE(g_seen.strikeKey);
  EXPECT_TRUE(g_seen.digitKey);
  EXPECT_FLOAT_EQ(g_seen.wheel, -2.f);
  // Exactly one pause and one resume, from the minimise in frame 10. A pause for the hide and show
  // of frame 6 would add a second pair.
  EXPECT_EQ(g_seen.pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(g_seen.quit);
  EXPECT_TRUE(std::filesystem::exists(dataDir() / rb::sdl::GameSession::kLogFileName));
  // Reads the preferences again from the store, so the 42 has to come from what was saved and not
  // from memory.
  engine::PlayerPrefs::Reload();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("probeKey"), 42);
}

// No width or height is set in the options, which leaves the stored geometry to decide the size.
TEST_F(WindowLoopTest, TheWindowOpensWhereAndAsLargeAsItWasLeft) {
  engine::PlayerPrefs::SetString(rb::sdl::kPrefWindowGeometry, "30,40,400,700");
  engine::SaveStore::CloseAll();  // saved and closed, as the last run left it
  rb::sdl::WindowOptions options;
  options.scene = "ProbeScene";
  options.dataDir = dataDir();
  options.assetDir = RB_ASSET_DIR;
  options.softwareRenderer = true;
  const int code = rb::sdl::RunWindow(options);
  if (code == 3) GTEST_SKIP() << "SDL has no dummy video here";
  ASSERT_EQ(code, 0);
  engine::PlayerPrefs::Reload();
  const auto stored = rb::sdl::ParseGeometry(engine::PlayerPrefs::GetString(rb::sdl::kPrefWindowGeometry, ""));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->w, 400);  // restored at start, and stored again on the way out
  EXPECT_EQ(stored->h, 700);
}

// A negative position is fine, as a screen may lie to the left of the main one. Too few or too
// many numbers, letters, a leading space, a width of 100 and a height of 99999 are all refused.
// The end checks that ToText and ParseGeometry undo each other.
TEST(WindowGeometry, ReadsOnlyFourSaneNumbers) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {{"10,20,400,700", true}, {"-1920,0,540,960", true}, {"10,20,400", false},
                        {"10,20,400,700,5", false}, {"a,20,400,700", false}, {"10,20,100,700", false},
                        {"10,20,400,99999", false}, {"", false}, {" 10,20,400,700", false}};
  for (const Case& c : cases) EXPECT_EQ(rb::sdl::ParseGeometry(c.text).has_value(), c.ok) << c.text;
  const rb::sdl::WindowGeometry g{-5, 7, 500, 900};
  EXPECT_EQ(rb::sdl::ParseGeometry(rb::sdl::ToText(g)), g);
}

TEST_F(WindowLoopTest, AnUnknownSceneIsRefusedWithAClearExitCode) {
  rb::sdl::WindowOptions options;
  options.scene = "NoSuchScene";
  options.dataDir = dataDir();
  options.assetDir = RB_ASSET_DIR;
  options.width = 180;
  options.height = 320;
  options.softwareRenderer = true;
  const int code = rb::sdl::RunWindow(options);
  if (code == 3) GTEST_SKIP() << "SDL has no dummy video here";
  // 2 is a refused request, distinct from the 3 of a machine without video.
  EXPECT_EQ(code, 2);
}

TEST_F(WindowLoopTest, ScreenshotWritesAPng) {
  rb::sdl::WindowOptions options;
  options.scene = "ProbeScene";
  options.dataDir = dataDir();
  options.assetDir = RB_ASSET_DIR;
  options.screenshotFile = dataDir() / "shot.png";
  options.width = 180;
  options.height = 320;
  g_seen = Seen{};
  EXPECT_EQ(rb::sdl::RunScreenshot(options), 0);
  EXPECT_GT(std::filesystem::file_size(options.screenshotFile), 100u);
  EXPECT_EQ(g_seen.frames, 1);  // --after 0 still runs the scene's first frame
  // The folders do not exist and are not created, so writing fails with code 1. The frame count is
  // checked before this, because the second run adds to the same g_seen.
  options.screenshotFile = dataDir() / "no" / "such" / "folder" / "shot.png";
  EXPECT_EQ(rb::sdl::RunScreenshot(options), 1);
}

}  // namespace
