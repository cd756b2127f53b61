// The revive scene as the whole game reaches it: a rebirth from the battle's rebirth panel,
// the revive skills bought with rebirth coins, and the way back to battle.
#include "scenes/side_scenes.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "ads/ads_master.hpp"
#include "audio/sound_info.hpp"
#include "audio/sound_manager.hpp"
#include "audio/sound_object.hpp"
#include "battle/char_main.hpp"
#include "battle/game_manager.hpp"
#include "battle/gem_box_manager.hpp"
#include "progression/char_core.hpp"
#include "data/skill_info.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/play_data.hpp"
#include "player/skill_data.hpp"
#include "player/user_data.hpp"
#include "progression/rebirth.hpp"
#include "progression/skill_manager.hpp"
#include "scenes/game_setup.hpp"
#include "support/world_fixture.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_panel_rebirth.hpp"
#include "ui/ui_panel_revive_skill.hpp"
#include "ui/ui_panel_start.hpp"
#include "ui/ui_rebirth.hpp"
#include "ui/ui_skill_item.hpp"

namespace {

// Plays through the registered scenes themselves instead of building single widgets. RegisterAll
// has to run before the first LoadScene, which finds a scene by its name. Stderr logging is off
// during a test and comes back only after the world is torn down, so teardown stays quiet too.
class ReviveSceneTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    rb::GameSetup::RegisterAll();
  }
  void TearDown() override {
    WorldFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }

  // The battle, a run worth i_runGold, the rebirth panel's button, the fade: the revive scene.
  void RebirthFromBattle(double i_runGold) {
    engine::SceneManager::LoadScene("Game10");
    Run(0.5f);
    auto* start = engine::World::FindObjectOfType<rb::UIPanelStart>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->_btnStart->Click());
    Run(1.f);
    rb::UIGame* ui = rb::UIGame::Instance();
    ASSERT_NE(ui, nullptr);
    // Overwrites whatever the run has earned so far, before the panel opens. The amounts used by
    // the tests follow a cube root in units of 1e12: 1e12 is worth 1 coin, 8e12 is worth 2 and
    // 2.7e13 is worth 3.
    rb::PlayData::Instance()->_totalGold = i_runGold;
    ui->OnClickToolBar(7);
    Step();
    auto* panel = ui->_objPanel[7]->GetComponent<rb::UIPanelRebirth>();
    ASSERT_NE(panel, nullptr);
    // The rebirth is granted after a rewarded video: pressed again while none is ready yet.
    for (int i = 0; i < 60 && engine::SceneManager::ActiveSceneName() != "Revive2"; ++i) {
      // The order of the conditions matters: the battle's UI goes away with its scene, so ui is
      // compared with the live instance before anything is read through it. The click also waits
      // for an open panel and a ready reward. Sixty rounds of 0.5 s allow 30 s of game time for
      // the video and the fade.
      if (rb::UIGame::Instance() == ui && ui->_objPanel[7]->activeSelf() && qor::ad::AdsMaster::HasReward()) panel->_btnRebirth->Click();
      Run(0.5f);
    }
    // An ASSERT returns from the function it stands in, which is why this helper returns void. It
    // ends the helper, not the test that called it.
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Revive2");
    Step();
    scene = engine::World::FindObjectOfType<rb::UIRebirth>();
    ASSERT_NE(scene, nullptr);
  }
  // Includes inactive objects, so the list is found even while it is hidden.
  rb::UIPanelReviveSkill* List() const { return engine::World::FindObjectOfType<rb::UIPanelReviveSkill>(true); }
  // One playing sound object is enough. An id without sound info counts as silent, not as an
  // error.
  static bool Playing(rb::SOUND_ID i_id) {
    const rb::SoundInfo* info = rb::SoundManager::Instance()->GetInfo(i_id);
    if (info == nullptr) return false;
    for (const rb::SoundObject* obj : info->_listObj) {
      if (obj->IsPlaying()) return true;
    }
    return false;
  }
  // Searches the rows of the page on show only, so a test has to turn to the skill's page first.
  // Gives null when the skill is not on that page.
  static rb::UIPanelSkill* RowOf(rb::UIPanelReviveSkill* i_list, int i_id) {
    for (rb::UIPanelSkill* row : i_list->_listSkillPanel) {
      if (row->_info != nullptr && row->_info->_id == i_id) return row;
    }
    return nullptr;
  }
  // Levels count from 0, so a skill bought once is at level 0. The -1 marks a skill that was never
  // bought.
  static int LevelOf(int i_id) {
    const rb::SkillData* data = rb::UserData::Instance()->charData().GetSkillData(i_id);
    return data != nullptr ? data->Level() : -1;
  }

  // Filled in by RebirthFromBattle. It belongs to the revive scene and must not be used once that
  // scene has been left.
  rb::UIRebirth* scene = nullptr;
};

TEST_F(ReviveSceneTest, OpensWithItsMusicTheCoinsAndThePanelAfterThreeSeconds) {
  RebirthFromBattle(2.7e13);  // 3 coins
  EXPECT_EQ(rb::SoundManager::Instance()->_curBGM, rb::SOUND_ID::BGM_REVIVE);
  EXPECT_DOUBLE_EQ(rb::UserData::Instance()->RebirthCoin(), 3.0);
  Step();
  EXPECT_EQ(scene->_textRebirthCoin->text(), "3");
  EXPECT_FALSE(scene->_objPanelRevive->activeSelf());
  Run(3.1f);
  ASSERT_TRUE(scene->_objPanelRevive->activeSelf());
  rb::UIPanelReviveSkill* list = List();
  Step();
  EXPECT_EQ(list->_textPage->text(), "1 / 6");
  EXPECT_EQ(list->_header->_textName->text(), engine::Localization::Get("TEXT_RELIC"));
  EXPECT_EQ(list->_header->_textDesc->text(), engine::Localization::Get("TEXT_RTDESC_RELIC"));
}

TEST_F(ReviveSceneTest, EveryPageListsItsRevivedSkillsAndTheSixthWrapsToTheFirst) {
  RebirthFromBattle(1e12);
  Run(3.5f);
  rb::UIPanelReviveSkill* list = List();
  // A fighter of high level sees every revive skill: two per page.
  rb::UserData::Instance()->charData().SetLevelAndExp(50, 0.f);
  // Lists the rows again for the new fighter level. The argument counts from 1 like the revive
  // type, while _curPage counts from 0, so 1 opens page 0.
  list->InitPanel(1);
  int listed = 0;
  for (int page = 0; page < 6; ++page) {
    EXPECT_EQ(list->_curPage, page);
    EXPECT_EQ(list->_textPage->text(), std::to_string(page + 1) + " / 6");
    EXPECT_EQ(list->_listSkillPanel.size(), 2u) << page;
    for (const rb::UIPanelSkill* row : list->_listSkillPanel) {
      EXPECT_TRUE(row->_info->_isRevive);
      EXPECT_EQ(static_cast<int>(row->_info->_reviveType), page + 1);
      EXPECT_EQ(row->_info->_coinType, rb::COINTYPE::REVIVE);
    }
    listed += static_cast<int>(list->_listSkillPanel.size());
    list->OnClickNext();
  }
  EXPECT_EQ(listed, 12);
  EXPECT_EQ(list->_curPage, 0);
  EXPECT_EQ(list->_textPage->text(), "1 / 6");
  // The six presses of next have come back to page 0, so this one wraps the other way, to page 5.
  list->OnClickPrev();
  EXPECT_EQ(list->_curPage, 5);
  EXPECT_EQ(list->_anim, "openLeft");
}

TEST_F(ReviveSceneTest, CoinsBuyLevelsUntilTheyRunOutOrTheLastLevel) {
  RebirthFromBattle(8e12);  // 2 coins
  Run(3.5f);
  rb::UIPanelReviveSkill* list = List();
  Step();
  // Two pages on from the first is page 2, revive type 3, where skill 104 is listed.
  list->OnClickNext();
  list->OnClickNext();
  // Second Wind (104): 1 coin, then 2 coins.
  rb::UIPanelSkill* row = RowOf(list, 104);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->_btnBuy->interactable);
  ASSERT_TRUE(row->_btnBuy->Click());
  EXPECT_EQ(LevelOf(104), 0);
  EXPECT_DOUBLE_EQ(rb::UserData::Instance()->RebirthCoin(), 1.0);
  // One coin is short of the next level: nothing changes.
  Run(0.2f);
  EXPECT_FALSE(row->_btnBuy->interactable);
  // Calls the handler directly instead of Click(), so the refusal has to come from the purchase
  // itself and not from the disabled button.
  row->OnClickBuyButton();
  EXPECT_EQ(LevelOf(104), 0);
  EXPECT_DOUBLE_EQ(rb::UserData::Instance()->RebirthCoin(), 1.0);

  // Past the last level no coins are taken either.
  const rb::SkillInfo* info = rb::SkillInfoManager::Instance()->Get(104);
  rb::UserData::Instance()->SetRebirthCoin(1000.0);
  // Level 0 is already owned, so _maxLevel - 1 presses reach the last level and the other three
  // have to be refused.
  for (int i = 0; i < info->_level._maxLevel + 2; ++i) row->OnClickBuyButton();
  EXPECT_EQ(LevelOf(104), info->_level._maxLevel - 1);
  // Four purchases at 2, 3, 4 and 6 coins take the skill from level 0 to level 4. They cost 15
  // together, which leaves 985.
  EXPECT_DOUBLE_EQ(rb::UserData::Instance()->RebirthCoin(), 1000.0 - (2 + 3 + 4 + 6));
}

TEST_F(ReviveSceneTest, FortunesFavourHasNoLastLevelOnlyRisingPrices) {
  RebirthFromBattle(1e12);  // 1 coin
  Run(3.5f);
  Step();
  // Fortune's Favour (100): 5 coins, then 1.5 times the level before, with no cap.
  rb::UIPanelSkill* row = RowOf(List(), 100);
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->_btnBuy->interactable);
  rb::UserData::Instance()->SetRebirthCoin(1000.0);
  for (int i = 0; i < 40; ++i) row->OnClickBuyButton();
  // 5 x (1.5^11 - 1) / 0.5 = 855 coins buy levels 0-10; the twelfth would cost 432.
  EXPECT_EQ(LevelOf(100), 10);
  // About 145 coins are left, too few for the twelfth level, so the last 29 of the 40 presses
  // change nothing. The prices are fractional, hence the comparison with a tolerance.
  EXPECT_NEAR(rb::UserData::Instance()->RebirthCoin(), 1000.0 - 10.0 * (std::pow(1.5, 11) - 1.0), 1e-6);
}

TEST_F(ReviveSceneTest, TheReviveButtonGoesBackToBattleWithTheSkillsBought) {
  RebirthFromBattle(8e12);
  Run(3.5f);
  Step();
  rb::UIPanelReviveSkill* list = List();
  list->OnClickNext();
  list->OnClickNext();
  EXPECT_EQ(list->_header->_textName->text(), engine::Localization::Get("TEXT_POWER"));
  rb::UIPanelSkill* row = RowOf(list, 104);  // Second Wind: +3 % critical rate
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->_btnBuy->Click());
  ASSERT_TRUE(scene->_btnRevive->Click());
  EXPECT_TRUE(Playing(rb::SOUND_ID::SFX_CLICK_REVIVE));
  EXPECT_TRUE(Playing(rb::SOUND_ID::VOICE_REVIVE));
  // The scene change comes between 2.5 and 3.5 seconds after the press: the revive scene is still
  // active at the first check and gone at the second.
  Run(2.5f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Revive2");
  Run(1.f);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Game10");
  Run(1.f);
  rb::GameManager* game = rb::GameManager::Instance();
  ASSERT_NE(game, nullptr);
  // Nobody presses the start button this time: after a revive the battle has to start by itself.
  EXPECT_TRUE(game->IsStart());
  EXPECT_EQ(rb::SoundManager::Instance()->_curBGM, rb::SOUND_ID::BGM_GAME);
  EXPECT_EQ(LevelOf(104), 0);
  // The rate is held in percent, so 3 % is 3 and not 0.03. This player was built by the new battle
  // scene, so the bonus comes from the skill data that outlived the change.
  EXPECT_FLOAT_EQ(game->Player()->Core()._addStat._criRate, 3.f);
}

TEST_F(ReviveSceneTest, TheBackKeyLeavesLikeTheReviveButton) {
  RebirthFromBattle(1e12);
  // The key is down for one step and then released, so the later press counts as a new one.
  engine::Device::SetBackKeyDown(true);
  Step();  // the panel is not up yet: nothing happens
  engine::Device::SetBackKeyDown(false);
  EXPECT_FALSE(scene->IsReviving());
  Run(3.5f);
  engine::Device::SetBackKeyDown(true);
  Step();
  engine::Device::SetBackKeyDown(false);
  EXPECT_TRUE(scene->IsReviving());
  Run(4.f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game10");
}

}  // namespace

namespace {

// What a learned skill can change, as the power rebuild leaves it.
struct Felt {
  double power, mercShare, goldRate, expRate, offline;
  float speed, criRate, criPower, dblRate, gemBox;
  int reduceEnemy;
  // Compares every field exactly, without a tolerance, so a skill counts as felt as soon as one
  // value differs.
  bool operator==(const Felt&) const = default;
};

// Rebuilds the power effects first, so that the values include the skills learned up to this call.
// A battle without a gem box manager reports a gem rate of 0.
Felt Measure(rb::GameManager& i_game) {
  i_game.InitPowerEffect();
  const rb::CharCore& core = i_game.Player()->Core();
  const rb::GemBoxManager* gems = i_game.GetGemBoxManager();
  // The values are matched to the fields of Felt by position, so the two orders have to change
  // together.
  return {core._addStat._power,   core._mercPowerRate, i_game._rates._goldRate,      i_game._rates._expRate,
          i_game._timeNotConnect, core._addStat._atkSpeed, core._addStat._criRate, core._addStat._criPower,
          core._addStat._dblAtkRate, gems != nullptr ? gems->_rateGemBox : 0.f, i_game._rates._reduceEnemyCount};
}

TEST_F(ReviveSceneTest, EveryReviveSkillChangesThePlayAtItsFirstLevel) {
  rb::UserData* user = nullptr;
  int revive = 0;
  // A fresh battle for each skill: some effects set a value that only a new scene resets.
  for (int id = 100; id < 120; ++id) {
    engine::SceneManager::LoadScene("Game10");
    Run(0.2f);
    rb::GameManager* game = rb::GameManager::Instance();
    ASSERT_NE(game, nullptr);
    user = rb::UserData::Instance();
    const rb::SkillInfo* info = rb::SkillInfoManager::Instance()->Get(id);
    // Ids without a skill, or with one that is not a revive skill, are passed over. The count of
    // 12 at the end keeps this from hiding a missing skill.
    if (info == nullptr || !info->_isRevive) continue;
    ++revive;
    EXPECT_FALSE(info->Name().empty()) << id;
    EXPECT_FALSE(info->_info.empty()) << id;
    // User data outlives the scene, so the skill bought in the round before is cleared from both
    // the stored data and the manager. Otherwise it would be part of the baseline.
    user->charData().ClearSkillData();
    rb::SkillManager::Instance()->ClearLevel();
    user->charData().SetLevelAndExp(50, 0.f);
    user->SetRebirthCoin(1000.0);
    const Felt without = Measure(*game);
    ASSERT_TRUE(rb::SkillManager::BuyLevel(*info)) << id;
    EXPECT_NE(Measure(*game), without) << id << " " << info->Name();
  }
  EXPECT_EQ(revive, 12);
}

}  // namespace
