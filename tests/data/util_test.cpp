/*
 * Exercises the rb::Util helpers: doubles kept in preferences, a growth curve, colour scaling,
 * text masking, text width and node upkeep. Tests that touch preferences or the node world run on
 * the rbtest::DataTest fixture under two aliases, while the others need no fixture. The pose tests
 * set the frame time first, because the drift step is derived from it.
 */
#include "data/util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data_fixture.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/prefs_store.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace {

using UtilPrefs = rbtest::DataTest;

TEST_F(UtilPrefs, DoublesRoundTripThroughThePreferences) {
  // One third has no exact decimal form, so the exact comparison passes only if the stored text
  // keeps enough digits to rebuild the same double.
  rb::Util::SetDouble("gold", 1.0 / 3.0);
  EXPECT_EQ(engine::PlayerPrefs::GetString("gold"), rb::Util::DoubleToString(1.0 / 3.0));
  EXPECT_EQ(rb::Util::GetDouble("gold"), 1.0 / 3.0);
  // Far above the float range of about 3.4e38, so a detour through float would fail here.
  rb::Util::SetDouble("big", 1.2345678901234567e300);
  EXPECT_EQ(rb::Util::GetDouble("big", 7), 1.2345678901234567e300);
}

TEST_F(UtilPrefs, MissingAndEmptyKeys) {
  EXPECT_EQ(rb::Util::GetDouble("never", 42.5), 42.5);
  EXPECT_EQ(rb::Util::GetDouble("never"), 0.0);
  // A key that exists but holds no digits reads as 0; the 42.5 default is for absent keys.
  engine::PlayerPrefs::SetString("empty", "");
  EXPECT_EQ(rb::Util::GetDouble("empty", 42.5), 0.0);
}

TEST(UtilSlopeExp, FollowsTheCurve) {
  // Zero and below give a flat 10. From 1 on the values fit 10 * 1.55^n + 10: 15.5 + 10 = 25.5 at
  // 1, and 800.42 + 10 at 10.
  EXPECT_EQ(rb::Util::GetSlopeExp(0, 10, 1.55, 10), 10);
  EXPECT_EQ(rb::Util::GetSlopeExp(-3, 10, 1.55, 10), 10);
  EXPECT_DOUBLE_EQ(rb::Util::GetSlopeExp(1, 10, 1.55, 10), 25.5);
  EXPECT_NEAR(rb::Util::GetSlopeExp(10, 10, 1.55, 10), 810.42, 0.01);
  EXPECT_NEAR(rb::Util::GetSlopeExp(100, 10, 1.55, 10) / 1.079e20, 1.0, 1e-3);
}

TEST(UtilHexColor, ScalesChannels) {
  // Channels run from 0 to 255 and are divided by 255, so 51 becomes 0.2. Alpha is not passed and
  // comes out as 1.
  const engine::Color color = rb::Util::CreateHexColor(255, 0, 51);
  EXPECT_FLOAT_EQ(color.r, 1.f);
  EXPECT_FLOAT_EQ(color.g, 0.f);
  EXPECT_FLOAT_EQ(color.b, 0.2f);
  EXPECT_FLOAT_EQ(color.a, 1.f);
}

struct MaskCase {
  const char* input;
  char32_t mask;
  const char* output;
};

class ReplaceStringToChar : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ReplaceStringToChar, OneMaskPerCharacter) {
  EXPECT_EQ(rb::Util::ReplaceStringToChar(GetParam().input, GetParam().mask), GetParam().output);
}

// Masks are counted per code point, not per byte: the Korean name has five including its space,
// and the four-byte emoji plus "!" gives two. The last input has four bytes but expects three
// marks.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceStringToChar,
                         ::testing::Values(MaskCase{"", U'?', ""}, MaskCase{"Relic", U'?', "?????"},
                                           MaskCase{"용사의 검", U'?', "?????"}, MaskCase{"ab", U'★', "★★"},
                                           MaskCase{"\xF0\x9F\x92\x8E!", U'?', "??"},
                                           // Broken bytes still count one each.
                                           MaskCase{"a\x80\xE2\x82", U'?', "???"}));

TEST(UtilStringLength, SumsTheFontsAdvances) {
  std::u32string prepared;
  // The first callback receives the text to prepare, the second returns the advance of one
  // character. At size 20 a W is 20 wide and an i is 5.
  rb::Util::FontMetrics font{[&](std::u32string_view i_chars, int) { prepared = i_chars; },
                             [](char32_t i_char, int i_size) {
                               return i_char == U'W' ? static_cast<float>(i_size) * 1.f
                                                     : static_cast<float>(i_size) * 0.25f;
                             }};
  EXPECT_FLOAT_EQ(rb::Util::CalculateStringLength("Wii", font, 20), 20.f + 5.f + 5.f);
  EXPECT_EQ(prepared, U"Wii");
}

TEST(UtilStringLength, RegisteredFontAndHeadlessEstimate) {
  // The prepare callback is left empty, so measuring must work without one. Three characters at 10
  // * 0.6 give 18.
  rb::Util::RegisterFont("Mono",
                         {{}, [](char32_t, int i_size) { return static_cast<float>(i_size) * 0.6f; }});
  EXPECT_FLOAT_EQ(rb::Util::CalculateStringLength("abc", "Mono", 10), 18.f);
  // Removing the font makes the same name fall through to the estimate below.
  rb::Util::UnregisterFont("Mono");
  // Without a font: Hangul counts a full em, Latin half of one.
  EXPECT_FLOAT_EQ(rb::Util::CalculateStringLength("ab용", "Mono", 10), 5.f + 5.f + 10.f);
}

using UtilScene = rbtest::DataTest;

TEST_F(UtilScene, DeleteAllChildrenKeepsTheParent) {
  auto& world = engine::World::Current();
  engine::Node* parent = world.CreateNode("parent");
  for (int i = 0; i < 3; ++i) {
    engine::Node* child = world.CreateNode("child", parent);
    world.CreateNode("grandchild", child);
  }
  rb::Util::DeleteAllChildren(*parent);
  // The counts are read after a step, so removal need not be immediate. Of seven nodes only the
  // parent may remain, which means grandchildren go too.
  world.Step(0.f);
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_EQ(world.nodeCount(), 1u);
}

TEST_F(UtilScene, DriftsTowardTheRestPose) {
  auto& world = engine::World::Current();
  engine::Node* node = world.CreateNode("fighter");
  node->SetLocalPosition({2.f, 3.f, -4.f});
  engine::Time::BeginFrame(0.5f);  // t = 0.4 of the way, rotation factor 2.5 (clamped to 1)
  rb::Util::UpdatePositionToOrigin(*node, {0.f, 0.f, 0.f});
  // x covers 0.4 of the way, 2 to 1.2, and z goes from -4 to -2.4. y lands on 0 at once; the same
  // easing would have left it at 1.8.
  EXPECT_NEAR(node->localPosition().x, 1.2f, 1e-5f);
  EXPECT_NEAR(node->localPosition().y, 0.f, 1e-5f);
  EXPECT_NEAR(node->localPosition().z, -2.4f, 1e-5f);
  EXPECT_LT(engine::Quat::Angle(node->rotation(), engine::Quat::Euler(0.f, -180.f, 0.f)), 0.1f);
}

TEST_F(UtilScene, DriftTowardAGivenRotationIsGradual) {
  auto& world = engine::World::Current();
  engine::Node* node = world.CreateNode("figure");
  const engine::Quat target = engine::Quat::Euler(0.f, 90.f, 0.f);
  engine::Time::BeginFrame(0.1f);  // rotation factor 0.5
  // Position moves at 0.8 per second, so 0.1 s covers 0.08 of the distance. Half of the 90 degree
  // turn is done, leaving 45.
  rb::Util::UpdatePositionToOrigin2(*node, {1.f, 0.f, 0.f}, target);
  EXPECT_NEAR(engine::Quat::Angle(node->rotation(), target), 45.f, 0.1f);
  EXPECT_NEAR(node->localPosition().x, 0.08f, 1e-5f);
}

}  // namespace
