/*
 * Starts two potion timers of different length and follows the list while they run and one of them
 * ends. Visible timers are packed from the top, 40 apart, and the skill bar below moves to -170 -
 * 40 for each of them: -170, then -250, then -210. The timers take their place within one step,
 * while the bar needs time to get there.
 */
#include "ui/ui_potion_timer.hpp"

#include <gtest/gtest.h>

#include "engine/node.hpp"
#include "engine/ui/text.hpp"
#include "player/buff_data.hpp"
#include "ui/panels_fixture.hpp"

namespace {

using BUFFTYPE = rb::BuffData::BUFFTYPE;

class UIPanelBuffListTest : public uitest::PanelsTest {
 protected:
  rb::UIPanelBuffList* List() {
    return ui->node()->GetComponentInChildren<rb::UIPanelBuffList>(true);
  }
};

TEST_F(UIPanelBuffListTest, RunningSlotsStackFromTheTopAndPushTheSkillBarDown) {
  StartScreens();
  rb::UIPanelBuffList* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->_rtSkill, ui->_skillBar->node());
  Step();
  for (auto* panel : list->_rtBuff) EXPECT_FALSE(panel->activeSelf());
  EXPECT_NEAR(list->_rtSkill->rect().anchoredPosition.y, -170.f, 0.01f);

  User()->DrinkPotion(BUFFTYPE::SPEED_POTION, 65.f);
  User()->DrinkPotion(BUFFTYPE::GOLD_POTION, 600.f);
  Step();
  EXPECT_FALSE(list->_rtBuff[0]->activeSelf());
  ASSERT_TRUE(list->_rtBuff[1]->activeSelf());
  ASSERT_TRUE(list->_rtBuff[2]->activeSelf());
  EXPECT_FLOAT_EQ(list->_rtBuff[1]->rect().anchoredPosition.y, -20.f);
  EXPECT_FLOAT_EQ(list->_rtBuff[2]->rect().anchoredPosition.y, -60.f);
  EXPECT_FLOAT_EQ(list->_rtBuff[1]->rect().anchoredPosition.x, 100.f);
  EXPECT_EQ(list->_panelBuff[1]->_text->text().substr(0, 4), "S : ");
  // Gives the bar time to settle, hence the small tolerance. The first step plus these 3 seconds
  // leave just under 62 of the 65, which reads 01:01 because the fraction is cut off.
  Run(3.f);
  EXPECT_NEAR(list->_rtSkill->rect().anchoredPosition.y, -250.f, 0.1f);
  EXPECT_FLOAT_EQ(list->_rtSkill->rect().anchoredPosition.x, 50.f);
  EXPECT_EQ(list->_panelBuff[1]->_text->text(), "S : 01:01");

  // The speed slot runs out: the gold timer moves up and the bar follows.
  Run(62.f, 0.1f);
  // The coarse steps before this used up the speed potion while the gold one, at 600 seconds, runs
  // on. The bar now gets 2 seconds to move up by one slot.
  Run(2.f);
  EXPECT_FALSE(list->_rtBuff[1]->activeSelf());
  EXPECT_FLOAT_EQ(list->_rtBuff[2]->rect().anchoredPosition.y, -20.f);
  EXPECT_NEAR(list->_rtSkill->rect().anchoredPosition.y, -210.f, 0.1f);
}

}  // namespace
