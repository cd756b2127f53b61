/*
 * Checks that the wallet, level and skills survive the trip through the cloud record's XML text,
 * and that bad text does no harm. Capture takes a snapshot of the live player, ObjectToString and
 * StringToObject convert it, LoadChecked also tests the values, and LoadFromString applies a
 * record to the player. The fixture loads a small skill table first, because both learning a skill
 * and checking a record depend on it. Failure has two sizes: an impossible wallet or level value
 * refuses the whole record, while a bad skill entry costs only itself.
 */
#include "player/user_data_to_cloud.hpp"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "data/skill_info_manager.hpp"
#include "engine/log.hpp"
#include "player/achieve_to_cloud.hpp"
#include "player/social_manager.hpp"
#include "player_fixture.hpp"

namespace rb {
namespace {

// Skill 1 tops out at level 2; skill 2 is unbounded.
constexpr const char* kSkills = R"(<?xml version="1.0"?>
<skill>
	<skillinfo id="1"><skilltype>STATUP</skilltype><levelinfinity>False</levelinfinity><maxlevel>2</maxlevel>
		<skilllevel level="0"><price>10</price></skilllevel>
		<skilllevel level="1"><price>20</price></skilllevel>
		<skilllevel level="2"><price>30</price></skilllevel>
	</skillinfo>
	<skillinfo id="2"><skilltype>STATUP</skilltype><levelinfinity>True</levelinfinity></skillinfo>
</skill>
)";

// Both parts go in as raw text without any check, so a case can leave an element out or put
// nonsense in it.
std::string Record(const std::string& i_wallet, const std::string& i_skills) {
  return "<UserDataToCloud><_fileVer>0.12</_fileVer>" + i_wallet + "<_listSkillData>" + i_skills +
         "</_listSkillData></UserDataToCloud>";
}

std::string Skill(int i_id, int i_level) {
  return "<DataLevel><_id>" + std::to_string(i_id) + "</_id><_level>" + std::to_string(i_level) +
         "</_level></DataLevel>";
}

// Each value here is acceptable, so a test that uses it fails or passes on the skills or on the
// shape of the text alone.
const std::string kGoodWallet =
    "<_gold>100</_gold><_crystal>5</_crystal><_rebirthCoin>2</_rebirthCoin><_level>3</_level><_exp>1.5</_exp>";

class UserDataToCloudTest : public rbtest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    WriteText("skills.xml", kSkills);
    // Must come before any Learn, which looks its skill up in this table.
    ASSERT_TRUE(SkillInfoManager::Instance()->Load((dataDir() / "skills.xml").string(), false));
  }
  void Learn(UserData& io_user, int i_id, int i_level) {
    SkillData* data = io_user.charData().EquipSkillData(SkillInfoManager::Instance()->Get(i_id));
    ASSERT_NE(data, nullptr);
    // Set directly on the entry, so a test can also give -1, a skill that is present but not
    // learned. A failed assertion above leaves only this helper, not the calling test.
    data->_level = i_level;
  }
};

TEST_F(UserDataToCloudTest, CapturedRecordReadsBackExactly) {
  UserData& user = User();
  // The sum is not exactly 0.3, so it reads back equal only if the text keeps all 17 significant
  // digits. 1e300 does the same for a large exponent.
  user.SetGold(0.1 + 0.2);
  user.SetCrystal(1e300);
  user.SetRebirthCoin(12.0);
  user.charData().SetLevelAndExp(7, 2.3f);
  Learn(user, 2, 40);
  Learn(user, 1, 1);
  // Equipping skill 2 a second time must neither reset its level, move it behind skill 1 nor list
  // it twice.
  user.charData().EquipSkillData(SkillInfoManager::Instance()->Get(2));  // already there

  const UserDataToCloud record = UserDataToCloud::Capture(user);
  EXPECT_FLOAT_EQ(record._fileVer, UserData::kFileVersion);
  std::optional<UserDataToCloud> back = UserDataToCloud::StringToObject(UserDataToCloud::ObjectToString(record));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->_fileVer, record._fileVer);
  EXPECT_EQ(back->_gold, 0.1 + 0.2);
  EXPECT_EQ(back->_crystal, 1e300);
  EXPECT_EQ(back->_rebirthCoin, 12.0);
  EXPECT_EQ(back->_level, 7);
  EXPECT_EQ(back->_exp, 2.3f);
  // The character record's order.
  EXPECT_EQ(back->_listSkillData, (std::vector<DataLevel>{{2, 40}, {1, 1}}));
}

TEST_F(UserDataToCloudTest, SkillsNotLearnedAreLeftOut) {
  UserData& user = User();
  Learn(user, 1, -1);
  Learn(user, 2, 0);
  // Level 0 counts as learned and is kept; only the -1 is left out.
  EXPECT_EQ(UserDataToCloud::Capture(user)._listSkillData, (std::vector<DataLevel>{{2, 0}}));
}

TEST_F(UserDataToCloudTest, ElementsAreNamedAndOrderedAsTheFields) {
  // A default record has no skills, yet the list element is still expected in the text.
  const std::string text = UserDataToCloud::ObjectToString(UserDataToCloud{});
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(text.c_str()));
  std::vector<std::string> names;
  for (pugi::xml_node child : doc.child("UserDataToCloud").children()) names.emplace_back(child.name());
  EXPECT_EQ(names, (std::vector<std::string>{"_fileVer", "_gold", "_crystal", "_rebirthCoin", "_level", "_exp",
                                             "_listSkillData"}));
}

TEST_F(UserDataToCloudTest, SkillEntriesTheTableCannotTakeAreDropped) {
  engine::LogCapture log;
  const std::string text = Record(kGoodWallet, Skill(99, 0) + Skill(1, 3) + Skill(1, 2) + Skill(1, 0) +
                                                   Skill(2, 500) + Skill(2, -1));
  std::optional<UserDataToCloud> record = UserDataToCloud::LoadChecked(text);
  ASSERT_TRUE(record.has_value());
  // Unknown 99, the level past skill 1's top, the second 1 and the unlearned level go; a
  // bad entry does not keep a later good one of the same skill out.
  EXPECT_EQ(record->_listSkillData, (std::vector<DataLevel>{{1, 2}, {2, 500}}));
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "skill 99 is not in the skill table"));
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "skill 1 has no level 3"));
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "skill 1 came before"));
  // Four of the six entries are dropped with one warning each. Skill(2, -1) is both unlearned and
  // a repeat of skill 2, but it is reported once.
  EXPECT_EQ(log.Count(engine::LogType::WARNING), 4u);
}

struct BadRecordCase {
  const char* name;
  std::string wallet;
};

class BadUserRecord : public UserDataToCloudTest, public ::testing::WithParamInterface<BadRecordCase> {};

TEST_P(BadUserRecord, ImpossibleValuesRefuseTheWholeRecord) {
  engine::LogCapture log;
  // The skill entry is valid, so the refusal comes from the wallet text alone.
  EXPECT_FALSE(UserDataToCloud::LoadChecked(Record(GetParam().wallet, Skill(1, 1))).has_value());
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "nothing applied"));
}

// Each case spoils a single value and keeps the others possible. MissingExp shows that an absent
// element is not taken as 0, and TextForGold that unreadable text is not either.
INSTANTIATE_TEST_SUITE_P(
    Values, BadUserRecord,
    ::testing::Values(
        BadRecordCase{"NegativeGold",
                      "<_gold>-1</_gold><_crystal>5</_crystal><_rebirthCoin>2</_rebirthCoin><_level>3</_level><_exp>0</_exp>"},
        BadRecordCase{"NegativeCrystal",
                      "<_gold>1</_gold><_crystal>-5</_crystal><_rebirthCoin>2</_rebirthCoin><_level>3</_level><_exp>0</_exp>"},
        BadRecordCase{"NegativeCoins",
                      "<_gold>1</_gold><_crystal>5</_crystal><_rebirthCoin>-2</_rebirthCoin><_level>3</_level><_exp>0</_exp>"},
        BadRecordCase{"InfiniteGold",
                      "<_gold>inf</_gold><_crystal>5</_crystal><_rebirthCoin>2</_rebirthCoin><_level>3</_level><_exp>0</_exp>"},
        BadRecordCase{"LevelZero",
                      "<_gold>1</_gold><_crystal>5</_crystal><_rebirthCoin>2</_rebirthCoin><_level>0</_level><_exp>0</_exp>"},
        BadRecordCase{"LevelAbsurd",
                      "<_gold>1</_gold><_crystal>5</_crystal><_rebirthCoin>2</_rebirthCoin><_level>2000000</_level><_exp>0</_exp>"},
        BadRecordCase{"NegativeExp",
                      "<_gold>1</_gold><_crystal>5</_crystal><_rebirthCoin>2</_rebirthCoin><_level>3</_level><_exp>-4</_exp>"},
        BadRecordCase{"MissingExp",
                      "<_gold>1</_gold><_crystal>5</_crystal><_rebirthCoin>2</_rebirthCoin><_level>3</_level>"},
        BadRecordCase{"TextForGold",
                      "<_gold>lots</_gold><_crystal>5</_crystal><_rebirthCoin>2</_rebirthCoin><_level>3</_level><_exp>0</_exp>"}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

// A backup made through the cloud brings the records back after the player lost them.
TEST_F(UserDataToCloudTest, CloudBackupRestoresWalletLevelAndSkills) {
  UserData& user = User();
  user.SetGold(5e15);
  user.SetCrystal(40.0);
  user.SetRebirthCoin(3.0);
  user.charData().SetLevelAndExp(21, 7.25f);
  Learn(user, 1, 2);
  Learn(user, 2, 60);

  SocialManager::SignIn({});
  // Sign-in, save and load give their results on later frames, so each is followed by some game
  // time before the next step relies on it.
  Step();
  std::string loaded;
  SocialManager::callbackFromCloud().Add(this, [&loaded](SavedGameRequestStatus, const std::vector<uint8_t>& i_b) {
    loaded = SocialManager::BytesToString(i_b);
  });
  SocialManager::SaveToCloud("pow", user.SaveToString());
  Run(0.1f);

  user.Rebirth(0.0);  // gold and skills gone
  // Rebirth keeps the level, so it is put back to 1 separately; otherwise the 21 checked below
  // would prove nothing.
  user.charData().SetLevelAndExp(1, 0.f);
  SocialManager::LoadFromCloud("pow");
  Run(0.1f);
  ASSERT_TRUE(user.LoadFromString(loaded));
  EXPECT_EQ(user.Gold(), 5e15);
  EXPECT_EQ(user.Crystal(), 40.0);
  EXPECT_EQ(user.RebirthCoin(), 3.0);
  EXPECT_EQ(user.charData().Level(), 21);
  EXPECT_EQ(user.charData().Exp(), 7.25f);
  ASSERT_NE(user.charData().GetSkillData(2), nullptr);
  EXPECT_EQ(user.charData().GetSkillData(2)->Level(), 60);
  // A restored skill has to be marked as changed, besides having its level back.
  EXPECT_TRUE(user.charData().GetSkillData(2)->IsDirty());
  EXPECT_EQ(user.charData().GetSkillData(1)->Level(), 2);
}

TEST_F(UserDataToCloudTest, UnknownSkillOfACloudRecordAddsNothing) {
  UserData& user = User();
  ASSERT_TRUE(user.LoadFromString(Record(kGoodWallet, Skill(99, 1) + Skill(2, 3))));
  EXPECT_EQ(user.Gold(), 100.0);
  // The wallet and skill 2 are applied although skill 99 is unknown. The count and the null check
  // make sure 99 did not leave an empty entry behind.
  EXPECT_EQ(user.charData().SkillCount(), 1);
  EXPECT_EQ(user.charData().GetSkillData(99), nullptr);
  EXPECT_EQ(user.charData().GetSkillData(2)->Level(), 3);
}

// --- a cloud load of bad text leaves the player's records as they were -----------------

struct BadLoadCase {
  const char* name;
  std::string text;
};

class BadCloudLoad : public UserDataToCloudTest, public ::testing::WithParamInterface<BadLoadCase> {};

TEST_P(BadCloudLoad, LeavesEveryRecordAsItWas) {
  UserData& user = User();
  // These values differ both from a fresh player and from those in the refused texts, so even a
  // partly applied record would show.
  user.SetGold(1234.0);
  user.SetCrystal(56.0);
  user.SetRebirthCoin(7.0);
  user.charData().SetLevelAndExp(9, 3.5f);
  Learn(user, 2, 4);

  EXPECT_FALSE(user.LoadFromString(GetParam().text));
  EXPECT_EQ(user.Gold(), 1234.0);
  EXPECT_EQ(user.Crystal(), 56.0);
  EXPECT_EQ(user.RebirthCoin(), 7.0);
  EXPECT_EQ(user.charData().Level(), 9);
  EXPECT_EQ(user.charData().Exp(), 3.5f);
  ASSERT_EQ(user.charData().SkillCount(), 1);
  EXPECT_EQ(user.charData().GetSkillData(2)->Level(), 4);
  // Some of the refused texts contain a valid skill 1, which must not slip through on its own.
  EXPECT_EQ(user.charData().GetSkillData(1), nullptr);
}

// The texts fail at different stages. The achievement record comes from another record type. The
// truncated one is cut at 60 characters, right after the closing gold tag, so a readable gold of
// 100 is present but must not be applied. NegativeGold has the right shape and fails only on its
// value.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadCloudLoad,
    ::testing::Values(BadLoadCase{"Empty", ""}, BadLoadCase{"Garbage", "%PDF-1.4 \xff\xfe garbage"},
                      BadLoadCase{"AchievementRecord", AchieveToCloud::ObjectToString(AchieveToCloud({{1, 3}}))},
                      BadLoadCase{"Truncated", Record(kGoodWallet, Skill(1, 1)).substr(0, 60)},
                      BadLoadCase{"NegativeGold",
                                  Record("<_gold>-1</_gold><_crystal>5</_crystal><_rebirthCoin>2</_rebirthCoin>"
                                         "<_level>3</_level><_exp>0</_exp>",
                                         Skill(1, 1))}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

}  // namespace
}  // namespace rb
