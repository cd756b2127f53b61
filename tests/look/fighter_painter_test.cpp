/*
 * Checks what gets painted by comparing draw lists instead of images. Costume ids become an
 * outfit, the outfit is painted in a fixed guard pose, and the vertices are reduced to a
 * fingerprint or to a set of colours. Two looks count as different when these differ. The face
 * tests do the same for face types, blinking and gaze, and the last test checks the look-at
 * arithmetic on a bare pose without painting.
 */
#include "look/fighter_painter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "look/face_painter.hpp"
#include "look/fighter_clips.hpp"
#include "look/raster.hpp"
#include "support/world_fixture.hpp"

namespace rb::look {
namespace {

// Her poses and costumes come from the shipped look tables.
class FighterOutfitTest : public rbtest::WorldFixture {};
class FighterPainterTest : public rbtest::WorldFixture {};
class FacePainterTest : public rbtest::WorldFixture {};

// A fingerprint of what was drawn: vertex colours and rounded positions.
std::vector<std::tuple<int, int, std::uint32_t>> Print(const DrawList& i_list) {
  std::vector<std::tuple<int, int, std::uint32_t>> out;
  for (const Vertex& v : i_list.vertices()) {
    // Red is widened before the shift, because a byte is promoted to a signed int and 255 << 24
    // does not fit in one. The smaller shifts do fit.
    const std::uint32_t c = (static_cast<std::uint32_t>(v.color.r) << 24) | (v.color.g << 16) | (v.color.b << 8) | v.color.a;
    out.emplace_back(static_cast<int>(v.x * 4.f), static_cast<int>(v.y * 4.f), c);
  }
  return out;
}

// The pose, place and scale are fixed, so two results can differ only through the outfit or the
// face.
DrawList Paint(const FighterOutfit& i_outfit, FACE_TYPE i_face = FACE_TYPE::DEFAULT) {
  FighterLook look;
  look.outfit = i_outfit;
  look.face = i_face;
  look.pose = FighterClips::Guard(0.f);
  DrawList list;
  PaintFighter(list, look, {200.f, 600.f}, 4.f);
  return list;
}

std::set<std::uint32_t> Colors(const DrawList& i_list) {
  std::set<std::uint32_t> colors;
  // Alpha is left out, so a colour counts as the same however transparent it is.
  for (const Vertex& v : i_list.vertices()) colors.insert((v.color.r << 16) | (v.color.g << 8) | v.color.b);
  return colors;
}

TEST_F(FighterOutfitTest, SlotsPickTheParts) {
  struct Case {
    int body, hair, accessory;
    BODY_STYLE bodyStyle;
    HAIR_STYLE hairStyle;
    ACCESSORY accessoryStyle;
  };
  // An id must belong to its own slot. In the last row 100 is a hair id given as a body and 0 a
  // body id given as hair, and both fall back as unknown ids do.
  for (const Case& c : {Case{0, 100, -1, BODY_STYLE::TRAINING, HAIR_STYLE::PONYTAIL, ACCESSORY::NONE},
                        Case{4, 101, 200, BODY_STYLE::MAID, HAIR_STYLE::TWIN_TAILS, ACCESSORY::HEADBAND},
                        Case{7, 107, 205, BODY_STYLE::ROYAL, HAIR_STYLE::SILVER_LONG, ACCESSORY::CROWN},
                        // Unknown ids: the default body and hair, no accessory.
                        Case{-1, -1, -1, BODY_STYLE::TRAINING, HAIR_STYLE::PONYTAIL, ACCESSORY::NONE},
                        Case{42, 999, 206, BODY_STYLE::TRAINING, HAIR_STYLE::PONYTAIL, ACCESSORY::NONE},
                        Case{100, 0, 100, BODY_STYLE::TRAINING, HAIR_STYLE::PONYTAIL, ACCESSORY::NONE}}) {
    const FighterOutfit o = FighterOutfit::FromSlots(c.body, c.hair, c.accessory);
    EXPECT_EQ(o.body, c.bodyStyle) << c.body;
    EXPECT_EQ(o.hair, c.hairStyle) << c.hair;
    EXPECT_EQ(o.accessory, c.accessoryStyle) << c.accessory;
  }
}

TEST_F(FighterPainterTest, EveryCostumeSlotChangesHowSheLooks) {
  const auto base = Print(Paint(FighterOutfit::FromSlots(0, 100, -1)));
  // Starts at 1, and the hair loop at 101, because the base already wears body 0 and hair 100. The
  // accessories start at their first id, 200, since the base has none.
  for (int body = 1; body < 8; ++body) {
    EXPECT_NE(Print(Paint(FighterOutfit::FromSlots(body, 100, -1))), base) << "body " << body;
  }
  for (int hair = 101; hair < 108; ++hair) {
    EXPECT_NE(Print(Paint(FighterOutfit::FromSlots(0, hair, -1))), base) << "hair " << hair;
  }
  for (int accessory = 200; accessory < 206; ++accessory) {
    const DrawList with = Paint(FighterOutfit::FromSlots(0, 100, accessory));
    EXPECT_NE(Print(with), base) << "accessory " << accessory;
  }
  // Each body costume brings colours of its own.
  std::set<std::set<std::uint32_t>> palettes;
  for (int body = 0; body < 8; ++body) palettes.insert(Colors(Paint(FighterOutfit::FromSlots(body, 100, -1))));
  // The prints above are compared with the base alone; this set compares the bodies with each
  // other, as two equal palettes would merge and leave fewer than 8.
  EXPECT_EQ(palettes.size(), 8u);
}

TEST_F(FighterPainterTest, SheAlwaysWearsGlovesAndBoots) {
  for (int body = 0; body < 8; ++body) {
    const FighterOutfit o = FighterOutfit::FromSlots(body, 100, -1);
    const auto colors = Colors(Paint(o));
    // Accepts a near match instead of the exact colour. For example (227, 59, 59) is matched by
    // (200, 50, 50), whose channel differences add up to 27 + 9 + 9 = 45, below the limit of 90.
    auto has = [&](Rgba c) {
      for (std::uint32_t k : colors) {
        const int r = static_cast<int>(k >> 16), g = static_cast<int>((k >> 8) & 0xFF), b = static_cast<int>(k & 0xFF);
        if (std::abs(r - c.r) + std::abs(g - c.g) + std::abs(b - c.b) < 90) return true;
      }
      return false;
    };
    EXPECT_TRUE(has(o.gloves)) << "body " << body;
    EXPECT_TRUE(has(o.boots)) << "body " << body;
  }
}

TEST_F(FacePainterTest, EveryFaceTypeIsItsOwnFace) {
  std::map<std::vector<std::tuple<int, int, std::uint32_t>>, int> seen;
  // Walks the enum by number, so MOUTH_R has to stay the last value and the numbering must have no
  // gaps. A face added after it would not be tested.
  for (int f = 0; f <= static_cast<int>(FACE_TYPE::MOUTH_R); ++f) {
    DrawList list;
    PaintFace(list, static_cast<FACE_TYPE>(f), false, {});
    EXPECT_GT(list.triangleCount(), 10u) << f;
    // If the print is already there, emplace inserts nothing and returns the older entry, which
    // lets the message name both faces.
    const auto [it, fresh] = seen.emplace(Print(list), f);
    EXPECT_TRUE(fresh) << ToString(static_cast<FACE_TYPE>(f)) << " looks like " << ToString(static_cast<FACE_TYPE>(it->second));
  }
}

TEST_F(FacePainterTest, BlinkClosesOpenEyesOnly) {
  for (int f = 0; f <= static_cast<int>(FACE_TYPE::MOUTH_R); ++f) {
    const auto type = static_cast<FACE_TYPE>(f);
    DrawList open, blinking;
    PaintFace(open, type, false, {});
    PaintFace(blinking, type, true, {});
    if (HasOpenEyes(type)) {
      EXPECT_NE(Print(open), Print(blinking)) << ToString(type);
    } else {
      EXPECT_EQ(Print(open), Print(blinking)) << ToString(type);
    }
  }
  // Fixes HasOpenEyes itself for three faces. The loop above takes its expectation from that
  // function and would not notice a wrong answer for a face by itself.
  EXPECT_TRUE(HasOpenEyes(FACE_TYPE::DEFAULT));
  EXPECT_FALSE(HasOpenEyes(FACE_TYPE::EYE_CLOSE));
  EXPECT_FALSE(HasOpenEyes(FACE_TYPE::SMILE));
}

TEST_F(FighterPainterTest, TurningMirrorsHer) {
  FighterLook look;
  look.pose = FighterClips::Guard(0.f);
  DrawList right, left;
  PaintFighter(right, look, {300.f, 600.f}, 4.f);
  look.pose.facing = -1.f;
  PaintFighter(left, look, {300.f, 600.f}, 4.f);
  // The loop pairs vertices by index, so both directions must draw the same shapes in the same
  // order.
  ASSERT_EQ(right.vertices().size(), left.vertices().size());
  for (std::size_t i = 0; i < right.vertices().size(); ++i) {
    // Mirrored about her own x of 300: a vertex at 310 must turn up at 290.
    ASSERT_NEAR(right.vertices()[i].x - 300.f, 300.f - left.vertices()[i].x, 0.01f);
    ASSERT_NEAR(right.vertices()[i].y, left.vertices()[i].y, 0.01f);
  }
}

// Open eyes look where the gaze says; closed eyes have nothing to move.
TEST_F(FacePainterTest, TheGazeMovesOpenEyesOnly) {
  for (const FACE_TYPE type : {FACE_TYPE::DEFAULT, FACE_TYPE::MOUTH_O, FACE_TYPE::EYE_CLOSE, FACE_TYPE::SMILE}) {
    DrawList ahead, up;
    PaintFace(ahead, type, false, {});
    // The last argument is the gaze, here straight up; the call before it leaves it out and so
    // looks ahead.
    PaintFace(up, type, false, {}, {0.f, 1.f});
    if (HasOpenEyes(type)) {
      EXPECT_NE(Print(ahead), Print(up)) << ToString(type);
    } else {
      EXPECT_EQ(Print(ahead), Print(up)) << ToString(type);
    }
  }
}

// The look-at turns her within its clamp: the body a little, the head most, the eyes the rest.
TEST(LookAt, TurnsTheBodyHeadAndEyesWithinTheClamp) {
  // Judging by the cases below, the first weight scales the whole turn, since 0 gives none, and
  // the last is the clamp, where 1 leaves no room to turn.
  const LookAtWeights standard{1.f, 0.5f, 1.f, 0.5f, 0.5f};
  struct Case {
    const char* what;
    engine::Vec2 direction;
    LookAtWeights weights;
    int headSign;  // of the change of the head's nod: -1 up, 1 down, 0 none
    int gazeSign;
  };
  const Case cases[] = {
      {"ahead", {1.f, 0.f}, standard, 0, 0},
      {"up", {1.f, 1.f}, standard, -1, 1},
      {"down", {1.f, -0.6f}, standard, 1, -1},
      {"no weight", {1.f, 1.f}, {0.f, 0.5f, 1.f, 0.5f, 0.5f}, 0, 0},
      {"fully clamped", {1.f, 1.f}, {1.f, 0.5f, 1.f, 0.5f, 1.f}, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh pose per case, because ApplyLookAt changes it in place. Its head starts at 0, so the
    // sign of the result is the sign of the change.
    FighterPose pose;
    const engine::Vec2 gaze = ApplyLookAt(pose, c.direction, c.weights);
    // The difference of two comparisons is the sign, 1, 0 or -1, with anything within 0.0001 of
    // zero counted as 0. Head and gaze run opposite ways: looking up makes the nod negative and
    // the gaze positive.
    EXPECT_EQ((pose.head > 1e-4f) - (pose.head < -1e-4f), c.headSign) << c.what;
    EXPECT_EQ((gaze.y > 1e-4f) - (gaze.y < -1e-4f), c.gazeSign) << c.what;
    EXPECT_LE(std::fabs(pose.torso), std::fabs(pose.head)) << c.what;
    EXPECT_GE(gaze.x, -1.f);
    EXPECT_LE(gaze.x, 0.f);
  }
  // Straight up and past it toward her back turn her no further than the clamp's 90 degrees.
  FighterPose straightUp, behind;
  ApplyLookAt(straightUp, {0.f, 1.f}, standard);
  // This direction is about 169 degrees from straight ahead, well past the clamp, so it must give
  // the same turn as exactly 90.
  ApplyLookAt(behind, {-1.f, 0.2f}, standard);
  EXPECT_FLOAT_EQ(behind.head, straightUp.head);
  EXPECT_FLOAT_EQ(behind.torso, straightUp.torso);
}

}  // namespace
}  // namespace rb::look
