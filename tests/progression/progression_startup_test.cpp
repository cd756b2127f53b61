/*
 * Runs the real start-up with the shipped tables and checks what it leaves in the world.
 * Register() comes before Init(), and one step later the mercenary manager has started.
 */
#include "progression/progression_startup.hpp"

#include <gtest/gtest.h>

#include "data/initialize_manager.hpp"
#include "engine/prefabs.hpp"
#include "engine/world.hpp"
#include "progression_fixture.hpp"

namespace rb {
namespace {

class ProgressionStartupTest : public rbtest::ProgressionTest {
 protected:
  void TearDown() override {
    // Prefabs and the initialised state outlive a test, so both are cleared before the base class
    // takes the world down.
    engine::Prefabs::Clear();
    InitializeManager::ResetForTests();
    ProgressionTest::TearDown();
  }
};

TEST_F(ProgressionStartupTest, StartUpBuildsTheSkillObjectAndTheMercenaryTable) {
  ProgressionStartup::Register();
  InitializeManager::Init();
  ASSERT_TRUE(InitializeManager::IsInit());

  engine::Node* skillObject = engine::World::Find("SkillManager");
  ASSERT_NE(skillObject, nullptr);
  EXPECT_NE(skillObject->GetComponent<SkillInfoManager>(), nullptr);
  EXPECT_EQ(SkillManager::Instance(), skillObject->GetComponent<SkillManager>());
  EXPECT_GT(SkillInfoManager::Instance()->Count(), 0);
  ASSERT_NE(MercInfoManager::Instance(), nullptr);
  EXPECT_GE(MercInfoManager::Instance()->Count(), 30);

  // The mercenary manager starts with a mercenary per row.
  MercManager* mercs = MercManager::Instance();
  // The manager has to exist before this step, because its list is filled when it starts.
  Step();
  EXPECT_EQ(static_cast<int>(mercs->List().size()), MercInfoManager::Instance()->Count());
  // The skill list, in contrast, is filled by this explicit call, with one skill per definition.
  SkillManager::Instance()->InitSkillList();
  EXPECT_EQ(static_cast<int>(SkillManager::Instance()->List().size()), SkillInfoManager::Instance()->Count());
}

}  // namespace
}  // namespace rb
