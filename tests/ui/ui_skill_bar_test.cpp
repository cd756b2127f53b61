/*
 * Drives the active-skill bar inside the fully built screens and checks which buttons show, what
 * their timers read and what a press does. Tests start the screens, make a skill learned either by
 * buying it or by writing the character data, then advance time and read the widgets. Button
 * visibility follows the learned skills, and the title is shown only along with them. StartScreens
 * has to come first, since the bar is reached through the screen's own pointer.
 */
#include "ui/ui_skill_bar.hpp"

#include <gtest/gtest.h>

#include "data/skill_info_manager.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "progression/skill.hpp"
#include "progression/skill_manager.hpp"
#include "ui/panels_fixture.hpp"

namespace {

constexpr int kFlurry = 20;  // active 10 s, cool-down 120 s

class UIActiveSkillBarTest : public uitest::PanelsTest {
 protected:
  // The cast yields null if the screen holds another kind of bar, which the first test checks
  // before using it.
  rb::UIActiveSkillBar* Bar() { return dynamic_cast<rb::UIActiveSkillBar*>(ui->_skillBar); }
  // Level 30 and 1e30 gold keep level and price from blocking the purchase. A failed ASSERT_TRUE
  // leaves only this helper, not the calling test.
  void Buy(int i_id) {
    SetLevel(30);
    User()->SetGold(1e30);
    ASSERT_TRUE(rb::SkillManager::BuyLevel(*rb::SkillInfoManager::Instance()->Get(i_id)));
  }
};

TEST_F(UIActiveSkillBarTest, ShowsOnlyLearnedSkillsAndItsTitleWithThem) {
  StartScreens();
  rb::UIActiveSkillBar* bar = Bar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->_button.size(), 4u);
  EXPECT_EQ(bar->_button[0]->_idSkill, kFlurry);
  for (auto* button : bar->_button) EXPECT_FALSE(button->node()->activeSelf());
  EXPECT_FALSE(bar->_objTitle->activeSelf());
  // The checks follow without a frame in between, so the purchase itself must refresh the bar.
  Buy(kFlurry);
  EXPECT_TRUE(bar->_button[0]->node()->activeSelf());
  EXPECT_FALSE(bar->_button[1]->node()->activeSelf());
  EXPECT_TRUE(bar->_objTitle->activeSelf());
  EXPECT_EQ(bar->_button[0]->_textName->text(), rb::SkillInfoManager::Instance()->Get(kFlurry)->Name());
}

TEST_F(UIActiveSkillBarTest, TimeTextShowsTheActiveTimeThenTheCoolDown) {
  StartScreens();
  Buy(kFlurry);
  rb::UIActiveSkillButton* button = Bar()->_button[0];
  Step();
  EXPECT_EQ(button->_textTime->text(), "");
  ASSERT_TRUE(button->_btn->Click());
  // Two of the ten active seconds are gone: the text shows the 8 left and the fill is 8/10.
  Run(2.f);
  EXPECT_EQ(button->_textTime->text(), "8");
  EXPECT_NEAR(button->_imageActiveTime->fillAmount(), 0.8f, 0.01f);
  EXPECT_FALSE(button->_imageCoolTime->node()->activeSelf());
  // At 11 s in total the 10 active seconds are over and one second of the 120 s cool-down has
  // passed, hence 119 and a fill of 119/120.
  Run(9.f);
  EXPECT_EQ(button->_textTime->text(), "119");
  EXPECT_FLOAT_EQ(button->_imageActiveTime->fillAmount(), 1.f);
  EXPECT_TRUE(button->_imageCoolTime->node()->activeSelf());
  EXPECT_NEAR(button->_imageCoolTime->fillAmount(), 119.f / 120.f, 0.01f);
  // Pressing while cooling starts nothing.
  button->OnClickSkill();
  EXPECT_FALSE(button->_skill->IsActive());
  // About 119 s remain, so 120 s carries the skill past the end of its cool-down.
  Run(120.f, 0.1f);
  EXPECT_EQ(button->_textTime->text(), "");
  EXPECT_FALSE(button->_imageCoolTime->node()->activeSelf());
}

TEST_F(UIActiveSkillBarTest, AButtonWithoutASkillKeepsItsLookAndSaysSoWhenPressed) {
  StartScreens();
  rb::UIActiveSkillBar* bar = Bar();
  rb::UIActiveSkillButton* button = bar->_button[3];
  // No skill has this id. Refresh must leave such a button as it finds it, here switched on by
  // hand, and must not count it as learned for the title.
  button->_idSkill = 9999;
  button->node()->SetActive(true);
  bar->Refresh();
  EXPECT_TRUE(button->node()->activeSelf());
  EXPECT_FALSE(bar->_objTitle->activeSelf());
  engine::LogCapture log;
  button->OnClickSkill();
  EXPECT_TRUE(log.Contains("OnClickSkill fail : skill is null"));
}

TEST_F(UIActiveSkillBarTest, TheBattleScreenRefreshRebuildsTheBar) {
  StartScreens();
  SetLevel(30);
  // The skill is written straight into the character data, without BuyLevel, and the live skill is
  // then set to level 0. The button can appear only if the screen's refresh brings the bar back in
  // line with the character data.
  User()->charData().EquipSkillData(rb::SkillInfoManager::Instance()->Get(kFlurry))->Upgrade();
  rb::SkillManager::Instance()->Get(kFlurry)->SetLevel(0);
  ui->Refresh();
  Run(0.1f);
  EXPECT_TRUE(Bar()->_button[0]->node()->activeSelf());
}

}  // namespace
