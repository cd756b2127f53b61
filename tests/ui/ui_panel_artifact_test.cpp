/*
 * Checks the artifact list from unlocking to purchase, and the effect text of a single artifact.
 * The list tests change the artifact table directly and call InitPanel to rebuild the rows from
 * it, then buy through a row's button and look at the main panel, the table entry and the saved
 * gold together. The effect tests need no row: they fill an artifact by hand and compare the
 * static text function with the localized template.
 */
#include "ui/ui_panel_artifact.hpp"

#include <gtest/gtest.h>

#include "data/util.hpp"
#include "engine/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "progression/artifact_info.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/merc_info.hpp"
#include "progression/merc_info_manager.hpp"
#include "ui/panels_fixture.hpp"
#include "ui/ui_number_format.hpp"

namespace {

class UIPanelArtifactTest : public uitest::PanelsTest {
 protected:
  rb::UIPanelArtifactMain* OpenArtifacts() {
    StartScreens();
    return Open<rb::UIPanelArtifactMain>(rb::PanelsSetup::kPanelArtifact);
  }
  static rb::ArtifactInfoManager* Table() { return rb::ArtifactInfoManager::Get(); }
  // Unlocks the first n enabled artifacts of the table; their ids.
  static std::vector<int> Unlock(int i_count) {
    std::vector<int> ids;
    // Bound by reference, so Active() changes the table's own entries. A table with too few
    // enabled artifacts yields a shorter list, which is why the caller asserts the size.
    for (auto& [id, info] : Table()->GetDictionary()) {
      if (static_cast<int>(ids.size()) == i_count) break;
      if (!info._isEnable) continue;
      info.Active();
      ids.push_back(id);
    }
    return ids;
  }
};

TEST_F(UIPanelArtifactTest, NothingUnlockedListsNothing) {
  rb::UIPanelArtifactMain* main = OpenArtifacts();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->_listArtifactPanel.empty());
  EXPECT_EQ(main->_textArtifacts->text(), "0");
  // An empty list also collapses the scroll content to zero height.
  EXPECT_FLOAT_EQ(main->_trRoot->rect().sizeDelta.y, 0.f);
}

TEST_F(UIPanelArtifactTest, ABoughtArtifactLeavesTheListAtOnceAndIsKept) {
  rb::UIPanelArtifactMain* main = OpenArtifacts();
  const std::vector<int> ids = Unlock(3);
  ASSERT_EQ(ids.size(), 3u);
  // The panel was opened before anything was unlocked, so its rows have to be built again.
  main->InitPanel();
  ASSERT_EQ(main->_listArtifactPanel.size(), 3u);
  // Rows are 134 high and placed by their middle: the first at -67, the second at -67 - 134 =
  // -201.
  EXPECT_FLOAT_EQ(main->_listArtifactPanel[1]->node()->rect().anchoredPosition.y, -201.f);
  EXPECT_FLOAT_EQ(main->_trRoot->rect().sizeDelta.y, 3.f * 134.f);

  rb::UIPanelArtifact* row = main->_listArtifactPanel[0];
  // Kept apart from the row, because the purchase takes the row out of the list and the checks
  // afterwards need the artifact itself.
  rb::ArtifactInfo* info = row->_info;
  EXPECT_EQ(row->_textName->text(),
            engine::Localization::Get("ARTIFACT/ARTIFACTNAME_" + info->_name) + " " + info->_nameTag);
  EXPECT_EQ(row->_textPrice->text(), rb::Util::GetMoneyString(info->_price));
  // One gold short is the nearest refusal; the exact price, set further down, is already enough.
  User()->SetGold(info->_price - 1.0);
  row->Refresh();
  EXPECT_FALSE(row->_btnBuy->interactable);
  EXPECT_EQ(row->_textBuy->color, rb::numfmt::kGrey);

  User()->SetGold(info->_price);
  row->Refresh();
  ASSERT_TRUE(row->_btnBuy->Click());
  EXPECT_TRUE(info->IsPurchased());
  EXPECT_FALSE(info->IsDirty());  // written to art.dat
  // Buying writes the reduced gold at once instead of leaving it for a later save.
  EXPECT_FALSE(User()->IsSaveGoldPending());
  EXPECT_EQ(main->_listArtifactPanel.size(), 2u);
  EXPECT_EQ(main->_textArtifacts->text(), "1");
  for (const auto* other : main->_listArtifactPanel) EXPECT_NE(other->_info, info);
}

TEST_F(UIPanelArtifactTest, ListingEverythingShowsLockedOnesButNotBoughtOnes) {
  rb::UIPanelArtifactMain* main = OpenArtifacts();
  main->_checkAll = true;
  // Marks one entry as bought without going through a purchase, so exactly one row has to be
  // absent from the full list.
  Table()->GetDictionary().begin()->second._isPurchaed = true;
  main->InitPanel();
  EXPECT_EQ(main->_listArtifactPanel.size(), Table()->GetDictionary().size() - 1);
}

// One upgrade and the number the player reads. An added value is a fraction shown in percent, so
// 0.25 reads "25"; a multiplier is shown as it is, so 1.5 reads "1.5".
struct EffectCase {
  rb::AT_UPGRADETYPE type;
  double value;
  const char* shown;
};

class UIPanelArtifactEffectTest : public UIPanelArtifactTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(UIPanelArtifactEffectTest, EffectNamesTheMercenaryAndTheValue) {
  const EffectCase& c = GetParam();
  StartScreens();
  rb::ArtifactInfo info;
  info._targetType = rb::AT_TARGETTYPE::MERC;
  info._idTarget = 0;
  info._upgradeType = c.type;
  info._upgradeValue = c.value;
  const std::string merc = rb::MercInfoManager::Instance()->Get(0)->Name();
  // The upgrade type picks the template, and the mercenary's name and the number fill its places
  // in that order.
  const char* term = c.type == rb::AT_UPGRADETYPE::ADD ? "TEXT_ARTIFACT_MERCPOWER_ADD" : "TEXT_ARTIFACT_MERCPOWER_MUL";
  EXPECT_EQ(rb::UIPanelArtifact::EffectText(info),
            rb::numfmt::Substitute(engine::Localization::Get(term), {merc, c.shown}));
}

// The whole multiplier 2.0 has to appear as "2", without a decimal part.
INSTANTIATE_TEST_SUITE_P(Effects, UIPanelArtifactEffectTest,
                         ::testing::Values(EffectCase{rb::AT_UPGRADETYPE::ADD, 0.25, "25"},
                                           EffectCase{rb::AT_UPGRADETYPE::ADD, 0.1, "10"},
                                           EffectCase{rb::AT_UPGRADETYPE::MUL, 2.0, "2"},
                                           EffectCase{rb::AT_UPGRADETYPE::MUL, 1.5, "1.5"}));

}  // namespace
