/*
 * Opens the achievement screen in a running battle and checks its rows against the achievement
 * table, the ruby balance and the badge on the menu. Progress is put straight into an AchieveInfo
 * with CheckValue, then Refresh or CheckAchieve brings the display up to date. Claims go through
 * the row's button, as a player's would, except where the manager's own refusal is tested.
 */
#include "ui/ui_achieve_main.hpp"

#include <gtest/gtest.h>

#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/play_data.hpp"
#include "progression/achieve_info_manager.hpp"
#include "ui/panels_fixture.hpp"
#include "ui/ui_game_menu.hpp"

namespace {

class UIAchieveMainTest : public uitest::PanelsTest {
 protected:
  // The screens must be started first, since Open works through ui, which is null until they are
  // built. The result is null when the panel or its component is not found.
  rb::UIAchieveMain* OpenScreen() {
    StartScreens();
    return Open<rb::UIAchieveMain>(rb::PanelsSetup::kPanelAchieve);
  }
  static rb::AchieveInfoManager* Achieves() { return rb::AchieveInfoManager::Get(); }
  // The row of the achievement with that id.
  static rb::UIPanelAchieve* Row(rb::UIAchieveMain* i_main, int i_id) {
    for (rb::UIPanelAchieve* row : i_main->_listPanel) {
      // Rows that have no achievement attached are passed over.
      if (row->_info != nullptr && row->_info->_id == i_id) return row;
    }
    return nullptr;
  }
  // Rock Crusher (id 0) pays rubies; its first targets are 100 and 500.
  static constexpr int kCrusher = 0;
};

TEST_F(UIAchieveMainTest, ListsEveryAchievementInTableOrder) {
  rb::UIAchieveMain* main = OpenScreen();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->_listPanel.size(), Achieves()->GetDictionary().size());
  // Starts below the smallest id, 0, so the first row passes the same check as the rest.
  int previous = -1;
  for (std::size_t i = 0; i < main->_listPanel.size(); ++i) {
    const rb::UIPanelAchieve* row = main->_listPanel[i];
    EXPECT_GT(row->_info->_id, previous);
    previous = row->_info->_id;
    // Rows are 114 apart and the first sits half a row down: -57, then -171, then -285.
    EXPECT_FLOAT_EQ(row->node()->rect().anchoredPosition.y, -114.f * static_cast<float>(i) - 57.f);
  }
  EXPECT_EQ(main->_textCount->text(), "0/" + std::to_string(main->_listPanel.size()));
  const rb::UIPanelAchieve* crusher = Row(main, kCrusher);
  EXPECT_EQ(crusher->_textName->text(), engine::Localization::Get("Achieve/ACHIEVE_CRUSH_COUNT") + "  I");
}

TEST_F(UIAchieveMainTest, ClaimPaysOnceAndMovesToTheNextStep) {
  rb::UIAchieveMain* main = OpenScreen();
  rb::AchieveInfo* info = Achieves()->Get(kCrusher);
  // 150 is past the first target of 100 but short of the second, 500, so exactly one step can be
  // claimed.
  info->CheckValue(150.0);
  main->Refresh();
  rb::UIPanelAchieve* row = Row(main, kCrusher);
  EXPECT_EQ(row->_imageButton->color, rb::UIPanelAchieve::kButtonOn);
  EXPECT_EQ(row->_textProgress->text(), "150/100");

  const double rubies = User()->Crystal();
  ASSERT_TRUE(row->_btnReward->Click());
  EXPECT_DOUBLE_EQ(User()->Crystal(), rubies + 5.0);
  EXPECT_EQ(info->Level(), 1);
  EXPECT_EQ(row->_textName->text(), engine::Localization::Get("Achieve/ACHIEVE_CRUSH_COUNT") + "  II");
  // The next target (500) is not reached: a second click pays nothing.
  EXPECT_EQ(row->_imageButton->color, rb::UIPanelAchieve::kButtonOff);
  // Click still returns true because the button only changes colour here; it is the claim behind
  // it that pays nothing.
  ASSERT_TRUE(row->_btnReward->Click());
  EXPECT_DOUBLE_EQ(User()->Crystal(), rubies + 5.0);
  EXPECT_EQ(info->Level(), 1);
  // Progress is measured from zero and not from the target already claimed: 150 / 500 = 0.3.
  EXPECT_NEAR(row->_slider->value(), 0.3f, 1e-5f);
}

TEST_F(UIAchieveMainTest, TheLastStepDisablesTheButtonAndKeepsItsNumeral) {
  rb::UIAchieveMain* main = OpenScreen();
  rb::AchieveInfo* info = Achieves()->Get(kCrusher);
  // A level equal to the number of targets means that every step has been claimed and no next
  // target exists.
  info->_level = info->TargetCount();
  info->CheckValue(1e12);
  main->Refresh();
  rb::UIPanelAchieve* row = Row(main, kCrusher);
  EXPECT_FALSE(row->_btnReward->interactable);
  // The numeral stays at that of the last step instead of counting on with the level.
  EXPECT_EQ(row->_textName->text(), engine::Localization::Get("Achieve/ACHIEVE_CRUSH_COUNT") + "  X");
  // The huge count set above is not shown; the text stops at 5,000 K and the slider at its full 1.
  EXPECT_EQ(row->_textProgress->text(), "5,000 K");
  EXPECT_FLOAT_EQ(row->_slider->value(), 1.f);
  EXPECT_EQ(main->_textCount->text(), "1/" + std::to_string(main->_listPanel.size()));
  const double rubies = User()->Crystal();
  // Goes past the disabled button to show that the manager itself refuses a finished achievement.
  EXPECT_FALSE(Achieves()->Claim(*info));
  EXPECT_DOUBLE_EQ(User()->Crystal(), rubies);
}

TEST_F(UIAchieveMainTest, MenuBadgeCountsWhatCanBeClaimedAndTheBackKeyCloses) {
  rb::UIAchieveMain* main = OpenScreen();
  rb::UIGameMenuButton* entry = ui->_gameMenu->_objMenuButton[rb::UIPanelGameMenu::kEntryAchieve]._btn;
  ASSERT_NE(entry->_objNotice, nullptr);
  Achieves()->Get(kCrusher)->CheckValue(150.0);
  ui->_gameMenu->CheckAchieve();
  EXPECT_TRUE(entry->_objNotice->activeSelf());
  EXPECT_EQ(entry->_textCount->text(), "1");
  ASSERT_TRUE(Row(main, kCrusher)->_btnReward->Click());
  // The next target is 500 and the count is still 150, so nothing is left to claim and the badge
  // goes out.
  ui->_gameMenu->CheckAchieve();
  EXPECT_FALSE(entry->_objNotice->activeSelf());

  engine::Device::SetBackKeyDown(true);
  Step();
  // Released before the longer run, so the panel has its half second to close without a further
  // press.
  engine::Device::SetBackKeyDown(false);
  Run(0.5f);
  EXPECT_FALSE(main->node()->activeSelf());
}

}  // namespace
