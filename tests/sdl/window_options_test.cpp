#include "sdl/window_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rb::sdl::ParseWindowArgs;
using rb::sdl::WindowArgs;

WindowArgs Parse(std::vector<std::string_view> i_args) { return ParseWindowArgs(i_args); }

TEST(WindowOptions, NoOptionsOpenTheTitleInAWindow) {
  const WindowArgs a = Parse({});
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a.options.scene, "Title");
  EXPECT_FALSE(a.options.screenshot());
  EXPECT_EQ(a.options.width, 0);
  EXPECT_FALSE(a.options.seed.has_value());
}

TEST(WindowOptions, ScreenshotCommandLine) {
  const WindowArgs a = Parse({"--screenshot", "out/title.png", "--after", "2.5", "--scene", "Game10", "--size",
                              "360x640", "--lang", "ko", "--seed", "7", "--data-dir", "/tmp/rb"});
  ASSERT_TRUE(a.ok()) << a.error;
  EXPECT_TRUE(a.options.screenshot());
  EXPECT_EQ(a.options.screenshotFile, "out/title.png");
  EXPECT_FLOAT_EQ(a.options.afterSeconds, 2.5f);
  EXPECT_EQ(a.options.scene, "Game10");
  EXPECT_EQ(a.options.width, 360);
  EXPECT_EQ(a.options.height, 640);
  EXPECT_EQ(a.options.language, "ko");
  EXPECT_EQ(a.options.seed, 7u);
  EXPECT_EQ(a.options.dataDir, "/tmp/rb");
}

TEST(WindowOptions, UnattendedRuns) {
  const WindowArgs a = Parse({"--taps", "5", "--debris", "3", "--stats"});
  ASSERT_TRUE(a.ok()) << a.error;
  EXPECT_FLOAT_EQ(a.options.taps, 5.f);
  EXPECT_EQ(a.options.debris, 3);
  EXPECT_TRUE(a.options.stats);
  EXPECT_EQ(Parse({}).options.debris, -1);  // the saved setting
}

TEST(WindowOptions, FlagsWithoutValues) {
  const WindowArgs a = Parse({"--fullscreen", "--software", "--help"});
  ASSERT_TRUE(a.ok());
  EXPECT_TRUE(a.options.fullscreen);
  EXPECT_TRUE(a.options.softwareRenderer);
  EXPECT_TRUE(a.options.help);
}

struct BadCase {
  std::vector<std::string_view> args;
  std::string fragment;  // the message names what is wrong
};

class WindowOptionsBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(WindowOptionsBad, SaysWhatIsWrong) {
  const WindowArgs a = Parse(GetParam().args);
  EXPECT_FALSE(a.ok());
  EXPECT_NE(a.error.find(GetParam().fragment), std::string::npos) << a.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowOptionsBad,
    ::testing::Values(BadCase{{"--lang", "fr"}, "ko or en"}, BadCase{{"--lang"}, "needs a value"},
                      BadCase{{"--scene", "--fullscreen"}, "needs a value"},
                      BadCase{{"--screenshot", "a.png", "--after", "-1"}, "--after"},
                      BadCase{{"--screenshot", "a.png", "--after", "soon"}, "--after"},
                      BadCase{{"--screenshot", "a.png", "--after", "1e9"}, "--after"},
                      BadCase{{"--after", "1"}, "only goes with --screenshot"},
                      BadCase{{"--size", "720"}, "WIDTHxHEIGHT"}, BadCase{{"--size", "10x10"}, "WIDTHxHEIGHT"},
                      BadCase{{"--size", "720x1280x3"}, "WIDTHxHEIGHT"}, BadCase{{"--seed", "-3"}, "--seed"},
                      BadCase{{"--seed", "99999999999"}, "--seed"}, BadCase{{"--taps", "100"}, "--taps"},
                      BadCase{{"--debris", "4"}, "--debris"}, BadCase{{"--debris", "-1"}, "--debris takes"},
                      BadCase{{"--bogus"}, "unknown option \"--bogus\""}));

TEST(WindowOptions, DataFolderFromOptionThenEnvironmentThenUserFolder) {
  using rb::sdl::ResolveDataDir;
  EXPECT_EQ(ResolveDataDir("/opt", "/env", "/home/u"), "/opt");
  EXPECT_EQ(ResolveDataDir({}, "/env", "/home/u"), "/env");
  EXPECT_EQ(ResolveDataDir({}, "", "/home/u"), "/home/u");
  EXPECT_EQ(ResolveDataDir({}, nullptr, "/home/u"), "/home/u");
}

TEST(WindowOptions, MainStyleArgumentsSkipTheProgramName) {
  const char* argv[] = {"rockbreaker", "--scene", "Intro"};
  const WindowArgs a = ParseWindowArgs(3, argv);
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a.options.scene, "Intro");
}

}  // namespace
