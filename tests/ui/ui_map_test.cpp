/*
 * Drives the map panels of a started game and reads the results from their public fields. The pin
 * tests open areas in the game data, have the panel read them again, then click pins and compare
 * the current mission. Two of the tests build the block of pins on bare nodes, so they depend on
 * no panel slot. The last test checks the curve function alone, with no game running.
 */
#include "ui/ui_map.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"
#include "ui/screens_fixture.hpp"

namespace {

class UIMapTest : public rbtest::ScreensFixture {
 protected:
  // Gives null both for an empty slot and for a panel without a T, so callers assert on the result
  // before using it.
  template <class T>
  T* Panel(int i_index) {
    engine::Node* panel = ui->_objPanel[static_cast<std::size_t>(i_index)];
    return panel != nullptr ? panel->GetComponent<T>() : nullptr;
  }
};

TEST_F(UIMapTest, PinsOfLockedAreasCannotBePressedAndOpenOnesMove) {
  StartScreens();
  ui->OnClickToolBar(0);
  Run(0.3f);
  auto* map = Panel<rb::UIPanelMapMain>(0);
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->_listMap.size(), 5u);
  Area(1)->SetActivate(true);
  // The area was opened behind the panel's back, so the pins are refreshed before their buttons
  // are read.
  map->Refresh();
  EXPECT_TRUE(map->_listMap[1]->_btn->interactable);
  EXPECT_FALSE(map->_listMap[3]->_btn->interactable);
  EXPECT_FALSE(map->_listMap[3]->_btn->Click());
  EXPECT_EQ(map->_listMap[3]->_imagePin->sprite, map->_listMap[3]->_spr[2]);
  // Read before the click, so the later comparison can show that choosing an area leaves the
  // present rock alone.
  const int level = rocks->GetRock()->Level();
  EXPECT_TRUE(map->_listMap[1]->_btn->Click());
  EXPECT_EQ(Missions()->CurMission(), 1);
  EXPECT_TRUE(map->_listMap[1]->_isSelected);
  EXPECT_FALSE(map->_listMap[0]->_isSelected);
  // The label counts from one while missions count from zero: mission 1 reads "Area 2.".
  EXPECT_EQ(map->_textAreaName->text(), "Area 2.  Area1");
  // The rock on the field keeps its level; the next one is made for the chosen area.
  EXPECT_EQ(rocks->GetRock()->Level(), level);
}

TEST_F(UIMapTest, BlockSnakesFromTheBottomLeft) {
  StartScreens();
  engine::Node* node = world().CreateNode("Sub");
  engine::Node* content = world().CreateNode("Content", node);
  auto* block = node->AddComponent<rb::UIPanelSubMap>();
  block->_trContent = content;
  block->InitPanel();
  ASSERT_EQ(block->_listMap.size(), 100u);
  auto pos = [&](int i) { return block->_listMap[static_cast<std::size_t>(i)]->node()->localPosition(); };
  // Bottom row: lowest y, first at the left end, tenth at the right end.
  EXPECT_FLOAT_EQ(pos(0).x, -block->_tx * 4.5f);
  // Ten pins spaced _tx apart and centred on zero end at (10 - 1) / 2 = 4.5 steps to either side.
  EXPECT_FLOAT_EQ(pos(9).x, block->_tx * 4.5f);
  EXPECT_LT(pos(0).y, pos(99).y);
  // The eleventh sits just above the tenth.
  EXPECT_FLOAT_EQ(pos(10).x, pos(9).x);
  // The vertical step may differ from _ty by up to 60, whereas the columns have to line up.
  EXPECT_NEAR(pos(10).y - pos(9).y, block->_ty, 60.f);
  // The second row runs back from right to left, so its last pin, index 19, stands above index 0.
  EXPECT_FLOAT_EQ(pos(19).x, pos(0).x);
}

TEST_F(UIMapTest, BlockPathsHideAtTheEnds) {
  StartScreens();
  engine::Node* node = world().CreateNode("Sub");
  auto* block = node->AddComponent<rb::UIPanelSubMap>();
  block->_trContent = world().CreateNode("Content", node);
  block->_lineActive = world().CreateNode("Active", node)->AddComponent<rb::UIPathLine>();
  block->_lineDeactive = world().CreateNode("Deactive", node)->AddComponent<rb::UIPathLine>();
  block->InitPanel();
  // Only the first area is open.
  EXPECT_EQ(block->_activePoint, 0);
  EXPECT_FALSE(block->_lineActive->node()->activeSelf());
  EXPECT_TRUE(block->_lineDeactive->node()->activeSelf());
  EXPECT_FALSE(block->_listMap[2]->_btn->interactable);
  Area(2)->SetActivate(true);
  block->InitPanelInfo();
  // The test opens area 2 without opening area 1, and the point still moves to 2: it is the index
  // of an open area, not a count of them.
  EXPECT_EQ(block->_activePoint, 2);
  EXPECT_TRUE(block->_lineActive->node()->activeSelf());
  EXPECT_TRUE(block->_listMap[2]->_btn->Click());
  EXPECT_EQ(Missions()->CurMission(), 2);
}

TEST_F(UIMapTest, TabsRaiseTheChosenOne) {
  StartScreens();
  auto* map = Panel<rb::UIPanelMapMain2>(5);
  ASSERT_NE(map, nullptr);
  ASSERT_FALSE(map->_trTapButton.empty());
  map->OnClickTap(0);
  const engine::RectData& r = map->_trTapButton[0]->rect();
  EXPECT_EQ(r.sizeDelta, (engine::Vec2{210.f, 80.f}));
  // The tabs sit 214 apart, centred on the bar: the first is the leftmost.
  const float tabs = static_cast<float>(map->_trTapButton.size());
  // With five tabs, for example, the first sits at -214 * 4 / 2 = -428.
  EXPECT_EQ(r.anchoredPosition, (engine::Vec2{-214.f * (tabs - 1.f) / 2.f, -1.f}));
  const engine::ui::Rect back = engine::ui::RectOf(map->_trTapButton[0]->parent()->parent());
  for (engine::Node* tab : map->_trTapButton) {
    const engine::ui::Rect t = engine::ui::RectOf(tab);
    EXPECT_GE(t.x, back.x) << tab->name();
    EXPECT_LE(t.xMax(), back.xMax()) << tab->name();
  }
  EXPECT_EQ(map->_trTapCursor->rect().anchoredPosition, r.anchoredPosition);
  EXPECT_TRUE(map->_objSubPanel[0]->activeSelf());
}

TEST(CatmullRomPathTest, PassesThroughItsPoints) {
  const std::vector<engine::Vec2> points{{0.f, 0.f}, {10.f, 0.f}, {10.f, 10.f}};
  const auto path = rb::CatmullRomPath(points, 5);
  // Three points make two segments of five steps plus the closing point, 2 * 5 + 1 = 11, so point
  // k lies at index 5k.
  ASSERT_EQ(path.size(), 11u);
  EXPECT_EQ(path.front(), points[0]);
  EXPECT_EQ(path[5], points[1]);
  EXPECT_EQ(path.back(), points[2]);
}

}  // namespace
