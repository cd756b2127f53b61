/*
 * Checks the game menu's entries, badges and folding, and the placement of the bottom bar.
 * StartScreens must run before Menu() or Button() is used, since both reach the menu through the
 * fixture's ui. Most tests change the player's data or a menu field and then call the matching
 * check method directly, so the badges do not depend on refresh timing. Folding is animated, so
 * that test also runs time forward.
 */
#include "ui/ui_game_menu.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/ui/text.hpp"
#include "player/char_data.hpp"
#include "player/play_data.hpp"
#include "ui/screens_fixture.hpp"

namespace {

using rbtest::ScreensFixture;

class UIGameMenuTest : public ScreensFixture {
 protected:
  rb::UIPanelGameMenu* Menu() { return ui->_gameMenu; }
  rb::UIGameMenuButton* Button(int i) { return Menu()->_objMenuButton[static_cast<std::size_t>(i)]._btn; }
};

TEST_F(UIGameMenuTest, EntriesShowFromTheirLevel) {
  StartScreens();
  // This is a reference to the live entry, so the raised level takes effect in the menu itself.
  auto& entry = Menu()->_objMenuButton[0];
  entry._level = 3;
  Menu()->OnEventLevelUp(User()->charData());
  EXPECT_FALSE(entry._btn->node()->activeSelf());
  User()->charData().SetLevelAndExp(3, 0.f);
  Menu()->OnEventLevelUp(User()->charData());
  EXPECT_TRUE(entry._btn->node()->activeSelf());
  Step();
  EXPECT_EQ(entry._btn->LastTrigger(), rb::UIGameMenuButton::kOpenTrigger);
}

TEST_F(UIGameMenuTest, EntriesWithoutAPanelStayHidden) {
  StartScreens();
  // The two lists together cover indices 0 to 9, so each of these entries is checked one way or
  // the other.
  for (int i : {1, 2, 3, 4, 7}) EXPECT_FALSE(Button(i)->node()->activeSelf()) << i;
  for (int i : {0, 5, 6, 8, 9}) EXPECT_TRUE(Button(i)->node()->activeSelf()) << i;
}

TEST_F(UIGameMenuTest, FoldTwiceFoldsOnceAndLogsTwice) {
  StartScreens();
  engine::LogCapture log;
  Menu()->CloseMenu();
  // The second call finds the menu already folded and must log False without folding again.
  Menu()->CloseMenu();
  ASSERT_FALSE(Menu()->_isOpen);
  std::vector<std::string> lines;
  for (const auto& l : log.Lines()) {
    // Searching backwards from position 0 is a prefix test, which skips lines logged by other
    // code.
    if (l.text.rfind("UIPanelGameMenu.CloseMenu : ", 0) == 0) lines.push_back(l.text);
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "UIPanelGameMenu.CloseMenu : True");
  EXPECT_EQ(lines[1], "UIPanelGameMenu.CloseMenu : False");
  // The button stops taking clicks at once, but it counts as folded only after the animation has
  // run.
  EXPECT_FALSE(Button(0)->_btn->interactable);
  Run(1.f);
  EXPECT_TRUE(Button(0)->IsFolded());
  EXPECT_FALSE(Button(0)->IsAnimEnabled());
  Menu()->OpenMenu();
  EXPECT_TRUE(Button(0)->_btn->interactable);
  Run(1.f);
  EXPECT_FALSE(Button(0)->IsFolded());
}

TEST_F(UIGameMenuTest, RebirthBadge) {
  StartScreens();
  const struct {
    double coins;
    bool shown;
    const char* text;
  } cases[] = {{0, false, ""}, {12, true, "12"}, {99, true, "99"}, {150, true, "!"}};
  for (const auto& c : cases) {
    // Gold that gives exactly this many coins: coins^3 x 1e12.
    rb::PlayData::Instance()->_totalGold = c.coins * c.coins * c.coins * 1e12 * 1.000001;
    // The factor just above 1 keeps the cube root slightly over the whole number. For 12 coins the
    // gold is about 1.728e15, and rounding could otherwise give 11.
    Menu()->CheckRevive();
    rb::UIGameMenuButton* btn = Button(rb::UIPanelGameMenu::kEntryRebirth);
    EXPECT_EQ(btn->_objNotice->activeSelf(), c.shown) << c.coins;
    if (c.shown) {
      EXPECT_EQ(btn->_textCount->text(), c.text) << c.coins;
    }
  }
}

TEST_F(UIGameMenuTest, ArtifactBadgeClearedOnce) {
  StartScreens();
  // No real count is -1, so the first check sees a change and clears the badge. The second sees
  // none and leaves the badge as it was set by hand.
  Menu()->_artifactCount = -1;
  Button(rb::UIPanelGameMenu::kEntryArtifact)->SetNoticeCount(4);
  Menu()->CheckAritfact();
  EXPECT_FALSE(Button(rb::UIPanelGameMenu::kEntryArtifact)->_objNotice->activeSelf());
  Button(rb::UIPanelGameMenu::kEntryArtifact)->SetNoticeCount(4);
  Menu()->CheckAritfact();
  EXPECT_TRUE(Button(rb::UIPanelGameMenu::kEntryArtifact)->_objNotice->activeSelf());
}

TEST_F(UIGameMenuTest, MercBadgeCountsAffordableMercenaries) {
  StartScreens();
  User()->SetGold(0.0);
  EXPECT_EQ(Menu()->CheckMerc(), 0);
  User()->SetGold(1e300);
  EXPECT_GT(Menu()->CheckMerc(), 0);
  // The gold has not changed, so the stored count and a fresh one agree whichever argument is
  // evaluated first.
  EXPECT_EQ(Menu()->_mercCount, Menu()->CheckMerc());
}

TEST_F(UIGameMenuTest, BottomBarMakesRoomForTheBanner) {
  engine::Device::SetScreen(1080, 1920, 320.f);
  const struct {
    bool banner;
    float y;
  } cases[] = {{false, 30.f * 1920.f / 1080.f}, {true, 150.f + 20.f * 1920.f / 1080.f}};
  for (const auto& c : cases) {
    User()->_isAdsBanner = c.banner;
    engine::Node* bar = world().CreateNode("Bar");
    // The position is read right after this with no step between, so the screen size and the
    // banner flag must be set first. The expected heights are about 53.3 without the banner and
    // 185.6 with it.
    auto* position = bar->AddComponent<rb::UIBottomBarPosition>();
    EXPECT_NEAR(bar->rect().anchoredPosition.y, c.y, 0.01f) << c.banner;
    EXPECT_FLOAT_EQ(bar->rect().anchoredPosition.x, 0.f);
    (void)position;
  }
}

}  // namespace
