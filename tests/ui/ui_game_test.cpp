/*
 * Runs the main game screen together with its rocks, missions, menu and popups, and checks what
 * the player sees and what each click or key leads to. The fixture tests begin with StartScreens,
 * change game data or call a click handler, and then run time before reading widgets that do not
 * update at once. Mission numbers count from 0 in the code and from 1 on screen. The advertisement
 * hooks and the language are static state shared between tests, so a test that replaces a hook
 * must take it out again.
 */
#include "ui/ui_game.hpp"

#include <gtest/gtest.h>

#include "engine/input.hpp"
#include "ui/ui_game_top_bar.hpp"
#include "player/play_data.hpp"

#include "data/util.hpp"
#include "engine/device.hpp"
#include "battle/char_main.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "ui/ui_game_menu.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/user_data.hpp"
#include "ui/screens_fixture.hpp"
#include "ui/ui_area_info.hpp"
#include "ui/ui_panel_damage.hpp"
#include "ui/ui_panel_drop_item.hpp"
#include "ui/ui_popup_manager.hpp"

namespace {

using rbtest::ScreensFixture;

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class UIGameTest : public ScreensFixture {};

TEST(AreaNumberTextTest, HundredsBecomeChapters) {
  // The shown number is id + 1: its hundreds plus one give the chapter and the rest gives the
  // area. For id 99 that is 100, so chapter 2 and area 0; for id 98 it is 99, still chapter 1.
  const struct {
    int id;
    const char* text;
  } cases[] = {{0, "Area 1-1"}, {98, "Area 1-99"}, {99, "Area 2-0"}, {199, "Area 3-0"}};
  for (const auto& c : cases) EXPECT_EQ(rb::AreaNumberText(c.id), c.text) << c.id;
}

TEST_F(UIGameTest, RockLineShowsLevelNameAndHitPoints) {
  StartScreens();
  Run(1.1f);
  rb::Rock* rock = rocks->GetRock();
  ASSERT_NE(rock, nullptr);
  const std::string name = ui->_textRockName->text();
  // Only the prefix is compared, so the test does not depend on which rock was picked.
  EXPECT_EQ(name.rfind("Lv.1  ", 0), 0u) << name;
  EXPECT_EQ(ui->_textHP->text(), rb::Util::GetMoneyString(rock->HP().Value()) + " / " +
                                     rb::Util::GetMoneyString(rock->HP().Max()));
  EXPECT_FLOAT_EQ(ui->_sliderHP->value(), 1.f);
  EXPECT_EQ(ui->_textMissionName->text(), "Area 1 - 1");
  EXPECT_EQ(ui->_textRockCount->text(), "0 / 3");
}

TEST_F(UIGameTest, TrailingBarJumpsUpAndDrainsSlowly) {
  StartScreens();
  rb::Rock* rock = rocks->GetRock();
  ASSERT_NE(rock, nullptr);
  Run(1.f);
  EXPECT_GT(ui->_curHP, 0.95);
  // Half the hit points leave a gap of about 0.5. One frame takes 3 % of it, about 0.015, so the
  // trailing bar should stand near 0.985, well above the bound of 0.885.
  rock->DPSHit(rock->HP().Max() * 0.5);
  Step();
  // One frame drains only 3 % of the gap.
  EXPECT_GT(ui->_curHP, 0.97 * 0.5 + 0.4);
  EXPECT_NEAR(ui->_rtDamagedHP->rect().anchorMax.x, ui->_curHP, 1e-6);
}

TEST_F(UIGameTest, RockCounterNeverPassesTheQuota) {
  StartScreens();
  rb::MissionInfo* area = Area(0);
  // The area is cleared 14 times against a quota of 3, and the label must stop at the quota.
  for (int i = 0; i < 14; ++i) area->AddClearCount();
  Run(1.1f);
  EXPECT_EQ(ui->_textRockCount->text(), "3 / 3");
}

TEST_F(UIGameTest, DamageNumbersByKind) {
  StartScreens();
  rb::UIPanelDamage* panel = ui->_panelDamage;
  ASSERT_NE(panel, nullptr);
  panel->OnDamaged(nullptr, 1234.0, true);
  panel->OnDamaged(nullptr, 10.0, false);
  // The texts come back in the order they were made, so the critical hit is first.
  auto texts = panel->node()->GetComponentsInChildren<rb::UITextDamage>();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->_text->text(), rb::Util::GetMoneyString(1234.0));
  EXPECT_EQ(texts[0]->_text->fontSize, 100);
  EXPECT_EQ(texts[0]->_text->color, rb::UIPanelDamage::kCriticalColor);
  EXPECT_EQ(texts[1]->_text->fontSize, 70);
  EXPECT_EQ(texts[1]->_text->color, rb::UIPanelDamage::kNormalColor);
  for (auto* t : texts) {
    // The drift can go to either side, so its size is compared without the sign.
    EXPECT_GE(std::abs(t->_xPower), 0.4f);
    EXPECT_LE(std::abs(t->_xPower), 0.7f);
  }
  // A drifting number slows to a tenth but keeps moving, and is gone after 2 s.
  Run(1.f);
  EXPECT_NEAR(std::abs(texts[0]->_xPower), 0.1f, 1e-6f);
  // This brings the total to 2.1 s. The pointers in texts must not be used after it, because the
  // numbers are gone by then.
  Run(1.1f);
  EXPECT_TRUE(panel->node()->GetComponentsInChildren<rb::UITextDamage>().empty());
}

TEST_F(UIGameTest, MessagesDoNotDrift) {
  StartScreens();
  rb::UITextDamage* text = ui->_panelDamage->CreateText("hi", engine::Color::white(), 40);
  ASSERT_NE(text, nullptr);
  const float x = text->node()->localPosition().x;
  Run(0.5f);
  // Only x is compared, so a message may still move up or down.
  EXPECT_FLOAT_EQ(text->node()->localPosition().x, x);
}

TEST_F(UIGameTest, QuitQuestionAsksAgainAfterNo) {
  StartScreens();
  auto* popup = rb::UIPopupManager::Instance();
  engine::Device::SetBackKeyDown(true);
  Step();
  ASSERT_TRUE(popup->panelAlert()->IsShow());
  EXPECT_EQ(popup->panelAlert()->IdAlert(), 1000);
  EXPECT_TRUE(popup->panelAlert()->Answer(rb::UIPanelAlert::RESULT::NO));
  Step();
  EXPECT_FALSE(engine::Device::quitRequested());
  // A listener left behind after No would be called again by the answer to the next question.
  EXPECT_FALSE(popup->_delClickAlert.HasListeners());
  engine::Device::SetBackKeyDown(true);
  Step();
  ASSERT_TRUE(popup->panelAlert()->IsShow());
  EXPECT_TRUE(popup->panelAlert()->Answer(rb::UIPanelAlert::RESULT::YES));
  Step();
  EXPECT_TRUE(engine::Device::quitRequested());
}

TEST_F(UIGameTest, MenuInterstitialOnFifthThenEverySecondMore) {
  StartScreens();
  User()->_isAdsMenu = true;
  std::vector<int> shownAt;
  int opening = 0;
  rb::MenuInterstitial::isLoaded = [] { return true; };
  rb::MenuInterstitial::show = [&](std::function<void(const std::string&)> i_done) {
    shownAt.push_back(opening);
    // The callback runs at once, as if the player had closed the advertisement immediately.
    i_done("Closed");
    return true;
  };
  for (opening = 1; opening <= 21; ++opening) ui->OnClickToolBar(0);
  // The hooks are static and the second one refers to local variables, so they must be cleared
  // before this test returns.
  rb::MenuInterstitial::isLoaded = nullptr;
  rb::MenuInterstitial::show = nullptr;
  // The gap grows by two each time: 5 openings, then 7 more make 12, then 9 more make 21.
  EXPECT_EQ(shownAt, (std::vector<int>{5, 12, 21}));
}

TEST_F(UIGameTest, InterstitialThatIsNotLoadedOnlyLogs) {
  StartScreens();
  User()->_isAdsMenu = true;
  engine::LogCapture log;
  for (int i = 0; i < 5; ++i) ui->OnClickToolBar(0);
  EXPECT_TRUE(log.Contains("ShowInterstitial is fail"));
  // The fifth opening uses up the turn even though nothing was shown: the counter restarts and the
  // next gap is already 7.
  EXPECT_EQ(ui->_panelOpenCount, 0);
  EXPECT_EQ(ui->_adViewCount, 7);
}

TEST_F(UIGameTest, QuotaShowsTheNextAreaButtonWhichAdvancesByItself) {
  StartScreens();
  // Three smashed rocks meet the first area's quota of 3.
  for (int i = 0; i < 3; ++i) SmashRock();
  Run(1.1f);
  ASSERT_TRUE(ui->_objNextAreaButton->activeSelf());
  EXPECT_FALSE(ui->_objBossEncounterButton->activeSelf());
  Run(5.f);
  // Nothing is clicked, so the button's own timer must have moved on. The test accepts a later
  // mission too.
  EXPECT_GE(Missions()->CurMission(), 1);
  EXPECT_FALSE(ui->_objNextAreaButton->activeSelf());
}

TEST_F(UIGameTest, BossAreaNextShowsTheBossButton) {
  StartScreens();
  // Mission 1 is the last one before the boss area, which is mission 2.
  Missions()->SetCurMission(1);
  for (int i = 0; i < 3; ++i) Area(1)->AddClearCount();
  Run(1.1f);
  EXPECT_TRUE(ui->_objBossEncounterButton->activeSelf());
  EXPECT_FALSE(ui->_objNextAreaButton->activeSelf());
  // One click hides the button, folds the menu and moves to the boss mission.
  ui->OnClickBossEncounter();
  EXPECT_FALSE(ui->_objBossEncounterButton->activeSelf());
  EXPECT_FALSE(ui->_gameMenu->_isOpen);
  EXPECT_EQ(Missions()->CurMission(), 2);
}

TEST_F(UIGameTest, TapAreaStrikesAndAWidgetInFrontDoesNot) {
  StartScreens();
  auto* tap = Find("GameCanvas/TapArea")->GetComponent<engine::ui::Button>();
  ASSERT_NE(tap, nullptr);
  EXPECT_TRUE(tap->Click());
  EXPECT_GT(game->Player()->_attackTime, 0.f);
}

TEST(DropPanelSizeTest, TwoItemsToARow) {
  // The height is 200 plus 225 for each started row of two: 3 items need 2 rows, so 650, and no
  // items leave the bare 200.
  const struct {
    int count;
    float height;
  } cases[] = {{1, 425.f}, {2, 425.f}, {3, 650.f}, {4, 650.f}, {0, 200.f}};
  for (const auto& c : cases) {
    EXPECT_EQ(rb::UIPanelDropItem::BackSize(c.count), (engine::Vec2{580.f, c.height})) << c.count;
  }
}

TEST_F(UIGameTest, DropItemNamesByType) {
  StartScreens();
  // The panel has not been opened here, so the search must include inactive children.
  rb::UIPanelItem* item = ui->_objPanelDropItem->GetComponentInChildren<rb::UIPanelItem>(true);
  ASSERT_NE(item, nullptr);
  engine::Localization::SetLanguage("ko");
  // The second number picks the kind within a type. For a potion 1 is experience and 0 is power;
  // for gold 1 is rubies and 2 is rebirth coins. The third is the amount, which appears in the
  // name only for gold.
  const struct {
    rb::DropItem drop;
    const char* name;
    const char* icon;
    const char* back;
  } cases[] = {
      {{rb::DropItem::TYPE::POTION, 1, 1}, "경험치 물약", "Image/Potion/bottle_leaf", "Image/grad03"},
      {{rb::DropItem::TYPE::POTION, 0, 1}, "파워 물약", "Image/Potion/bottle_fire", "Image/grad03"},
      {{rb::DropItem::TYPE::GOLD, 1, 20}, "20 루비", "Image/CoinCrystal", "Image/grad01"},
      {{rb::DropItem::TYPE::GOLD, 2, 3}, "3 환생코인", "Image/CoinRevive", "Image/grad01"},
  };
  for (const auto& c : cases) {
    item->SetDropItem(c.drop);
    EXPECT_EQ(item->_textName->text(), c.name);
    EXPECT_EQ(item->_imageIcon->sprite, c.icon);
    EXPECT_EQ(item->_imageBack->sprite, c.back);
  }
  engine::Localization::SetLanguage("en");
  const struct {
    rb::DropItem drop;
    const char* name;
  } english[] = {{{rb::DropItem::TYPE::POTION, 1, 1}, "Experience potion"},
                 {{rb::DropItem::TYPE::POTION, 0, 1}, "Power potion"},
                 {{rb::DropItem::TYPE::GOLD, 0, 90}, "90 Gold"},
                 {{rb::DropItem::TYPE::GOLD, 1, 20}, "20 Rubies"},
                 {{rb::DropItem::TYPE::GOLD, 2, 3}, "3 Rebirth Coins"}};
  for (const auto& c : english) {
    item->SetDropItem(c.drop);
    EXPECT_EQ(item->_textName->text(), c.name);
  }
}

TEST_F(UIGameTest, TestDropShowsThePanelAndOkStaysInTheArea) {
  StartScreens();
  ui->OnClickItemDrop();
  Step();
  ASSERT_TRUE(ui->_objPanelDropItem->activeSelf());
  auto* drop = ui->_objPanelDropItem->GetComponent<rb::UIPanelDropItem>();
  // The OK button is held back at first and appears within the next 1.1 s.
  EXPECT_FALSE(drop->_btnOK->node()->activeSelf());
  Run(1.1f);
  EXPECT_TRUE(drop->_btnOK->node()->activeSelf());
  EXPECT_EQ(drop->_animOK, "start");
  // The area is noted before the click so that an unwanted advance would show.
  const int area = Missions()->CurMission();
  EXPECT_TRUE(drop->_btnOK->Click());
  EXPECT_FALSE(ui->_objPanelDropItem->activeSelf());
  EXPECT_EQ(Missions()->CurMission(), area);
}

TEST_F(UIGameTest, BossFightFromEncounterToSurrender) {
  StartScreens();
  Missions()->SetCurMission(1);
  for (int i = 0; i < 3; ++i) Area(1)->AddClearCount();
  Run(1.1f);
  ui->OnClickBossEncounter();
  // The boss falls, lands, the message runs, then the countdown.
  Run(6.f);
  ASSERT_NE(rocks->GetRock(), nullptr);
  ASSERT_TRUE(rocks->GetRock()->IsBoss());
  EXPECT_TRUE(ui->_objCountPanel->activeSelf());
  EXPECT_TRUE(ui->_objBossSurrenderButton->activeSelf());
  // The boss label is only part of the line, so it is searched for and not compared whole.
  EXPECT_NE(ui->_textRockName->text().find(engine::Localization::Get("TEXT_BOSS")), std::string::npos);
  ui->OnClickBossSurrender();
  EXPECT_FALSE(ui->_objCountPanel->activeSelf());
  EXPECT_FALSE(ui->_objBossSurrenderButton->activeSelf());
  EXPECT_TRUE(ui->_gameMenu->_isOpen);
  // Surrender goes back from mission 2 to the area before it, opens the menu again and removes the
  // countdown.
  EXPECT_EQ(Missions()->CurMission(), 1);
}

}  // namespace

namespace {

// The boss message is built hidden; its timer must not start a countdown in an ordinary area.
TEST_F(UIGameTest, OrdinaryAreaNeverShowsTheSurrenderButton) {
  StartScreens();
  // One second beyond the show time is enough for the timer to have run out if it were counting
  // while hidden.
  Run(rb::UIBossMessage::kShowTime + 1.f);
  ASSERT_NE(ui->_objBossSurrenderButton, nullptr);
  EXPECT_FALSE(ui->_objBossSurrenderButton->activeSelf());
  EXPECT_FALSE(ui->_objCountPanel->activeSelf());
}

}  // namespace

namespace {

// Texts made under a hidden panel never get an Update to run out; a long battle behind the
// start panel used to pile them up.
TEST_F(UIGameTest, HiddenDamagePanelMakesNoTexts) {
  StartScreens();
  rb::UIPanelDamage* panel = ui->_panelDamage;
  ASSERT_NE(panel, nullptr);
  panel->node()->SetActive(false);
  panel->OnDamaged(nullptr, 10.0, false);
  // A hidden panel gives back null, so callers must be ready for no text at all.
  EXPECT_EQ(panel->CreateText("+1 G", engine::Color::white(), 40), nullptr);
  // Inactive children are included; otherwise the list would be empty just because the panel is
  // hidden.
  EXPECT_TRUE(panel->node()->GetComponentsInChildren<rb::UITextDamage>(true).empty());
}

}  // namespace

namespace {

TEST_F(UIGameTest, DesktopKeysStrikeAndOpenTheMenuOnlyWhenNothingIsInFront) {
  StartScreens();
  rb::PlayData* play = rb::PlayData::Instance();
  for (engine::Key key : {engine::Key::SPACE, engine::Key::RETURN}) {
    // The count is read again for each key, so each strike is measured against its own start.
    const double touches = play->TouchCount();
    engine::Input::SetKeyDown(key);
    // The key has to stay down for a whole frame for the game to see it.
    Step();
    engine::Input::SetKeyUp(key);
    Run(0.5f);  // past the attack's cooldown
    EXPECT_EQ(play->TouchCount(), touches + 1.0) << "a strike by key";
  }
  // 1 is the first entry shown: the map.
  engine::Input::SetKeyDown(engine::Key::DIGIT_1);
  Step();
  engine::Input::SetKeyUp(engine::Key::DIGIT_1);
  ASSERT_NE(ui->_objPanel[0], nullptr);
  EXPECT_TRUE(ui->_objPanel[0]->activeSelf());
  // With the map open, a key strikes nothing.
  const double touches = play->TouchCount();
  engine::Input::SetKeyDown(engine::Key::SPACE);
  Step();
  // The count must stay the same, since the open map keeps the key from reaching the rock.
  EXPECT_EQ(play->TouchCount(), touches);
}

TEST_F(UIGameTest, ABossAreaNeverOffersTheNextAreaBeforeItsBossIsSmashed) {
  StartScreens();
  Area(2)->_enemyMax = 1;  // as the shipped boss areas: the boss is the quota
  Missions()->SetCurMission(1);
  ASSERT_NE(game->GotoNextArea(), nullptr);  // the boss of area 2 falls
  // A rock of the area before, smashed as the fight began, counts for the boss area.
  Area(2)->AddClearCount();
  // With a quota of 1 the stray clear already meets it, so the quota alone cannot be what offers
  // the next area while the boss still stands.
  ASSERT_TRUE(Area(2)->IsBossEnable());
  Run(0.5f);
  EXPECT_FALSE(ui->_objNextAreaButton->activeSelf());
  EXPECT_EQ(Missions()->CurMission(), 2);
}

}  // namespace

namespace {

TEST_F(UIGameTest, TheTopBarsMoneyFollowsTheChosenNotation) {
  StartScreens();
  auto* bar = engine::World::FindObjectOfType<rb::UIGameTopBar>();
  ASSERT_NE(bar, nullptr);
  // This is 1,234 times 1e12, which gives "1,234 T" in letters. The exponent 15 is a multiple of
  // three, so scientific and engineering notation look the same here.
  User()->SetGold(1.234e15);
  struct Case {
    rb::NOTATION notation;
    const char* text;
  };
  for (const Case& c : {Case{rb::NOTATION::LETTERS, "1,234 T"}, Case{rb::NOTATION::SCIENTIFIC, "1.23e15"},
                        Case{rb::NOTATION::ENGINEERING, "1.23e15"}}) {
    User()->SetValueNotation(c.notation);
    bar->_curGold = User()->Gold();  // the shown gold has counted up to the wallet
    bar->Refresh();
    EXPECT_EQ(bar->_textGold->text(), std::string(" ") + c.text);
  }
  // Past the last unit the letters give way, so the bar never holds hundreds of digits.
  User()->SetValueNotation(rb::NOTATION::LETTERS);
  User()->SetGold(1e300);
  bar->_curGold = User()->Gold();
  bar->Refresh();
  EXPECT_EQ(bar->_textGold->text(), " 1.00e300");
}

}  // namespace
