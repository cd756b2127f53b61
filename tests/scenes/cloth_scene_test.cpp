// The costume room as the battle's menu reaches it: tabs, the sideways list, trying on,
// buying in each costume's own currency, wearing, turning the figure and leaving.
#include <gtest/gtest.h>

#include "audio/sound_manager.hpp"
#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/cloth_data.hpp"
#include "player/cloth_info.hpp"
#include "player/cloth_info_manager.hpp"
#include "player/user_data.hpp"
#include "scenes/game_setup.hpp"
#include "support/world_fixture.hpp"
#include "ui/costume_change.hpp"
#include "ui/ui_cloth_room.hpp"
#include "ui/ui_figure.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_panel_alert.hpp"
#include "ui/ui_panel_cloth_item.hpp"
#include "ui/ui_popup_manager.hpp"

namespace {

class ClothSceneTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // The switch is shared by the whole process, which is why TearDown turns it on again, after
    // the world has shut down, for the tests that follow.
    engine::LogHub::SetStderrEnabled(false);
    rb::GameSetup::RegisterAll();
  }
  void TearDown() override {
    WorldFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
  // From the battle's menu entry, as a player goes.
  void Enter() {
    // The waits let each scene change finish before the next step uses its objects. The room
    // pointer is looked up last, once the costume scene is active, and belongs to that scene;
    // tests must not use it after leaving.
    engine::SceneManager::LoadScene("Game10");
    Run(0.5f);
    rb::UIGame::Instance()->OnClickToolBar(rb::UIGame::kPanelCloth);
    Run(1.f);
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Cloth2");
    Run(0.3f);
    room = engine::World::FindObjectOfType<rb::UIClothRoom>();
    ASSERT_NE(room, nullptr);
  }
  // Searches the cards of the open tab, so the right tab has to be selected first: costume 205 is
  // found only after switching to tab 2. Returns null when no card has the id.
  rb::UIPanelClothItem* Card(int i_id) const {
    for (rb::UIPanelClothItem* item : room->_listItem) {
      if (item->_info != nullptr && item->_info->_id == i_id) return item;
    }
    return nullptr;
  }
  static rb::UserData* User() { return rb::UserData::Instance(); }
  // Returns an empty string when no alert is on screen, so a comparison with an expected text also
  // checks that the alert is showing.
  static std::string AlertText() {
    const rb::UIPanelAlert* alert = rb::UIPopupManager::Instance()->panelAlert();
    return alert != nullptr && alert->IsShow() ? alert->Info() : std::string();
  }
  // Only sets the key; a Step has to follow before the room can react to it.
  static void Back() {
    engine::Device::SetBackKeyDown(true);
  }

  rb::UIClothRoom* room = nullptr;
};

// Each card takes 210 units and is placed by its centre, so card 0 sits at 105 and card 2 at 525,
// and eight cards make the content 1680 wide. Part types count from 1 and tabs from 0, hence the +
// 1. The three tabs add up to 8 + 8 + 6 = 22 costumes.
TEST_F(ClothSceneTest, OpensWithItsMusicAndEveryCostumeIsReachableByTab) {
  Enter();
  EXPECT_EQ(rb::SoundManager::Instance()->_curBGM, rb::SOUND_ID::BGM_REVIVE);
  const struct {
    int tab;
    std::size_t count;
  } tabs[] = {{0, 8}, {1, 8}, {2, 6}};
  std::size_t total = 0;
  for (const auto& t : tabs) {
    room->OnClickSelectTap(t.tab);
    ASSERT_EQ(room->_listItem.size(), t.count) << t.tab;
    EXPECT_FLOAT_EQ(room->_rtContent->rect().sizeDelta.x, 210.f * static_cast<float>(t.count));
    for (std::size_t k = 0; k < room->_listItem.size(); ++k) {
      EXPECT_FLOAT_EQ(room->_listItem[k]->node()->rect().anchoredPosition.x, 105.f + 210.f * static_cast<float>(k));
      EXPECT_EQ(static_cast<int>(room->_listItem[k]->_info->_partType), t.tab + 1);
    }
    total += room->_listItem.size();
  }
  EXPECT_EQ(total, 22u);
  // The list scrolls sideways to its last card.
  auto* scroll = room->_rtContent->parent()->GetComponent<engine::ui::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->horizontal);
  EXPECT_FALSE(scroll->vertical);
}

// Costume 4 is priced in gold and costume 1 in rubies, so the two cards must differ in their coin
// image. An owned costume has no coin at all, and its button tells whether it is worn.
TEST_F(ClothSceneTest, CardsShowTheirPriceInTheirOwnCurrencyAndTheirBonuses) {
  Enter();
  rb::UIPanelClothItem* maid = Card(4);  // gold
  rb::UIPanelClothItem* school = Card(1);  // rubies
  ASSERT_NE(maid, nullptr);
  ASSERT_NE(school, nullptr);
  EXPECT_EQ(maid->_imageCoin->sprite, "Image/CoinGold");
  EXPECT_EQ(maid->_textPrice->text(), "1,000,000");
  EXPECT_EQ(school->_imageCoin->sprite, "Image/CoinCrystal");
  EXPECT_EQ(school->_textButton->text(), engine::Localization::Get("TEXT_BUY"));
  EXPECT_NE(school->_textInfoDetail->text().find(engine::Localization::Get("CLOTHTYPE_HITPOWER")), std::string::npos);
  EXPECT_NE(school->_textInfoDetail->text().find("<color=#00ff00>5</color>"), std::string::npos);
  // The default suit is owned and worn from the first start.
  rb::UIPanelClothItem* suit = Card(0);
  EXPECT_EQ(suit->_textButton->text(), engine::Localization::Get("TEXT_EQUIPPED"));
  EXPECT_TRUE(suit->_imageFrame->node()->activeSelf());
  EXPECT_FALSE(suit->_imageCoin->node()->activeSelf());
}

// Costume 4 costs 1,000,000, so 999,999 gold is a single coin short and checks the exact limit.
// Each costume must name its own currency in the alert, and neither balance may change.
TEST_F(ClothSceneTest, TooLittleOfTheCostumesCurrencyBuysNothing) {
  Enter();
  const struct {
    int id;
    const char* alert;
  } cases[] = {{1, "Alert/TEXT_ALERT_NOTENOUGH_RUBY"}, {4, "Alert/TEXT_ALERT_NOTENOUGH_GOLD"}};
  User()->SetCrystal(49.0);
  User()->SetGold(999999.0);
  for (const auto& c : cases) {
    rb::UIPanelClothItem* card = Card(c.id);
    ASSERT_TRUE(card->_btnBuy->Click());
    EXPECT_EQ(AlertText(), engine::Localization::Get(c.alert)) << c.id;
    EXPECT_FALSE(card->_info->_isPurchased) << c.id;
  }
  EXPECT_DOUBLE_EQ(User()->Crystal(), 49.0);
  EXPECT_DOUBLE_EQ(User()->Gold(), 999999.0);
}

// 1,500,000 - 1,000,000 leaves 500,000 gold, and the 10 rubies stay as they are. The same button
// first buys and then wears, so the two presses are checked apart.
TEST_F(ClothSceneTest, BuyingTakesItsOwnCurrencyAndWearingIsSavedOnLeaving) {
  Enter();
  User()->SetGold(1500000.0);
  User()->SetCrystal(10.0);
  rb::UIPanelClothItem* maid = Card(4);
  ASSERT_TRUE(maid->_btnBuy->Click());
  EXPECT_TRUE(maid->_info->_isPurchased);
  EXPECT_DOUBLE_EQ(User()->Gold(), 500000.0);
  EXPECT_DOUBLE_EQ(User()->Crystal(), 10.0);
  EXPECT_EQ(AlertText(), engine::Localization::Get("Alert/TEXT_ALERT_BUYSUCCESS"));
  // Buying does not wear it; the second press does.
  EXPECT_EQ(User()->clothData().GetPartsID(rb::PARTTYPE::BODY), 0);
  EXPECT_EQ(maid->_textButton->text(), engine::Localization::Get("TEXT_EQUIPENABLE"));
  ASSERT_TRUE(maid->_btnBuy->Click());
  EXPECT_EQ(User()->clothData().GetPartsID(rb::PARTTYPE::BODY), 4);
  // The figure in the room and the saved clothes are separate states; wearing has to change both.
  EXPECT_EQ(room->_costume->GetPartsID(rb::PARTTYPE::BODY), 4);
  EXPECT_EQ(maid->_textButton->text(), engine::Localization::Get("TEXT_EQUIPPED"));
  // A body part holds one costume, so the card of the suit that was replaced must go back to
  // offering itself.
  EXPECT_EQ(Card(0)->_textButton->text(), engine::Localization::Get("TEXT_EQUIPENABLE"));

  // The first press closes the purchase alert in front of the room, the second leaves.
  Back();
  Step();
  EXPECT_FALSE(room->IsLeaving());
  Back();
  Step();
  engine::Device::SetBackKeyDown(false);
  EXPECT_TRUE(room->IsLeaving());
  Run(1.f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game10");
  // What the file holds, read back as the next start reads it.
  rb::ClothData reread;
  reread.Init();
  // Fails if leaving the room wrote nothing, before the part is compared.
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetPartsID(rb::PARTTYPE::BODY), 4);
}

// Pressing the card, unlike pressing its button, changes the figure in the room and nothing else.
// The -1 stands for an accessory slot with nothing in it, both in the player's clothes and on the
// figure after the tab change.
TEST_F(ClothSceneTest, TryingOnShowsTheCostumeWithoutBuyingOrWearingIt) {
  Enter();
  room->OnClickSelectTap(2);
  rb::UIPanelClothItem* crown = Card(205);
  ASSERT_NE(crown, nullptr);
  ASSERT_TRUE(crown->_btnCard->Click());
  EXPECT_EQ(room->_costume->GetPartsID(rb::PARTTYPE::ACCESSORY), 205);
  EXPECT_FALSE(crown->_info->_isPurchased);
  EXPECT_EQ(User()->clothData().GetPartsID(rb::PARTTYPE::ACCESSORY), -1);
  // Another tab puts back what she wears.
  room->OnClickSelectTap(0);
  EXPECT_EQ(room->_costume->GetPartsID(rb::PARTTYPE::ACCESSORY), -1);
}

// The turn depends on how long the pointer keeps moving, not on how far: 30 steps of 1/60 second
// at 500 degrees a second make 250 degrees, from -180 to -430.
TEST_F(ClothSceneTest, DraggingAboveTheLineTurnsTheFigure) {
  Enter();
  rb::Figure* figure = engine::World::FindObjectOfType<rb::Figure>();
  ASSERT_NE(figure, nullptr);
  EXPECT_FLOAT_EQ(figure->TargetTurn(), -180.f);
  // A drag to the right, high on the screen: the target turns by -500 degrees a second.
  engine::Input::SetPointerDown({200.f, 900.f});
  Step();
  for (int i = 0; i < 30; ++i) {
    engine::Input::SetPointerPosition({210.f + 10.f * static_cast<float>(i), 900.f});
    Step();
  }
  engine::Input::SetPointerUp({500.f, 900.f});
  Step();
  // Turning is in two parts: the drag moves the target, and the figure follows it over time. That
  // is why the figure itself is compared only after another second.
  EXPECT_NEAR(figure->TargetTurn(), -180.f - 500.f * 30.f / 60.f, 1.f);
  Run(1.f);
  EXPECT_NEAR(figure->Turn(), figure->TargetTurn(), 1.f);
  EXPECT_LT(figure->Facing(), 0.9f);
  // Low on the screen (over the cards) nothing turns.
  const float before = figure->TargetTurn();
  // The pointer moves 200 units within one step, more than in any step above, so it is the height
  // of 300 that keeps the figure still.
  engine::Input::SetPointerDown({200.f, 300.f});
  Step();
  engine::Input::SetPointerPosition({400.f, 300.f});
  Step();
  engine::Input::SetPointerUp({400.f, 300.f});
  Step();
  EXPECT_FLOAT_EQ(figure->TargetTurn(), before);
}

}  // namespace
