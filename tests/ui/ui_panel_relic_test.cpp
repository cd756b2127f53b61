/*
 * Drives the relic view of the artifact panel and checks its grid, its detail area and how relics
 * look when missing, owned or collected. Tests reach the view through the game menu, edit entries
 * of the shared RelicInfoManager dictionary, then trigger a rebuild or refresh and read the
 * widgets. Edits must come before that trigger, because the checks read what the last fill wrote.
 */
#include "ui/ui_panel_relic.hpp"

#include <gtest/gtest.h>

#include "engine/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "progression/relic_info.hpp"
#include "progression/relic_info_manager.hpp"
#include "ui/panels_fixture.hpp"
#include "ui/ui_game_menu.hpp"
#include "ui/ui_number_format.hpp"

namespace {

using VIEWMODE = rb::UIRelicMain::VIEWMODE;

class UIRelicMainTest : public uitest::PanelsTest {
 protected:
  // The panel is opened as a player would: the toolbar entry first, then button 1 of the panel's
  // own toolbar, then one frame before the view is looked up.
  rb::UIRelicMain* OpenRelics() {
    StartScreens();
    ui->OnClickToolBar(rb::PanelsSetup::kPanelArtifact);
    engine::Node* panel = ui->_objPanel[static_cast<std::size_t>(rb::PanelsSetup::kPanelArtifact)];
    panel->GetComponent<rb::UIToolBar>()->OnClickButton(1);
    Step();
    return panel->GetComponentInChildren<rb::UIRelicMain>();
  }
  static rb::RelicInfoManager* Table() { return rb::RelicInfoManager::Get(); }
  // Walks the dictionary from its start, so the index must be below its size. The reference points
  // at the live entry, so a change made through it is what the panel reads.
  static rb::RelicInfo& Nth(int i_index) {
    auto it = Table()->GetDictionary().begin();
    std::advance(it, i_index);
    return it->second;
  }
};

TEST_F(UIRelicMainTest, WithoutCollectedRelicsTheDetailIsEmpty) {
  rb::UIRelicMain* main = OpenRelics();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->_viewMode, VIEWMODE::GET);
  EXPECT_TRUE(main->_listRelicPanel.empty());
  EXPECT_TRUE(main->_objTextNoRelic->activeSelf());
  EXPECT_EQ(main->_textName->text(), "");
  EXPECT_EQ(main->_textInfo->text(), "");
  EXPECT_EQ(main->_imageIcon->color, engine::Color::clear());
  EXPECT_FALSE(main->_imageCursor->node()->activeSelf());
  EXPECT_EQ(main->_textRelicLevel->text(),
            "<size=24>" + engine::Localization::Get("TEXT_RELICLEVEL") + " : </size>0");
}

TEST_F(UIRelicMainTest, EveryRelicFillsRowsOfFive) {
  rb::UIRelicMain* main = OpenRelics();
  // Twelve relics: rows of 5, 5 and 2.
  auto& relics = Table()->GetDictionary();
  while (relics.size() > 12) relics.erase(std::prev(relics.end()));
  main->OnClickItemAll();
  ASSERT_EQ(main->_listRelicPanel.size(), 12u);
  auto pos = [&](int i) { return main->_listRelicPanel[static_cast<std::size_t>(i)]->node()->rect().anchoredPosition; };
  // Columns are 114 apart from x 77 and rows 110 apart from y -75. Index 11 is row 2, column 1: x
  // 77 + 114 = 191, y -75 - 220 = -295.
  EXPECT_FLOAT_EQ(pos(0).x, 77.f);
  EXPECT_FLOAT_EQ(pos(0).y, -75.f);
  EXPECT_FLOAT_EQ(pos(4).x, 533.f);
  EXPECT_FLOAT_EQ(pos(5).x, 77.f);
  EXPECT_FLOAT_EQ(pos(5).y, -185.f);
  EXPECT_FLOAT_EQ(pos(11).x, 191.f);
  EXPECT_FLOAT_EQ(pos(11).y, -295.f);
  // The last, partial row can be scrolled to as well.
  EXPECT_GE(main->_trRoot->rect().sizeDelta.y, 20.f + 3.f * 110.f);
  EXPECT_FALSE(main->_objTextNoRelic->activeSelf());
  EXPECT_EQ(main->_selPanel, main->_listRelicPanel[0]);
  // The cursor is moved under the selected cell's node, not just placed over it.
  EXPECT_EQ(main->_imageCursor->node()->parent(), main->_listRelicPanel[0]->node());
}

TEST_F(UIRelicMainTest, ARelicNotOwnedIsMaskedAndDark) {
  rb::UIRelicMain* main = OpenRelics();
  rb::RelicInfo& relic = Nth(0);
  relic._name = "Amulet";
  relic._count = 0;
  main->SetViewMode(VIEWMODE::ALL, 1);
  // Compares addresses: the view selects the dictionary entry itself, not a copy.
  ASSERT_EQ(main->_selInfo, &relic);
  EXPECT_EQ(main->_textName->text(), "??????");
  // An empty text would pass this check too, so the next one compares the length.
  EXPECT_EQ(main->_textInfo->text().find_first_not_of('?'), std::string::npos);
  EXPECT_EQ(main->_textInfo->text().size(), rb::numfmt::Mask(relic.GetInfoText()).size());
  EXPECT_EQ(main->_imageIcon->color, engine::Color::black());
  EXPECT_EQ(main->_textCount->text(), "");
  const rb::UIRelicInfo* cell = main->_listRelicPanel[0];
  EXPECT_EQ(cell->_imageIcon->color, engine::Color::black());
  EXPECT_EQ(cell->_imageBack->color, engine::Color::white());
  EXPECT_EQ(cell->_textCount->text(), "");
}

TEST_F(UIRelicMainTest, ACollectedRelicShowsItsGradeAndLevel) {
  rb::UIRelicMain* main = OpenRelics();
  rb::RelicInfo& relic = Nth(2);
  relic._isCollected = true;
  relic._count = 3;
  User()->charData().SetRelicLevel(3);
  // Hiding the panel and opening it again makes the list pick up the relic collected after the
  // first opening.
  ui->_objPanel[static_cast<std::size_t>(rb::PanelsSetup::kPanelArtifact)]->SetActive(false);
  ui->OnClickToolBar(rb::PanelsSetup::kPanelArtifact);
  ASSERT_EQ(main->_listRelicPanel.size(), 1u);
  const rb::UIRelicInfo* cell = main->_listRelicPanel[0];
  EXPECT_EQ(cell->_imageBack->color, relic.GetGradeColor());
  EXPECT_EQ(cell->_imageIcon->color, engine::Color::white());
  EXPECT_EQ(cell->_textCount->text(), "<size=18>Lv.</size>3");
  EXPECT_EQ(main->_textName->text(), relic.Name());
  EXPECT_EQ(main->_textCount->text(), "<size=22>Lv.</size>3");
  EXPECT_EQ(main->_textRelicLevel->text(),
            "<size=24>" + engine::Localization::Get("TEXT_RELICLEVEL") + " : </size>3");
  // A relic owned once but not collected this run shows dim, not black.
  main->OnClickItemAll();
  Nth(0)._count = 2;
  main->_listRelicPanel[0]->Refresh();
  EXPECT_EQ(main->_listRelicPanel[0]->_imageIcon->color, (engine::Color{0.3f, 0.3f, 0.3f, 1.f}));
  // Tapping a cell selects it.
  ASSERT_TRUE(main->_listRelicPanel[2]->_btn->Click());
  EXPECT_EQ(main->_selInfo, &relic);
}

TEST_F(UIRelicMainTest, ARelicWithoutAPictureShowsThePlaceholder) {
  rb::UIRelicMain* main = OpenRelics();
  // Cleared before the rebuild, so both the cell and the detail picture of the selected first
  // relic must fall back.
  Nth(0)._iconPath.clear();
  main->OnClickItemAll();
  EXPECT_EQ(main->_listRelicPanel[0]->_imageIcon->sprite, rb::UIRelicInfo::kNoIcon);
  EXPECT_EQ(main->_imageIcon->sprite, rb::UIRelicInfo::kNoIcon);
}

}  // namespace
