/*
 * Checks who gets a press of the back key when several things are open. Takers register with
 * UIBackKey under a layer, and a press goes to the front-most one alone. The first test calls the
 * dispatcher directly with bare owners; the others press the key in the full battle scene and look
 * at panels and alerts. When nothing is open the press brings up the quit question, so an
 * unexpected alert is the sign that a press got through.
 */
#include "ui/ui_back_key.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "support/world_fixture.hpp"
#include "ui/panels_fixture.hpp"
#include "ui/ui_game_menu.hpp"
#include "ui/ui_panel_drop_item.hpp"
#include "ui/ui_popup_manager.hpp"

namespace {

using rb::UIPanelAlert;
using rb::UIPopupManager;

class BackKeyTest : public uitest::PanelsTest {
 protected:
  // One press lasts one frame: tests call this repeatedly without releasing the key, and a plain
  // Step afterwards does not count as another press.
  void Press() {
    engine::Device::SetBackKeyDown(true);
    Step();
  }
  UIPanelAlert* Alert() { return UIPopupManager::Instance()->panelAlert(); }
  // Toolbar slots without a panel hold null. Visibility is judged through the parents, so a panel
  // under a hidden node counts as closed.
  bool AnyMenuPanelOpen() {
    for (engine::Node* panel : ui->_objPanel) {
      if (panel != nullptr && panel->activeInHierarchy()) return true;
    }
    return false;
  }
};

class BackKeyOrderTest : public rbtest::WorldFixture {};

TEST_F(BackKeyOrderTest, FrontMostIsTheHighestLayerThenTheLastRegistered) {
  std::vector<std::string> calls;
  // Only the addresses matter, as the owners' keys; the values are not read. They must live until
  // each owner is unregistered below.
  int screen = 0, panelA = 0, panelB = 0, alert = 0;
  // The alert registers first and the screen last, so going by the latest registration alone would
  // give the wrong order; the layer has to count first.
  rb::UIBackKey::Register(&alert, rb::UIBackKey::LAYER::ALERT, [&] { calls.push_back("alert"); });
  rb::UIBackKey::Register(&panelA, rb::UIBackKey::LAYER::PANEL, [&] { calls.push_back("panelA"); });
  rb::UIBackKey::Register(&panelB, rb::UIBackKey::LAYER::PANEL, [&] { calls.push_back("panelB"); });
  rb::UIBackKey::Register(&screen, rb::UIBackKey::LAYER::SCREEN, [&] { calls.push_back("screen"); });
  const void* order[] = {&alert, &panelB, &panelA, &screen};
  for (const void* owner : order) {
    engine::Device::SetBackKeyDown(true);
    rb::UIBackKey::Dispatch();
    rb::UIBackKey::Dispatch();  // a second taker asking in the same frame gets nothing
    // Taking the front-most owner away lets the next press reach the one behind it, and the Step
    // below begins a new frame for that press.
    rb::UIBackKey::Unregister(owner);
    Step();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"alert", "panelB", "panelA", "screen"}));
}

TEST_F(BackKeyTest, NothingOpenAsksTheQuitQuestion) {
  StartScreens();
  Press();
  ASSERT_TRUE(Alert()->IsShow());
  EXPECT_EQ(Alert()->IdAlert(), UIPopupManager::kAlertExit);
}

TEST_F(BackKeyTest, QuitQuestionOpenIsAnsweredNoAndNotAskedAgain) {
  StartScreens();
  Press();
  ASSERT_TRUE(Alert()->IsShow());
  // The open question is itself the front-most taker, so the second press answers it with NO and
  // does not reach the quit request.
  Press();
  EXPECT_FALSE(Alert()->IsShow());
  EXPECT_EQ(Alert()->Result(), UIPanelAlert::RESULT::NO);
  EXPECT_FALSE(engine::Device::quitRequested());
}

TEST_F(BackKeyTest, EachMenuPanelClosesAloneWithOneEscape) {
  StartScreens();
  int tried = 0;
  for (std::size_t i = 0; i < ui->_objPanel.size(); ++i) {
    engine::Node* panel = ui->_objPanel[i];
    if (panel == nullptr) continue;
    ++tried;
    ui->OnClickToolBar(static_cast<int>(i));
    Run(0.5f);
    ASSERT_TRUE(panel->activeInHierarchy()) << panel->name();
    Press();
    Run(0.5f);
    EXPECT_FALSE(panel->activeInHierarchy()) << panel->name();
    EXPECT_FALSE(Alert()->IsShow()) << panel->name() << " let the quit question through";
    EXPECT_FALSE(AnyMenuPanelOpen()) << panel->name();
  }
  // Without this the test would pass on a list of nulls, since the loop would skip all its checks.
  EXPECT_GT(tried, 3);
}

TEST_F(BackKeyTest, AlertOverAPanelClosesAloneThenThePanel) {
  StartScreens();
  engine::Node* panel = ui->_objPanel[rb::UIPanelGameMenu::kEntryMerc];
  ASSERT_NE(panel, nullptr);
  ui->OnClickToolBar(rb::UIPanelGameMenu::kEntryMerc);
  Run(0.5f);
  UIPopupManager::Instance()->ShowAlert(UIPopupManager::kAlertNotice, UIPanelAlert::TYPE::CLOSE, "t", "m");
  Press();
  EXPECT_FALSE(Alert()->IsShow());
  EXPECT_EQ(Alert()->Result(), UIPanelAlert::RESULT::CLOSE);
  // Time enough for a panel to close, so a press that had also reached the panel would show in the
  // next check.
  Run(0.5f);
  EXPECT_TRUE(panel->activeInHierarchy());
  Press();
  Run(0.5f);
  EXPECT_FALSE(panel->activeInHierarchy());
  EXPECT_FALSE(Alert()->IsShow());
}

TEST_F(BackKeyTest, EachAlertTypeClosesWithOneEscape) {
  StartScreens();
  const struct {
    UIPanelAlert::TYPE type;
    UIPanelAlert::RESULT result;
  } cases[] = {{UIPanelAlert::TYPE::CLOSE, UIPanelAlert::RESULT::CLOSE},
               {UIPanelAlert::TYPE::YESNO, UIPanelAlert::RESULT::NO},
               {UIPanelAlert::TYPE::TIME, UIPanelAlert::RESULT::TIME}};
  for (const auto& c : cases) {
    // One frame is far less than the 5 seconds given here, so the TIME result comes from the press
    // and not from the clock running out.
    UIPopupManager::Instance()->ShowAlert(UIPopupManager::kAlertGeneral, c.type, "t", "m", 5.f);
    Press();
    EXPECT_FALSE(Alert()->IsShow()) << rb::ToString(c.type);
    EXPECT_EQ(Alert()->Result(), c.result) << rb::ToString(c.type);
    // One more frame, in which a press left over from the alert would open the quit question.
    Step();
    EXPECT_FALSE(Alert()->IsShow()) << rb::ToString(c.type) << ": a second question opened";
  }
}

TEST_F(BackKeyTest, DungeonNoticeClosesWithoutTheQuitQuestion) {
  StartScreens();
  // This entry brings up a notice at once instead of a panel, so no frame has to pass before the
  // check.
  ui->OnClickToolBar(rb::UIPanelGameMenu::kEntryDungeon);
  ASSERT_TRUE(Alert()->IsShow());
  Press();
  Step();
  EXPECT_FALSE(Alert()->IsShow());
  EXPECT_EQ(Alert()->Result(), UIPanelAlert::RESULT::CLOSE);
}

TEST_F(BackKeyTest, DropPanelTakesThePressAndActsAsOkOnceShown) {
  StartScreens();
  engine::Node* drop = ui->_objPanelDropItem;
  ASSERT_NE(drop, nullptr);
  drop->SetActive(true);
  Step();
  Press();  // before OK shows, swallowed
  EXPECT_TRUE(drop->activeSelf());
  EXPECT_FALSE(Alert()->IsShow());
  // Goes just past the delay after which OK appears; from then on the same key closes the panel.
  Run(rb::UIPanelDropItem::kOkDelay + 0.1f);
  Press();
  EXPECT_FALSE(drop->activeSelf());
  EXPECT_FALSE(Alert()->IsShow());
}

}  // namespace
