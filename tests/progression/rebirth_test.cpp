/*
 * Checks two parts of the rebirth rules: how many coins the gold of a run is worth, and which
 * revive skills a page of the list shows. The coin functions are pure and need no fixture. The
 * list functions read the skill definitions of the world, so those tests create a small document
 * or the shipped one first. A page is an index from 0 to 5 that stands for one revive type.
 */
#include "progression/rebirth.hpp"

#include <gtest/gtest.h>

#include <string>

#include "data/skill_info_manager.hpp"
#include "engine/prefs_store.hpp"
#include "engine/scene_manager.hpp"
#include "player/data_header.hpp"
#include "player/play_data.hpp"
#include "player/save_manager.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/merc.hpp"
#include "progression/merc_manager.hpp"
#include "progression/relic_info_manager.hpp"
#include "progression/relic_manager.hpp"
#include "progression/skill.hpp"
#include "progression/skill_manager.hpp"
#include "progression_fixture.hpp"

namespace rb {
namespace {

// --- coins -----------------------------------------------------------------------------------

TEST(RebirthCoinsTest, CoinsFollowTheCubeRootOfTheRunGold) {
  // One coin needs 1e12 gold and the count follows the cube root of gold / 1e12, so 8e12 gives 2.
  // The fraction is cut off: a gold piece short of 1e12 gives 0. A root that lands just under a
  // whole number loses that coin too, so 1e15 is pinned at 9.
  const std::pair<double, double> cases[] = {
      {0.0, 0}, {999999999999.0, 0}, {1e12, 1}, {8e12, 2}, {2.7e13, 3}, {64e12, 3}, {1.25e14, 4}, {1e15, 9}};
  for (auto [gold, coins] : cases) EXPECT_EQ(Rebirth::CoinsFor(gold), coins) << gold;
}

TEST(RebirthCoinsTest, NextCoinFractionIsWhatLiesBeyondTheWholeCoins) {
  // The root of 3.375 is 1.5, so half of the next coin is reached.
  EXPECT_FLOAT_EQ(Rebirth::NextCoinFraction(3.375e12), 0.5f);
  EXPECT_FLOAT_EQ(Rebirth::NextCoinFraction(0.0), 0.f);
  EXPECT_NEAR(Rebirth::NextCoinFraction(0.125e12), 0.5f, 1e-6f);
  const float f = Rebirth::NextCoinFraction(1e12 - 1.0);
  EXPECT_GE(f, 0.f);
  // The root here is about 3e-13 below 1, which a float would round up to 1. The result must still
  // stay below a full coin.
  EXPECT_LT(f, 1.f);
}

// --- the revive-skill list ------------------------------------------------------------------------

constexpr const char* kReviveSkills = R"(<skill>
  <skillinfo id="100"><revive>True</revive><revivetype>RELIC</revivetype><cointype>REVIVE</cointype>
    <activelevel>0</activelevel><maxlevel>1</maxlevel><skilllevel><price>1</price></skilllevel></skillinfo>
  <skillinfo id="101"><revive>True</revive><revivetype>RELIC</revivetype><cointype>REVIVE</cointype>
    <activelevel>10</activelevel><maxlevel>1</maxlevel><skilllevel><price>1</price></skilllevel></skillinfo>
  <skillinfo id="102"><revive>True</revive><revivetype>RELIC</revivetype><cointype>REVIVE</cointype>
    <activelevel>11</activelevel><maxlevel>1</maxlevel><skilllevel><price>1</price></skilllevel></skillinfo>
  <skillinfo id="103"><revive>False</revive><revivetype>RELIC</revivetype>
    <activelevel>0</activelevel><maxlevel>1</maxlevel><skilllevel><price>1</price></skilllevel></skillinfo>
  <skillinfo id="110"><revive>True</revive><revivetype>MISSION</revivetype><cointype>REVIVE</cointype>
    <activelevel>0</activelevel><maxlevel>1</maxlevel><skilllevel><price>1</price></skilllevel></skillinfo>
</skill>)";

class ReviveListTest : public rbtest::ProgressionTest {};

TEST_F(ReviveListTest, APageListsItsReviveSkillsWithinFiveLevelsOfTheFighter) {
  SkillTable(kReviveSkills);
  auto ids = [](const std::vector<const SkillInfo*>& i_list) {
    std::vector<int> out;
    for (const SkillInfo* info : i_list) out.push_back(info->ID());
    return out;
  };
  // A skill is listed when its active level is at most the fighter's level + 5: level 5 reaches
  // the skill at 10, and level 6 also the one at 11. Skill 103 never shows, as it is no revive
  // skill.
  EXPECT_EQ(ids(Rebirth::ListPage(0, 5)), (std::vector<int>{100, 101}));
  EXPECT_EQ(ids(Rebirth::ListPage(0, 6)), (std::vector<int>{100, 101, 102}));
  EXPECT_EQ(ids(Rebirth::ListPage(5, 1)), std::vector<int>{110});
  EXPECT_TRUE(Rebirth::ListPage(1, 50).empty());
  // A page outside 0 to 5 gives an empty list rather than an error.
  EXPECT_TRUE(Rebirth::ListPage(6, 50).empty());
  EXPECT_TRUE(Rebirth::ListPage(-1, 50).empty());
  User();
  EXPECT_EQ(ids(Rebirth::ListPage(0)), std::vector<int>{100});  // a fresh fighter is level 1
}

TEST_F(ReviveListTest, PagesWrapAroundAndHaveTheirKeys) {
  EXPECT_EQ(Rebirth::NextPage(5), 0);
  EXPECT_EQ(Rebirth::NextPage(2), 3);
  EXPECT_EQ(Rebirth::PrevPage(0), 5);
  EXPECT_EQ(Rebirth::PrevPage(3), 2);
  const char* keys[] = {"RELIC", "BUG", "POWER", "MERC", "TIME", "MISSION"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Rebirth::PageKey(i), keys[i]);
  EXPECT_EQ(Rebirth::PageKey(6), "");
  EXPECT_EQ(Rebirth::PageKey(-1), "");
}

TEST_F(ReviveListTest, EveryShippedReviveSkillIsOnAPage) {
  world().CreateNode("SkillManager")->AddComponent<SkillInfoManager>();
  int listed = 0;
  // Level 1000 is meant to lift the level limit, so that the pages together show the whole set. A
  // revive skill whose type has no page would make this sum too small.
  for (int page = 0; page < Rebirth::kPageCount; ++page) listed += static_cast<int>(Rebirth::ListPage(page, 1000).size());
  int revive = 0;
  for (const auto& info : SkillInfoManager::Instance()->Dictionary()) revive += info->_isRevive ? 1 : 0;
  EXPECT_GT(revive, 0);
  EXPECT_EQ(listed, revive);
}

}  // namespace
}  // namespace rb
