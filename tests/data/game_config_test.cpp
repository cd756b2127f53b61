/*
 * Checks the shared game configuration: its shipped values, the grade colour lookup and the
 * loading of JSON text over the current fields. A bad field is skipped with a warning while the
 * load still succeeds, whereas broken text fails with an error. Some tests change the shared
 * instance, yet the others expect shipped values, so they depend on a fresh instance per test.
 */
#include "data/game_config.hpp"

#include <gtest/gtest.h>

#include "data_fixture.hpp"
#include "engine/log.hpp"

namespace {

using GameConfigTest = rbtest::DataTest;

TEST_F(GameConfigTest, LoadsTheShippedAssetOnce) {
  engine::LogCapture capture;
  const rb::GameConfig& config = rb::GameConfig::Instance();
  // A second access must not create or log anything again, which is why exactly one LOG line is
  // expected.
  rb::GameConfig::Instance().CheckInstance();
  EXPECT_EQ(capture.Count(engine::LogType::LOG), 1u);
  EXPECT_TRUE(capture.Contains("GameConfig : Create Instance"));
  EXPECT_EQ(capture.Count(engine::LogType::ERROR), 0u);
  EXPECT_FLOAT_EQ(config._goldSaveTime, 5.f);
  // Six distinct grade colours.
  for (int a = 0; a < rb::GameConfig::kGradeCount; ++a) {
    // Starting at a + 1 compares each pair once, 15 pairs for six grades.
    for (int b = a + 1; b < rb::GameConfig::kGradeCount; ++b) {
      EXPECT_FALSE(config.GetGradeColor(a) == config.GetGradeColor(b)) << a << " " << b;
    }
  }
}

TEST_F(GameConfigTest, GradeOutsideTheListGetsNormal) {
  const rb::GameConfig& config = rb::GameConfig::Instance();
  // Valid grades run from 0 to 5, so -1 and 6 are the nearest values outside on either side.
  EXPECT_EQ(config.GetGradeColor(-1), config._gradeColorNormal);
  EXPECT_EQ(config.GetGradeColor(6), config._gradeColorNormal);
  EXPECT_EQ(config.GetGradeColor(5), config._gradeColorLegend);
}

TEST_F(GameConfigTest, MissingOrBadFieldsKeepTheirValues) {
  rb::GameConfig& config = rb::GameConfig::Instance();
  // Saved first because "purple" is not a readable colour and must leave this value as it was.
  const engine::Color epic = config._gradeColorEpic;
  engine::LogCapture capture;
  EXPECT_TRUE(config.LoadFromText(
      R"({"_goldSaveTime": 2.5, "_gradeColorMagic": [0, 0.5, 1], "_gradeColorRare": "#FF000080",
          "_gradeColorEpic": "purple"})"));
  EXPECT_FLOAT_EQ(config._goldSaveTime, 2.5f);
  // Three components give an opaque colour. In the hex form the last pair is alpha: 80 is 128, or
  // about 0.502.
  EXPECT_EQ(config._gradeColorMagic, (engine::Color{0.f, 0.5f, 1.f, 1.f}));
  EXPECT_FLOAT_EQ(config._gradeColorRare.r, 1.f);
  EXPECT_NEAR(config._gradeColorRare.a, 128.f / 255.f, 1e-6f);
  EXPECT_EQ(config._gradeColorEpic, epic);
  EXPECT_TRUE(capture.Contains(engine::LogType::WARNING, "_gradeColorEpic"));
}

TEST_F(GameConfigTest, GoldSaveDelayOutsideSaneSecondsKeepsTheDefault) {
  rb::GameConfig& config = rb::GameConfig::Instance();
  // 1e39 exceeds the largest float, -2 is negative and 7200 is above the accepted limit.
  for (const char* text : {R"({"_goldSaveTime": 1e39})", R"({"_goldSaveTime": -2})", R"({"_goldSaveTime": 7200})"}) {
    engine::LogCapture capture;
    EXPECT_TRUE(config.LoadFromText(text));
    EXPECT_FLOAT_EQ(config._goldSaveTime, 5.f) << text;
    EXPECT_TRUE(capture.Contains(engine::LogType::WARNING, "_goldSaveTime")) << text;
  }
}

TEST_F(GameConfigTest, BrokenTextIsAnErrorAndChangesNothing) {
  rb::GameConfig& config = rb::GameConfig::Instance();
  engine::LogCapture capture;
  // The first text is cut off; the second is valid JSON but an array instead of an object. Both
  // log one error.
  EXPECT_FALSE(config.LoadFromText("{\"_goldSaveTime\": 9"));
  EXPECT_FALSE(config.LoadFromText("[1, 2]"));
  EXPECT_FLOAT_EQ(config._goldSaveTime, 5.f);
  EXPECT_EQ(capture.Count(engine::LogType::ERROR), 2u);
}

}  // namespace
