/*
 * Tests two kinds of singleton: a plain object built on the first Instance() call, and a component
 * that Instance() looks up in the world or adds on a new node. The plain kind refuses a class
 * whose constructor is public. The component kind stops handing out instances once one of its type
 * has been destroyed, and it keeps that flag separately for each type. The tests watch the log as
 * well as the returned pointer, since the lookup reports what it did.
 */
#include "data/singleton.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/mono_singleton.hpp"
#include "data_fixture.hpp"
#include "engine/log.hpp"
#include "engine/scene_manager.hpp"
#include "engine/static_resets.hpp"
#include "engine/world.hpp"

namespace game {

class Counter : public rb::Singleton<Counter> {
 public:
  int value = 0;

 private:
  // The base template builds the object, so it needs access to the private constructor; without
  // this line Instance() would not compile.
  friend class rb::Singleton<Counter>;
  Counter() = default;
};

// Anyone could make a second one of these.
class Leaky : public rb::Singleton<Leaky> {
 public:
  Leaky() = default;
};

// Declares no TypeName, so its name in logs and on the created node comes from the class itself.
class Keeper : public rb::MonoSingleton<Keeper> {};

class Named : public rb::MonoSingleton<Named> {
 public:
  // Replaces the class name wherever the singleton is named, so the log says PlayData and not
  // Named.
  static constexpr std::string_view TypeName = "PlayData";
};

// Asks for itself while being created.
class Eager : public rb::MonoSingleton<Eager> {
 public:
  // Awake runs before the outer Instance() call has returned. The nested call must find this
  // component already attached, or it would create another one.
  void Awake() override { seenInAwake = Instance(); }
  Eager* seenInAwake = nullptr;
};

}  // namespace game

namespace {

using SingletonTest = rbtest::DataTest;

TEST_F(SingletonTest, CreatesOnceThroughThePrivateConstructor) {
  game::Counter::Instance().value = 5;
  EXPECT_EQ(game::Counter::Instance().value, 5);
  // Equal values could also come from copies, so the addresses are compared too.
  EXPECT_EQ(&game::Counter::Instance(), &game::Counter::Instance());
}

TEST_F(SingletonTest, PublicConstructorIsRefused) {
  try {
    // Leaky compiles; the refusal is a std::logic_error thrown at run time. FAIL() records a
    // failure and returns, so a missing exception cannot pass unnoticed.
    game::Leaky::Instance();
    FAIL() << "a singleton with a public constructor was created";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(),
                 "Leaky has at least one accesible ctor making it impossible to enforce singleton behaviour");
  }
}

TEST_F(SingletonTest, ResetGivesAFreshInstance) {
  game::Counter::Instance().value = 9;
  // Drops the instance, so the next Instance() call constructs a new one with value 0 instead of
  // 9. A reference taken before this call must not be used after it.
  engine::StaticResets::RunAll();
  EXPECT_EQ(game::Counter::Instance().value, 0);
}

TEST(TypeName, IsTheBareClassName) {
  EXPECT_EQ(rb::TypeNameOf<game::Keeper>(), "Keeper");
  EXPECT_EQ(rb::TypeNameOf<game::Named>(), "PlayData");
  // Both the namespace and the template argument are stripped from the readable name.
  EXPECT_EQ(rb::ReadableTypeName(typeid(rb::MonoSingleton<game::Keeper>)), "MonoSingleton");
}

using MonoSingletonTest = rbtest::DataTest;

TEST_F(MonoSingletonTest, CreatesAKeptNodeWhenTheSceneHasNone) {
  engine::LogCapture capture;
  game::Keeper* keeper = game::Keeper::Instance();
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->node()->name(), "(singleton) Keeper");
  EXPECT_TRUE(
      capture.Contains(engine::LogType::LOG,
                       "[Singleton] An instance of Keeper is needed in the scene, so '(singleton) Keeper' "
                       "was created with DontDestroyOnLoad."));
  EXPECT_EQ(game::Keeper::Instance(), keeper);
  EXPECT_EQ(capture.Lines().size(), 1u);  // the second call is silent
}

TEST_F(MonoSingletonTest, UsesTheOneInTheScene) {
  auto* placed = engine::World::Current().CreateNode("UserDataObject")->AddComponent<game::Keeper>();
  engine::LogCapture capture;
  EXPECT_EQ(game::Keeper::Instance(), placed);
  EXPECT_TRUE(
      capture.Contains(engine::LogType::LOG, "[Singleton] Using instance already created: UserDataObject"));
}

TEST_F(MonoSingletonTest, TwoInTheSceneIsAnError) {
  auto& world = engine::World::Current();
  auto* first = world.CreateNode("a")->AddComponent<game::Keeper>();
  world.CreateNode("b")->AddComponent<game::Keeper>();
  engine::LogCapture capture;
  // The error is only logged: the caller still gets the component that was created first.
  EXPECT_EQ(game::Keeper::Instance(), first);
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR,
                               "[Singleton] Something went really wrong  - there should never be more than 1 "
                               "singleton! Reopening the scene might fix it."));
}

TEST_F(MonoSingletonTest, AfterADestroyReturnsNoneEvenWithAnotherLeft) {
  auto& world = engine::World::Current();
  engine::Node* a = world.CreateNode("a");
  // Instance() is not called before the destroy, so the component's own destruction must be enough
  // to set the flag.
  a->AddComponent<game::Named>();
  world.CreateNode("b")->AddComponent<game::Named>();
  engine::World::Destroy(a);
  // Destroy() takes effect during a step; a step of zero time is enough. The component on node b
  // is still alive afterwards, yet it is not returned.
  world.Step(0.f);
  engine::LogCapture capture;
  EXPECT_EQ(game::Named::Instance(), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogType::WARNING,
                               "[Singleton] Instance 'PlayData' already destroyed on application quit. Won't "
                               "create again - returning null."));
}

TEST_F(MonoSingletonTest, QuittingFlagIsPerType) {
  engine::World::Destroy(game::Keeper::Instance()->node());
  engine::World::Current().Step(0.f);
  EXPECT_EQ(game::Keeper::Instance(), nullptr);
  // Destroying the Keeper must not stop a different type from being created.
  EXPECT_NE(game::Named::Instance(), nullptr);
}

TEST_F(MonoSingletonTest, AwakeAskingForItselfGetsItself) {
  game::Eager* eager = game::Eager::Instance();
  ASSERT_NE(eager, nullptr);
  EXPECT_EQ(eager->seenInAwake, eager);
  EXPECT_EQ(engine::World::FindObjectsOfType<game::Eager>().size(), 1u);
}

TEST_F(MonoSingletonTest, SurvivesASceneChange) {
  game::Keeper* keeper = game::Keeper::Instance();
  engine::SceneManager::Register("SingletonTestScene",
                                 [](engine::World& i_world) { i_world.CreateNode("floor"); });
  // An ordinary node serves as the control: its disappearance proves that the old scene was really
  // unloaded.
  engine::World::Current().CreateNode("old scene object");
  engine::SceneManager::LoadScene("SingletonTestScene");
  // The new scene replaces the old one during this step, so the lookups have to come after it.
  Step();
  EXPECT_EQ(engine::World::Find("old scene object"), nullptr);
  EXPECT_EQ(game::Keeper::Instance(), keeper);
  EXPECT_FALSE(game::Keeper::IsApplicationQuitting());
}

}  // namespace
