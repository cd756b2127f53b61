/*
 * Checks the mercenary list as the player sees it: row order and layout, prices, damage, shares,
 * locks, buying and scrolling. Tests set levels, relic rates or gold in the managers, recompute
 * damage where it matters, refresh the main panel and read the widgets of its rows. Stored levels
 * start at -1 for a mercenary not yet bought, and the rows show the stored level plus one. Two
 * further tests let frames run, because hiding rows and the periodic refresh happen over time.
 */
#include "ui/ui_panel_merc.hpp"

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "data/util.hpp"
#include "progression/merc_info.hpp"
#include "progression/merc_info_manager.hpp"
#include "progression/merc_manager.hpp"
#include "engine/localization.hpp"
#include "engine/world.hpp"
#include "ui/panels_fixture.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_panel_alert.hpp"

namespace {

using rb::BUNDLE_TYPE;
using rb::Util;

class UIPanelMercTest : public uitest::PanelsTest {
 protected:
  rb::UIPanelMercMain* OpenMercs() {
    StartScreens();
    rb::UIPanelMercMain* main = Open<rb::UIPanelMercMain>(rb::PanelsSetup::kPanelMerc);
    // The fatal ASSERT macros need a function that returns void, so this one records the failure
    // and still returns the pointer.
    EXPECT_NE(main, nullptr);
    return main;
  }
  static rb::MercManager* Mercs() { return rb::MercManager::Instance(); }
  // Uses the same order as the rows, so an index means the same mercenary in both lists. There is
  // no range check.
  static rb::Merc* MercAt(int i_index) { return Mercs()->List()[static_cast<std::size_t>(i_index)]; }
};

TEST_F(UIPanelMercTest, ListsEveryMercenaryInTableOrder) {
  rb::UIPanelMercMain* main = OpenMercs();
  const auto& mercs = Mercs()->List();
  ASSERT_EQ(main->_listMercPanel.size(), mercs.size());
  ASSERT_GE(mercs.size(), 3u);
  for (std::size_t i = 0; i < mercs.size(); ++i) {
    EXPECT_EQ(main->_listMercPanel[i]->_info, mercs[i]->Info());
  }
  // Rows are 140 high and placed by their middle: row i lies at -70 - 140 * i, which gives -350
  // for row 2.
  EXPECT_FLOAT_EQ(main->_listMercPanel[0]->node()->rect().anchoredPosition.y, -70.f);
  EXPECT_FLOAT_EQ(main->_listMercPanel[2]->node()->rect().anchoredPosition.y, -350.f);
  EXPECT_FLOAT_EQ(main->_listMercPanel[2]->node()->rect().anchoredPosition.x, 304.f);
  EXPECT_FLOAT_EQ(main->_trRoot->rect().sizeDelta.y, 140.f * static_cast<float>(mercs.size()));
}

TEST_F(UIPanelMercTest, BundleOfAHundredShowsItsPriceAndDamageRange) {
  rb::UIPanelMercMain* main = OpenMercs();
  rb::Merc* merc = MercAt(0);
  merc->SetLevel(8);
  // The total rate read below comes from this calculation, so it has to follow the level change.
  Mercs()->UpdateDps();
  main->OnClickBundleType(2);
  ASSERT_EQ(main->_bundleType, BUNDLE_TYPE::HUNDRED);
  const rb::UIPanelMerc* row = main->_listMercPanel[0];
  const rb::MercInfo& info = *merc->Info();
  const double rate = merc->TotalDPSRate();
  EXPECT_EQ(row->_textCount->text(), "Lv.9");
  // Price and damage start from the stored level 8, not the displayed 9. A hundred more levels end
  // at 108.
  EXPECT_EQ(row->_textPrice->text(), Util::GetMoneyString(info.GetPrice(8, 100)));
  EXPECT_EQ(row->_textInfo2->text(), Util::GetMoneyString(rate * info.GetDamage(8)) + " -> " +
                                         Util::GetMoneyString(rate * info.GetDamage(108)));
  // Sprite 0 marks the chosen bundle button and sprite 1 the others.
  EXPECT_EQ(main->_imageBundle[2]->sprite, main->_sprBundle[0]);
  EXPECT_EQ(main->_imageBundle[0]->sprite, main->_sprBundle[1]);
  // An index outside the three buttons keeps the bundle.
  main->OnClickBundleType(3);
  EXPECT_EQ(main->_bundleType, BUNDLE_TYPE::HUNDRED);
}

TEST_F(UIPanelMercTest, LevelBarRunsOverTheMilestoneBand) {
  rb::UIPanelMercMain* main = OpenMercs();
  MercAt(0)->SetLevel(30);
  main->Refresh();
  const rb::UIPanelMerc* row = main->_listMercPanel[0];
  EXPECT_EQ(row->_minLevel, 25);
  EXPECT_EQ(row->_maxLevel, 49);
  EXPECT_TRUE(row->_sliderLevel->node()->activeSelf());
  // The expected quarter is (30 + 1 - 25) / (49 - 25) = 6 / 24, so the bar goes by the displayed
  // level 31.
  EXPECT_FLOAT_EQ(row->_sliderLevel->value(), 0.25f);
}

struct ShareCase {
  double ownRate;  // the first mercenary's relic rate; the second deals 9 - ownRate + 1
  const char* text;
  bool green;
};

class UIPanelMercShareTest : public UIPanelMercTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(UIPanelMercShareTest, ShareOfTheTotalIsGreenFromTenPercent) {
  const ShareCase& c = GetParam();
  rb::UIPanelMercMain* main = OpenMercs();
  // Two mercenaries of damage 1 per level: the first deals ownRate, the second the rest of 10.
  auto* table = rb::MercInfoManager::Instance();
  for (int i : {0, 1}) {
    rb::MercInfo* info = table->Get(MercAt(i)->ID());
    info->_damageSlope = 1.0;
    // Level 0 with a slope of 1 gives a damage of 1, which leaves the relic rate alone to decide
    // the share.
    MercAt(i)->SetLevel(0);
  }
  MercAt(0)->_relicRate = c.ownRate;
  MercAt(1)->_relicRate = 10.0 - c.ownRate;
  // The shares need the new damage totals, so these are computed before the rows are refreshed.
  Mercs()->UpdateDps();
  main->Refresh();
  const rb::UIPanelMerc* row = main->_listMercPanel[0];
  EXPECT_EQ(row->_textDmgRate->text(), c.text);
  // Comparing two truth values checks both directions: green where it is due and another colour
  // where it is not.
  EXPECT_EQ(row->_textDmgRate->color == rb::numfmt::kGreen, c.green);
}

// The first two cases lie on either side of the limit: 0.99 of 10 is 9.9% and stays plain, while 1
// of 10 is exactly 10% and is already green.
INSTANTIATE_TEST_SUITE_P(Shares, UIPanelMercShareTest,
                         ::testing::Values(ShareCase{0.99, "(9.9 %)", false}, ShareCase{1.0, "(10.0 %)", true},
                                           ShareCase{5.0, "(50.0 %)", true}));

TEST_F(UIPanelMercTest, NoDamageYetShowsNoShare) {
  rb::UIPanelMercMain* main = OpenMercs();
  // With no mercenary bought the total is zero, so the text stays empty instead of showing a
  // division by zero.
  EXPECT_EQ(main->_listMercPanel[0]->_textDmgRate->text(), "");
}

TEST_F(UIPanelMercTest, BelowTheLevelLimitTheRowIsLockedInRed) {
  rb::UIPanelMercMain* main = OpenMercs();
  rb::UIPanelMerc* locked = nullptr;
  for (rb::UIPanelMerc* row : main->_listMercPanel) {
    // Searches for a row with a real limit, so the test does not depend on which mercenary in the
    // table has one.
    if (row->_info->_levelLimit > 1) {
      locked = row;
      break;
    }
  }
  ASSERT_NE(locked, nullptr);
  // Far more gold than the price, so the level limit is the one thing left to block the purchase.
  User()->SetGold(1e300);
  main->Refresh();
  EXPECT_FALSE(locked->_isBuyEnable);
  EXPECT_EQ(locked->_textLevelLimit->text(),
            std::to_string(locked->_info->_levelLimit) + " " + engine::Localization::Get("TEXT_LEVELLIMIT"));
  EXPECT_EQ(locked->_textLevelLimit->color, rb::numfmt::kRed);
  EXPECT_EQ(locked->_textName->color, rb::numfmt::kGrey);
  EXPECT_EQ(locked->_imageIcon->material, engine::ui::UIMaterial::GREY);
  // Pressing buy changes nothing.
  const int level = rb::MercManager::Instance()->Get(locked->_info->_id)->Level();
  locked->OnClickBuy();
  EXPECT_EQ(rb::MercManager::Instance()->Get(locked->_info->_id)->Level(), level);
  // A multiplier above 1 shows once the fighter is there.
  SetLevel(locked->_info->_levelLimit);
  // Row 0 has no unmet limit, so its limit text is free to show the multiplier. A rate of 2.0 is
  // written as "2".
  MercAt(0)->_relicRate = 2.0;
  main->Refresh();
  EXPECT_TRUE(locked->_isBuyEnable);
  EXPECT_EQ(main->_listMercPanel[0]->_textLevelLimit->text(),
            "x <size=28>2</size> <color=#1DA6A6ff><size=20>DPS</size></color>");
  EXPECT_EQ(main->_listMercPanel[0]->_textLevelLimit->color, rb::numfmt::kCyan);
}

TEST_F(UIPanelMercTest, BuyingTenLevelsPaysAndRefreshesEveryRow) {
  rb::UIPanelMercMain* main = OpenMercs();
  main->OnClickBundleType(1);
  rb::UIPanelMerc* row = main->_listMercPanel[0];
  // Counting from -1, ten levels end at stored level 9, which the row shows as "Lv.10".
  const double price = row->_info->GetPrice(-1, 10);
  User()->SetGold(price);
  main->Refresh();
  ASSERT_TRUE(row->_isBuyEnable);
  EXPECT_EQ(row->_textName->color, rb::numfmt::kGreen);
  engine::LogCapture log;
  ASSERT_TRUE(row->_btnBuy->Click());
  EXPECT_EQ(MercAt(0)->Level(), 9);
  // The tolerance grows with the price, since rounding errors in a double do too.
  EXPECT_NEAR(User()->Gold(), 0.0, price * 1e-12);
  EXPECT_EQ(row->_textCount->text(), "Lv.10");
  EXPECT_EQ(row->_anim, rb::UIPanelMerc::kBuyAnim);
  EXPECT_TRUE(log.Contains("UIPanelMerc.OnClickBuy : "));
  // The other rows see the gold gone.
  EXPECT_FALSE(main->_listMercPanel[1]->_isBuyEnable);
}

TEST_F(UIPanelMercTest, ShortGoldSaysSoAndBuysNothing) {
  rb::UIPanelMercMain* main = OpenMercs();
  rb::UIPanelMerc* row = main->_listMercPanel[0];
  User()->SetGold(row->_info->GetPrice(-1, 1) * 0.5);
  engine::LogCapture log;
  row->OnClickBuy();
  EXPECT_EQ(MercAt(0)->Level(), -1);
  // The log line belongs to a completed purchase, so its absence backs up the unchanged level.
  EXPECT_FALSE(log.Contains("UIPanelMerc.OnClickBuy : "));
  EXPECT_TRUE(engine::World::FindObjectOfType<rb::UIPanelAlert>() != nullptr);
}

TEST_F(UIPanelMercTest, RowsFarFromTheViewHideWhileScrolling) {
  rb::UIPanelMercMain* main = OpenMercs();
  ASSERT_GE(main->_listMercPanel.size(), 12u);
  Step();
  // At the top the rows down to y -1000 show (the view and a little more).
  EXPECT_TRUE(main->_listMercPanel[6]->node()->activeSelf());
  // Row 6 lies at -70 - 840 = -910, inside the limit; row 7 lies at -1050, beyond it.
  EXPECT_FALSE(main->_listMercPanel[7]->node()->activeSelf());
  // Scrolling by 700 shifts the window by five rows. Row 4 is now at 70, above the top, and row 5
  // at -70; row 11 is at -910 and row 12 at -1050.
  main->_trRoot->rect().anchoredPosition.y = 700.f;
  Step();
  EXPECT_FALSE(main->_listMercPanel[4]->node()->activeSelf());
  EXPECT_TRUE(main->_listMercPanel[5]->node()->activeSelf());
  EXPECT_TRUE(main->_listMercPanel[11]->node()->activeSelf());
  EXPECT_FALSE(main->_listMercPanel[12]->node()->activeSelf());
}

TEST_F(UIPanelMercTest, RowsRefreshEveryFiveSeconds) {
  rb::UIPanelMercMain* main = OpenMercs();
  rb::UIPanelMerc* row = main->_listMercPanel[0];
  // Gold is set without a refresh, so the row can learn of it just from its own timer. Four
  // seconds are too few; 5.2 are enough.
  User()->SetGold(1e30);
  Run(4.f);
  EXPECT_FALSE(row->_isBuyEnable);
  Run(1.2f);
  EXPECT_TRUE(row->_isBuyEnable);
}

}  // namespace
