/*
 * Follows effects from spawning to the end of their life, both as one-offs and as pooled objects.
 * Two templates differ only in the mark that lets an effect return to the pool. What happens at
 * the end depends on that mark and on how the effect was requested, so the tests look at the
 * world's active objects and at the pool's counts.
 */
#include "battle/effect_base.hpp"

#include <gtest/gtest.h>

#include "engine/node.hpp"
#include "engine/object_pool.hpp"
#include "engine/prefabs.hpp"
#include "engine/world.hpp"
#include "support/world_fixture.hpp"

namespace {

constexpr const char* kPooled = "Prefabs/Effect/TestPooled";
constexpr const char* kOneShot = "Prefabs/Effect/TestOneShot";

class EffectBaseTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Register(kPooled, true);
    Register(kOneShot, false);
  }
  void TearDown() override {
    // Pool and templates are static and would carry over into the next test. The pool is emptied
    // while the world that made its nodes still stands.
    engine::ObjectPool::Clear();
    engine::Prefabs::Clear();
    WorldFixture::TearDown();
  }

  static void Register(const char* i_path, bool i_isSpawn) {
    // The flag is captured by value because the template runs later, long after Register has
    // returned.
    engine::Prefabs::Register(i_path, [i_isSpawn](engine::Node* i_parent) {
      engine::Node* node = engine::World::Current().CreateNode("Effect", i_parent);
      // A scale other than one shows that spawning sets the node's scale itself and does not keep
      // the template's.
      node->SetLocalScale({3.f, 3.f, 3.f});
      auto* effect = node->AddComponent<rb::EffectBase>();
      effect->_isSpawn = i_isSpawn;
      effect->_particle = true;
      effect->_scale = 2.f;
      return node;
    });
  }
};

// A one-off effect is a new object each time: the finished one waits in the pool, out of
// play, and is made new again for the next (no allocation at a level-up).
TEST_F(EffectBaseTest, ANewEffectIsPlacedAtScaleOneAndGoesAfterItsLife) {
  engine::Node* node = rb::EffectBase::SpawnEffect(kOneShot, {1.f, 2.f, 3.f}, false);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->position(), (engine::Vec3{1.f, 2.f, 3.f}));
  EXPECT_EQ(node->localScale(), engine::Vec3::one());
  Step();
  // The particle scale comes from the effect's own 2, not from the node's scale, which stays at
  // one.
  EXPECT_FLOAT_EQ(node->GetComponent<rb::EffectBase>()->ParticleScale(), 2.f);
  // The life is about 2 s: still there after 1.9 s, gone after 2.1 s.
  Run(1.9f);
  EXPECT_EQ(engine::World::FindObjectsOfType<rb::EffectBase>().size(), 1u);
  Run(0.2f);
  // A plain search skips inactive objects, so the finished effect is not found although it waits
  // in the pool.
  EXPECT_TRUE(engine::World::FindObjectsOfType<rb::EffectBase>().empty());
  EXPECT_EQ(engine::ObjectPool::CountInactive(kOneShot), 1);

  node->SetLocalScale({3.f, 3.f, 3.f});  // left over from its last life
  engine::Node* again = rb::EffectBase::SpawnEffect(kOneShot, {4.f, 5.f, 6.f}, false);
  // The same node comes back, and the checks below make sure that nothing of its last life shows.
  EXPECT_EQ(again, node);
  EXPECT_EQ(again->position(), (engine::Vec3{4.f, 5.f, 6.f}));
  EXPECT_EQ(again->localScale(), engine::Vec3::one());
  Step();
  EXPECT_FLOAT_EQ(again->GetComponent<rb::EffectBase>()->ParticleScale(), 2.f);
  Run(1.9f);
  EXPECT_EQ(engine::World::FindObjectsOfType<rb::EffectBase>().size(), 1u) << "a whole life again";
  Run(0.2f);
  EXPECT_TRUE(engine::World::FindObjectsOfType<rb::EffectBase>().empty());
}

TEST_F(EffectBaseTest, APooledEffectGoesBackToThePoolAndIsTakenAgain) {
  engine::Node* first = rb::EffectBase::SpawnEffect(kPooled, {0.f, 0.f, 0.f}, true);
  ASSERT_NE(first, nullptr);
  Run(2.1f);
  EXPECT_EQ(engine::ObjectPool::CountActive(kPooled), 0);
  EXPECT_EQ(engine::ObjectPool::CountInactive(kPooled), 1);

  engine::Node* again = rb::EffectBase::SpawnEffect(kPooled, {5.f, 0.f, 0.f}, true);
  EXPECT_EQ(again, first);
  // Its life starts over.
  Run(1.5f);
  // 3.6 s have passed since the first spawn, more than one life, but only 1.5 s since the effect
  // was taken again.
  EXPECT_EQ(engine::ObjectPool::CountActive(kPooled), 1);
}

// Requested through the pool but without the template's mark, the effect is neither active nor
// waiting afterwards. The search with true takes in inactive objects as well, so it shows that the
// node is really gone. The same template spawned as a one-off does wait in the pool.
TEST_F(EffectBaseTest, ATemplateNotMarkedForThePoolIsDestroyedEvenWhenPooled) {
  ASSERT_NE(rb::EffectBase::SpawnEffect(kOneShot, {0.f, 0.f, 0.f}, true), nullptr);
  Run(2.1f);
  EXPECT_EQ(engine::ObjectPool::CountActive(kOneShot), 0);
  EXPECT_EQ(engine::ObjectPool::CountInactive(kOneShot), 0);
  EXPECT_TRUE(engine::World::FindObjectsOfType<rb::EffectBase>(true).empty());
}

TEST_F(EffectBaseTest, AMissingTemplateGivesNone) {
  // A path that was never registered gives null by either route, so a caller has to check the
  // result.
  EXPECT_EQ(rb::EffectBase::SpawnEffect("Prefabs/Effect/Nothing", {}, true), nullptr);
  EXPECT_EQ(rb::EffectBase::SpawnEffect("Prefabs/Effect/Nothing", {}, false), nullptr);
}

// An empty behaviour that serves only to run the coroutine.
class Caller : public engine::Behaviour {};

TEST_F(EffectBaseTest, ADelayedSpawnWaits) {
  Caller* caller = world().CreateNode("Caller")->AddComponent<Caller>();
  // With a delay of 0.5 s nothing may exist after 0.4 s, and one effect must after 0.6 s.
  caller->StartCoroutine(rb::EffectBase::SpawnEffectDelay(kOneShot, {}, 0.5f, false));
  Run(0.4f);
  EXPECT_TRUE(engine::World::FindObjectsOfType<rb::EffectBase>().empty());
  Run(0.2f);
  EXPECT_EQ(engine::World::FindObjectsOfType<rb::EffectBase>().size(), 1u);
}

}  // namespace
