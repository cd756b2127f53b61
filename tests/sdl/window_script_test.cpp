// Scripted input for the window: the script's grammar, and a run of the real window loop on
// SDL's dummy video driver that taps a button, presses keys, takes a picture, writes the
// widget tree and quits, all at their game times.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "sdl/front_end.hpp"
#include "sdl/game_session.hpp"
#include "sdl/window_script.hpp"
#include "support/world_fixture.hpp"

namespace {

using rb::sdl::ParseWindowScript;
using rb::sdl::ScriptStep;

TEST(WindowScript, ReadsEveryCommand) {
  const auto script = ParseWindowScript(
      "# a comment\n"
      "\n"
      "0 tap 360 640\n"
      "0.5 key Escape\r\n"
      "  1   key   a  \n"
      "1 key 7\n"
      "2.25 shot out/a.png\n"
      "2.25 ui a.json\n"
      "3 quit",
      "s.txt");
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(script.steps.size(), 7u);
  EXPECT_EQ(script.steps[0].kind, ScriptStep::Kind::TAP);
  EXPECT_FLOAT_EQ(script.steps[0].x, 360.f);
  EXPECT_FLOAT_EQ(script.steps[0].y, 640.f);
  EXPECT_EQ(script.steps[0].line, 3);
  EXPECT_EQ(script.steps[1].key, SDLK_ESCAPE);
  EXPECT_EQ(script.steps[2].key, SDLK_a);
  EXPECT_EQ(script.steps[3].key, SDLK_7);
  EXPECT_EQ(script.steps[4].kind, ScriptStep::Kind::SHOT);
  EXPECT_EQ(script.steps[4].file, "out/a.png");
  EXPECT_DOUBLE_EQ(script.steps[4].at, 2.25);
  EXPECT_EQ(script.steps[5].kind, ScriptStep::Kind::UI);
  EXPECT_EQ(script.steps[6].kind, ScriptStep::Kind::QUIT);
  EXPECT_EQ(script.steps[6].line, 9);
}

struct BadLine {
  std::string text;
  std::string error;  // part of the message, after "s.txt:LINE: "
};

class WindowScriptRefuses : public ::testing::TestWithParam<BadLine> {};

// One bad line refuses the whole script: steps stays empty although the first line was good. The
// message has to fit on one line.
TEST_P(WindowScriptRefuses, NamingTheLine) {
  // One good line first, so the message must name the second.
  const auto script = ParseWindowScript("1 tap 10 10\n" + GetParam().text + "\n3 quit\n", "s.txt");
  EXPECT_FALSE(script.ok());
  EXPECT_TRUE(script.steps.empty());
  // rfind with position 0 looks only at the start, so this asks whether the message begins with
  // the file and line.
  EXPECT_EQ(script.error.rfind("s.txt:2: ", 0), 0u) << script.error;
  EXPECT_NE(script.error.find(GetParam().error), std::string::npos) << script.error;
  EXPECT_EQ(script.error.find('\n'), std::string::npos) << script.error;
}

// "0.5 quit" is refused because the good line before it is at 1 second. Taps are canvas units, so
// 721 and 1281 lie just outside 720 x 1280. Times are plain decimals, with no sign and no
// exponent. The control byte in the last case has to appear escaped in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowScriptRefuses,
    ::testing::Values(BadLine{"tap 10 10", "must start with the game seconds"},
                      BadLine{"-1 quit", "must start with the game seconds"},
                      BadLine{"1e3 quit", "must start with the game seconds"},
                      BadLine{"0.5 quit", "the time goes back"}, BadLine{"2", "a command must follow"},
                      BadLine{"2 tapp 1 1", "unknown command \"tapp\""}, BadLine{"2 tap 1", "tap takes X Y"},
                      BadLine{"2 tap 721 5", "tap takes X Y"}, BadLine{"2 tap 5 1281", "tap takes X Y"},
                      BadLine{"2 tap x 5", "tap takes X Y"}, BadLine{"2 key", "key takes one key name"},
                      BadLine{"2 key Nope", "unknown key \"Nope\""}, BadLine{"2 key a b", "key takes"},
                      BadLine{"2 shot a.jpg", "ending in .png"}, BadLine{"2 ui a.png", "ending in .json"},
                      BadLine{"2 shot", "shot takes one file name"}, BadLine{"2 quit now", "quit takes nothing"},
                      BadLine{"2 key No\x01", "\\x01"}));

// Due takes the current game time and returns the steps that have come due since the last call.
// Steps with the same time come out together, and once all are handed out finished is true and
// later calls return nothing.
TEST(WindowScript, PlayerHandsOutEachStepOnceWhenItsTimeComes) {
  auto script = ParseWindowScript("0 tap 1 1\n1 key a\n1 quit\n", "s");
  ASSERT_TRUE(script.ok());
  rb::sdl::ScriptPlayer player(script.steps);
  EXPECT_EQ(player.Due(0.0).size(), 1u);
  EXPECT_TRUE(player.Due(0.5).empty());
  // Sixty frames of 1/60 s come to a hair under one second.
  float t = 0.f;
  for (int i = 0; i < 60; ++i) t += 1.f / 60.f;
  // Due has to allow for the rounding. A strict comparison with 1.0 would hold both steps back for
  // another frame.
  EXPECT_EQ(player.Due(static_cast<double>(t)).size(), 2u);
  EXPECT_TRUE(player.finished());
  EXPECT_TRUE(player.Due(9.0).empty());
}

// What the scripted run did inside the game.
struct Seen {
  std::vector<float> clicks;  // game time of each click on the button
  bool backKey = false;
  bool keyA = false;
  float lastTime = 0.f;
};
// Outlives the world that RunWindow builds and tears down, so the tests can read it after the run.
Seen g_seen;

class Watcher : public engine::Behaviour {
 public:
  void Update() override {
    g_seen.backKey |= engine::Device::backKeyDown();
    g_seen.keyA |= engine::Input::GetKeyDown(engine::Key::A);
    // Overwritten each frame, so after the run it holds the game time of the last one. The tests
    // use it to tell when the run ended.
    g_seen.lastTime = engine::Time::time();
  }
};

void BuildScene(engine::World& i_world) {
  engine::Node* canvas = i_world.CreateNode("ScriptCanvas");
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<Watcher>();
  // A button with its top left at (100, 200), 200 x 100, and a caption on it.
  engine::Node* button = i_world.CreateNode("Button", canvas);
  engine::RectData& r = button->rect();
  // Anchor and pivot are both the parent's and button's top left, and y points up, so -200 means
  // 200 down from the top. The button covers x 100 to 300 and y 200 to 300 as a script's tap
  // counts them.
  r.anchorMin = r.anchorMax = {0.f, 1.f};
  r.pivot = {0.f, 1.f};
  r.anchoredPosition = {100.f, -200.f};
  r.sizeDelta = {200.f, 100.f};
  button->AddComponent<engine::ui::Image>()->color = {0.2f, 0.4f, 0.8f, 1.f};
  button->AddComponent<engine::ui::Button>()->onClick.Add(&g_seen, [] { g_seen.clicks.push_back(engine::Time::time()); });
  engine::Node* caption = i_world.CreateNode("Caption", button);
  // Anchored to all four corners with no extra size, the caption takes exactly the button's rect,
  // and the widget tree must report the same four numbers for both.
  caption->rect().anchorMin = {0.f, 0.f};
  caption->rect().anchorMax = {1.f, 1.f};
  caption->rect().sizeDelta = {0.f, 0.f};
  auto* text = caption->AddComponent<engine::ui::Text>();
  // The quotes are there to check that the tree's JSON escapes them.
  text->SetText("Press \"me\"");
  text->fontSize = 30;
}

class WindowScriptRun : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_seen = Seen{};
    engine::SceneManager::Register("ScriptScene", &BuildScene);
  }

  // The script lies next to the data folder and not in it, so a test can tell from the missing log
  // in "data" that no session was started.
  int RunScript(const std::string& i_script) {
    const std::filesystem::path file = dataDir() / "script.txt";
    // The stream is a temporary and closes at the end of this statement, so the script is fully on
    // disk before RunWindow reads it.
    std::ofstream(file) << i_script;
    rb::sdl::WindowOptions options;
    options.scene = "ScriptScene";
    options.dataDir = dataDir() / "data";
    options.assetDir = RB_ASSET_DIR;
    options.language = "en";
    options.scriptFile = file;
    return rb::sdl::RunWindow(options);
  }

  // Gives an empty string if the file cannot be opened, and the searches in the text then fail as
  // ordinary checks.
  static std::string Read(const std::filesystem::path& i_file) {
    std::ifstream in(i_file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(WindowScriptRun, TapsKeysPicturesAndTheWidgetTreeAtTheirGameTimes) {
  const std::filesystem::path shot = dataDir() / "shot.png";
  const std::filesystem::path tree = dataDir() / "tree.json";
  // The tap at (150, 250) is inside the button and the one at (50, 50) is outside, so a single
  // click must be counted, at about 0.5 seconds. The picture and the tree are taken at the same
  // time, after the keys and before the quit.
  const int code = RunScript("0.5 tap 150 250\n"
                             "0.75 tap 50 50\n"  // beside the button
                             "1 key Escape\n"
                             "1 key a\n"
                             "1.5 shot " + shot.string() + "\n"
                             "1.5 ui " + tree.string() + "\n"
                             "2 quit\n");
  if (code == 3) GTEST_SKIP() << "SDL has no dummy video here";
  ASSERT_EQ(code, 0);
  ASSERT_EQ(g_seen.clicks.size(), 1u);
  // A step runs in the first frame that reaches its time, so game times are compared with 0.05 s
  // to spare, three frames at 60 a second.
  EXPECT_NEAR(g_seen.clicks[0], 0.5f, 0.05f);
  EXPECT_TRUE(g_seen.backKey);
  EXPECT_TRUE(g_seen.keyA);
  EXPECT_NEAR(g_seen.lastTime, 2.f, 0.05f);

  // Without a display the window is the canvas one to one.
  SDL_Surface* picture = IMG_Load(shot.string().c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_EQ(picture->w, 720);
  EXPECT_EQ(picture->h, 1280);
  SDL_FreeSurface(picture);
  const std::string json = Read(tree);
  EXPECT_NE(json.find("\"language\": \"en\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"scene\": \"ScriptScene\""), std::string::npos) << json;
  // The rect is left, top, width and height with y counted down, the same units a tap takes, so
  // numbers from the tree can go straight into a script.
  EXPECT_NE(json.find("{\"path\": \"ScriptCanvas/Button\", \"rect\": [100, 200, 200, 100], \"interactable\": true}"),
            std::string::npos)
      << json;
  // The search stops at the bracket of the extent, since its numbers depend on the font and are
  // not fixed here.
  EXPECT_NE(json.find("\"path\": \"ScriptCanvas/Button/Caption\", \"rect\": [100, 200, 200, 100], "
                      "\"text\": \"Press \\\"me\\\"\", \"language\": \"en\", \"extent\": ["),
            std::string::npos)
      << json;
}

// There is no quit step, so the loop itself has to stop once the last step is done. The time limit
// shows that it does so soon after 0.25 seconds.
TEST_F(WindowScriptRun, WithoutADisplayTheRunEndsWithTheScript) {
  const int code = RunScript("0.25 key a\n");
  if (code == 3) GTEST_SKIP() << "SDL has no dummy video here";
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(g_seen.keyA);
  EXPECT_LT(g_seen.lastTime, 0.5f);
}

// The mistake is in the second line, and the good tap before it must not run either: the script is
// read in full before the session starts.
TEST_F(WindowScriptRun, ABadLineStopsBeforeAnythingStarts) {
  EXPECT_EQ(RunScript("1 tap 10 10\n2 tab 10 10\n"), 2);
  // No session started: no data folder, no log.
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "data" / rb::sdl::GameSession::kLogFileName));
}

// The failed picture ends the run at once with code 1. A last game time under 1 second shows that
// it did not go on to the quit at 5.
TEST_F(WindowScriptRun, APictureThatCannotBeWrittenEndsTheRunWithAnError) {
  const int code = RunScript("0.1 shot " + (dataDir() / "no" / "such" / "x.png").string() + "\n5 quit\n");
  if (code == 3) GTEST_SKIP() << "SDL has no dummy video here";
  EXPECT_EQ(code, 1);
  EXPECT_LT(g_seen.lastTime, 1.f);
}

}  // namespace
