/*
 * Checks the game's start-up sequence: the order of its steps, the shared objects it builds and
 * what happens when a prefab cannot be made. The fixture hooks a callback into each listed step
 * that records the step's name and whether start-up already counted as done. Init creates the info
 * tables first and the skill object second, between the play data and user data initialisation
 * steps. A failed run leaves the done mark unset, so a later call can try again.
 */
#include "data/initialize_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/back_info_manager.hpp"
#include "data/info_tables.hpp"
#include "data/obj_info_manager.hpp"
#include "data_fixture.hpp"
#include "engine/log.hpp"
#include "engine/prefabs.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"

namespace {

// SetUp and TearDown both walk this list, so a step added here is hooked and released together.
constexpr rb::INIT_STEP kSteps[] = {rb::INIT_STEP::SCENE_CHANGER,  rb::INIT_STEP::USER_DATA,
                                    rb::INIT_STEP::PLAY_DATA,      rb::INIT_STEP::USER_DATA_INIT,
                                    rb::INIT_STEP::SOCIAL_MANAGER, rb::INIT_STEP::GAME_STARTED};

// A registry of another subsystem joining the shared node.
class ExtraInfo : public rb::InfoBase {
 public:
  static void Columns(engine::ColumnMap<ExtraInfo>& io_map) { BaseColumns(io_map); }
};
class ExtraInfoManager : public rb::InfoManager<ExtraInfo> {
 public:
  // The registry announces itself and loads as soon as it is added to a node. Init marks it as
  // initialised even when its load fails, so no table is needed here.
  void Awake() override {
    SetInstance(this);
    Init();
  }
};

class InitializeManagerTest : public rbtest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Init stops with an error without this prefab. The tests later find the node as
    // "SkillManager", so Init has to drop the "(Clone)" ending.
    engine::Prefabs::Register("Prefabs/SkillManager", [](engine::Node* i_parent) {
      return engine::World::Current().CreateNode("SkillManager(Clone)", i_parent);
    });
    for (rb::INIT_STEP step : kSteps) {
      rb::InitializeManager::SetStep(step, [this, step] {
        // The sign tells whether IsInit was already true during the call: "PLAY_DATA-" ran before
        // the mark was set, "GAME_STARTED+" after it.
        _order.push_back(std::string(rb::ToString(step)) + (rb::InitializeManager::IsInit() ? "+" : "-"));
        if (step == rb::INIT_STEP::USER_DATA_INIT) {
          // User data initialisation may look up tables and skills, so both must exist by the time
          // this step runs.
          _tablesReadyForUserData =
              rb::ObjInfoManager::Instance() != nullptr && engine::World::Find("SkillManager") != nullptr;
        }
      });
    }
  }
  void TearDown() override {
    for (rb::INIT_STEP step : kSteps) {
      // The callbacks hold a pointer to this fixture and are stored statically, so they must be
      // emptied before the fixture goes away.
      rb::InitializeManager::SetStep(step, {});
    }
    engine::Prefabs::Clear();
    DataTest::TearDown();
  }

  std::vector<std::string> _order;
  bool _tablesReadyForUserData = false;
};

TEST_F(InitializeManagerTest, RunsTheStartUpInOrder) {
  engine::LogCapture capture;
  rb::InitializeManager::Init();
  EXPECT_TRUE(rb::InitializeManager::IsInit());
  // The mark is set between USER_DATA_INIT and SOCIAL_MANAGER, so the last two steps already see a
  // finished start-up.
  EXPECT_EQ(_order, (std::vector<std::string>{"SCENE_CHANGER-", "USER_DATA-", "PLAY_DATA-", "USER_DATA_INIT-",
                                              "SOCIAL_MANAGER+", "GAME_STARTED+"}));
  EXPECT_TRUE(_tablesReadyForUserData);
  EXPECT_TRUE(capture.Contains("GameConfig : Create Instance"));
  EXPECT_EQ(capture.Lines().back().text, "InitializeManager Init Complete");
  EXPECT_EQ(capture.Count(engine::LogType::ERROR), 0u);

  engine::Node* tables = engine::World::Find("InfoManager");
  ASSERT_NE(tables, nullptr);
  EXPECT_NE(tables->GetComponent<rb::ObjInfoManager>(), nullptr);
  EXPECT_NE(tables->GetComponent<rb::BackInfoManager>(), nullptr);
  EXPECT_TRUE(rb::ObjInfoManager::Instance()->IsInit());
  EXPECT_TRUE(rb::BackInfoManager::Instance()->IsInit());
  EXPECT_NE(engine::World::Find("SkillManager"), nullptr);
}

TEST_F(InitializeManagerTest, SharedObjectsOutliveSceneChanges) {
  rb::InitializeManager::Init();
  engine::SceneManager::Register("InitTestScene",
                                 [](engine::World& i_world) { i_world.CreateNode("floor"); });
  engine::SceneManager::LoadScene("InitTestScene");
  // The check waits one frame after the scene change, giving the old scene's objects time to
  // disappear.
  Step();
  EXPECT_NE(engine::World::Find("InfoManager"), nullptr);
  EXPECT_NE(engine::World::Find("SkillManager"), nullptr);
  EXPECT_NE(rb::ObjInfoManager::Instance(), nullptr);
}

TEST_F(InitializeManagerTest, SecondInitDoesNothingAndLogsNothing) {
  rb::InitializeManager::Init();
  const std::size_t nodes = engine::World::Current().nodeCount();
  // Emptied after the first run, so that anything found in it later comes from the second call.
  _order.clear();
  engine::LogCapture capture;
  rb::InitializeManager::Init();
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_TRUE(_order.empty());
  EXPECT_EQ(engine::World::Current().nodeCount(), nodes);
}

TEST_F(InitializeManagerTest, MissingSkillPrefabStopsWithoutMarkingAndRetriesCleanly) {
  engine::Prefabs::Clear();
  {
    engine::LogCapture capture;
    rb::InitializeManager::Init();
    EXPECT_FALSE(rb::InitializeManager::IsInit());
    EXPECT_TRUE(capture.Contains(engine::LogType::ERROR, "\"Prefabs/SkillManager\""));
    EXPECT_FALSE(capture.Contains("InitializeManager Init Complete"));
  }
  // The failure comes after the play data step, so user data initialisation and the later steps do
  // not run.
  EXPECT_EQ(_order, (std::vector<std::string>{"SCENE_CHANGER-", "USER_DATA-", "PLAY_DATA-"}));

  engine::Prefabs::Register("Prefabs/SkillManager", [](engine::Node* i_parent) {
    return engine::World::Current().CreateNode("s", i_parent);
  });
  rb::InitializeManager::Init();
  EXPECT_TRUE(rb::InitializeManager::IsInit());
  // The first attempt got as far as the info tables. The retry must not leave a second set beside
  // them.
  EXPECT_EQ(engine::World::FindObjectsOfType<rb::ObjInfoManager>().size(), 1u);
}

TEST_F(InitializeManagerTest, BrokenInfoPrefabStops) {
  // A prefab that is registered but yields null is fatal. With none registered under this name, as
  // in the other tests, Init still ends up with an InfoManager node.
  engine::Prefabs::Register("Prefabs/InfoManager", [](engine::Node*) { return nullptr; });
  engine::LogCapture capture;
  rb::InitializeManager::Init();
  EXPECT_FALSE(rb::InitializeManager::IsInit());
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR, "\"Prefabs/InfoManager\""));
  // Tables are built before skills, so a failure here means the skill object is never created.
  EXPECT_EQ(engine::World::Find("SkillManager"), nullptr);
}

TEST_F(InitializeManagerTest, RegistriesOfOtherSubsystemsJoinTheSharedNode) {
  rb::InfoTables::AddRegistry<ExtraInfoManager>();
  // Added twice on purpose: the same registry type must end up on the node once.
  rb::InfoTables::AddRegistry<ExtraInfoManager>();
  rb::InitializeManager::Init();
  engine::Node* tables = engine::World::Find("InfoManager");
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables->GetComponents<ExtraInfoManager>().size(), 1u);
  EXPECT_TRUE(ExtraInfoManager::Instance()->IsInit());
}

}  // namespace
