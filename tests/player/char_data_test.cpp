/*
 * Covers a character's level, experience and learned skills, and how they are kept: in memory by
 * CharData and SkillData, in pow.dat through SaveStore, and as XML text through UserData. Skill
 * records are tied by id to the entries of SkillInfoManager, so a small table is loaded before the
 * player is used. The persistence tests change the player, save, restart and read again.
 */
#include "player/char_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/skill_info_manager.hpp"
#include "engine/log.hpp"
#include "player_fixture.hpp"

namespace rb {
namespace {

// Skill 1 tops out at level 2; skills 2 and 3 are unbounded.
constexpr const char* kSkills = R"(<?xml version="1.0"?>
<skill>
	<skillinfo id="1"><skilltype>STATUP</skilltype><levelinfinity>False</levelinfinity><maxlevel>2</maxlevel>
		<skilllevel level="0"><price>10</price></skilllevel>
		<skilllevel level="1"><price>20</price></skilllevel>
		<skilllevel level="2"><price>30</price></skilllevel>
	</skillinfo>
	<skillinfo id="2"><skilltype>STATUP</skilltype><levelinfinity>True</levelinfinity></skillinfo>
	<skillinfo id="3"><skilltype>ONATTACK</skilltype><levelinfinity>True</levelinfinity></skillinfo>
</skill>
)";

class CharDataTest : public rbtest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    LoadSkills();
  }
  void LoadSkills() {
    WriteText("skills.xml", kSkills);
    ASSERT_TRUE(SkillInfoManager::Instance()->Load((dataDir() / "skills.xml").string(), false));
  }
  CharData& Char() { return User().charData(); }
  const SkillInfo* Info(int i_id) { return SkillInfoManager::Instance()->Get(i_id); }
  // Learns (or raises) a skill as the skill screen does.
  SkillData* Learn(int i_id, int i_levels = 1) {
    // A new record starts at level -1 and each Upgrade adds one, so the default of one upgrade
    // ends at level 0 and three end at level 2. A known skill goes on from the level it has.
    SkillData* record = Char().EquipSkillData(Info(i_id));
    for (int i = 0; i < i_levels; ++i) record->Upgrade();
    return record;
  }
  void Restart() {
    Crash();
    // The table has to be back before the next Char() call, since stored skills whose id it lacks
    // are dropped on loading.
    LoadSkills();
  }
};

TEST_F(CharDataTest, TheExperienceCurveIsSixtyTimesOnePointTwoToTheLevelMinusSixtyTwo) {
  // Level 1 gives 60 * 1.2 - 62 = 10, level 2 gives 60 * 1.44 - 62 = 24.4. The tolerance is a
  // ten-thousandth of the limit, which leaves room for rounded entries such as 2238.3 for
  // 2238.256.
  const std::pair<int, float> cases[] = {{1, 10.f},     {2, 24.4f},   {3, 41.68f},  {4, 62.416f},
                                         {5, 87.2992f}, {10, 309.5f}, {20, 2238.3f}};
  for (auto [level, limit] : cases) {
    CharData record;
    record.SetLevelAndExp(level, 0.f);
    EXPECT_NEAR(record.LevelLimit(), limit, limit * 1e-4f) << level;
  }
}

TEST_F(CharDataTest, AWriteOfExpGainsOneLevelAtMostAndRaisesOneEvent) {
  CharData& record = Char();
  int events = 0;
  int levelSeen = 0;
  record._delLevelUp.Add(this, [&](CharData& i_charData) {
    ++events;
    levelSeen = i_charData.Level();
  });
  // The sum is 76.08. The write takes off the 10 of level 1 and stops at level 2 with 66.08 left,
  // although that is more than the 24.4 the next level costs.
  record.SetExp(10.f + 24.4f + 41.68f);  // enough for three levels
  EXPECT_EQ(record.Level(), 2);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(levelSeen, 2);
  EXPECT_NEAR(record.Exp(), 66.08f, 1e-3f);

  // Writing the same value back is enough to gain the next level, because 66.08 is still over the
  // limit.
  record.SetExp(record.Exp());
  EXPECT_EQ(record.Level(), 3);
  EXPECT_EQ(events, 2);
  // The handler captures locals by reference, so it has to go before they do.
  record._delLevelUp.Remove(this);
}

TEST_F(CharDataTest, ExpIsWrittenAtOnceWhateverTheBattery) {
  CharData& record = Char();
  engine::Device::SetBatteryLevel(0.01f);
  // 15 passes the limit of 10 and leaves level 2 with 5. The battery is lower here than the 0.04
  // at which SaveES refuses to write, yet this write goes through.
  record.SetExp(15.f);
  EXPECT_EQ(engine::SaveStore::LoadInt("char_0_level", 0, "pow.dat"), 2);
  EXPECT_FLOAT_EQ(engine::SaveStore::LoadFloat("char_0_exp", -1.f, "pow.dat"), 5.f);
}

TEST_F(CharDataTest, EquippingAKnownSkillReturnsTheSameRecord) {
  engine::LogCapture log;
  CharData& record = Char();
  SkillData* first = record.EquipSkillData(Info(2));
  SkillData* second = record.EquipSkillData(Info(2));
  EXPECT_EQ(first, second);
  EXPECT_EQ(record.SkillCount(), 1);
  EXPECT_TRUE(log.Contains("Skill already equipped... 2"));
  // Equipping alone leaves the level at -1 and nothing to save; the first Upgrade is what marks a
  // record dirty.
  EXPECT_EQ(first->Level(), -1);
  EXPECT_FALSE(first->IsDirty());

  EXPECT_EQ(record.EquipSkillData(nullptr), nullptr);
  EXPECT_TRUE(log.Contains("Equip Skill failure... : Info is null "));
}

TEST_F(CharDataTest, UpgradeStopsAtTheTopOfABoundedSkill) {
  engine::LogCapture log;
  SkillData* bounded = Char().EquipSkillData(Info(1));
  // Upgrade returns the new level, or -1 when the skill cannot rise. With a maxlevel of 2 the
  // fourth call fails and the level stays where it was.
  EXPECT_EQ(bounded->Upgrade(), 0);
  EXPECT_TRUE(bounded->IsDirty());
  EXPECT_TRUE(log.Contains("SkillData.Upgrade : 1, 0"));
  EXPECT_EQ(bounded->Upgrade(), 1);
  EXPECT_EQ(bounded->Upgrade(), 2);
  EXPECT_EQ(bounded->Upgrade(), -1);
  EXPECT_EQ(bounded->Level(), 2);

  // Id 99 is not in the table, so there is no entry that would allow a rise.
  SkillData unknown(99, 0);
  EXPECT_EQ(unknown.Upgrade(), -1);
  EXPECT_EQ(unknown.Level(), 0);
}

TEST_F(CharDataTest, GetSkillDataFindsOnlyLearnedIds) {
  Learn(3);
  EXPECT_NE(Char().GetSkillData(3), nullptr);
  EXPECT_EQ(Char().GetSkillData(2), nullptr);
  EXPECT_EQ(Char().GetSkillData(-1), nullptr);
  Char().DeleteSkillData(Char().GetSkillData(3));
  EXPECT_EQ(Char().GetSkillData(3), nullptr);
  EXPECT_EQ(Char().SkillCount(), 0);
}

TEST_F(CharDataTest, LearnedSkillsSurviveARestartInTheirOrder) {
  Learn(3, 4);
  Learn(1, 2);
  ASSERT_TRUE(User().SaveCharReserve());
  // The keys count in two ways: skId_ ends in the position in the list, sklevel_ in the skill id.
  // Skill 3 was learned first, and four upgrades from -1 leave it at level 3.
  EXPECT_EQ(engine::SaveStore::LoadInt("char_0_skCount", 0, "pow.dat"), 2);
  EXPECT_EQ(engine::SaveStore::LoadInt("char_0_skId_0", 0, "pow.dat"), 3);
  EXPECT_EQ(engine::SaveStore::LoadInt("char_0_sklevel_3", 0, "pow.dat"), 3);
  EXPECT_FALSE(Char().GetSkillData(3)->IsDirty());

  User().SaveGoldES();  // the version key, as the wallet write that follows would
  Restart();
  ASSERT_EQ(Char().SkillCount(), 2);
  EXPECT_EQ(Char().SkillList()[0]->ID(), 3);
  EXPECT_EQ(Char().SkillList()[0]->Level(), 3);
  EXPECT_EQ(Char().SkillList()[1]->ID(), 1);
  EXPECT_EQ(Char().SkillList()[1]->Level(), 1);
}

TEST_F(CharDataTest, ASkillEquippedButNeverUpgradedIsCountedButNotWritten) {
  Char().EquipSkillData(Info(2));
  Learn(3);
  User().SaveES();
  // Skill 2 takes position 0 and is counted, but at level -1 it leaves no keys, and skill 3 is
  // written at position 1. The count can thus exceed the stored skills, and loading has to step
  // over the gap.
  EXPECT_EQ(engine::SaveStore::LoadInt("char_0_skCount", 0, "pow.dat"), 2);
  EXPECT_FALSE(HasKey("char_0_skId_0"));
  EXPECT_FALSE(HasKey("char_0_sklevel_2"));
  EXPECT_EQ(engine::SaveStore::LoadInt("char_0_skId_1", 0, "pow.dat"), 3);

  Restart();
  ASSERT_EQ(Char().SkillCount(), 1);
  EXPECT_EQ(Char().SkillList()[0]->ID(), 3);
}

TEST_F(CharDataTest, ASaveOnALowBatteryWritesNothing) {
  Learn(2);
  // At 0.04 the save is refused and the record stays dirty, so a later save can still write it. A
  // level of -1 is not taken as low.
  engine::Device::SetBatteryLevel(0.04f);
  EXPECT_FALSE(Char().SaveES(User().HeaderSetting()));
  EXPECT_FALSE(HasKey("char_0_skCount"));
  EXPECT_TRUE(Char().GetSkillData(2)->IsDirty());

  engine::Device::SetBatteryLevel(-1.f);
  EXPECT_TRUE(Char().SaveES(User().HeaderSetting()));
  EXPECT_TRUE(HasKey("char_0_skCount"));
}

TEST_F(CharDataTest, AfterARebirthAndASaveTheSkillsAreGoneAndTheLevelStays) {
  // Exactly the limit of 10 is enough to leave level 1.
  Char().SetExp(10.f);
  Learn(2, 3);
  User().SaveES();
  User().Rebirth(1);
  User().SaveES();
  Restart();
  EXPECT_EQ(Char().Level(), 2);
  EXPECT_EQ(Char().SkillCount(), 0);
}

TEST_F(CharDataTest, StoredSkillsThatCannotBeLoadedAreDroppedWithoutLosingTheOthers) {
  const char* file = "pow.dat";
  // Without the version key the file would not count as loaded, whatever else it holds.
  engine::SaveStore::SaveFloat("fileVer", 0.12f, file);
  engine::SaveStore::SaveInt("char_0_skCount", 4, file);
  engine::SaveStore::SaveInt("char_0_skId_0", 42, file);  // no longer in the table
  engine::SaveStore::SaveInt("char_0_sklevel_42", 5, file);
  engine::SaveStore::SaveInt("char_0_skId_1", 1, file);  // stored level below 0
  engine::SaveStore::SaveInt("char_0_sklevel_1", -1, file);
  engine::SaveStore::SaveInt("char_0_skId_2", 2, file);
  engine::SaveStore::SaveInt("char_0_sklevel_2", 6, file);
  engine::SaveStore::SaveInt("char_0_skId_3", 3, file);
  engine::SaveStore::SaveInt("char_0_sklevel_3", 2, file);

  // This is the test's first use of the player, so it loads the keys written above. Ids 42 and 1
  // fall out, and the other two close the gap in their stored order.
  ASSERT_EQ(Char().SkillCount(), 2);
  EXPECT_EQ(Char().SkillList()[0]->ID(), 2);
  EXPECT_EQ(Char().SkillList()[1]->ID(), 3);

  // The survivors moved up; a save and another start still find both.
  User().SaveES();
  Restart();
  ASSERT_EQ(Char().SkillCount(), 2);
  EXPECT_EQ(Char().GetSkillData(2)->Level(), 6);
  EXPECT_EQ(Char().GetSkillData(3)->Level(), 2);
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

class CloudRecordTest : public CharDataTest {};

TEST_F(CloudRecordTest, WalletLevelAndSkillsTravelThroughTheCloudText) {
  UserData& user = User();
  user.SetGold(1234.5);
  user.SetCrystal(66);
  user.SetRebirthCoin(3);
  user.charData().SetExp(15.f);  // level 2, 5 left
  Learn(2, 3);
  const std::string text = user.SaveToString();
  EXPECT_NE(text.find("<UserDataToCloud>"), std::string::npos);

  // Moves the live record away from the text, so that the values matched below can only come from
  // LoadFromString.
  user.Rebirth(10);
  user.SetCrystal(0);
  ASSERT_TRUE(user.LoadFromString(text));
  EXPECT_EQ(user.Gold(), 1234.5);
  EXPECT_EQ(user.Crystal(), 66.0);
  EXPECT_EQ(user.RebirthCoin(), 3.0);
  EXPECT_EQ(user.charData().Level(), 2);
  EXPECT_FLOAT_EQ(user.charData().Exp(), 5.f);
  ASSERT_NE(user.charData().GetSkillData(2), nullptr);
  EXPECT_EQ(user.charData().GetSkillData(2)->Level(), 2);
  // Skills taken from the text count as changed, since pow.dat does not hold them in this state
  // yet.
  EXPECT_TRUE(user.charData().GetSkillData(2)->IsDirty());

  // The full save that follows keeps it.
  user.Save();
  Restart();
  EXPECT_EQ(User().Gold(), 1234.5);
  EXPECT_EQ(User().charData().GetSkillData(2)->Level(), 2);
}

TEST_F(CloudRecordTest, TextThatIsNoUserRecordChangesNothing) {
  UserData& user = User();
  user.SetGold(10);
  // Nothing, no XML, and well-formed XML with another root element: each is refused.
  for (const char* text : {"", "not xml", "<AchieveToCloud><_listInfo/></AchieveToCloud>"}) {
    EXPECT_FALSE(user.LoadFromString(text)) << text;
  }
  EXPECT_EQ(user.Gold(), 10.0);
}

}  // namespace
}  // namespace rb
