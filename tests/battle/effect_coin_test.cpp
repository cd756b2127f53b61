/*
 * Launches coins from the pool and follows them as they fly, bounce, settle, fade and return. The
 * drop time running below zero marks a coin as settled, and from then on the fade time counts
 * down. As coins are reused, the tests also check that a returned coin starts afresh.
 */
#include "battle/effect_coin.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle_fixture.hpp"
#include "engine/object_pool.hpp"
#include "engine/prefabs.hpp"

namespace {

constexpr const char* kCoin = "Prefabs/Effect/TestCoin";

class EffectCoinTest : public rbtest::BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    engine::Prefabs::Register(kCoin, [](engine::Node* i_parent) {
      engine::Node* node = engine::World::Current().CreateNode("Coin", i_parent);
      auto* coin = node->AddComponent<rb::EffectCoin>();
      // The picture is a child node, so it can spin while the coin's own node carries the
      // movement.
      coin->_trCoin = engine::World::Current().CreateNode("Picture", node);
      return node;
    });
  }
  void TearDown() override {
    engine::ObjectPool::Clear();
    engine::Prefabs::Clear();
    BattleFixture::TearDown();
  }

  rb::EffectCoin* Take() {
    engine::Node* node = engine::ObjectPool::Spawn(kCoin, engine::Vec3::zero());
    return node != nullptr ? node->GetComponent<rb::EffectCoin>() : nullptr;
  }
};

TEST_F(EffectCoinTest, ACoinRisesBouncesWithFrictionAndSettles) {
  rb::EffectCoin* coin = Take();
  ASSERT_NE(coin, nullptr);
  coin->Launch({1.f, 0.3f, -1.f}, 3.f);
  Step();
  EXPECT_GT(coin->node()->localPosition().y, 0.f);

  std::vector<float> bounceSpeeds;
  float lastY = coin->_vSpeed.y;
  int frames = 0;
  // The limit of 600 frames makes a coin that never settles fail the test instead of hanging it.
  while (coin->_timeDrop >= 0.f && frames < 600) {
    Step();
    // A bounce shows as a vertical speed that was zero or downward in the last frame and is upward
    // in this one.
    if (coin->_vSpeed.y > 0.f && lastY <= 0.f) bounceSpeeds.push_back(coin->_vSpeed.y);
    lastY = coin->_vSpeed.y;
    ++frames;
  }
  ASSERT_GE(bounceSpeeds.size(), 2u);
  // Friction takes speed at each bounce, so every rebound must be slower than the one before.
  for (std::size_t i = 1; i < bounceSpeeds.size(); ++i) EXPECT_LT(bounceSpeeds[i], bounceSpeeds[i - 1]);
  EXPECT_LE(std::fabs(coin->_vSpeed.y), 0.1f);
  EXPECT_GE(coin->node()->localPosition().y, 0.f);
  EXPECT_LT(std::fabs(coin->_vSpeed.x), 1.f);
  // The bounce sound plays once, at the first bounce.
  EXPECT_EQ(Count(rb::BattleLinks::KIND::SOUND, "SFX_COIN_DROP"), 1);
  EXPECT_TRUE(coin->HasBounced());
}

TEST_F(EffectCoinTest, ASettledCoinFadesAndGoesBackToThePool) {
  rb::EffectCoin* coin = Take();
  // With a drop time of only 0.05 s the coin has settled by the first check.
  coin->Launch({0.f, -1.f, 0.f}, 0.05f);
  Run(0.1f);
  ASSERT_LT(coin->_timeDrop, 0.f);
  Run(0.5f);
  // Opacity is half the fade time left. The fade starts at 1 s, so after about half a second the
  // alpha is near 0.25.
  EXPECT_NEAR(coin->Color().a, coin->_timeFade * 0.5f, 1e-6f);
  EXPECT_LT(coin->Color().a, 0.3f);
  Run(0.6f);
  EXPECT_EQ(engine::ObjectPool::CountActive(kCoin), 0);
  EXPECT_EQ(engine::ObjectPool::CountInactive(kCoin), 1);

  // Taken again it is fresh.
  rb::EffectCoin* again = Take();
  EXPECT_EQ(again, coin);
  EXPECT_FALSE(again->HasBounced());
  EXPECT_EQ(again->Color(), engine::Color::white());
  EXPECT_FLOAT_EQ(again->_timeFade, 1.f);
  EXPECT_EQ(again->_vSpeed, rb::EffectCoin::kDefaultSpeed);
  EXPECT_GE(again->_rotSpeed, 24.f);
  EXPECT_LE(again->_rotSpeed, 26.f);
}

TEST_F(EffectCoinTest, ThePictureSpinsByItsSpeedEveryFrame) {
  rb::EffectCoin* coin = Take();
  // This replaces the random speed between 24 and 26, so the angle is known.
  coin->_rotSpeed = 25.f;
  coin->Launch({0.f, 0.3f, 0.f}, 3.f);
  Step();
  Step();
  const float angle = engine::Quat::Angle(engine::Quat::Identity(), coin->_trCoin->localRotation());
  // The speed is in degrees per frame, not per second: two frames of 25 make 50.
  EXPECT_NEAR(angle, 50.f, 0.1f);
}

}  // namespace
