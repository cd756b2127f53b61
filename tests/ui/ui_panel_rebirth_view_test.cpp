/*
 * Opens the rebirth panel with a chosen amount of run gold and checks what it shows and which
 * buttons work. The gold is written to the shared PlayData before the panel opens, and the texts,
 * slider and button state are then read straight from its fields.
 */
#include "ui/ui_panel_rebirth_view.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/play_data.hpp"
#include "progression/progression_links.hpp"
#include "ui/panels_fixture.hpp"
#include "ui/ui_panel_rebirth.hpp"

namespace {

class UIPanelRebirthViewTest : public uitest::PanelsTest {
 protected:
  rb::UIPanelRebirth* OpenRebirth(double i_runGold) {
    StartScreens();
    rb::PlayData::Instance()->_totalGold = i_runGold;
    return Open<rb::UIPanelRebirth>(rb::PanelsSetup::kPanelRebirth);
  }
};

TEST_F(UIPanelRebirthViewTest, OpeningShowsTheCoinsOfTheRun) {
  // 3.375 is 1.5 cubed, so the expected one coin with a half full slider fits a cube root of the
  // gold counted in units of 1e12.
  rb::UIPanelRebirth* panel = OpenRebirth(3.375e12);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->_textCoin->text(), "1");
  EXPECT_EQ(panel->_textRate->text(), "(+1%)");
  EXPECT_NEAR(panel->_sliderNext->value(), 0.5f, 1e-4f);
  EXPECT_EQ(panel->_textNextPercent->text(), "50 %");
  EXPECT_TRUE(panel->_btnRebirth->interactable);
}

TEST_F(UIPanelRebirthViewTest, ButtonsReachThePanel) {
  rb::UIPanelRebirth* panel = OpenRebirth(2e12);
  std::vector<std::string> alerts;
  // The observer holds a reference to the local vector, so it is cleared below before the test
  // returns.
  rb::ProgressionLinks::SetObserver([&](const rb::ProgressionLinks::Call& i_call) {
    if (i_call.kind == rb::ProgressionLinks::KIND::ALERT) alerts.push_back(i_call.message);
  });
  // No video is ready in a test run.
  ASSERT_TRUE(panel->_btnRebirth->Click());
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], engine::Localization::Get("Alert/TEXT_ALERT_NOTREADY_MOVIE"));
  rb::ProgressionLinks::SetObserver({});

  auto* cancel = panel->node()->Find("Back/BtnCancel")->GetComponent<engine::ui::Button>();
  ASSERT_TRUE(cancel->Click());
  Run(0.4f);
  EXPECT_FALSE(panel->node()->activeSelf());
}

TEST_F(UIPanelRebirthViewTest, TooLittleRunGoldDisablesTheRebirth) {
  // One gold short of 1e12 still gives zero coins, and zero coins lock the button.
  rb::UIPanelRebirth* panel = OpenRebirth(999999999999.0);
  EXPECT_EQ(panel->_textCoin->text(), "0");
  EXPECT_FALSE(panel->_btnRebirth->interactable);
}

}  // namespace
