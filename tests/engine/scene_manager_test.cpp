/*
 * Checks when a scene load takes effect, moving time forward one frame per Step. LoadScene only
 * notes the request; the next Step begins by destroying the nodes that were not marked to stay and
 * running the builder registered under that name. The scene registry is static, so the fixture
 * fills it before each test and empties it afterwards.
 */
#include "engine/scene_manager.hpp"

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "support/world_fixture.hpp"

using engine::Node;
using engine::SceneManager;
using engine::World;

namespace {

class Marker : public engine::Behaviour {
 public:
  int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

class SceneManagerTest : public rbtest::WorldFixture {
 protected:
  // Stays -1 until the "Title" builder runs.
  int builtAtFrame = -1;
  void SetUp() override {
    WorldFixture::SetUp();
    SceneManager::Register("Title", [this](World& w) {
      builtAtFrame = engine::Time::frameCount();
      w.CreateNode("TitleRoot");
    });
    SceneManager::Register("Game10", [](World& w) { w.CreateNode("GameRoot"); });
  }
  void TearDown() override {
    // The "Title" builder captures this fixture, so it must be gone before the fixture is
    // destroyed.
    SceneManager::Clear();
    WorldFixture::TearDown();
  }
};

TEST_F(SceneManagerTest, LoadHappensAtTheStartOfTheNextStep) {
  EXPECT_EQ(SceneManager::ActiveSceneName(), "");
  SceneManager::LoadScene("Title");
  EXPECT_TRUE(SceneManager::HasPendingLoad());
  EXPECT_EQ(World::Find("TitleRoot"), nullptr);
  Step();
  // The frame counter has already moved on to 1 when the builder runs.
  EXPECT_EQ(builtAtFrame, 1);
  EXPECT_NE(World::Find("TitleRoot"), nullptr);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
  EXPECT_FALSE(SceneManager::HasPendingLoad());
}

TEST_F(SceneManagerTest, LoadAskedDuringAFrameWaitsForTheNextFrame) {
  struct Loader : engine::Behaviour {
    bool rootSeenAfterLoad = false;
    void Update() override {
      SceneManager::LoadScene("Game10");
      // Disables itself so that the request is made only once.
      SetEnabled(false);
    }
    void LateUpdate() override {}
  };
  SceneManager::LoadScene("Title");
  Step();
  // Its first Update falls in the second Step, after that frame's loads are done, so "Game10" has
  // to wait for the third.
  world().CreateNode("loader")->AddComponent<Loader>();
  Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
  EXPECT_NE(World::Find("TitleRoot"), nullptr);
  Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game10");
  EXPECT_EQ(World::Find("TitleRoot"), nullptr);
  EXPECT_EQ(World::Find("loader"), nullptr);
  EXPECT_NE(World::Find("GameRoot"), nullptr);
}

TEST_F(SceneManagerTest, KeptNodesSurviveAndOthersAreDestroyedWithCallbacks) {
  Node* keeper = world().CreateNode("Keeper");
  Node* keptChild = world().CreateNode("Child", keeper);
  World::DontDestroyOnLoad(keptChild);  // keeps its root
  auto* keptMarker = keptChild->AddComponent<Marker>();
  Node* doomed = world().CreateNode("Doomed");
  doomed->AddComponent<Marker>();
  int doomedDestroyed = 0;
  // Counts through a pointer to a local variable, because the component is destroyed with its node
  // and cannot be read afterwards.
  struct Count : engine::Behaviour {
    int* count = nullptr;
    void OnDestroy() override { ++*count; }
  };
  doomed->AddComponent<Count>()->count = &doomedDestroyed;

  SceneManager::LoadScene("Game10");
  Step();
  EXPECT_EQ(doomedDestroyed, 1);
  EXPECT_EQ(World::Find("Doomed"), nullptr);
  EXPECT_EQ(World::Find("Keeper/Child"), keptChild);
  EXPECT_EQ(keptMarker->destroyed, 0);
  EXPECT_NE(World::Find("GameRoot"), nullptr);
}

TEST_F(SceneManagerTest, UnknownSceneLogsAndKeepsTheCurrentOne) {
  SceneManager::LoadScene("Title");
  Step();
  engine::LogCapture capture;
  SceneManager::LoadScene("Nowhere");
  // The error comes from LoadScene itself, before any Step.
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR, "Nowhere"));
  EXPECT_FALSE(SceneManager::IsRegistered("Nowhere"));
  Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
  EXPECT_NE(World::Find("TitleRoot"), nullptr);
}

TEST_F(SceneManagerTest, FixtureResetKeepsBuildersButNoActiveScene) {
  SceneManager::LoadScene("Title");
  Step();
  // Drops the nodes and the active scene name but leaves the registered builders, which therefore
  // need the separate Clear in TearDown.
  rbtest::ResetProcessState();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "");
  EXPECT_TRUE(SceneManager::IsRegistered("Title"));
  EXPECT_EQ(world().nodeCount(), 0u);
}

}  // namespace
