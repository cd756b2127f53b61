/*
 * Covers buying and wearing costumes. ClothInfoManager holds the table, whose entries also say
 * whether a costume is bought; ClothData holds the id worn in each slot, and Buy and Equip work on
 * both. Bought ids and worn parts are kept in cth.dat, apart from the wallet. What the player is
 * told goes through the alert handler, which the fixture records.
 */
#include "player/cloth_data.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "player/cloth_info_manager.hpp"
#include "player_fixture.hpp"

namespace rb {
namespace {

class ClothTest : public rbtest::PlayerTest {
 protected:
  struct Alert {
    std::string title;
    std::string info;
  };
  void SetUp() override {
    PlayerTest::SetUp();
    ClothData::SetAlertHandler([this](const std::string& i_title, const std::string& i_info) {
      _alert = Alert{i_title, i_info};
    });
  }
  // The shipped table, as the start-up sequence creates it before the user record.
  ClothInfoManager& Table() {
    // An existing manager is reused, so purchases marked earlier in a test stay marked.
    if (ClothInfoManager* table = ClothInfoManager::Instance()) return *table;
    return *world().CreateNode("InfoManager")->AddComponent<ClothInfoManager>();
  }
  ClothData& Cloth() {
    // Comes before User(), because loading the user marks the bought costumes in the table.
    Table();
    return User().clothData();
  }
  // The id must be in the table, as the result of Get is dereferenced directly.
  ClothInfo& Info(int i_id) { return *Table().Get(i_id); }
  void Restart() {
    Crash();
    Table();
  }
  // The last alert the room asked for, or nullptr when none.
  const Alert* ShownAlert() const { return _alert ? &*_alert : nullptr; }

  std::optional<Alert> _alert;
};

TEST_F(ClothTest, TheShippedTableHasEverySlotFilled) {
  ClothInfoManager& table = Table();
  EXPECT_EQ(table.GetOpenList(PARTTYPE::BODY).size(), 8u);
  EXPECT_EQ(table.GetOpenList(PARTTYPE::HAIR).size(), 8u);
  EXPECT_EQ(table.GetOpenList(PARTTYPE::ACCESSORY).size(), 6u);
  for (const auto& [id, info] : table.GetDictionary()) {
    // Ids 0 and 100 are the default body and hair. They are owned from the start, which is why the
    // price check below leaves them out.
    EXPECT_EQ(info._isPurchased, id == 0 || id == 100) << id;
    EXPECT_TRUE(info._coinType == COINTYPE::CRYSTAL || info._coinType == COINTYPE::GOLD) << id;
    EXPECT_FALSE(info._prefPath.empty()) << id;
    if (id != 0 && id != 100) {
      EXPECT_GT(info._price, 0.0) << id;
    }
  }
  EXPECT_EQ(Info(0)._partType, PARTTYPE::BODY);
  EXPECT_EQ(Info(100)._partType, PARTTYPE::HAIR);
  EXPECT_EQ(Info(205)._partType, PARTTYPE::ACCESSORY);
  EXPECT_EQ(Info(4)._price, 1e6);
}

TEST_F(ClothTest, NamesComeFromThreeDigitTerms) {
  // The id is padded to three digits, so 7 becomes 007.
  EXPECT_EQ(Info(7).NameTerm(), "Cloth/CLOTHNAME_007");
  EXPECT_EQ(Info(205).InfoTerm(), "Cloth/CLOTHINFO_205");
  EXPECT_FALSE(engine::Localization::Get(Info(101).NameTerm()).empty());
}

TEST_F(ClothTest, WithoutAFileTheDefaultsAreWornAndOnlyThemOwned) {
  ClothData& cloth = Cloth();
  EXPECT_EQ(cloth.GetPartsID(PARTTYPE::BODY), 0);
  EXPECT_EQ(cloth.GetPartsID(PARTTYPE::HAIR), 100);
  // The value -1 stands for an empty slot.
  EXPECT_EQ(cloth.GetPartsID(PARTTYPE::ACCESSORY), -1);
  EXPECT_TRUE(cloth.IsEquipped(Info(0)));
  EXPECT_TRUE(cloth.IsEquipped(Info(100)));
  EXPECT_FALSE(Info(1)._isPurchased);
}

TEST_F(ClothTest, ABodySlotStoredAsNoneLoadsTheDefaultBody) {
  // The keys parts_0 to parts_2 are body, hair and accessory. A body cannot be absent, so its -1
  // turns into the default 0, while the stored hair is kept.
  engine::SaveStore::SaveInt("partsNum", 3, "cth.dat");
  engine::SaveStore::SaveInt("parts_0", -1, "cth.dat");
  engine::SaveStore::SaveInt("parts_1", 103, "cth.dat");
  engine::SaveStore::SaveInt("parts_2", -1, "cth.dat");
  ClothData& cloth = Cloth();
  EXPECT_EQ(cloth.GetPartsID(PARTTYPE::BODY), 0);
  EXPECT_EQ(cloth.GetPartsID(PARTTYPE::HAIR), 103);
}

TEST_F(ClothTest, EquippingABoughtHairWritesTheHairSlot) {
  ClothData& cloth = Cloth();
  ClothInfo& hair = Info(105);
  // A refused Equip does not even create the file. Once the hair is marked as bought, the same
  // call writes the slots at once, with no Save() in between.
  EXPECT_FALSE(cloth.Equip(hair));  // not bought
  EXPECT_FALSE(engine::SaveStore::FileExists("cth.dat"));
  hair._isPurchased = true;
  EXPECT_TRUE(cloth.Equip(hair));
  EXPECT_EQ(cloth.GetPartsID(PARTTYPE::HAIR), 105);
  EXPECT_FALSE(cloth.IsEquipped(Info(100)));
  EXPECT_EQ(engine::SaveStore::LoadInt("parts_1", 0, "cth.dat"), 105);
  EXPECT_EQ(engine::SaveStore::LoadInt("partsNum", 0, "cth.dat"), 3);
}

TEST_F(ClothTest, BuyingWithTooFewRubiesChangesNothing) {
  ClothData& cloth = Cloth();
  // One ruby below the price, the highest whole balance that has to be refused.
  User().SetCrystal(49);
  Step();
  EXPECT_EQ(cloth.Buy(Info(1)), ClothData::BUYRESULT::NOT_ENOUGH);  // 50 rubies
  EXPECT_FALSE(Info(1)._isPurchased);
  EXPECT_EQ(User().Crystal(), 49.0);
  EXPECT_FALSE(engine::SaveStore::FileExists("cth.dat"));
  const Alert* alert = ShownAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, engine::Localization::Get("TEXT_COSTUME"));
  EXPECT_EQ(alert->info, engine::Localization::Get("Alert/TEXT_ALERT_NOTENOUGH_RUBY"));
}

TEST_F(ClothTest, BuyingWithExactlyThePriceLeavesZeroAndSurvivesACrash) {
  ClothData& cloth = Cloth();
  User().SetCrystal(50);
  Step();
  EXPECT_EQ(cloth.Buy(Info(1)), ClothData::BUYRESULT::SUCCESS);
  EXPECT_EQ(User().Crystal(), 0.0);
  EXPECT_TRUE(Info(1)._isPurchased);
  EXPECT_EQ(cloth.GetPartsID(PARTTYPE::BODY), 0);  // buying does not equip
  ASSERT_NE(ShownAlert(), nullptr);
  EXPECT_EQ(ShownAlert()->info, engine::Localization::Get("Alert/TEXT_ALERT_BUYSUCCESS"));
  EXPECT_EQ(cloth.Buy(Info(1)), ClothData::BUYRESULT::ALREADY_OWNED);

  // No Save() ran since the purchase, so what survives here, the costume as well as the reduced
  // wallet, was written by Buy itself.
  Restart();
  // Loads the user for its effect on the table; before that, Info(1) would not show the purchase.
  Cloth();
  EXPECT_TRUE(Info(1)._isPurchased);
  EXPECT_EQ(User().Crystal(), 0.0);
}

TEST_F(ClothTest, GoldCostumesArePaidWithGold) {
  ClothData& cloth = Cloth();
  // Plenty of crystals but one gold too few: the refusal shows that only the costume's own
  // currency counts. The later purchase takes 1,000,000 of 1,500,000 gold and leaves the crystals
  // alone.
  User().SetCrystal(1e9);
  User().SetGold(999999);
  EXPECT_EQ(cloth.Buy(Info(4)), ClothData::BUYRESULT::NOT_ENOUGH);  // 1,000,000 gold
  User().SetGold(1500000);
  EXPECT_EQ(cloth.Buy(Info(4)), ClothData::BUYRESULT::SUCCESS);
  EXPECT_EQ(User().Gold(), 500000.0);
  EXPECT_EQ(User().Crystal(), 1e9);
}

TEST_F(ClothTest, BoughtCostumesReadBackAndUnknownIdsAreIgnored) {
  engine::SaveStore::SaveInt("count", 3, "cth.dat");
  engine::SaveStore::SaveInt("info_0", 3, "cth.dat");
  // An id missing from the table is passed over without ending the read, so 202 behind it is still
  // marked.
  engine::SaveStore::SaveInt("info_1", 999, "cth.dat");
  engine::SaveStore::SaveInt("info_2", 202, "cth.dat");
  ClothData& cloth = Cloth();
  EXPECT_TRUE(Info(3)._isPurchased);
  EXPECT_TRUE(Info(202)._isPurchased);

  cloth.Save();  // in table order, the defaults included
  // The four are 0, 3, 100 and 202. The unknown 999 has no entry in the table and so is not
  // written back.
  EXPECT_EQ(engine::SaveStore::LoadInt("count", 0, "cth.dat"), 4);
  EXPECT_EQ(engine::SaveStore::LoadInt("info_0", -1, "cth.dat"), 0);
  EXPECT_EQ(engine::SaveStore::LoadInt("info_1", -1, "cth.dat"), 3);
  EXPECT_EQ(engine::SaveStore::LoadInt("info_2", -1, "cth.dat"), 100);
  EXPECT_EQ(engine::SaveStore::LoadInt("info_3", -1, "cth.dat"), 202);
  EXPECT_FLOAT_EQ(engine::SaveStore::LoadFloat("fileVer", 0.f, "cth.dat"), 0.1f);
}

TEST_F(ClothTest, CostumesAreReadEvenWhenTheMainFileIsMissing) {
  engine::SaveStore::SaveInt("count", 1, "cth.dat");
  engine::SaveStore::SaveInt("info_0", 6, "cth.dat");
  ASSERT_FALSE(engine::SaveStore::FileExists("pow.dat"));
  ClothData& cloth = Cloth();
  EXPECT_TRUE(Info(6)._isPurchased);
  // The count goes from 1 to 3 as the defaults 0 and 100 join id 6. Had cth.dat been skipped on
  // loading, this save would write 2 and the purchase would be lost.
  cloth.Save();  // leaving the room keeps it
  EXPECT_EQ(engine::SaveStore::LoadInt("count", 0, "cth.dat"), 3);
}

TEST(ClothData, SlotIndexOfEachPartType) {
  EXPECT_EQ(ClothData::PartTypeToIndex(PARTTYPE::BODY), 0);
  EXPECT_EQ(ClothData::PartTypeToIndex(PARTTYPE::HAIR), 1);
  EXPECT_EQ(ClothData::PartTypeToIndex(PARTTYPE::ACCESSORY), 2);
  // NONE shares index 0 with the body, so SetParts cannot go by the index alone: it has to turn
  // NONE away, or the 5 below would land in the body slot.
  EXPECT_EQ(ClothData::PartTypeToIndex(PARTTYPE::NONE), 0);
  ClothData cloth;
  cloth.Init();
  cloth.SetParts(PARTTYPE::NONE, 5);  // no slot
  EXPECT_EQ(cloth.PartsID(), (std::vector<int32_t>{0, 100, -1}));
}

}  // namespace
}  // namespace rb
