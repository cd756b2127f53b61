/*
 * Checks how a clip catalog turns text tables into poses, timed keys and joint waves, and what it
 * reports for a bad row. Poses are read first, because clip and wave rows refer to them by name.
 * The small tables are parsed from strings, so the expected joint values can be worked out by hand
 * from the cells. A clip is sampled at a time against a set of moments, while a motion gives its
 * pose from the time alone. The last test loads the shipped tables instead and compares them with
 * the scene's animator states.
 */
#include "look/clip_catalog.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/animator.hpp"
#include "engine/log.hpp"
#include "engine/table_reader.hpp"
#include "look/fighter_clips.hpp"
#include "scenes/game_scene.hpp"
#include "support/world_fixture.hpp"

namespace rb::look {
namespace {

class ClipCatalogTest : public rbtest::WorldFixture {};

// A header cell holds the column's name and, after a comma, its type; columns without a type hold
// words. The error lines are expected to quote the bare name, "torso" and not "torso,[float]".
const std::string kPoseHeader =
    "_name\trootX,[float]\trootY,[float]\ttorso,[float]\thead,[float]\tnearShoulder,[float]\tnearElbow,[float]\t"
    "farShoulder,[float]\tfarElbow,[float]\tnearHip,[float]\tnearKnee,[float]\tfarHip,[float]\tfarKnee,[float]\t"
    "facing,[float]\n";
// Must stay below kPoseHeader, because strings at namespace scope are built in the order of their
// definition. The reach pose differs from rest in rootX 4, rootY 2, torso 10 and nearShoulder 90,
// and the tests below count on these numbers.
const std::string kPoses = kPoseHeader +
                           "rest\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\n"
                           "reach\t4\t2\t10\t0\t90\t0\t0\t0\t0\t0\t0\t0\t1\n";
const std::string kClipHeader = "_state\tfromStr\ttoStr\tpart,[float]\tpose\teaseStr\n";
const std::string kWaveHeader = "_motion\tjointStr\twaveStr\tspeed,[float]\tamount,[float]\n";

ClipCatalog WithPoses() {
  ClipCatalog catalog;
  // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
  // function that returns a catalog.
  EXPECT_TRUE(catalog.ReadPoses(engine::Table::Parse(kPoses, "Tables/FighterPose")));
  return catalog;
}

TEST_F(ClipCatalogTest, KeysAreTimedByTheClipsMoments) {
  ClipCatalog catalog = WithPoses();
  // A key lies at from + (to - from) * part. With HIT1 at 0.2 and END at 1 the four keys fall at
  // 0, 0.2, 0.6 and 1.
  ASSERT_TRUE(catalog.ReadClips(engine::Table::Parse(kClipHeader +
                                                         "jab\tSTART\tSTART\t0\trest\tSMOOTH\n"
                                                         "jab\tHIT1\tHIT1\t0\treach\tLINEAR\n"
                                                         "jab\tHIT1\tEND\t0.5\treach\tSMOOTH\n"
                                                         "jab\tEND\tEND\t0\trest\tSMOOTH\n",
                                                     "Tables/FighterClip")));
  const ClipCatalog::Clip* jab = catalog.ClipOf("jab");
  ASSERT_NE(jab, nullptr);
  // Two rows name HIT1 but they make one blow: the count follows the hit moments used, not the
  // rows.
  EXPECT_EQ(jab->blows, 1);
  ClipCatalog::Moments moments;
  // START is not set here. The 45 expected at 0.1 holds only while a fresh Moments has START at 0.
  moments.at[static_cast<int>(ClipCatalog::MOMENT::HIT1)] = 0.2f;
  moments.at[static_cast<int>(ClipCatalog::MOMENT::END)] = 1.f;
  EXPECT_FLOAT_EQ(ClipCatalog::Sample(*jab, moments, 0.1f).nearShoulder, 45.f);  // linear half way
  EXPECT_FLOAT_EQ(ClipCatalog::Sample(*jab, moments, 0.2f).nearShoulder, 90.f);
  EXPECT_FLOAT_EQ(ClipCatalog::Sample(*jab, moments, 0.6f).nearShoulder, 90.f);  // held to 0.2 + 0.8 / 2
  EXPECT_FLOAT_EQ(ClipCatalog::Sample(*jab, moments, 0.8f).nearShoulder, 45.f);  // smooth, half way back
  // Time 3 is past END, so the last key's pose holds; the clip neither wraps nor runs on beyond
  // it.
  EXPECT_FLOAT_EQ(ClipCatalog::Sample(*jab, moments, 3.f).nearShoulder, 0.f);
  EXPECT_FLOAT_EQ(ClipCatalog::Sample(*jab, moments, 0.2f).root.x, 4.f);
}

TEST_F(ClipCatalogTest, WavesMoveJointsAroundTheRestPose) {
  ClipCatalog catalog = WithPoses();
  // A wave adds amount times its curve to the joint's rest value, and speed counts cycles per
  // second. The torso rests at 10: a quarter cycle in, at 0.25, it is 10 + 10 * 1 = 20, and at
  // 0.75 it is 10 - 10 = 0.
  ASSERT_TRUE(catalog.ReadWaves(engine::Table::Parse(kWaveHeader +
                                                         "reach\ttorso\tSIN\t1\t10\n"
                                                         "reach\tfacing\tBREATH\t0.5\t-2\n"
                                                         "rest\trootY\tABS_SIN\t2\t3\n",
                                                     "Tables/FighterWave")));
  const ClipCatalog::Motion* reach = catalog.MotionOf("reach");
  ASSERT_NE(reach, nullptr);
  EXPECT_FLOAT_EQ(reach->At(0.f).torso, 10.f);
  EXPECT_FLOAT_EQ(reach->At(0.25f).torso, 20.f);
  EXPECT_NEAR(reach->At(0.75f).torso, 0.f, 1e-4f);
  EXPECT_FLOAT_EQ(reach->At(0.f).facing, 1.f);
  EXPECT_NEAR(reach->At(1.f).facing, -1.f, 1e-5f);  // half a breath: the whole amount
  EXPECT_FLOAT_EQ(reach->At(0.3f).nearShoulder, 90.f);  // no wave: the rest pose
  // Speed 2 for 0.125 seconds is a quarter cycle, where the sine is 1, so rootY is 0 + 3 * 1.
  EXPECT_NEAR(catalog.MotionOf("rest")->At(0.125f).root.y, 3.f, 1e-5f);
  EXPECT_TRUE(catalog.dances().empty());
}

TEST_F(ClipCatalogTest, ABrokenRowStopsTheLoadWithOneLineNamingRowAndColumn) {
  struct Case {
    const char* table;
    std::string text;
    std::string column;
  };
  // A wave row that is appended to the pose and clip tables too. It does not fit their columns,
  // which does no harm because reading has to stop at the row before it.
  const std::string good = "rest\ttorso\tSIN\t1\t1\n";
  for (const Case& c : {
           Case{"Tables/FighterPose", kPoseHeader + "a\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\nb\t0\t0\tx\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\n", "torso"},
           Case{"Tables/FighterPose", kPoseHeader + "a\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\nb\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\tinf\n", "facing"},
           Case{"Tables/FighterPose", kPoseHeader + "a\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\na\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\n", "_name"},
           Case{"Tables/FighterPose", kPoseHeader + "a\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\n \t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\n", "_name"},
           Case{"Tables/FighterClip", kClipHeader + "jab\tSTART\tSTART\t0\trest\tSMOOTH\njab\tHIT3\tEND\t0\treach\tOUT\n", "fromStr"},
           Case{"Tables/FighterClip", kClipHeader + "jab\tSTART\tSTART\t0\trest\tSMOOTH\njab\tHIT1\tEND\t0\treach\tBOUNCY\n", "easeStr"},
           Case{"Tables/FighterClip", kClipHeader + "jab\tSTART\tSTART\t0\trest\tSMOOTH\njab\tHIT1\tEND\thalf\treach\tOUT\n", "part"},
           Case{"Tables/FighterClip", kClipHeader + "jab\tSTART\tSTART\t0\trest\tSMOOTH\njab\tHIT1\tEND\t0\tuppercut\tOUT\n", "pose"},
           Case{"Tables/FighterWave", kWaveHeader + good + "rest\telbow\tSIN\t1\t1\n", "jointStr"},
           Case{"Tables/FighterWave", kWaveHeader + good + "rest\ttorso\tSQUARE\t1\t1\n", "waveStr"},
           Case{"Tables/FighterWave", kWaveHeader + good + "spin\ttorso\tSIN\t1\t1\n", "_motion"},
       }) {
    SCOPED_TRACE(c.text);
    // The clip and wave cases need known poses: "uppercut" and "spin" are refused because neither
    // is among rest and reach.
    ClipCatalog catalog = WithPoses();
    engine::LogCapture capture;
    const engine::Table table = engine::Table::Parse(c.text + good, c.table);
    // Copied into a string so that == compares the text; two const char pointers would compare
    // addresses.
    const std::string which = c.table;
    const bool ok = which == "Tables/FighterPose" ? catalog.ReadPoses(table)
                    : which == "Tables/FighterClip" ? catalog.ReadClips(table)
                                                    : catalog.ReadWaves(table);
    EXPECT_FALSE(ok);
    ASSERT_EQ(capture.Count(engine::LogType::ERROR), 1u);
    const std::string& line = capture.Lines().back().text;
    EXPECT_NE(line.find("ClipCatalog.Load : table \"" + which + "\" row 2 (line 3)"), std::string::npos) << line;
    EXPECT_NE(line.find("column \"" + c.column + "\""), std::string::npos) << line;
    // The number covers this table's rows before the broken one, not the two poses WithPoses had
    // read.
    EXPECT_NE(line.find("1 rows kept"), std::string::npos) << line;
  }
}

TEST_F(ClipCatalogTest, TheShippedTablesLoadCleanAndCoverEveryStateSheActs) {
  engine::LogCapture capture;
  // The capture is opened before this call so that errors logged by a load made here are counted.
  const ClipCatalog& catalog = ClipCatalog::Shipped();
  EXPECT_EQ(capture.Count(engine::LogType::ERROR), 0u);
  ASSERT_NE(catalog.MotionOf("guard"), nullptr);
  EXPECT_EQ(catalog.dances().size(), 4u);
  const auto controller = GameScene::FighterController();
  for (const engine::AnimatorState& state : controller->states()) {
    // A strike's keys use as many blows as its clip carries.
    const std::size_t blows = FighterClips::HitTimes(state.clip).size();
    // States without hit events are passed over, so the ones that still need a clip are named one
    // by one after the loop.
    if (blows == 0) continue;
    const ClipCatalog::Clip* clip = catalog.ClipOf(state.name);
    ASSERT_NE(clip, nullptr) << state.name;
    EXPECT_EQ(static_cast<std::size_t>(clip->blows), blows) << state.name;
  }
  for (const char* state : {"kneeldown", "kneeldowntoup", "salute"}) EXPECT_NE(catalog.ClipOf(state), nullptr) << state;
  EXPECT_NE(catalog.MotionOf("danceready"), nullptr);
}

}  // namespace
}  // namespace rb::look
