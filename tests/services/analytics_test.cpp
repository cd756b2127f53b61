#include "services/analytics.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
    Analytics::Reset();
    WorldFixture::TearDown();
  }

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
  const std::string line = Analytics::ToJsonLine(nasty, {{nasty, nasty}}, "t");
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const auto parsed = nlohmann::json::parse(line);
  EXPECT_EQ(parsed["event"], nasty);
  EXPECT_EQ(parsed["params"][nasty], nasty);

  // Bytes that are not UTF-8 never break the line.
  const auto broken = nlohmann::json::parse(Analytics::ToJsonLine("x\xff", {}, "t"));
  EXPECT_TRUE(broken["event"].is_string());
}

TEST_F(AnalyticsTest, TheFileRotatesAtItsCapAndNeverGrowsPastTwiceIt) {
  Analytics::SetMaxBytes(1024);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(Analytics::CustomEvent("LevelUp", {{"level", i}}));
  const auto size = std::filesystem::file_size(Analytics::FilePath());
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
  EXPECT_FALSE(Analytics::CustomEvent("Big", {{"text", std::string(400, 'x')}}));
  Analytics::SetEnabled(false);
  EXPECT_FALSE(Analytics::CustomEvent("LevelUp", {{"level", 2}}));
  EXPECT_FALSE(std::filesystem::exists(Analytics::FilePath()));
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenDropsTheEventWithoutThrowing) {
  std::filesystem::create_directories(Analytics::FilePath());  // a folder in its place
  EXPECT_FALSE(Analytics::CustomEvent("LevelUp", {{"level", 2}}));
  EXPECT_FALSE(Analytics::CustomEvent("LevelUp", {{"level", 3}}));
}

}  // namespace
}  // namespace rb
