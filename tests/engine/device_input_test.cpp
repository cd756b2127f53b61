/*
 * Plays the part of the platform: tests set device and input state through static setters and
 * check what the engine then reports. That state is shared by the whole process, so what a test
 * sets stays until a frame step, a reset or another setter changes it. The last two tests use no
 * world; they check the registry of static resets and the temporary directory helper.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/static_resets.hpp"
#include "support/world_fixture.hpp"

using engine::Device;
using engine::Input;
using engine::Key;

namespace {

class DeviceInputTest : public rbtest::WorldFixture {};

TEST_F(DeviceInputTest, FakeDefaults) {
  EXPECT_LT(Device::batteryLevel(), 0.f);
  EXPECT_FALSE(Device::backKeyDown());
  EXPECT_EQ(Device::networkReachability(), engine::NetworkReachability::VIA_LOCAL_AREA);
  EXPECT_EQ(Device::applicationVersion(), "1.0.0");
  EXPECT_EQ(Device::systemLanguage(), "en");
  EXPECT_EQ(Device::screenWidth(), 720);
  EXPECT_EQ(Device::screenHeight(), 1280);
  EXPECT_FALSE(Device::quitRequested());
}

TEST_F(DeviceInputTest, OpenURLGoesThroughTheHandlerAndIsRecorded) {
  std::string opened;
  Device::SetOpenURLHandler([&](const std::string& i_url) { opened = i_url; });
  Device::OpenURL("https://example.com/game");
  EXPECT_EQ(opened, "https://example.com/game");
  EXPECT_EQ(Device::lastOpenedURL(), "https://example.com/game");
  // The reset drops the handler, so the second call leaves `opened` at the first address.
  Device::ResetFake();
  Device::OpenURL("x");  // no handler: only recorded
  EXPECT_EQ(opened, "https://example.com/game");
}

TEST_F(DeviceInputTest, PerFrameFlagsLastOneFrame) {
  Device::SetBackKeyDown(true);
  Input::SetPointerDown({100, 200});
  Input::SetKeyDown(Key::ESCAPE);
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_TRUE(Input::GetKeyDown(Key::ESCAPE));
  // The step ends the frame: the "down" edges go, while the held states stay until a release is
  // reported.
  Step();
  EXPECT_FALSE(Device::backKeyDown());
  EXPECT_FALSE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_FALSE(Input::GetKeyDown(Key::ESCAPE));
  EXPECT_TRUE(Input::GetKey(Key::ESCAPE));
  Input::SetPointerUp({110, 210});
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_EQ(Input::pointerPosition(), (engine::Vec2{110, 210}));
  // A tap is a press and a release in one frame, so both edges show together.
  Input::Tap({5, 5});
  EXPECT_TRUE(Input::pointerDown() && Input::pointerUp());
}

TEST(StaticResets, RunAllRunsEveryRegisteredReset) {
  static int value = 0;
  // Being static, the registration happens once per process even if the test is repeated; the
  // lambda captures nothing because `value` is static too.
  static const bool registered = engine::StaticResets::Register([] { value = 0; });
  EXPECT_TRUE(registered);
  value = 5;
  engine::StaticResets::RunAll();
  EXPECT_EQ(value, 0);
}

TEST(TempDir, IsFreshAndRemovedAfterwards) {
  // Copied out of the block, since the directory's owner is gone by the time the path is checked.
  std::filesystem::path kept;
  {
    rbtest::TempDir a;
    rbtest::TempDir b;
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(std::filesystem::is_directory(a.path()));
    EXPECT_TRUE(std::filesystem::is_empty(a.path()));
    kept = a.path();
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
