/*
 * Opens the skill panel on running screens, changes the user's level, gold and skills, and checks
 * the texts, colours, bars and buttons that the rows and tabs then show. Panel tests start the
 * screens and open the panel, mostly through OpenSkills, and find a row by its skill id. Stored
 * data and drawn widgets are separate, so after a change a test calls Refresh, clicks a tab again
 * or lets time run before it reads them. Value formatting is tested apart, as a table of cases
 * that needs no screens.
 */
#include "ui/ui_panel_skill.hpp"

#include <gtest/gtest.h>

#include "battle/char_main.hpp"
#include "data/skill_info.hpp"
#include "data/skill_info_manager.hpp"
#include "data/util.hpp"
#include "engine/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/skill_data.hpp"
#include "progression/skill.hpp"
#include "ui/panels_fixture.hpp"
#include "ui/ui_number_format.hpp"

namespace {

using rb::SKILLTYPE;

constexpr int kEagleEye = 1;    // STATUP, ten fixed levels of critical rate, "n0" with "%"
constexpr int kIronFist = 0;    // STATUP, endless, milestone multiplier
constexpr int kBerserk = 21;    // ACTIVE, timed damage buff
constexpr int kGoldRush = 23;   // ACTIVE, fighter level 20 needed

class UIPanelSkillTest : public uitest::PanelsTest {
 protected:
  rb::UIPanelSkillMain* OpenSkills() {
    StartScreens();
    rb::UIPanelSkillMain* main = Open<rb::UIPanelSkillMain>(rb::PanelsSetup::kPanelSkill);
    // EXPECT and not ASSERT, since GoogleTest's fatal assertions return without a value and so
    // work only in void functions.
    EXPECT_NE(main, nullptr);
    Run(0.2f);
    return main;
  }
  static const rb::SkillInfo* Info(int i_id) { return rb::SkillInfoManager::Instance()->Get(i_id); }
  // Raises the stored skill only, one Upgrade per level, and leaves the panel alone. An open panel
  // has to be refreshed before its row shows the new level.
  static void Learn(int i_id, int i_levels) {
    rb::SkillData* data = User()->charData().EquipSkillData(Info(i_id));
    for (int i = 0; i < i_levels; ++i) data->Upgrade();
  }
  // Searches just the rows now listed and returns null when the skill is not among them, which one
  // test uses as proof that a skill is hidden. Call it after a tab click, not before, because the
  // click changes the list.
  static rb::UIPanelSkill* Row(rb::UIPanelSkillMain* i_main, int i_id) {
    for (rb::UIPanelSkill* row : i_main->_listSkillPanel) {
      if (row->_info->_id == i_id) return row;
    }
    return nullptr;
  }
};

TEST_F(UIPanelSkillTest, StartsOnTheStatTabWithRowsInFileOrder) {
  rb::UIPanelSkillMain* main = OpenSkills();
  // Types count from 1 while the tab arrays count from 0, so type 1 lights image 0.
  EXPECT_EQ(main->_curType, 1);
  EXPECT_EQ(main->_imageType[0]->color, main->_colTypePress);
  EXPECT_EQ(main->_imageType[1]->color, main->_colTypeNormal);
  ASSERT_GE(main->_listSkillPanel.size(), 2u);
  EXPECT_EQ(main->_listSkillPanel[0]->_info->_id, kIronFist);
  EXPECT_EQ(main->_listSkillPanel[1]->_info->_id, kEagleEye);
  // Rows are 130 apart and placed by their middle: the second sits at -(130 + 65) = -195. The
  // root's height is 130 times the number of rows.
  EXPECT_FLOAT_EQ(main->_listSkillPanel[1]->node()->rect().anchoredPosition.y, -195.f);
  EXPECT_FLOAT_EQ(main->_trRoot->rect().sizeDelta.y, 130.f * static_cast<float>(main->_listSkillPanel.size()));
  for (const rb::UIPanelSkill* row : main->_listSkillPanel) EXPECT_EQ(row->_info->_type, SKILLTYPE::STATUP);
}

TEST_F(UIPanelSkillTest, ASkillNotBoughtRunsFromZeroToItsFirstLevel) {
  rb::UIPanelSkillMain* main = OpenSkills();
  SetLevel(10);
  main->Refresh();
  Run(0.2f);
  const rb::UIPanelSkill* row = Row(main, kEagleEye);
  ASSERT_NE(row, nullptr);
  const rb::SkillInfo& info = *Info(kEagleEye);
  EXPECT_EQ(row->_skillLevel, 0);
  EXPECT_EQ(row->_textLevel->text(), "0/" + std::to_string(info._level._maxLevel));
  // Level index 0 is the first level that can be bought, for the value here and for the price
  // below. The raw value is scaled by the unit rate before it is formatted.
  const std::string first =
      rb::numfmt::Format(info._level.GetValue(0, 0) * static_cast<double>(info._unitRate), info._unitChange);
  EXPECT_EQ(row->_textInfo2->text(), " +0" + info._unit + " -> +" + first + info._unit);
  EXPECT_EQ(row->_textPrice->text(), " " + rb::Util::GetMoneyString(info.GetPrice(0)));
  // A fixed-level skill has no milestone bar.
  EXPECT_FALSE(row->_sliderLevel->node()->activeSelf());
}

TEST_F(UIPanelSkillTest, AnEndlessSkillShowsItsMilestoneMultiplierAndBar) {
  rb::UIPanelSkillMain* main = OpenSkills();
  SetLevel(5);
  Learn(kIronFist, 12);  // owns 12 levels
  main->Refresh();
  Run(0.2f);
  const rb::UIPanelSkill* row = Row(main, kIronFist);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->_textLevel->text(), "12");
  EXPECT_EQ(row->_textActiveLevel->text(), "x <size=32>2</size> <color=#1DA6A6ff><size=22>DPS</size></color>");
  ASSERT_TRUE(row->_sliderLevel->node()->activeSelf());
  // The bar measures progress inside the current milestone band, here 2 steps out of 14, not the
  // 12 levels owned in all.
  EXPECT_FLOAT_EQ(row->_sliderLevel->value(), 2.f / 14.f);
  // Money notation, both ends with the multiplier of their band.
  const rb::SkillInfo& info = *Info(kIronFist);
  // Values are indexed from 0, so 12 owned levels stand at index 11 and the next purchase at index
  // 12. Both ends carry the multiplier 2, so this step crosses no milestone.
  EXPECT_EQ(row->_textInfo2->text(), " +" + rb::Util::GetMoneyString(info._level.GetValue(11, 0) * 2.0) + " -> +" +
                                         rb::Util::GetMoneyString(info._level.GetValue(12, 0) * 2.0));
}

// The skill needs level 20, and 20 - 5 = 15 is the first level that lists it; 14 is the last that
// does not.
TEST_F(UIPanelSkillTest, AHighLevelSkillIsListedFiveLevelsEarlyAndBuyableAfterItsLevel) {
  StartScreens();
  SetLevel(14);
  rb::UIPanelSkillMain* main = Open<rb::UIPanelSkillMain>(rb::PanelsSetup::kPanelSkill);
  Run(0.2f);
  main->OnClickType(3);
  EXPECT_EQ(Row(main, kGoldRush), nullptr);
  SetLevel(15);
  // The same tab is clicked again so that the list is built anew for level 15.
  main->OnClickType(3);
  rb::UIPanelSkill* row = Row(main, kGoldRush);
  ASSERT_NE(row, nullptr);
  // Plenty of gold leaves the fighter's level as the one thing that can block the button.
  User()->SetGold(1e30);
  const std::string limit = "21 " + engine::Localization::Get("TEXT_LEVELLIMIT");
  // Level 20 itself is still refused, because the fighter has to be past the required level. The
  // limit text therefore names 21, the first level at which the button works.
  for (int level : {15, 20}) {
    SetLevel(level);
    row->Refresh();
    EXPECT_EQ(row->_textActiveLevel->text(), limit) << level;
    EXPECT_FALSE(row->_btnBuy->interactable) << level;
  }
  SetLevel(21);
  row->Refresh();
  EXPECT_EQ(row->_textActiveLevel->text(), "");
  EXPECT_TRUE(row->_btnBuy->interactable);
  EXPECT_EQ(row->_textName->color, engine::Color::white());
}

TEST_F(UIPanelSkillTest, TimedBuffLinesReadTheirFixedTexts) {
  rb::UIPanelSkillMain* main = OpenSkills();
  SetLevel(30);
  main->OnClickType(3);
  const rb::UIPanelSkill* berserk = Row(main, kBerserk);
  ASSERT_NE(berserk, nullptr);
  EXPECT_EQ(berserk->GetInfoText2(0), engine::Localization::Get("TEXT_DAMAGE") + " 150%");
  // Index 4 gives the same line as index 0: the damage text of this skill does not grow with its
  // level.
  EXPECT_EQ(berserk->GetInfoText2(4), engine::Localization::Get("TEXT_DAMAGE") + " 150%");
  const rb::UIPanelSkill* flurry = Row(main, 20);
  ASSERT_NE(flurry, nullptr);
  // Auto-attack first, then an ordinary line, one per column.
  const std::string text = flurry->GetInfoText2(0);
  // A search with rfind from position 0 can match only at the very beginning, so this is a
  // starts-with check. The number after the plus sign is left open.
  EXPECT_EQ(text.rfind(engine::Localization::Get("TEXT_AUTOATTACK") + "\n +", 0), 0u) << text;
}

TEST_F(UIPanelSkillTest, BuyingTheNextLevelPaysAndRedrawsTheRows) {
  rb::UIPanelSkillMain* main = OpenSkills();
  SetLevel(10);
  rb::UIPanelSkill* row = Row(main, kEagleEye);
  ASSERT_NE(row, nullptr);
  const double price = Info(kEagleEye)->GetPrice(0);
  // Exactly the price and no more: equal gold has to be enough, and once it is spent nothing is
  // left for the second level, which is why the row ends up grey and locked.
  User()->SetGold(price);
  row->Refresh();
  ASSERT_TRUE(row->_btnBuy->interactable);
  EXPECT_EQ(row->_imageIcon->material, engine::ui::UIMaterial::DEFAULT);
  ASSERT_TRUE(row->_btnBuy->Click());
  EXPECT_EQ(row->_anim, rb::UIPanelSkill::kBuyAnim);
  EXPECT_EQ(User()->charData().GetSkillData(kEagleEye)->Level(), 0);
  // The click starts the animation at once, but the row's own level and colours are read only
  // after some frames have run.
  Run(0.2f);
  EXPECT_EQ(row->_skillLevel, 1);
  EXPECT_FALSE(row->_btnBuy->interactable);
  EXPECT_EQ(row->_imageIcon->material, engine::ui::UIMaterial::GREY);
  EXPECT_EQ(row->_imageButton->color, (engine::Color{0.3f, 0.3f, 0.3f, 1.f}));
}

TEST_F(UIPanelSkillTest, TabBadgesCountWhatCanBeBoughtNow) {
  rb::UIPanelSkillMain* main = OpenSkills();
  SetLevel(1);
  User()->SetGold(0);
  // The test never asks for a recount; it lets a little over a second pass so that the badges
  // catch up with the new level and gold.
  Run(1.1f);
  for (const auto* badge : main->_tapButton) EXPECT_FALSE(badge->_objNotice->activeSelf());
  // At level 3 with plenty of gold: stat ups 0 and 2, on-attack none, utility 31 and 30.
  SetLevel(3);
  User()->SetGold(1e30);
  Run(1.1f);
  EXPECT_EQ(main->_countActivated, (std::array<int, 4>{2, 0, 0, 2}));
  EXPECT_TRUE(main->_tapButton[0]->_objNotice->activeSelf());
  EXPECT_EQ(main->_tapButton[0]->_textCount->text(), "2");
  EXPECT_FALSE(main->_tapButton[1]->_objNotice->activeSelf());
}

TEST_F(UIPanelSkillTest, StatSummaryShowsTheFightersNumbers) {
  rb::UIPanelSkillMain* main = OpenSkills();
  const rb::CharCore& core = game->Player()->Core();
  const auto& text = main->_panelStat->_textStat;
  EXPECT_EQ(text[0]->text(), rb::Util::GetMoneyString(core.Power()));
  // Critical power is held as a factor and shown as a percentage with one decimal, so a factor of
  // 1.5 would read 150.0.
  EXPECT_EQ(text[3]->text(), rb::numfmt::Format(static_cast<double>(core.CriPower()) * 100.0, "n1") +
                                 " <size=26><color=#ffffff>%</color></size>");
  EXPECT_EQ(text[5]->text(), "600 <size=26><color=#ffffff>s</color></size>");
}

struct ValueCase {
  double value;
  const char* format;
  const char* text;
};

class UIPanelSkillValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(UIPanelSkillValueTest, FormatsEffectValues) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(rb::UIPanelSkill::GetInfoValue(c.value, c.format), c.text);
}

// The cases 1234.5 to 1,235 and 0.25 to 0.3 pin that halves round away from zero; rounding to even
// would give 1,234 and 0.2. The last case shows that grouping and two decimals work together.
INSTANTIATE_TEST_SUITE_P(Formats, UIPanelSkillValueTest,
                         ::testing::Values(ValueCase{12345.0, "m", "12 K"}, ValueCase{1234.5, "n0", "1,235"},
                                           ValueCase{0.25, "n1", "0.3"}, ValueCase{1.5, "n2", "1.50"},
                                           ValueCase{7.0, "", "7"}, ValueCase{1234567.891, "n2", "1,234,567.89"}));

}  // namespace
