/*
 * Plays up a run in the battle scene, applies a rebirth and checks what is cleared, what survives
 * and what has reached the save files. The first test gives each part of the state a value that
 * differs from its reset value before Rebirth::Apply, so that a reset can be told from something
 * never set. The others cover the artifact rates after the next data load and the change to the
 * revive scene.
 */
#include "progression/rebirth.hpp"

#include <gtest/gtest.h>

#include <string>

#include "battle/game_fixture.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/prefs_store.hpp"
#include "engine/scene_manager.hpp"
#include "engine/save_store.hpp"
#include "player/data_header.hpp"
#include "player/play_data.hpp"
#include "player/save_manager.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/merc.hpp"
#include "progression/merc_manager.hpp"
#include "progression/relic_info_manager.hpp"
#include "progression/relic_manager.hpp"
#include "progression/skill.hpp"
#include "progression/skill_manager.hpp"

// A rebirth in the running battle scene: what it resets through the battle and the screens.
namespace rb {
namespace {

// --- the reset ---------------------------------------------------------------------------------

class RebirthTest : public rbtest::GameFixture {
 protected:
  void SetUp() override {
    // The three tables are registered ahead of the base set-up, so that whatever it builds can
    // already find them.
    RelicInfoManager::Register();
    ArtifactInfoManager::Register();
    AchieveInfoManager::Register();
    GameFixture::SetUp();
  }
};

TEST_F(RebirthTest, ResetsTheRunAndKeepsWhatOutlivesIt) {
  StartBattle();
  UserData& user = *User();
  PlayData& play = *PlayData::Instance();
  user.SetGold(5000);
  user.SetRebirthCoin(2);
  user.AddCrystal(7);
  while (user.charData().Level() < 4) user.charData().SetExp(user.charData().LevelLimit());
  // Set directly on the field, so the all-time total read next is not raised by it. Later the
  // run's total must be 0 while the all-time total keeps this reading.
  play._totalGold = 3e13;
  const double allTime = play._alltimeGold;
  const int rebirths = play._rebirthCount;

  MercManager& mercs = *MercManager::Instance();
  mercs.Get(0)->SetLevel(10);
  mercs.Get(3)->SetLevel(2);
  // Writes levels 10 and 2 to the file, so the -1 read back from it later must come from the
  // rebirth.
  mercs.SaveLevel();
  SkillManager& skills = *SkillManager::Instance();
  user.charData().EquipSkillData(SkillInfoManager::Instance()->Get(0))->Upgrade();
  // The list is rebuilt after the skill is equipped and upgraded, so that skill 0 has a level of
  // at least 0 before the reset takes it to -1.
  skills.InitSkillList();
  ASSERT_GE(skills.Get(0)->Level(), 0);

  Area(0)->SetClear(true);
  Area(1)->SetClear(true);
  Registry()->SaveData();
  Missions()->SetCurMission(3);

  ArtifactInfoManager& artifacts = *ArtifactInfoManager::Get();
  // A huge sum makes the purchase affordable; afterwards the gold goes back to an ordinary amount
  // that the rebirth must clear.
  user.SetGold(1e30);
  artifacts.Get(0)->Active();
  ASSERT_TRUE(artifacts.Get(0)->Purchase());
  artifacts.SaveData();
  user.SetGold(5000);
  RelicManager& relics = *game->GetRelicManager();
  ASSERT_EQ(relics.AwardRelic(2), 1);
  AchieveInfoManager& achievements = *AchieveInfoManager::Get();
  achievements.Get(0)->Reward();
  achievements.SaveAll();
  // A rock has to be present now, or finding none after the rebirth would prove nothing.
  ASSERT_NE(rocks->GetRock(), nullptr);

  // The 3 is added to the wallet: 2 coins from before plus 3 give the 5 expected below.
  Rebirth::Apply(3, game);

  // The wallet and the run.
  EXPECT_EQ(user.RebirthCoin(), 5.0);
  EXPECT_EQ(user.Gold(), 0.0);
  EXPECT_EQ(play._totalGold, 0.0);
  EXPECT_EQ(play._alltimeGold, allTime);
  EXPECT_EQ(play._rebirthCount, rebirths + 1);
  EXPECT_EQ(user.Crystal(), 7.0);
  EXPECT_EQ(user.charData().Level(), 4);
  EXPECT_DOUBLE_EQ(user.RebirthBuffRate(), 1.05);

  // Skills and mercenaries.
  EXPECT_TRUE(user.charData().SkillList().empty());
  for (const Skill* skill : skills.List()) EXPECT_EQ(skill->Level(), -1) << skill->ID();
  for (const Merc* merc : mercs.List()) EXPECT_EQ(merc->Level(), -1) << merc->ID();
  DataHeader mercFile(MercManager::kFileName);
  // The default of 99 is returned if the key is missing, so a match with -1 proves that the reset
  // level was written.
  EXPECT_EQ(engine::SaveStore::LoadInt("merc0", 99, mercFile.Settings()), -1);
  EXPECT_EQ(engine::SaveStore::LoadInt("merc3", 99, mercFile.Settings()), -1);

  // Areas.
  EXPECT_EQ(Missions()->CurMission(), 0);
  EXPECT_FALSE(Area(0)->IsCleared());
  EXPECT_FALSE(Area(1)->IsCleared());
  EXPECT_EQ(Registry()->clearMaxID(), -1);

  // Artifacts, relics, achievements.
  EXPECT_FALSE(artifacts.Get(0)->IsPurchased());
  // The default is true, so a missing key would fail the check: false has to be stored.
  EXPECT_FALSE(engine::SaveStore::LoadBool("purchaed_0", true, artifacts.Header().Settings()));
  // The relic is no longer collected and not active, but its count of 1 and the relic level
  // outlive the rebirth.
  EXPECT_FALSE(RelicInfoManager::Get()->Get(2)->IsCollected());
  EXPECT_EQ(RelicInfoManager::Get()->Get(2)->Count(), 1);
  EXPECT_EQ(user.charData().RelicLevel(), 1);
  EXPECT_TRUE(relics.ActiveRelics().empty());
  EXPECT_EQ(achievements.Get(0)->Level(), 1);

  // The rocks on screen.
  EXPECT_EQ(rocks->GetRock(), nullptr);

  // What is written at once survives a kill here.
  engine::SaveStore::EndOfFrame(0.f);  // the frame's save point, then a kill
  engine::SaveStore::Discard();
  // Both defaults are the opposite of what is expected, so these values must have been saved
  // before the discard.
  EXPECT_FALSE(SaveManager::Instance().GetBool("rc_col_2", true));
  EXPECT_EQ(SaveManager::Instance().GetInt("rc_cnt_2", 0), 1);
}

TEST_F(RebirthTest, TheNextGameStartsWithoutTheOldArtifactRates) {
  StartBattle();
  ArtifactInfoManager& artifacts = *ArtifactInfoManager::Get();
  User()->SetGold(1e30);
  ArtifactInfo& first = *artifacts.Get(0);
  ASSERT_TRUE(first.Purchase());
  const int target = first._idTarget;
  // The purchase must have raised the rate of its target mercenary, otherwise the 1.0 expected at
  // the end would show nothing.
  EXPECT_GT(MercManager::Instance()->Get(target)->_artifactRate, 1.0);
  Rebirth::Apply(1, game);
  // The rate is checked after this load rather than straight after Apply, so the test covers the
  // rates as rebuilt from the saved artifacts.
  artifacts.LoadData();  // the next game start
  EXPECT_DOUBLE_EQ(MercManager::Instance()->Get(target)->_artifactRate, 1.0);
}

TEST_F(RebirthTest, EndsInTheReviveScene) {
  // The logic fixture builds no screens; an empty revive scene is enough to arrive in.
  engine::SceneManager::Register(std::string(Rebirth::kReviveScene), [](engine::World&) {});
  Start();
  Rebirth::ChangeToReviveScene();
  Step();
  Step();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), Rebirth::kReviveScene);
}

}  // namespace
}  // namespace rb
