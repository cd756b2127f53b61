/*
 * Exercises the debug console both as a store of log entries and as a panel opened by a long
 * press, a key or a shake. The fixture builds one console, empties it and steps once. Tests then
 * feed it entries, directly or through the engine's log, and read the stored list or the built
 * text, or they step frames and look at the panel. The panel's active state and the visible flag
 * are separate, and the text widget is rebuilt in a step only while the console is visible.
 */
#include "ui/ui_debug_console.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "ui/popup_fixture.hpp"

namespace rb {
namespace {

class UIDebugConsoleTest : public uitest::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    console = UIDebugConsole::Build(false);
    ASSERT_NE(console, nullptr);
    // Anything logged during set-up is dropped here, so the tests can count entries from zero.
    console->Clear();
    Step();
  }

  // Holds the pointer down for frames of the given lengths, then lifts it.
  void Press(std::initializer_list<float> i_frames) {
    engine::Input::SetPointerDown({360.f, 640.f});
    for (float dt : i_frames) Step(dt);
    engine::Input::SetPointerUp({360.f, 640.f});
    // One more short frame lets the console see the release before another press begins.
    Step(0.01f);
  }
  // Every entry gets the same trace and type, so only the message tells two entries apart.
  void Add(std::initializer_list<const char*> i_messages) {
    for (const char* m : i_messages) console->HandleLog(m, "at somewhere", engine::LogType::LOG);
  }

  UIDebugConsole* console = nullptr;
};

TEST_F(UIDebugConsoleTest, CollapseHidesOnlyARepeatOfThePreviousMessage) {
  Add({"A", "A", "B", "A"});
  int lines = 0;
  EXPECT_EQ(console->BuildText(lines), "LOG : A\nLOG : A\nLOG : B\nLOG : A\n");
  EXPECT_EQ(lines, 4);
  // Collapse applies when the text is built: the same four entries now give three lines. The last
  // A stays because B stands right before it.
  console->ToggleCollapse();
  EXPECT_EQ(console->BuildText(lines), "LOG : A\nLOG : B\nLOG : A\n");
  EXPECT_EQ(lines, 3);
}

TEST_F(UIDebugConsoleTest, StackTracesAddALineEach) {
  Add({"A", "B"});
  console->ToggleViewStackTrace();
  // The count is of text lines, not entries: two entries with a trace each make four.
  int lines = 0;
  EXPECT_EQ(console->BuildText(lines), "LOG : A\nat somewhere\nLOG : B\nat somewhere\n");
  EXPECT_EQ(lines, 4);
}

TEST_F(UIDebugConsoleTest, RestrictedListDropsTheOldest) {
  console->restrictLogCount = true;
  console->maxLogs = 1000;
  // The messages run from m0 to m1000, one more than the limit, so just m0 is dropped.
  for (int i = 0; i < 1001; ++i) console->HandleLog("m" + std::to_string(i), {}, engine::LogType::LOG);
  ASSERT_EQ(console->Logs().size(), 1000u);
  EXPECT_EQ(console->Logs().front().message, "m1");
  EXPECT_EQ(console->Logs().back().message, "m1000");

  // With the restriction off, maxLogs no longer applies and the list grows to 1001.
  console->restrictLogCount = false;
  console->HandleLog("more", {}, engine::LogType::LOG);
  EXPECT_EQ(console->Logs().size(), 1001u);
}

// The texts live in the console's own blocks: entries kept across many dropped ones (and
// the blocks' compaction) still read what was logged.
TEST_F(UIDebugConsoleTest, KeptEntriesReadTheirTextsAfterManyWereDropped) {
  console->restrictLogCount = true;
  console->maxLogs = 3;
  // The long filler brings the 500 messages to about half a million characters, while only three
  // entries are kept at a time.
  const std::string filler(1000, 'x');
  for (int i = 0; i < 500; ++i) {
    console->HandleLog("line " + std::to_string(i) + " " + filler, "trace " + std::to_string(i),
                       engine::LogType::LOG);
  }
  ASSERT_EQ(console->Logs().size(), 3u);
  for (int k = 0; k < 3; ++k) {
    // Of the entries 0 to 499 the last three remain, so k = 0 is number 497, the oldest.
    const int i = 497 + k;
    EXPECT_EQ(console->Logs()[static_cast<std::size_t>(k)].message, "line " + std::to_string(i) + " " + filler);
    EXPECT_EQ(console->Logs()[static_cast<std::size_t>(k)].stackTrace, "trace " + std::to_string(i));
  }
  console->Clear();
  console->HandleLog("after clear", {}, engine::LogType::ERROR);
  ASSERT_EQ(console->Logs().size(), 1u);
  EXPECT_EQ(console->Logs()[0].message, "after clear");
  EXPECT_TRUE(console->Logs()[0].stackTrace.empty());
}

TEST_F(UIDebugConsoleTest, HearsTheLogWhileEnabled) {
  // This goes through the engine's log and not through HandleLog, so it arrives only if the
  // console is subscribed.
  engine::LogWarning("disk nearly full");
  ASSERT_FALSE(console->Logs().empty());
  EXPECT_EQ(console->Logs().back().message, "disk nearly full");
  EXPECT_EQ(console->Logs().back().type, engine::LogType::WARNING);

  console->SetEnabled(false);
  Step();
  // The count is taken after the step, so only the line logged below can change it.
  const std::size_t count = console->Logs().size();
  engine::Log("while disabled");
  EXPECT_EQ(console->Logs().size(), count);
}

TEST_F(UIDebugConsoleTest, LongPressOpensTheConsole) {
  Press({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.4f});  // 2.9 s
  EXPECT_FALSE(console->IsPanelShown());
  EXPECT_FALSE(console->visible);

  // Half a second is exact in a float, so the six frames add up to exactly 3 s with no rounding
  // error near the threshold.
  Press({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});  // 3 s
  EXPECT_TRUE(console->IsPanelShown());
  EXPECT_TRUE(console->visible);

  // Open, one second is enough to keep it open and following.
  Press({0.5f, 0.5f});
  EXPECT_TRUE(console->IsPanelShown());
  EXPECT_TRUE(console->visible);
}

TEST_F(UIDebugConsoleTest, ShortTapsNeverOpenIt) {
  // The ten rounds last 5 s together, longer than a long press, so the console would open if time
  // were added up across taps.
  for (int i = 0; i < 10; ++i) {
    engine::Input::Tap({360.f, 640.f});
    Step(0.5f);
  }
  EXPECT_FALSE(console->IsPanelShown());
}

TEST_F(UIDebugConsoleTest, ConsoleKeyShowsAndHidesThePanel) {
  engine::Input::SetKeyDown(engine::Key::BACKSPACE);
  Step();
  // The key is released so that the next SetKeyDown counts as a new press.
  engine::Input::SetKeyUp(engine::Key::BACKSPACE);
  EXPECT_TRUE(console->IsPanelShown());
  EXPECT_TRUE(console->visible);

  engine::Input::SetKeyDown(engine::Key::BACKSPACE);
  Step();
  engine::Input::SetKeyUp(engine::Key::BACKSPACE);
  EXPECT_FALSE(console->IsPanelShown());
  EXPECT_FALSE(console->visible);
}

TEST_F(UIDebugConsoleTest, TextFollowsOnlyWhileVisible) {
  Add({"first"});
  Step();
  EXPECT_EQ(console->_text->text(), "") << "hidden: no rebuild";

  // Both are set by hand because a step clears the visible flag when the panel is inactive.
  console->visible = true;
  console->_objPanelDebug->SetActive(true);
  Step();
  EXPECT_EQ(console->_text->text(), "LOG : first\n");
  EXPECT_FLOAT_EQ(console->_rtContent->rect().sizeDelta.x, 610.f);
  EXPECT_FLOAT_EQ(console->_rtContent->rect().sizeDelta.y, 20.f);

  // Each line takes 20 units of height, so three lines make the content 60 high.
  Add({"second", "third"});
  Step();
  EXPECT_FLOAT_EQ(console->_rtContent->rect().sizeDelta.y, 60.f);
  console->Clear();
  Step();
  EXPECT_EQ(console->_text->text(), "");
}

TEST_F(UIDebugConsoleTest, ClosingThePanelStopsFollowing) {
  console->visible = true;
  console->_objPanelDebug->SetActive(true);
  Step();
  console->_objPanelDebug->SetActive(false);  // its close button
  Step();
  EXPECT_FALSE(console->visible);
  Add({"later"});
  Step();
  // The new entry asked for a rebuild, and the request stays pending because a console that is not
  // visible does not serve it.
  EXPECT_TRUE(console->_isRefresh);
}

TEST_F(UIDebugConsoleTest, ShakeSetsVisibleWhereTheDeviceReportsOne) {
  console->shakeToOpen = true;
  // The shake sets only the visible flag, and a step would clear that again if the panel were
  // inactive.
  console->_objPanelDebug->SetActive(true);
  console->_acceleration = [] { return engine::Vec3{1.f, 1.f, 0.5f}; };  // 2.25 g²
  Step();
  EXPECT_FALSE(console->visible);
  // The squared length is compared: 1 + 1 + 0.25 = 2.25 is too weak, while 2.25 + 1 = 3.25 is
  // enough.
  console->_acceleration = [] { return engine::Vec3{1.5f, 1.f, 0.f}; };  // 3.25 g²
  Step();
  EXPECT_TRUE(console->visible);
}

TEST_F(UIDebugConsoleTest, ConsoleIsKeptAcrossScenes) {
  EXPECT_NE(engine::World::Find("DebugConsoleCanvas"), nullptr);
  // The scene's builder creates nothing, so a canvas found after the load must have survived from
  // before.
  engine::SceneManager::Register("ConsoleTestEmpty", [](engine::World&) {});
  engine::SceneManager::LoadScene("ConsoleTestEmpty");
  Step();
  Step();
  EXPECT_NE(engine::World::Find("DebugConsoleCanvas"), nullptr);
}

}  // namespace
}  // namespace rb
