/*
 * Follows prefab instances through the pool: Spawn hands out a despawned instance of the same path
 * or has the registered factory make one, Despawn takes it back at once, and Release waits for the
 * end of the frame. The factories count their runs in _instantiated, which tells a reused instance
 * from a new one. Pool and prefab registry are static, so the fixture clears the pool at both ends
 * of a test. The second fixture adds a journal of lifecycle calls to show that SpawnAsNew gives a
 * reused instance the update turn of a new one.
 */
#include "engine/object_pool.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "probe.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Node;
using engine::ObjectPool;
using engine::Vec3;
using engine::World;

// Counts what the pool tells it, like an effect that restarts its life on each spawn.
class Effect : public engine::Behaviour, public engine::IPoolable {
 public:
  void OnSpawned() override { ++spawned; }
  void OnDespawned() override { ++despawned; }
  int spawned = 0;
  int despawned = 0;
};

constexpr const char* kHit = "Prefabs/Effect/EffPunchHit";
constexpr const char* kCoin = "Prefabs/Coin";

class ObjectPoolTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    ObjectPool::Clear();
    for (const char* path : {kHit, kCoin}) {
      // path is copied into the factory, because the loop variable is gone by the time a test
      // spawns.
      engine::Prefabs::Register(path, [this, path](Node* i_parent) {
        ++_instantiated;
        Node* n = world().CreateNode(path, i_parent);
        n->AddComponent<Effect>();
        return n;
      });
    }
  }
  void TearDown() override {
    // Cleared while the world that holds the pooled nodes is still there.
    ObjectPool::Clear();
    WorldFixture::TearDown();
  }
  int _instantiated = 0;
};

TEST_F(ObjectPoolTest, DespawnedInstanceIsReusedForTheSamePath) {
  Node* first = ObjectPool::Spawn(kHit, {1.f, 2.f, 3.f});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->position(), (Vec3{1.f, 2.f, 3.f}));
  EXPECT_TRUE(ObjectPool::IsSpawned(first));
  ObjectPool::Despawn(first);
  EXPECT_FALSE(ObjectPool::IsSpawned(first));
  // A despawned instance is kept but switched off.
  EXPECT_FALSE(first->activeInHierarchy());

  Node* again = ObjectPool::Spawn(kHit, {4.f, 0.f, 0.f});
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_EQ(again->position(), (Vec3{4.f, 0.f, 0.f}));
  // The second Spawn ran no factory; it only moved the instance and switched it on.
  EXPECT_EQ(_instantiated, 1);

  // Another path never takes it.
  Node* coin = ObjectPool::Spawn(kCoin, {});
  EXPECT_NE(coin, first);
  EXPECT_EQ(_instantiated, 2);
}

TEST_F(ObjectPoolTest, PoolablesHearEachSpawnAndDespawn) {
  Node* n = ObjectPool::Spawn(kHit, {});
  auto* effect = n->GetComponent<Effect>();
  ObjectPool::Despawn(n);
  ObjectPool::Spawn(kHit, {});
  // Told on the first spawn and again on reuse, with one despawn between them.
  EXPECT_EQ(effect->spawned, 2);
  EXPECT_EQ(effect->despawned, 1);
}

TEST_F(ObjectPoolTest, CountsFollowSpawnsAndDespawns) {
  std::vector<Node*> coins;
  for (int i = 0; i < 3; ++i) coins.push_back(ObjectPool::Spawn(kCoin, {}));
  EXPECT_EQ(ObjectPool::CountActive(kCoin), 3);
  ObjectPool::Despawn(coins[0]);
  // If the second call counted, the coin could be listed as free twice and later be handed to two
  // users at once.
  ObjectPool::Despawn(coins[0]);  // twice is once
  EXPECT_EQ(ObjectPool::CountActive(kCoin), 2);
  EXPECT_EQ(ObjectPool::CountInactive(kCoin), 1);
  EXPECT_EQ(ObjectPool::CountActive("Prefabs\\Coin"), 2);  // either slash names the prefab
}

TEST_F(ObjectPoolTest, DelayedDespawnRunsOnGameTime) {
  Node* n = ObjectPool::Spawn(kHit, {});
  ObjectPool::Despawn(n, 0.2f);
  Run(0.1f);
  EXPECT_TRUE(ObjectPool::IsSpawned(n));
  // 0.1 + 0.15 = 0.25 s, past the delay of 0.2.
  Run(0.15f);
  EXPECT_FALSE(ObjectPool::IsSpawned(n));
}

TEST_F(ObjectPoolTest, StaleDelayedDespawnDoesNotTakeANewSpawn) {
  Node* n = ObjectPool::Spawn(kHit, {});
  // This request belongs to the first spawn. By the time it falls due the same node is out again
  // for another user, so it must be dropped and not matched by the node alone.
  ObjectPool::Despawn(n, 0.5f);
  ObjectPool::Despawn(n);          // back early
  Node* again = ObjectPool::Spawn(kHit, {});  // and out again
  // The test proves something only if the same node came back.
  ASSERT_EQ(again, n);
  Run(1.f);
  EXPECT_TRUE(ObjectPool::IsSpawned(n));
}

TEST_F(ObjectPoolTest, SpawnUnderAParentAndBackToThePool) {
  Node* holder = world().CreateNode("Holder");
  Node* n = ObjectPool::Spawn(kCoin, {}, engine::Quat::Identity(), holder);
  EXPECT_EQ(n->parent(), holder);
  ObjectPool::Despawn(n);
  // Despawn takes the instance out from under the holder; otherwise it would be destroyed with it.
  EXPECT_NE(n->parent(), holder);
  // The pool's node outlives the holder, so the instance does too.
  engine::World::Destroy(holder);
  Step();
  EXPECT_EQ(ObjectPool::Spawn(kCoin, {}), n);
}

TEST_F(ObjectPoolTest, InstanceDestroyedElsewhereLeavesThePool) {
  Node* holder = world().CreateNode("Holder");
  ObjectPool::Spawn(kCoin, {}, engine::Quat::Identity(), holder);
  engine::World::Destroy(holder);
  // The coin was in play under the holder and dies with it. The pool must forget it, or it would
  // go on counting, and might hand out, a node that no longer exists.
  Step();
  EXPECT_EQ(ObjectPool::CountActive(kCoin), 0);
  EXPECT_NE(ObjectPool::Spawn(kCoin, {}), nullptr);
  // With nothing left to reuse, the factory had to run a second time.
  EXPECT_EQ(_instantiated, 2);
}

TEST_F(ObjectPoolTest, DespawnedInstancesSurviveASceneLoad) {
  engine::SceneManager::Register("PoolScene", [](engine::World&) {});
  Node* n = ObjectPool::Spawn(kHit, {});
  ObjectPool::Despawn(n);
  engine::SceneManager::LoadScene("PoolScene");
  // The scene changes during this step; the idle instance outlives the old scene and is handed out
  // again.
  Step();
  EXPECT_EQ(ObjectPool::Spawn(kHit, {}), n);
}

TEST_F(ObjectPoolTest, ForeignNodeIsDestroyedWithAWarning) {
  engine::LogCapture log;
  Node* stray = world().CreateNode("Stray");
  // The pool has no path to file this node under, so it names it in a warning and destroys it,
  // which takes effect in the next step.
  ObjectPool::Despawn(stray);
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "Stray"));
  Step();
  EXPECT_EQ(engine::World::Find("Stray"), nullptr);
}

TEST_F(ObjectPoolTest, MissingPrefabGivesNothing) {
  engine::LogCapture log;
  EXPECT_EQ(ObjectPool::Spawn("Prefabs/Nope", {}), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "Prefabs/Nope"));
}

TEST_F(ObjectPoolTest, BackslashesNameTheSamePool) {
  Node* first = ObjectPool::Spawn("Prefabs\\Effect\\EffPunchHit", Vec3{});
  ObjectPool::Despawn(first);
  // Spawned with backslashes and counted with slashes: both spellings lead to one pool, or the
  // spawn below would make a second instance.
  EXPECT_EQ(ObjectPool::CountInactive(kHit), 1);
  EXPECT_EQ(ObjectPool::Spawn(kHit, Vec3{}), first);
  EXPECT_EQ(ObjectPool::CountActive("Prefabs\\Effect\\EffPunchHit"), 1);
  EXPECT_EQ(_instantiated, 1);
}

// An effect that brings a coin with it when it spawns, as a burst drops gold.
class Spawner : public engine::Behaviour, public engine::IPoolable {
 public:
  // Spawns while the pool is still telling the burst's components about their own spawn.
  void OnSpawned() override { coin = ObjectPool::Spawn(kCoin, Vec3{}); }
  Node* coin = nullptr;
};

TEST_F(ObjectPoolTest, AListenerMaySpawnFromTheSamePoolWhileItIsTold) {
  engine::Prefabs::Register("Prefabs/Burst", [this](Node* i_parent) {
    Node* n = world().CreateNode("burst", i_parent);
    // The order matters: Spawner is told first, so the inner spawn runs before the burst's Effect
    // has had its turn. If both spawns shared one list of listeners, the inner one could overwrite
    // it and Effect would be missed or told twice.
    n->AddComponent<Spawner>();
    n->AddComponent<Effect>();
    return n;
  });
  Node* burst = ObjectPool::Spawn("Prefabs/Burst", Vec3{});
  ASSERT_NE(burst, nullptr);
  Spawner* spawner = burst->GetComponent<Spawner>();
  ASSERT_NE(spawner->coin, nullptr);
  EXPECT_EQ(spawner->coin->GetComponent<Effect>()->spawned, 1);
  EXPECT_EQ(burst->GetComponent<Effect>()->spawned, 1);  // the outer list is told in full
  ObjectPool::Despawn(burst);
  EXPECT_EQ(burst->GetComponent<Effect>()->despawned, 1);
  // The coin is an instance of its own and stays out when the burst goes back.
  EXPECT_EQ(ObjectPool::CountActive(kCoin), 1);
}

// Journals its lifecycle in update order, the way a rock's components take their turn.
constexpr const char* kRock = "Prefabs/Obj/Holder";

class ObjectPoolAsNewTest : public ObjectPoolTest {
 protected:
  void SetUp() override {
    ObjectPoolTest::SetUp();
    // The Probe writes entries such as "rock.Update" to the journal, so one comparison checks both
    // which calls came and in what order.
    engine::Prefabs::Register(kRock, [this](Node* i_parent) {
      Node* n = world().CreateNode("Holder", i_parent);
      n->AddComponent<rbtest::Probe>(journal, "rock");
      return n;
    });
  }
  rbtest::Journal journal;
};

TEST_F(ObjectPoolAsNewTest, ReusedInstanceTakesTheTurnOfANewOne) {
  Node* parent = world().CreateNode("Manager");
  Node* first = ObjectPool::SpawnAsNew(kRock, parent);
  ASSERT_NE(first, nullptr);
  // Moved and scaled on purpose, so that the reset on reuse can be seen.
  first->SetLocalPosition({1.f, 2.f, 3.f});
  first->SetLocalScale({0.3f, 0.3f, 0.3f});
  Step();
  ObjectPool::Release(first);
  // Made while the first one was in play: a new rock would update after it.
  world().CreateNode("Later")->AddComponent<rbtest::Probe>(journal, "later");
  // The release took effect in the step before; this one lets "later" do its start, and the
  // journal is then emptied to keep only what reuse causes.
  Step();
  journal.clear();

  Node* again = ObjectPool::SpawnAsNew(kRock, parent);
  ASSERT_EQ(again, first);
  EXPECT_EQ(again->parent(), parent);
  EXPECT_EQ(again->localPosition(), Vec3::zero());
  EXPECT_EQ(again->localScale(), Vec3::one());
  Step();
  // The rock is the older node, yet it updates after "later", and its Start runs again, as for a
  // node made just now.
  EXPECT_EQ(journal, (rbtest::Journal{"rock.OnEnable", "rock.Start", "later.Update", "rock.Update",
                                      "later.LateUpdate", "rock.LateUpdate"}));
  // Searches follow the same order, so the reused probe comes last.
  EXPECT_EQ(World::FindObjectsOfType<rbtest::Probe>().back(), again->GetComponent<rbtest::Probe>());
}

TEST_F(ObjectPoolAsNewTest, ReleaseWaitsForTheEndOfTheFrameAsADestroyWould) {
  Node* rock = ObjectPool::SpawnAsNew(kRock);
  Step();
  journal.clear();
  ObjectPool::Release(rock);
  // Until the frame ends the rock is active and counts as spawned. It still gets its Update and
  // LateUpdate, and then OnDisable but no OnDestroy.
  EXPECT_TRUE(rock->activeInHierarchy());
  EXPECT_TRUE(ObjectPool::IsSpawned(rock));
  Step();
  EXPECT_EQ(journal, (rbtest::Journal{"rock.Update", "rock.LateUpdate", "rock.OnDisable"}));
  EXPECT_FALSE(ObjectPool::IsSpawned(rock));
  EXPECT_EQ(ObjectPool::CountInactive(kRock), 1);
}

TEST_F(ObjectPoolAsNewTest, DestroyAfterReleaseWins) {
  Node* rock = ObjectPool::SpawnAsNew(kRock);
  Step();
  journal.clear();
  ObjectPool::Release(rock);
  // Both requests wait for the end of the same frame. The destroy wins, so the pool may keep the
  // rock neither as free nor as in play.
  World::Destroy(rock);
  Step();
  EXPECT_EQ(journal.back(), "rock.OnDestroy");
  EXPECT_EQ(ObjectPool::CountInactive(kRock), 0);
  EXPECT_EQ(ObjectPool::CountActive(kRock), 0);
}

TEST_F(ObjectPoolAsNewTest, InstanceTakenBackAndSpawnedAgainBeforeItsReleaseStaysOut) {
  Node* rock = ObjectPool::SpawnAsNew(kRock);
  Step();
  ObjectPool::Release(rock);
  // Despawn overtakes the pending release, and the rock goes straight out again. The old release
  // must then do nothing at the end of the frame, or it would take the rock from its new user.
  ObjectPool::Despawn(rock);  // back at once by other means
  Node* again = ObjectPool::SpawnAsNew(kRock);
  ASSERT_EQ(again, rock);
  Step();
  EXPECT_TRUE(ObjectPool::IsSpawned(again));
  EXPECT_TRUE(again->activeInHierarchy());
}

TEST_F(ObjectPoolAsNewTest, ReleasingWhatThePoolDidNotMakeDestroysIt) {
  Node* loose = world().CreateNode("Loose");
  loose->AddComponent<rbtest::Probe>(journal, "loose");
  // Release falls back to a destroy for a node that has no pool to return to.
  ObjectPool::Release(loose);
  Step();
  EXPECT_EQ(journal.back(), "loose.OnDestroy");
}

}  // namespace
