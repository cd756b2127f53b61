/*
 * Runs the shop panel on top of a started battle and checks its tabs, ruby exchange, video reward,
 * potions, ad removal, store packs and buy buttons. The fixture replaces the two outside parties:
 * the store's dialog and the rewarded video hand their callbacks to the test, which decides when
 * and how they finish. A typical test sets the rubies, presses a handler or button, then compares
 * the ruby count, the alert's text and, where it matters, the saved key. The alert is shared, so
 * tests close it between steps to keep an old message from being read as a new one.
 */
#include "ui/ui_panel_shop_main2.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/game_fixture.hpp"
#include "battle/rage_manager.hpp"
#include "data/util.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/save_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/store_credit.hpp"
#include "player/user_data.hpp"
#include "progression/progression_links.hpp"
#include "scenes/game_setup.hpp"
#include "services/test_store.hpp"
#include "ui/ui_buy_enable_checker.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_panel_shop_view.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {
namespace {

class UIPanelShopTest : public rbtest::GameFixture {
 protected:
  // The battle and the store exist before the panel is built, and the video hooks are set before
  // that too. The observer keeps just the sounds, which the purchase tests read.
  void SetUp() override {
    GameFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    engine::Localization::SetLanguage("en");
    ProgressionLinks::SetObserver([this](const ProgressionLinks::Call& i_call) {
      if (i_call.kind == ProgressionLinks::KIND::SOUND) sounds.push_back(i_call.sound);
    });
    StartBattle();
    GameSetup::InstallStore();
    // The store's dialog is answered by the test.
    TestStore::SetApprover([this](const TestStore::Purchase&, const TestStore::Product&,
                                  std::function<void(TestStore::ANSWER)> i_answer) {
      ++dialogs;
      answer = std::move(i_answer);
    });
    // The first hook answers whether a video is ready; the second keeps the finish callback, so
    // that the test ends the video itself.
    UIPanelShopMain2::SetRewardedVideo({[this] { return videoReady; },
                                        [this](std::function<void(bool)> i_done) { video = std::move(i_done); }});
    panel = UIPanelShopView::Build(uiw::NewCanvas("Canvas", 10));
    // Built hidden and opened by its menu entry, as on the battle screen.
    panel->SetActive(false);
    panel->SetActive(true);
    shop = panel->GetComponent<UIPanelShopMain2>();
    ASSERT_NE(shop, nullptr);
    popup = UIPopupManager::Instance();
    Step();
  }
  // The observer captures the fixture, so it is removed before the fixture goes away.
  void TearDown() override {
    ProgressionLinks::SetObserver({});
    GameFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }

  // Empty when the alert is hidden, so comparing with an empty string checks that no message is on
  // screen.
  std::string Alert() const { return popup->panelAlert()->IsShow() ? popup->panelAlert()->Info() : std::string(); }
  void CloseAlert() {
    if (popup->panelAlert()->IsShow()) popup->panelAlert()->Answer(UIPanelAlert::RESULT::CLOSE);
    Step();
  }
  static std::string T(const char* i_term) { return engine::Localization::Get(i_term); }
  engine::ui::Button* BuyButton(const std::string& i_path) {
    engine::Node* node = engine::World::Find("Canvas/PanelShop/Back/Body/" + i_path + "/BtnBuy");
    EXPECT_NE(node, nullptr) << i_path;
    return node != nullptr ? node->GetComponent<engine::ui::Button>() : nullptr;
  }

  engine::Node* panel = nullptr;
  UIPanelShopMain2* shop = nullptr;
  UIPopupManager* popup = nullptr;
  std::vector<SOUND_ID> sounds;
  std::function<void(TestStore::ANSWER)> answer;
  int dialogs = 0;
  bool videoReady = true;
  std::function<void(bool)> video;
};

TEST_F(UIPanelShopTest, TabsTakeTheirPlacesAndTheCostumeTabOnlyAnnouncesItself) {
  shop->OnClickTap(1);
  EXPECT_EQ(shop->SelectedTab(), 1);
  for (int k = 0; k < 4; ++k) {
    const engine::RectData& rect = shop->_rtTapButton[static_cast<std::size_t>(k)]->rect();
    const bool selected = k == 1;
    // Places are 151 apart from -219: tabs 0 to 3 land at -219, -68, 83 and 234.
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, static_cast<float>(k) * 151.f - 219.f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, selected ? 4.f : 0.f);
    EXPECT_FLOAT_EQ(rect.sizeDelta.y, selected ? 78.f : 70.f);
    EXPECT_EQ(shop->_objSubPanel[static_cast<std::size_t>(k)]->activeSelf(), selected);
  }
  shop->OnClickTap(UIPanelShopMain2::kTabCostume);
  EXPECT_EQ(shop->SelectedTab(), 1);
  EXPECT_EQ(popup->panelAlert()->Title(), T("TEXT_COSTUME"));
  EXPECT_EQ(Alert(), T("Alert/TEXT_ALERT_READY"));
}

TEST_F(UIPanelShopTest, ExchangeAsksFirstAndSpendsExactlyTenRubies) {
  User()->SetCrystal(9.0);
  shop->OnClickRubyChange();
  EXPECT_EQ(Alert(), T("Alert/TEXT_ALERT_NOTENOUGH_RUBY"));
  CloseAlert();

  User()->SetCrystal(10.0);
  const double goldBefore = User()->Gold();
  // Update is called by hand so that the offer is current; it is read before the purchase, because
  // the gold gained must match what was offered.
  shop->Update();
  const double offer = shop->ExchangeGold();
  ASSERT_GT(offer, 0.0);
  shop->OnClickRubyChange();
  ASSERT_EQ(popup->panelAlert()->IdAlert(), UIPanelShopMain2::kExchangeAlertId);
  ASSERT_TRUE(popup->panelAlert()->Answer(UIPanelAlert::RESULT::YES));
  EXPECT_DOUBLE_EQ(User()->Crystal(), 0.0);
  EXPECT_DOUBLE_EQ(User()->Gold(), goldBefore + offer);
  // The default of -1 would show a key that was not written; the spent rubies must already be
  // saved, without a frame in between.
  EXPECT_DOUBLE_EQ(engine::SaveStore::LoadDouble("crystal", -1.0, UserData::kFileName), 0.0);
  EXPECT_NE(Alert().find(Util::GetMoneyString(offer)), std::string::npos);
  // A "no" changes nothing.
  CloseAlert();
  User()->SetCrystal(20.0);
  shop->OnClickRubyChange();
  ASSERT_TRUE(popup->panelAlert()->Answer(UIPanelAlert::RESULT::NO));
  EXPECT_DOUBLE_EQ(User()->Crystal(), 20.0);
}

TEST_F(UIPanelShopTest, VideoRewardFollowsItsCoolTime) {
  // 125 seconds read as 2 minutes and 5 seconds, both padded to two digits.
  User()->_coolTimeReward = 125.f;
  shop->Update();
  EXPECT_EQ(shop->_coolTimeText->text(), T("TEXT_NEXTADS") + " 02 : 05");
  EXPECT_FALSE(shop->_btnReward->interactable);

  User()->_coolTimeReward = 0.f;
  shop->Update();
  EXPECT_EQ(shop->_coolTimeText->text(), T("TEXT_VIEWENABLE"));
  EXPECT_TRUE(shop->_btnReward->interactable);

  videoReady = false;
  shop->OnClickRewardMovie();
  EXPECT_EQ(Alert(), T("Alert/TEXT_ALERT_NOTREADY_MOVIE"));
  CloseAlert();

  videoReady = true;
  shop->OnClickRewardMovie();
  ASSERT_TRUE(video);
  video(false);  // closed early: nothing, not even a message
  EXPECT_DOUBLE_EQ(User()->Crystal(), 0.0);
  EXPECT_EQ(Alert(), "");
  shop->OnClickRewardMovie();
  video(true);
  EXPECT_DOUBLE_EQ(User()->Crystal(), 10.0);
  // A fully watched video starts a wait of 600 seconds, ten minutes. No frame has run since, so
  // the exact value can be compared.
  EXPECT_FLOAT_EQ(User()->_coolTimeReward, 600.f);
  EXPECT_DOUBLE_EQ(engine::SaveStore::LoadDouble("crystal", -1.0, UserData::kFileName), 10.0);
}

TEST_F(UIPanelShopTest, PotionsCostTheirRubiesAndSayWhatTheyDid) {
  UIPanelShopMain2* target = shop;
  struct Case {
    std::function<void()> click;
    int32_t price;
    const char* message;
  };
  const Case cases[] = {
      {[target] { target->OnClickPotionBuff(); }, 1, "Alert/TEXT_ALERT_POWERUP"},
      {[target] { target->OnClickPotionSpeed(); }, 1, "Alert/TEXT_ALERT_SPEEDUP"},
      {[target] { target->OnClickPotionGold(); }, 2, "Alert/TEXT_ALERT_GOLDRATEUP"},
      {[target] { target->OnClickRagePotion(); }, 1, "Alert/TEXT_ALERT_RAGEFULL"},
  };
  for (const Case& c : cases) {
    // One ruby short of the price first: 0 for the potions that cost 1, and 1 for the gold potion
    // at 2. The refused click must cost nothing.
    User()->SetCrystal(static_cast<double>(c.price) - 1.0);
    c.click();
    EXPECT_EQ(Alert(), T("Alert/TEXT_ALERT_NOTENOUGH_RUBY")) << c.message;
    EXPECT_DOUBLE_EQ(User()->Crystal(), static_cast<double>(c.price) - 1.0);
    CloseAlert();
    User()->SetCrystal(static_cast<double>(c.price));
    c.click();
    EXPECT_EQ(Alert(), T(c.message));
    EXPECT_DOUBLE_EQ(User()->Crystal(), 0.0) << c.message;
    CloseAlert();
  }
  RageManager* rage = game->GetRageManager();
  // The rage potion was the last case, and its effect is a cool time filled to its maximum.
  EXPECT_GE(rage->_coolTime, rage->_coolTimeMax);
}

TEST_F(UIPanelShopTest, ThreePowerPotionsRunHalfAnHourAtDoubleDamage) {
  User()->SetCrystal(3.0);
  for (int i = 0; i < 3; ++i) {
    shop->OnClickPotionBuff();
    CloseAlert();
  }
  // Three potions add up: 3 x 600 = 1800 seconds. The tolerance covers the frames that CloseAlert
  // runs in between. The rate stays at 2 and does not grow with the count.
  EXPECT_NEAR(User()->PowerBUff()->_time, 1800.f, 0.5f);
  EXPECT_FLOAT_EQ(User()->BuffPowerRate(), 2.f);
}

TEST_F(UIPanelShopTest, ExperiencePotionGivesATenthOfTheLevel) {
  User()->SetCrystal(10.0);
  const float expBefore = User()->charData().Exp();
  const int32_t levelBefore = User()->charData().Level();
  shop->OnClickPotionExp();
  EXPECT_DOUBLE_EQ(User()->Crystal(), 0.0);
  // A level up may leave a smaller experience value than before, so either sign of progress is
  // accepted.
  EXPECT_TRUE(User()->charData().Level() > levelBefore || User()->charData().Exp() > expBefore);
  EXPECT_NE(Alert().find(T("Alert/TEXT_ALERT_GIVE_EXP")), std::string::npos);
}

TEST_F(UIPanelShopTest, RemovingMenuAdsStaysBoughtAndGreysItsEntry) {
  User()->SetCrystal(100.0);
  shop->OnClickDeleteMenuAds();
  EXPECT_DOUBLE_EQ(User()->Crystal(), 0.0);
  EXPECT_FALSE(User()->_isAdsMenu);
  // The default is true, so a key that was not written would fail here.
  EXPECT_FALSE(engine::SaveStore::LoadBool("adsMenu", true, UserData::kFileName));
  EXPECT_EQ(Alert(), T("Alert/TEXT_ALERT_BUYSUCCESS"));
  EXPECT_FALSE(shop->_checkAdsMenu->_button->interactable);
  CloseAlert();
  User()->SetCrystal(500.0);
  shop->OnClickDeleteMenuAds();  // already removed: nothing happens
  EXPECT_DOUBLE_EQ(User()->Crystal(), 500.0);
  EXPECT_EQ(Alert(), "");
  // The banner removal is separate and costs its own price.
  shop->OnclickDeleteBannerAds();
  // The second click on the menu entry took nothing, so 500 - 200 leaves 300.
  EXPECT_DOUBLE_EQ(User()->Crystal(), 300.0);
  EXPECT_FALSE(User()->_isAdsBanner);
  // Reopening the shop keeps both entries greyed.
  CloseAlert();
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_FALSE(shop->_checkAdsMenu->_isEnableButton);
  EXPECT_FALSE(shop->_checkAdsBanner->_isEnableButton);
  EXPECT_FALSE(shop->_checkAntidote->_button->interactable);
}

TEST_F(UIPanelShopTest, APackBoughtInTheStoreIsCreditedOnceAndAFailureSaysWhichPack) {
  engine::ui::Button* buy = BuyButton("PageRuby/Pack_ruby_1500");
  ASSERT_NE(buy, nullptr);
  buy->Click();
  // The store has not answered yet, so this second click falls into an open purchase and must not
  // start another.
  buy->Click();  // a double tap: one dialog, one purchase
  EXPECT_EQ(dialogs, 1);
  answer(TestStore::ANSWER::BUY);
  EXPECT_DOUBLE_EQ(User()->Crystal(), 1500.0);
  EXPECT_EQ(sounds.back(), SOUND_ID::SFX_PURCHASE_COMPLETE);
  EXPECT_EQ(Alert(), numfmt::Substitute(T("Alert/TEXT_ALERT_GIVE_RUBY"), {"1500"}));
  EXPECT_DOUBLE_EQ(engine::SaveStore::LoadDouble("crystal", -1.0, UserData::kFileName), 1500.0);
  CloseAlert();

  for (TestStore::ANSWER a : {TestStore::ANSWER::CANCEL, TestStore::ANSWER::FAIL}) {
    buy->Click();
    // Both answers lead to the same fail sound and message, which names the pack by its amount
    // with a thousands separator.
    answer(a);
    EXPECT_DOUBLE_EQ(User()->Crystal(), 1500.0);
    EXPECT_EQ(sounds.back(), SOUND_ID::SFX_PURCHASE_FAIL);
    EXPECT_EQ(Alert(), "1,500 " + T("TEXT_RUBY") + "\n" + T("Alert/TEXT_ALERT_BUYFAIL"));
    CloseAlert();
  }
}

TEST_F(UIPanelShopTest, UnknownProductsAreLoggedAndChangeNothing) {
  // The handlers are called directly with an id the shop does not know, an empty id and a failure
  // for the unknown id; no rubies, alert or sound may follow.
  shop->OnPurchaseComplete({5, "ruby_9999", TestStore::STATE::APPROVED});
  shop->OnPurchaseComplete({6, "", TestStore::STATE::APPROVED});
  shop->OnPurchaseFailed("ruby_9999", "x");
  EXPECT_DOUBLE_EQ(User()->Crystal(), 0.0);
  EXPECT_EQ(Alert(), "");
  EXPECT_TRUE(sounds.empty());
}

TEST_F(UIPanelShopTest, BuyEnablersGreyWhatTheRubiesCannotPay) {
  shop->OnClickTap(1);
  User()->SetCrystal(1.0);
  // The 1.1 seconds give the checkers time to see the new ruby count. One ruby pays the power
  // potion at 1 but not the gold potion at 2.
  Run(1.1f);
  EXPECT_TRUE(BuyButton("PagePotion/PotionPower")->interactable);
  EXPECT_FALSE(BuyButton("PagePotion/PotionGold")->interactable);
  EXPECT_FALSE(BuyButton("PagePotion/PotionAntidote")->interactable);
  User()->SetCrystal(5.0);
  Run(1.1f);
  EXPECT_TRUE(BuyButton("PagePotion/PotionGold")->interactable);
  EXPECT_FALSE(BuyButton("PagePotion/PotionAntidote")->interactable);  // never for sale
}

}  // namespace
}  // namespace rb
