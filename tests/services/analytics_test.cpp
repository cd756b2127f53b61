/*
 * Checks the analytics log, which appends each accepted event as one JSON object on its own line
 * of a file in the data folder. Most tests send events through CustomEvent and then read the file
 * back from disk, while the two formatting tests call ToJsonLine directly. The cap and the on/off
 * switch are set through static calls and would outlive a test, so the fixture resets them before
 * and after each one. LibraryLine builds the same line with nlohmann::json and is the reference
 * for the byte-for-byte comparison.
 */
#include "services/analytics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/paths.hpp"

#include "support/world_fixture.hpp"

namespace rb {
namespace {

class AnalyticsTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Analytics::Reset();
  }
  void TearDown() override {
    // Runs before the base teardown, the reverse of SetUp. Tests that lower the cap or disable
    // events do not undo it themselves and rely on this call.
    Analytics::Reset();
    WorldFixture::TearDown();
  }

  // Parses strictly: a torn or blank line makes parse throw, which fails the test. A file that is
  // missing gives an empty vector, because getline fails at once on a stream that did not open.
  static std::vector<nlohmann::json> Lines(const std::filesystem::path& i_path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(i_path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
};

TEST_F(AnalyticsTest, AnEventIsOneJsonLineWithItsParameters) {
  ASSERT_TRUE(Analytics::CustomEvent("LevelUp", {{"level", 12}}));
  ASSERT_TRUE(Analytics::CustomEvent("Shop", {{"item", "ruby_20"}, {"price", 1.5}, {"first", true}}));
  const auto lines = Lines(Analytics::FilePath());
  // Has to be an ASSERT, since the checks below index lines[0] and lines[1].
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "LevelUp");
  EXPECT_EQ(lines[0]["params"]["level"], 12);
  EXPECT_TRUE(lines[0]["time"].is_string());
  EXPECT_EQ(lines[1]["params"]["item"], "ruby_20");
  EXPECT_EQ(lines[1]["params"]["price"], 1.5);
  EXPECT_EQ(lines[1]["params"]["first"], true);
  EXPECT_EQ(Analytics::FilePath().parent_path(), dataDir());
}

TEST_F(AnalyticsTest, TextsAreEscaped) {
  const std::string nasty = "a\"b\\c\nd\t}\x01 용사";
  // The same text serves as event name, parameter name and parameter value, so escaping is checked
  // in all three places.
  const std::string line = Analytics::ToJsonLine(nasty, {{nasty, nasty}}, "t");
  // A raw newline would split the event into two records for anyone reading line by line; escaped,
  // it is a backslash and an n.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const auto parsed = nlohmann::json::parse(line);
  EXPECT_EQ(parsed["event"], nasty);
  EXPECT_EQ(parsed["params"][nasty], nasty);

  // Bytes that are not UTF-8 never break the line.
  const auto broken = nlohmann::json::parse(Analytics::ToJsonLine("x\xff", {}, "t"));
  EXPECT_TRUE(broken["event"].is_string());
}

// The line as the library writes it: the file's form, which readers of the file rely on.
std::string LibraryLine(std::string_view i_name, std::span<const Analytics::Param> i_params, std::string_view i_time) {
  // ordered_json keeps the order of insertion. Plain json sorts its keys and would write event,
  // params, time instead of time, event, params.
  nlohmann::ordered_json line;
  line["time"] = std::string(i_time);
  line["event"] = std::string(i_name);
  // Made an object explicitly, so an event without parameters gives {} and not null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const Analytics::Param& p : i_params) {
    // Numbers and booleans keep their own type, so 12 is written as 12 and 2.0 as 2.0. A repeated
    // name overwrites the value in its first position: k=1, other=2, k=3 becomes
    // {"k":3,"other":2}.
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string_view>) {
            params[std::string(p.name)] = std::string(v);
          } else {
            params[std::string(p.name)] = v;
          }
        },
        p.value);
  }
  line["params"] = std::move(params);
  // Indent -1 keeps the object on one line, false leaves non-ASCII text as UTF-8, and replace puts
  // U+FFFD where bytes are not valid UTF-8; the default handler would throw there.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST_F(AnalyticsTest, LinesAreByteForByteWhatTheJsonLibraryWrites) {
  // The NUL is added as a char because a string literal would end at it. Text parameters are held
  // as string_view, so this string must outlive the cases that refer to it.
  const std::string controls = std::string("nul ") + '\0' + " \x01\x1f\x7f";
  struct Case {
    const char* what;
    std::string name;
    std::vector<Analytics::Param> params;
  };
  // The library writes NaN and infinity as null, and 0.1f shows its widened value
  // 0.10000000149011612. The smallest int64 is spelled as a subtraction because its positive
  // digits do not fit a signed literal.
  const std::vector<Case> cases = {
      {"an integer", "LevelUp", {{"level", 12}}},
      {"no parameters", "Start", {}},
      {"negative and large integers", "N", {{"a", int64_t{-9223372036854775807LL - 1}}, {"b", int64_t{1} << 62}}},
      {"doubles", "D", {{"half", 1.5}, {"whole", 2.0}, {"tiny", 1e-7}, {"huge", 1e300}, {"neg0", -0.0},
                        {"third", 1.0 / 3.0}, {"float", 0.1f}, {"big", 123456789012345678.0}}},
      {"not finite", "F", {{"nan", std::nan("")}, {"inf", HUGE_VAL}}},
      {"booleans and texts", "Shop", {{"item", "ruby_20"}, {"first", true}, {"again", false}, {"empty", ""}}},
      {"escapes", "a\"b\\c/d", {{"\b\f\n\r\t", "q\"\\\n"}}},
      {"control bytes", controls, {{controls, controls}}},
      {"non-ASCII", "용사 레벨", {{"이름", "돌깨기 ★ 😀"}, {"é", "ü"}}},
      {"broken UTF-8", "x\xff", {{"cut\xe3\x81", "over\xc0\xaflong"}, {"sur\xed\xa0\x80", "\xf4\x90\x80\x80"}}},
      {"a name twice", "Dup", {{"k", 1}, {"other", 2}, {"k", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Analytics::ToJsonLine(c.name, c.params, "2024-05-01T12:00:00Z"),
              LibraryLine(c.name, c.params, "2024-05-01T12:00:00Z"));
  }
}

TEST_F(AnalyticsTest, TheFileRotatesAtItsCapAndNeverGrowsPastTwiceIt) {
  Analytics::SetMaxBytes(1024);
  // Even with an empty time a line takes about 50 bytes, so 200 events write some 10,000 bytes.
  // Two files of 1024 cannot hold that, so rotation happens repeatedly and the oldest events are
  // lost.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(Analytics::CustomEvent("LevelUp", {{"level", i}}));
  const auto size = std::filesystem::file_size(Analytics::FilePath());
  // This overload of file_size throws when the file does not exist, so the line also proves that a
  // rotation took place.
  const auto rotated = std::filesystem::file_size(Analytics::RotatedFilePath());
  EXPECT_LE(size, 1024u);
  EXPECT_LE(rotated, 1024u);
  // The newest event is in the current file, whole.
  const auto lines = Lines(Analytics::FilePath());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["params"]["level"], 199);
  EXPECT_FALSE(Lines(Analytics::RotatedFilePath()).empty());
}

TEST_F(AnalyticsTest, AnEventLargerThanTheCapOrWhileDisabledIsDropped) {
  Analytics::SetMaxBytes(256);
  // The text alone is longer than the cap of 256. The temporary string lives until the end of the
  // full expression, long enough for the view that refers to it.
  EXPECT_FALSE(Analytics::CustomEvent("Big", {{"text", std::string(400, 'x')}}));
  Analytics::SetEnabled(false);
  EXPECT_FALSE(Analytics::CustomEvent("LevelUp", {{"level", 2}}));
  // A dropped event must not even create the file.
  EXPECT_FALSE(std::filesystem::exists(Analytics::FilePath()));
}

TEST_F(AnalyticsTest, EveryEventIsInTheFileWhenTheCallReturns) {
  ASSERT_TRUE(Analytics::CustomEvent("LevelUp", {{"level", 1}}));
  EXPECT_EQ(Lines(Analytics::FilePath()).size(), 1u);
  ASSERT_TRUE(Analytics::CustomEvent("LevelUp", {{"level", 2}}));
  EXPECT_EQ(Lines(Analytics::FilePath()).size(), 2u);
}

TEST_F(AnalyticsTest, AFileRemovedOrMovedAwayIsStartedAgain) {
  ASSERT_TRUE(Analytics::CustomEvent("LevelUp", {{"level", 1}}));
  // On POSIX systems a handle kept open would go on writing to the removed file without an error,
  // so the event would be lost although the call returned true.
  std::filesystem::remove(Analytics::FilePath());
  ASSERT_TRUE(Analytics::CustomEvent("LevelUp", {{"level", 2}}));
  auto lines = Lines(Analytics::FilePath());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["params"]["level"], 2);

  // After a rename an open handle follows the file to its new name. The last check, one line in
  // elsewhere.jsonl, shows that event 3 did not go there.
  std::filesystem::rename(Analytics::FilePath(), dataDir() / "elsewhere.jsonl");
  ASSERT_TRUE(Analytics::CustomEvent("LevelUp", {{"level", 3}}));
  lines = Lines(Analytics::FilePath());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["params"]["level"], 3);
  EXPECT_EQ(Lines(dataDir() / "elsewhere.jsonl").size(), 1u);
}

TEST_F(AnalyticsTest, EventsFollowTheDataFolder) {
  ASSERT_TRUE(Analytics::CustomEvent("LevelUp", {{"level", 1}}));
  // Taken before the switch, because FilePath() follows the data folder.
  const std::filesystem::path first = Analytics::FilePath();
  const std::filesystem::path other = dataDir() / "other";
  std::filesystem::create_directories(other);
  const std::filesystem::path before = engine::DataDir();
  engine::SetDataDir(other);
  ASSERT_TRUE(Analytics::CustomEvent("LevelUp", {{"level", 2}}));
  engine::SetDataDir(before);
  EXPECT_EQ(Lines(first).size(), 1u);
  EXPECT_EQ(Lines(other / Analytics::kFileName).size(), 1u);
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenDropsTheEventWithoutThrowing) {
  // A folder at this path makes opening the file fail. The second event checks that a failure
  // leaves nothing behind that would make the next call throw or succeed.
  std::filesystem::create_directories(Analytics::FilePath());  // a folder in its place
  EXPECT_FALSE(Analytics::CustomEvent("LevelUp", {{"level", 2}}));
  EXPECT_FALSE(Analytics::CustomEvent("LevelUp", {{"level", 3}}));
}

}  // namespace
}  // namespace rb
