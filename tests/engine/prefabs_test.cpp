/*
 * Checks the registry that maps a prefab path to a factory: lookup, creation under a parent, and
 * the error for an unknown path. The fixture registers one small prefab before each test and
 * empties the registry afterwards.
 */
#include "engine/prefabs.hpp"

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "support/world_fixture.hpp"

using engine::Node;
using engine::Prefabs;

namespace {

class PrefabsTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Prefabs::Register("Prefabs/Obj/Rock01", [this](Node* i_parent) {
      Node* rock = world().CreateNode("Rock01", i_parent);
      // A child under the root lets a test see that the whole tree was made.
      world().CreateNode("Model", rock);
      return rock;
    });
  }
  void TearDown() override {
    // The factory holds a pointer to this fixture, so it must not outlive it.
    Prefabs::Clear();
    WorldFixture::TearDown();
  }
};

TEST_F(PrefabsTest, BothSlashKindsNameTheSamePrefab) {
  struct Case {
    const char* path;
  };
  for (const Case& c : {Case{"Prefabs/Obj/Rock01"}, Case{"Prefabs\\Obj\\Rock01"}, Case{"Prefabs\\Obj/Rock01"}}) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(Prefabs::Has(c.path));
    Node* rock = Prefabs::Instantiate(c.path);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->name(), "Rock01");
    EXPECT_NE(rock->Find("Model"), nullptr);
  }
}

TEST_F(PrefabsTest, InstantiateUnderAParent) {
  Node* holder = world().CreateNode("Holder");
  Node* rock = Prefabs::Instantiate("Prefabs/Obj/Rock01", holder);
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->parent(), holder);
}

TEST_F(PrefabsTest, MissingPrefabLogsAndGivesNothing) {
  engine::LogCapture capture;
  EXPECT_FALSE(Prefabs::Has("Prefabs/Effect/EffPunchHit"));
  EXPECT_EQ(Prefabs::Instantiate("Prefabs\\Effect\\EffPunchHit"), nullptr);
  // The message quotes the path as the caller wrote it, backslashes included.
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR,
                               "Prefabs.Instantiate : missing prefab \"Prefabs\\Effect\\EffPunchHit\""));
}

}  // namespace
