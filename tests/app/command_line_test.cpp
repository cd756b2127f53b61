/*
 * Turns lists of arguments into a run mode with its options, or into one line of error, and checks
 * both outcomes. Accepted lines are read through Window() or Headless(), which give the options of
 * that kind of run from the same parsed line. Two table-driven suites cover the rest: one pairs
 * arguments with the mode they pick, the other pairs refused arguments with a piece of the
 * message. Whether an option is allowed, and its range, can depend on the mode, so many refused
 * lines carry valid options just to reach the check they are about.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using rb::CommandLineResult;
using rb::RunMode;

// Taking a vector lets a test pass a plain braced list. The views point at string literals, so
// they stay valid however long the result is kept.
CommandLineResult Parse(const std::vector<std::string_view>& i_args) { return rb::ParseCommandLine(i_args); }

TEST(CommandLine, NoOptionsOpenTheTitleInAWindow) {
  // Empty braces make an empty vector. The program's own name is not part of the list: in the
  // other tests the first element is already an option.
  const CommandLineResult r = Parse({});
  // An ASSERT, so that the options of a refused line are never looked at; the parser's own message
  // explains the failure.
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.line.mode, RunMode::WINDOW);
  const rb::sdl::WindowOptions w = r.line.Window();
  EXPECT_EQ(w.scene, "Title");
  EXPECT_FALSE(w.screenshot());
  EXPECT_EQ(w.width, 0);
  // -1 lies outside the 0 to 3 that --debris accepts, so "not given" stays distinct from a wanted
  // 0.
  EXPECT_EQ(w.debris, -1);
  EXPECT_FLOAT_EQ(w.taps, 0.f);
  EXPECT_FALSE(w.seed.has_value());
}

TEST(CommandLine, HeadlessRun) {
  // The seed is 2^32 - 1, the largest one accepted; the refusal table holds the next number up.
  const CommandLineResult r = Parse({"--headless", "--seconds", "3600", "--taps", "5", "--bot", "greedy",
                                     "--seed", "4294967295", "--data-dir", "/tmp/rb", "--lang", "ko", "--trace", "run.csv"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.line.mode, RunMode::HEADLESS);
  const rb::HeadlessOptions h = r.line.Headless();
  EXPECT_DOUBLE_EQ(h.seconds, 3600.0);
  EXPECT_DOUBLE_EQ(h.taps, 5.0);
  EXPECT_TRUE(h.greedyBot);
  // An optional equals a plain number only when it holds one, so this also proves that the seed
  // was set.
  EXPECT_EQ(h.seed, 4294967295u);
  EXPECT_EQ(h.dataDir, "/tmp/rb");
  EXPECT_EQ(h.language, "ko");
  EXPECT_EQ(h.traceFile, "run.csv");
}

TEST(CommandLine, HeadlessDefaults) {
  // The value option stands before --headless here: what an option goes with is judged on the
  // whole line, not on what came before it.
  const CommandLineResult r = Parse({"--seconds", "0.5", "--headless"});
  ASSERT_TRUE(r.ok()) << r.error;
  const rb::HeadlessOptions h = r.line.Headless();
  EXPECT_DOUBLE_EQ(h.seconds, 0.5);
  // The default depends on the mode: a headless run taps 5, while a window opened without options
  // has 0.
  EXPECT_DOUBLE_EQ(h.taps, 5.0);
  EXPECT_FALSE(h.greedyBot);
  EXPECT_FALSE(h.seed.has_value());
  EXPECT_TRUE(h.dataDir.empty());  // the runner picks ROCKBREAKER_DATA or ./rockbreaker-data
  EXPECT_TRUE(h.language.empty());
}

TEST(CommandLine, ScreenshotRun) {
  // "+3" shows that a leading plus is fine for --taps, though --size refuses one and a lone "+" is
  // no seed.
  const CommandLineResult r =
      Parse({"--screenshot", "out/title.png", "--after", "2.5", "--scene", "Game10", "--size", "360x640",
             "--lang", "ko", "--seed", "7", "--data-dir", "/tmp/rb", "--taps", "+3", "--assets", "/a"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.line.mode, RunMode::SCREENSHOT);
  // A screenshot has a mode of its own but shares the window's options; the file name and the
  // delay are what it adds.
  const rb::sdl::WindowOptions w = r.line.Window();
  EXPECT_EQ(w.screenshotFile, "out/title.png");
  EXPECT_FLOAT_EQ(w.afterSeconds, 2.5f);
  EXPECT_EQ(w.scene, "Game10");
  EXPECT_EQ(w.width, 360);
  EXPECT_EQ(w.height, 640);
  EXPECT_EQ(w.language, "ko");
  EXPECT_EQ(w.seed, 7u);
  EXPECT_EQ(w.dataDir, "/tmp/rb");
  EXPECT_FLOAT_EQ(w.taps, 3.f);
  EXPECT_EQ(w.assetDir, "/a");
}

TEST(CommandLine, WindowFlags) {
  // 3 pieces of debris and 30 taps are the upper ends of their ranges in a window: 4 and 31 are
  // refused below. --script passes here because the mode is WINDOW; with --screenshot it is an
  // error.
  const CommandLineResult r =
      Parse({"--fullscreen", "--software", "--stats", "--debris", "3", "--taps", "30", "--script", "s.txt"});
  ASSERT_TRUE(r.ok()) << r.error;
  const rb::sdl::WindowOptions w = r.line.Window();
  EXPECT_TRUE(w.fullscreen);
  EXPECT_TRUE(w.softwareRenderer);
  EXPECT_TRUE(w.stats);
  EXPECT_EQ(w.debris, 3);
  EXPECT_FLOAT_EQ(w.taps, 30.f);
  EXPECT_EQ(w.scriptFile, "s.txt");
}

// One accepted line and the mode it must pick. The options' values are not looked at in this
// suite.
struct ModeCase {
  std::vector<std::string_view> args;
  RunMode mode;
};

class CommandLineModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CommandLineModes, PickTheMode) {
  const CommandLineResult r = Parse(GetParam().args);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.line.mode, GetParam().mode);
}

// --scene picks no mode by itself, so that line stays a plain window. --bogus is an error when
// alone, which is why it is the one paired with --help. The import line also shows that --data-dir
// may go with a save transfer.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineModes,
                         ::testing::Values(ModeCase{{"--help"}, RunMode::HELP},
                                           ModeCase{{"-h"}, RunMode::HELP},
                                           // Help wins over whatever else is on the line.
                                           ModeCase{{"--bogus", "--help"}, RunMode::HELP},
                                           ModeCase{{"--has-window"}, RunMode::HAS_WINDOW},
                                           ModeCase{{"--sound-test"}, RunMode::SOUND_TEST},
                                           ModeCase{{"--write-sounds", "out"}, RunMode::WRITE_SOUNDS},
                                           ModeCase{{"--export-save", "g.rbsave"}, RunMode::EXPORT_SAVE},
                                           ModeCase{{"--import-save", "g.rbsave", "--data-dir", "d"},
                                                    RunMode::IMPORT_SAVE},
                                           ModeCase{{"--scene", "Intro"}, RunMode::WINDOW}));

// One line that must be refused. A short message such as "--seconds takes" is enough to tell a bad
// value from a missing one, which reads "needs a value"; the longer ones pin the stated range too.
struct BadCase {
  std::vector<std::string_view> args;
  std::string message;  // a part of the one error line: it names the option
};

class CommandLineRefuses : public ::testing::TestWithParam<BadCase> {};

// Each case is searched for its piece of text, so wording around it may change freely. The whole
// error is printed when the piece is absent.
TEST_P(CommandLineRefuses, WithOneLineNamingTheOption) {
  const CommandLineResult r = Parse(GetParam().args);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
}

// Numbers are plain decimals with digits on both sides of any point. The C library's strtod would
// read 0x10, " 5", 1e3, 5., .5, inf and nan, so a parser built on it alone would let these
// through. 4294967296 is 2^32, which would wrap to seed 0 in 32 bits, and the 23-digit seed
// overflows 64 bits as well. The --taps limit follows the mode: 61 is too many headless, 31 in a
// window. 0x2D0 is 720 in hexadecimal, so that size fails for its notation, not its value.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CommandLineRefuses,
    ::testing::Values(
        BadCase{{"--headless", "--seconds", "0x10"}, "--seconds takes a number above 0"},
        BadCase{{"--headless", "--seconds", " 5"}, "--seconds takes"},
        BadCase{{"--headless", "--seconds", "5 "}, "--seconds takes"},
        BadCase{{"--headless", "--seconds", "1e3"}, "--seconds takes"},
        BadCase{{"--headless", "--seconds", "5."}, "--seconds takes"},
        BadCase{{"--headless", "--seconds", ".5"}, "--seconds takes"},
        BadCase{{"--headless", "--seconds", "inf"}, "--seconds takes"},
        BadCase{{"--headless", "--seconds", "nan"}, "--seconds takes"},
        BadCase{{"--headless", "--seconds", "0"}, "above 0"},
        BadCase{{"--headless", "--seconds", "31536001"}, "--seconds takes"},
        BadCase{{"--headless", "--seconds", "5", "--taps", "61"}, "--taps takes"},
        BadCase{{"--headless", "--seconds", "5", "--taps", "-1"}, "--taps takes"},
        BadCase{{"--seed", "0x10"}, "--seed takes a whole number from 0 to 4294967295"},
        BadCase{{"--seed", "1.5"}, "--seed takes"}, BadCase{{"--seed", "-3"}, "--seed takes"},
        BadCase{{"--seed", "4294967296"}, "--seed takes"},
        BadCase{{"--seed", "99999999999999999999999"}, "--seed takes"},
        BadCase{{"--seed", "+"}, "--seed takes"}, BadCase{{"--seed", "1e3"}, "--seed takes"},
        BadCase{{"--debris", "4"}, "--debris takes"}, BadCase{{"--debris", "-1"}, "--debris takes"},
        BadCase{{"--screenshot", "a.png", "--after", "-1"}, "--after takes"},
        BadCase{{"--screenshot", "a.png", "--after", "soon"}, "--after takes"},
        BadCase{{"--screenshot", "a.png", "--after", "86401"}, "--after takes"},
        BadCase{{"--taps", "31"}, "--taps takes a number from 0 to 30 in a window"},
        BadCase{{"--size", "720"}, "WIDTHxHEIGHT"}, BadCase{{"--size", "10x10"}, "WIDTHxHEIGHT"},
        BadCase{{"--size", "720x1280x3"}, "WIDTHxHEIGHT"}, BadCase{{"--size", "+720x1280"}, "WIDTHxHEIGHT"},
        BadCase{{"--size", "0x2D0x1280"}, "WIDTHxHEIGHT"}));

// A value is missing when the list ends, when it is an empty string, or when the next argument is
// another option such as --seconds. A single dash is different: "-1" after --taps is taken as the
// value and refused for its range, as the table above expects.
INSTANTIATE_TEST_SUITE_P(
    Values, CommandLineRefuses,
    ::testing::Values(BadCase{{"--headless", "--data-dir", "--seconds", "5"}, "--data-dir needs a value"},
                      BadCase{{"--data-dir", "--headless", "--seconds", "5"}, "--data-dir needs a value"},
                      BadCase{{"--headless", "--seconds"}, "--seconds needs a value"},
                      BadCase{{"--headless", "--seconds", ""}, "--seconds needs a value"},
                      BadCase{{"--scene", ""}, "--scene needs a value"},
                      BadCase{{"--scene", "--fullscreen"}, "--scene needs a value"},
                      BadCase{{"--lang"}, "--lang needs a value"},
                      BadCase{{"--lang", "fr"}, "--lang takes ko or en"},
                      BadCase{{"--headless", "--seconds", "5", "--bot", "smart"},
                              "--bot takes greedy or none"},
                      BadCase{{"--write-sounds"}, "--write-sounds needs a value"}));

// These lines break rules between options: repeats, unknown names, and options that do not fit the
// mode or each other. The order of checks shows in "--headless --screenshot a.png", which also
// lacks --seconds yet must report the clash. In the escaped cases a newline is byte 10, shown as
// \x0A, and a tab is byte 9, shown as \x09; the doubled backslashes in the literals stand for a
// single one in the message.
INSTANTIATE_TEST_SUITE_P(
    Structure, CommandLineRefuses,
    ::testing::Values(
        BadCase{{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        BadCase{{"--headless", "--headless", "--seconds", "5"}, "--headless is given twice"},
        BadCase{{"--bogus"}, "unknown option \"--bogus\""}, BadCase{{"-x"}, "unknown option \"-x\""},
        BadCase{{"game10"}, "unexpected argument \"game10\""},
        // Control bytes are shown escaped: the error stays one line.
        BadCase{{"--bad\nline"}, "unknown option \"--bad\\x0Aline\""},
        BadCase{{"--seed", "1\t"}, "not \"1\\x09\""}, BadCase{{"--headless"}, "needs --seconds"},
        BadCase{{"--headless", "--seconds", "5", "--size", "360x640"}, "--size only goes with"},
        BadCase{{"--bot", "greedy"}, "--bot only goes with --headless"},
        BadCase{{"--seconds", "5"}, "--seconds only goes with --headless"},
        BadCase{{"--after", "1"}, "--after only goes with --screenshot"},
        BadCase{{"--screenshot", "a.png", "--script", "s.txt"}, "--script only goes with a window"},
        BadCase{{"--sound-test", "--seed", "1"}, "--seed only goes with"},
        BadCase{{"--headless", "--screenshot", "a.png"}, "--headless and --screenshot do not go together"},
        BadCase{{"--sound-test", "--write-sounds", "x"}, "do not go together"},
        BadCase{{"--export-save", "--data-dir", "d"}, "--export-save needs a value"},
        BadCase{{"--import-save", "a", "--seed", "1"}, "--seed only goes with"},
        BadCase{{"--export-save", "a", "--import-save", "b"}, "do not go together"}));

// The list is written by hand, so a new option is checked only once it is added here. Name and
// placeholder are searched as one string, so the help must keep them a single space apart.
TEST(CommandLine, HelpListsEveryOption) {
  const std::string help = rb::CommandLineHelp();
  for (std::string_view option :
       {"--headless",     "--screenshot FILE", "--sound-test",      "--write-sounds DIR", "--has-window",
        "--help",         "--seconds N",       "--bot greedy|none", "--taps R",           "--seed S",
        "--data-dir DIR", "--lang ko|en",      "--scene NAME",      "--after SECONDS",    "--size WxH",
        "--fullscreen",   "--software",        "--assets DIR",      "--debris 0..3",      "--stats",
        "--export-save FILE", "--import-save FILE", "--script FILE"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_NE(help.find("[headless]"), std::string::npos) << help;
}

}  // namespace
