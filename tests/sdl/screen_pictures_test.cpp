// The reward screens drawn through the front end, in English and in Korean: the achievement
// screen, the leaderboard, the start panel's notice, the revive scene and the costume room.
// Each opens from where the game opens it and answers the mouse.
#include <gtest/gtest.h>

#include <string>

#include "ads/ads_master.hpp"
#include "battle/game_manager.hpp"
#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/play_data.hpp"
#include "player/social_manager.hpp"
#include "player/user_data.hpp"
#include "render_fixture.hpp"
#include "scenes/game_setup.hpp"
#include "services/game_services.hpp"
#include "ui/ui_achieve_main.hpp"
#include "ui/ui_cloth_room.hpp"
#include "ui/ui_figure.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_game_menu.hpp"
#include "ui/ui_leaderboard.hpp"
#include "ui/ui_panel_cloth_item.hpp"
#include "ui/ui_panel_revive_skill.hpp"
#include "ui/ui_panel_start.hpp"
#include "ui/ui_rebirth.hpp"
#include "ui/ui_skill_item.hpp"

namespace {

using rbtest::Picture;

// The parameter is a language code. It picks the strings in SetUp and ends the name of each saved
// picture, so a test body has to hold for both languages and take its expected words from
// Localization::Get.
class ScreenPictures : public rbtest::RenderFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  // The base fixture comes up first, then the language, then the scene setup, so that the scenes
  // loaded by the tests are built with the language in place. A failed ASSERT here makes gtest
  // skip the test body, though TearDown still runs.
  void SetUp() override {
    RenderFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    ASSERT_TRUE(engine::Localization::SetLanguage(GetParam()));
    rb::GameSetup::RegisterAll();
    engine::Node* events = engine::World::Current().CreateNode("EventSystem");
    events->AddComponent<engine::ui::EventSystem>();
    // Several tests move from one scene to another and go on clicking, so the node that carries
    // the event system has to outlive the scene load.
    engine::World::DontDestroyOnLoad(events);
  }
  // The language and the stderr switch are static state that outlasts the fixture, so both are put
  // back for the tests that follow in the same process.
  void TearDown() override {
    engine::Localization::SetLanguage("en");
    RenderFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
  // With "revive" and the parameter "ko" this gives "revive_ko", which keeps the pictures of the
  // two languages apart.
  std::string Name(const char* i_screen) const { return std::string(i_screen) + "_" + GetParam(); }

  // A mouse click where a widget is drawn, then the frame that handles it.
  void ClickOn(const engine::Node* i_widget) {
    // A fatal assertion leaves only this helper. The calling test carries on, and its own checks
    // after the click have to notice that nothing was pressed.
    ASSERT_NE(i_widget, nullptr);
    const engine::Vec2 c = engine::ui::RectOf(i_widget).center();
    // Widget rects and taps count y from opposite edges of a 1280-high screen: a widget centred at
    // y = 1200 is tapped at y = 80. The x value is the same in both.
    engine::Input::Tap({c.x, 1280.f - c.y});
    Step();
  }
  // The battle with the start panel's notice closed and the start button clicked.
  void StartBattle() {
    engine::SceneManager::LoadScene("Game10");
    // Shoot is called here for the time it lets pass, and the picture it returns is dropped. The
    // start panel is looked up only afterwards.
    Shoot(0.5f);
    rb::UIPanelStart* start = engine::World::FindObjectOfType<rb::UIPanelStart>();
    ASSERT_NE(start, nullptr);
    // The notice may or may not be open at this point. It is dismissed before the start button is
    // clicked, so that click is made with no notice up.
    if (start->_objPanelNotice->activeSelf()) ClickOn(start->_objPanelNotice->Find("BtnOK"));
    ClickOn(start->_btnStart->node());
    Shoot(1.f);
    ASSERT_TRUE(rb::GameManager::Instance()->IsStart());
  }
};

// A text shows in its own colour inside its rect, and it is the text of the language.
::testing::AssertionResult Drawn(const Picture& i_picture, const engine::ui::Text* i_text) {
  // Missing or empty text counts as a failure, so a label that was never filled in can't pass. The
  // wording itself isn't compared here: callers that care check it against Localization::Get.
  if (i_text == nullptr || i_text->text().empty()) return ::testing::AssertionFailure() << "no text";
  const rb::look::Rgba color = rb::look::Rgba::FromColor(i_text->color);
  // Only pixels near the text's own colour count, with a tolerance of 40 that leaves room for
  // blended glyph edges. The bar is more than 20 such pixels: 20 fails and 21 passes.
  const int n = i_picture.Count(engine::ui::RectOf(i_text->node()),
                                [&](rb::look::Rgba c) { return rbtest::Near(c, color, 40); });
  if (n > 20) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << i_text->text() << "\" has " << n << " pixels";
}

TEST_P(ScreenPictures, AchievementsFromTheMenu) {
  StartBattle();
  // The claim at the end of the test has to pay out, so the count is raised here, before the
  // screen is opened.
  rb::PlayData::Instance()->_breakCount = 150;
  rb::UIGame* ui = rb::UIGame::Instance();
  // The entry shows from level 3.
  rb::UserData::Instance()->charData().SetLevelAndExp(3, 0.f);
  // The level was written straight into the data, so the menu's level-up handler is called by hand
  // with that same data. Without it the entry clicked below would not have been told of the
  // change.
  ui->_gameMenu->OnEventLevelUp(rb::UserData::Instance()->charData());
  Step();
  ClickOn(ui->_gameMenu->_objMenuButton[rb::UIPanelGameMenu::kEntryAchieve]._btn->_btn->node());
  const Picture p = Shoot(1.5f);
  p.Save(Name("achievements"));
  auto* main = engine::World::FindObjectOfType<rb::UIAchieveMain>();
  ASSERT_NE(main, nullptr);
  // This guards both front() and the loop over the first five rows, which would otherwise read
  // past the end of a short list.
  ASSERT_GE(main->_listPanel.size(), 5u);
  rb::UIPanelAchieve* first = main->_listPanel.front();
  EXPECT_EQ(first->_textName->text(), engine::Localization::Get("Achieve/ACHIEVE_CRUSH_COUNT") + "  I");
  for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(Drawn(p, main->_listPanel[i]->_textName)) << i;
  EXPECT_TRUE(Drawn(p, main->_textCount));
  // The claim button answers the mouse.
  const double rubies = rb::UserData::Instance()->Crystal();
  ClickOn(first->_btnReward->node());
  EXPECT_GT(rb::UserData::Instance()->Crystal(), rubies);
}

TEST_P(ScreenPictures, LeaderboardFromTheRankingEntry) {
  StartBattle();
  // The level is reported before the board is opened. The 7 is the value that the first row's best
  // score is compared with below.
  rb::SocialManager::ReportLevel(7);
  Step();
  rb::UIGame* ui = rb::UIGame::Instance();
  ClickOn(ui->_gameMenu->_objMenuButton[rb::UIGame::kPanelLeaderboard]._btn->_btn->node());
  const Picture p = Shoot(1.f);
  p.Save(Name("leaderboard"));
  auto* board = engine::World::FindObjectOfType<rb::UILeaderboard>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->_rows[0].name->text(), engine::Localization::Get("TEXT_RANK_LEVEL"));
  // Rows for which this test reported nothing are checked too. Since Drawn rejects empty text,
  // each row has to show something in its best column.
  for (const rb::UILeaderboard::Row& row : board->_rows) {
    EXPECT_TRUE(Drawn(p, row.name));
    EXPECT_TRUE(Drawn(p, row.best));
  }
  // The reported level: a real score with its rank.
  EXPECT_EQ(board->_rows[0].best->text(), "7");
  EXPECT_EQ(board->_rows[0].rank->text(), "#1 / 1");
  EXPECT_TRUE(Drawn(p, board->_rows[0].rank));
}

TEST_P(ScreenPictures, NoticeAfterTheSignIn) {
  // The scene is loaded directly because StartBattle would close the notice this test is about.
  engine::SceneManager::LoadScene("Game10");
  const Picture p = Shoot(1.2f);
  p.Save(Name("start_notice"));
  rb::UIPanelStart* start = engine::World::FindObjectOfType<rb::UIPanelStart>();
  ASSERT_TRUE(start->_objPanelNotice->activeSelf());
  auto* body = start->_objPanelNotice->Find("TextBody")->GetComponent<engine::ui::Text>();
  EXPECT_EQ(body->text(), engine::Localization::Get("TEXT_NOTICE_BODY"));
  EXPECT_TRUE(Drawn(p, body));
  auto* version = start->_objPanelNotice->Find("TextVer")->GetComponent<engine::ui::Text>();
  EXPECT_EQ(version->text(), "Ver. " + engine::Device::applicationVersion());
  EXPECT_TRUE(Drawn(p, version));
  ClickOn(start->_objPanelNotice->Find("BtnOK"));
  EXPECT_FALSE(start->_objPanelNotice->activeSelf());
}

TEST_P(ScreenPictures, ReviveSceneAfterARebirth) {
  StartBattle();
  rb::PlayData::Instance()->_totalGold = 2.7e13;
  rb::UIGame* ui = rb::UIGame::Instance();
  // The toolbar handler is called directly instead of through a click. Its argument is the same
  // index that picks the panel from _objPanel in the loop below.
  ui->OnClickToolBar(7);
  Step();
  // The rebirth is granted after a rewarded video: clicked again while none is ready yet.
  for (int i = 0; i < 60 && engine::SceneManager::ActiveSceneName() != "Revive2"; ++i) {
    // The instance is compared first because ui belongs to the battle scene: once another scene
    // has replaced it, the short circuit keeps its panels from being touched. A click is made only
    // in rounds where HasReward is true.
    if (rb::UIGame::Instance() == ui && qor::ad::AdsMaster::HasReward()) ClickOn(ui->_objPanel[7]->Find("Back/BtnRebirth"));
    Shoot(0.5f);
  }
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Revive2");
  const Picture p = Shoot(3.5f);
  p.Save(Name("revive"));
  auto* list = engine::World::FindObjectOfType<rb::UIPanelReviveSkill>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->_header->_textName->text(), engine::Localization::Get("TEXT_RELIC"));
  EXPECT_TRUE(Drawn(p, list->_header->_textName));
  EXPECT_TRUE(Drawn(p, list->_header->_textDesc));
  EXPECT_TRUE(Drawn(p, list->_textPage));
  ASSERT_FALSE(list->_listSkillPanel.empty());
  EXPECT_TRUE(Drawn(p, list->_listSkillPanel.front()->_textName));
  auto* revive = engine::World::FindObjectOfType<rb::UIRebirth>();
  EXPECT_TRUE(Drawn(p, revive->_textRebirthCoin));
  // The page switch answers the mouse.
  ClickOn(list->node()->Find("Pages/BtnNext"));
  // The page text counts from 1, so one click on the next button leads from the first page to "2 /
  // 6". A change in the number of pages changes this string as well.
  EXPECT_EQ(list->_textPage->text(), "2 / 6");
}

TEST_P(ScreenPictures, CostumeRoomFromTheMenu) {
  StartBattle();
  rb::UIGame* ui = rb::UIGame::Instance();
  ClickOn(ui->_gameMenu->_objMenuButton[rb::UIGame::kPanelCloth]._btn->_btn->node());
  Shoot(1.f);
  // The scene is checked between the two Shoot calls, so a click that didn't lead to the room
  // stops the test before a picture is saved under its name.
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Cloth2");
  const Picture p = Shoot(0.5f);
  p.Save(Name("costume_room"));
  auto* room = engine::World::FindObjectOfType<rb::UIClothRoom>();
  ASSERT_NE(room, nullptr);
  ASSERT_GE(room->_listItem.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Drawn(p, room->_listItem[i]->_textName)) << i;
    EXPECT_TRUE(Drawn(p, room->_listItem[i]->_textButton)) << i;
  }
  // The fighter stands in the room: her picture goes with her figure.
  rb::Figure* figure = engine::World::FindObjectOfType<rb::Figure>();
  ASSERT_NE(figure, nullptr);
  const engine::ui::Rect stage = engine::ui::RectOf(figure->node());
  // The figure has no text to look for, so the test asks for more than six colours inside its
  // rect, which an area of one plain colour can't give.
  EXPECT_GT(p.Colours(stage), 6);
  // The hair tab answers the mouse, and so does the exit.
  ClickOn(engine::World::Find("ClothCanvas/Tab1"));
  // Tab and part numbers don't match: the node named Tab1 selects part 2. The cast lets gtest
  // print the value as a number.
  EXPECT_EQ(static_cast<int>(room->CurrentPart()), 2);
  // The list has changed since the first picture, so the hair item is looked for in a new one.
  const Picture hair = Shoot(0.2f);
  hair.Save(Name("costume_room_hair"));
  EXPECT_EQ(room->_listItem.front()->_textName->text(), engine::Localization::Get("Cloth/CLOTHNAME_100"));
  EXPECT_TRUE(Drawn(hair, room->_listItem.front()->_textName));
  ClickOn(engine::World::Find("ClothCanvas/PanelTopBar/BtnExit"));
  Shoot(1.f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game10");
}

// Each test runs once per language, and the lambda makes the code the suffix of its name, as in
// CostumeRoomFromTheMenu/ko. gtest accepts only letters, digits and underscores there, so a code
// with a hyphen would need converting.
INSTANTIATE_TEST_SUITE_P(Languages, ScreenPictures, ::testing::Values("en", "ko"),
                         [](const ::testing::TestParamInfo<const char*>& i_info) { return std::string(i_info.param); });

}  // namespace
