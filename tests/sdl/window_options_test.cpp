#include "sdl/window_options.hpp"

#include <gtest/gtest.h>

namespace {

// The command line itself is tested with its parser (tests/app/command_line_test.cpp).

TEST(WindowOptions, DataFolderFromOptionThenEnvironmentThenUserFolder) {
  using rb::sdl::ResolveDataDir;
  EXPECT_EQ(ResolveDataDir("/opt", "/env", "/home/u"), "/opt");
  EXPECT_EQ(ResolveDataDir({}, "/env", "/home/u"), "/env");
  EXPECT_EQ(ResolveDataDir({}, "", "/home/u"), "/home/u");
  EXPECT_EQ(ResolveDataDir({}, nullptr, "/home/u"), "/home/u");
}

TEST(WindowOptions, DefaultsOpenTheTitleInAWindow) {
  const rb::sdl::WindowOptions o;
  EXPECT_EQ(o.scene, "Title");
  EXPECT_FALSE(o.screenshot());
  EXPECT_EQ(o.debris, -1);  // the saved setting
}

}  // namespace
