/*
 * Checks the number helpers, vectors, rotations and colours against values worked out by hand. The
 * tests share no state. Results that pass through roots or angles are mostly compared with a
 * tolerance, while simple fractions such as 0.5 are compared exactly.
 */
#include "engine/math.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;
namespace Mathf = engine::Mathf;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Mathf, ClampLerpMoveTowards) {
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-0.5f, 0, 1), 0.f);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.f);
  EXPECT_EQ(Mathf::Lerp(2.f, 4.f, 0.5f), 3.f);
  EXPECT_EQ(Mathf::Lerp(2.f, 4.f, 2.f), 4.f);  // t clamped
  EXPECT_EQ(Mathf::InverseLerp(2.f, 4.f, 3.f), 0.5f);
  // The third argument is the largest step: 5 stops at the target instead of passing it, and a
  // target below the start is approached downwards.
  EXPECT_EQ(Mathf::MoveTowards(0.f, 1.f, 0.3f), 0.3f);
  EXPECT_EQ(Mathf::MoveTowards(0.f, 1.f, 5.f), 1.f);
  EXPECT_EQ(Mathf::MoveTowards(1.f, -1.f, 0.5f), 0.5f);
}

TEST(Vec3, Basics) {
  const Vec3 a{1, 2, 2};
  EXPECT_EQ(a.Magnitude(), 3.f);
  ExpectNear(a.Normalized(), {1.f / 3, 2.f / 3, 2.f / 3});
  EXPECT_EQ(Vec3::Distance(a, Vec3::zero()), 3.f);
  EXPECT_EQ(Vec3::Lerp(Vec3::zero(), a, 0.5f), (Vec3{0.5f, 1, 1}));
  // The vector is 3 long, so a step of 1.5 goes half way.
  EXPECT_EQ(Vec3::MoveTowards(Vec3::zero(), a, 1.5f), (Vec3{0.5f, 1, 1}));
  EXPECT_EQ(a * 2.f - a, a);
  // A zero vector has no direction and must not be divided by its length of 0.
  EXPECT_EQ(Vec3::zero().Normalized(), Vec3::zero());
}

TEST(Quat, EulerRoundTripsAndRotates) {
  struct Case {
    Vec3 euler;
  };
  for (const Case& c : {Case{{0, 0, 0}}, Case{{0, 180, 0}}, Case{{30, 45, 60}}, Case{{10, 200, 350}},
                        Case{{0, 0, 90}}}) {
    const Vec3 back = Quat::Euler(c.euler).EulerAngles();
    const Quat again = Quat::Euler(back);
    // Compares the rotations, not the angles, since different angle triples can name the same
    // rotation.
    EXPECT_LT(Quat::Angle(again, Quat::Euler(c.euler)), 0.01f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
  ExpectNear(Quat::Euler(30, 45, 60).EulerAngles(), {30, 45, 60}, 1e-3f);
  // z then x then y: (1,0,0) turned 90 about z is (0,1,0), then 90 about y leaves it.
  ExpectNear(Quat::Euler(0, 90, 90) * Vec3{1, 0, 0}, {0, 1, 0});
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3{0, 0, 1}, {1, 0, 0});
  ExpectNear(Quat::Euler(0, -180, 0).EulerAngles(), {0, 180, 0}, 1e-3f);
}

TEST(Quat, SlerpGoesHalfWayTheShortWay) {
  const Quat a = Quat::Euler(0, 0, 0);
  const Quat b = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Quat::Angle(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)), 0.f, 0.05f);
  const Quat flipped{-b.x, -b.y, -b.z, -b.w};  // same rotation, other sign
  // Without a change of sign the blend would take the long way round, 270 degrees, and its middle
  // would lie at -135 instead of 45.
  EXPECT_NEAR(Quat::Angle(Quat::Slerp(a, flipped, 0.5f), Quat::Euler(0, 45, 0)), 0.f, 0.05f);
  EXPECT_EQ(Quat::Slerp(a, b, 2.f), Quat::Slerp(a, b, 1.f));
}

TEST(Color, FromHex) {
  const auto c = Color::FromHex("0B8CFF");
  ASSERT_TRUE(c.has_value());
  EXPECT_NEAR(c->r, 11.f / 255, 1e-6f);
  EXPECT_NEAR(c->g, 140.f / 255, 1e-6f);
  EXPECT_EQ(c->b, 1.f);
  EXPECT_EQ(c->a, 1.f);
  // Eight digits carry alpha in the last two: 80 in hex is 128.
  EXPECT_EQ(Color::FromHex("#ff000080")->a, 128.f / 255);
  for (const char* bad : {"", "12345", "GG0000", "#1234567", "0B8CFF0"}) {
    EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
  }
  // ToHex writes alpha as well, so six digits come back as eight.
  EXPECT_EQ(Color::FromHex("0B8CFF")->ToHex(), "0B8CFFFF");
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1.f}));
}

}  // namespace
