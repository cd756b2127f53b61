/*
 * Checks achievements from table row to paid reward. A test writes rows to a file, loads them into
 * a registry, sets the counters in PlayData, and lets Process copy them into the achievements
 * before Claim pays a step and raises its level. Levels are then followed into the save file, out
 * of an older save's keys, and through the cloud text. Player data, counters and the registry are
 * reached through shared instances, so saved values a test depends on must be in place before the
 * registry is loaded.
 */
#include "progression/achieve_info.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/localization.hpp"
#include "engine/save_store.hpp"
#include "player/achieve_to_cloud.hpp"
#include "player/save_manager.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression_fixture.hpp"

namespace rb {
namespace {

const std::string kHeader = "_id,[int]\t_name\t_iconPath\t_achieveTypeStr\t_valueStr\t_rewardTypeStr\t_rewardValueStr\n";

// 0: rocks 10/100/1000 for 5/10/20 rubies; 1: taps 50/500 for 100/1000 gold; 2: rubies ever
// earned (no counter); 3: bosses, one step, nothing paid.
const std::string kRows =
    "0\t\tImage/Ach/0\tCRUSH_COUNT\t10 100 1000\tRUBY\t5,10,20\n"
    "1\t\t\tTOUCH_COUNT\t50 500\tGOLD\t100,1000\n"
    "2\t\t\tTOTAL_RUBY\t1 2\tRUBY\t1,1\n"
    "3\t\t\tBOSSKILL_COUNT\t1\tNONE\t0\n";

// Each use of the helper adds another registry component and loads it from scratch, which is how
// the tests imitate a restart.
class AchieveTest : public rbtest::ProgressionTest {
 protected:
  // Load reads the table and LoadData follows it, since the saved levels belong to achievements
  // that must exist first. Anything a test wants found as saved has to be stored before this call.
  // Rows are a parameter so that a test can append to kRows or replace it.
  AchieveInfoManager& Achievements(const std::string& i_rows = kRows) {
    User();
    auto* registry = world().CreateNode("InfoManager")->AddComponent<AchieveInfoManager>();
    registry->Load(WriteText("AchieveInfo.tsv", kHeader + i_rows).string(), false);
    registry->LoadData();
    return *registry;
  }
  // The result of Get is dereferenced unchecked, and Get returns null for an id the table lacks,
  // so use it only with ids known to be loaded.
  static AchieveInfo& Achieve(int i_id) { return *AchieveInfoManager::Get()->Get(i_id); }
  static PlayData& Play() { return *PlayData::Instance(); }
};

// --- table -----------------------------------------------------------------------------------

TEST_F(AchieveTest, RowsReadTheirTargetsRewardsAndSharedName) {
  // The _name cells are empty: the name is looked up under a key made from the type. Rows 0 and 7
  // are both CRUSH_COUNT, so this one entry names them both.
  engine::Localization::LoadFromText("Key\tEnglish\tKorean\nAchieve/ACHIEVE_CRUSH_COUNT\tRock Crusher\t바위 분쇄자\n");
  engine::Localization::SetLanguage("en");
  AchieveInfoManager& achievements =
      Achievements(kRows + "7\t\t\tCRUSH_COUNT\t1e12 2.5e12\tGOLD\t1,2\n");
  const AchieveInfo& a = *achievements.Get(0);
  EXPECT_EQ(a.Name(), "Rock Crusher");
  EXPECT_EQ(achievements.Get(7)->Name(), "Rock Crusher");
  EXPECT_EQ(a._achieveType, ACHIEVETYPE::CRUSH_COUNT);
  EXPECT_EQ(a._achieveValue, (std::vector<double>{10, 100, 1000}));
  EXPECT_EQ(a._rewardType, REWARDTYPE::RUBY);
  EXPECT_EQ(a._rewardValue, (std::vector<int>{5, 10, 20}));
  EXPECT_EQ(a._iconPath, "Image/Ach/0");
  EXPECT_EQ(achievements.Get(7)->_achieveValue, (std::vector<double>{1e12, 2.5e12}));
  // MaxLevel is the index of the last step, so three targets give 2. A finished achievement has a
  // level one above it.
  EXPECT_EQ(a.MaxLevel(), 2);
}

TEST_F(AchieveTest, ABadRewardKeepsTheRowWithZerosFromThere) {
  engine::LogCapture log;
  // Parsing of the rewards stops at "abc": 100 is kept, and 300 becomes 0 although it is a valid
  // number. The list keeps its length of three, still matching the targets, and the load goes on
  // to row 1.
  AchieveInfoManager& achievements = Achievements("0\t\t\tCRUSH_COUNT\t10 100 1000\tRUBY\t100,abc,300\n"
                                                  "1\t\t\tTOUCH_COUNT\t5\tGOLD\t1\n");
  EXPECT_EQ(achievements.Get(0)->_rewardValue, (std::vector<int>{100, 0, 0}));
  EXPECT_NE(achievements.Get(1), nullptr);
  ASSERT_EQ(log.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(log.Contains("<color=red>RewardValueList Error</color> : CRUSH_COUNT, "));
  EXPECT_TRUE(log.Contains("AchieveInfo.tsv\" row 1"));
}

// One malformed row and the text its error must show.
struct BadRowCase {
  const char* name;
  std::string row;
  // Fragment expected in the logged error, such as the rejected cell.
  const char* reason;
};

// Combines the fixture's helpers with a parameter, so each bad row runs as its own test on a fresh
// fixture.
class AchieveBadRowTest : public AchieveTest, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(AchieveBadRowTest, StopsTheLoadKeepingTheRowsBefore) {
  engine::LogCapture log;
  // The bad row sits between two good ones. Row 0 must survive, and row 9 must be absent although
  // nothing is wrong with it, because loading ends at the first rejected row.
  AchieveInfoManager& achievements = Achievements("0\t\t\tCRUSH_COUNT\t10\tRUBY\t5\n" + GetParam().row +
                                                  "9\t\t\tCRUSH_COUNT\t10\tRUBY\t5\n");
  EXPECT_EQ(achievements.Count(), 1);
  EXPECT_EQ(achievements.Get(9), nullptr);
  ASSERT_EQ(log.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "AchieveInfo.tsv\" row 2 (line 3)"));
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, GetParam().reason));
}

// Each row should fail for its named reason alone. "10 lots" therefore comes with two rewards, so
// the number is at fault and not the counts, and the repeated id 0 clashes with the good row the
// test puts in front.
INSTANTIATE_TEST_SUITE_P(
    Rows, AchieveBadRowTest,
    ::testing::Values(BadRowCase{"UnknownType", "1\t\t\tCRUSH\t10\tRUBY\t5\n", "CRUSH"},
                      BadRowCase{"TypeInLowerCase", "1\t\t\tcrush_count\t10\tRUBY\t5\n", "crush_count"},
                      BadRowCase{"UnknownReward", "1\t\t\tCRUSH_COUNT\t10\tGEMS\t5\n", "GEMS"},
                      BadRowCase{"TargetIsNoNumber", "1\t\t\tCRUSH_COUNT\t10 lots\tRUBY\t5,6\n", "lots"},
                      BadRowCase{"NoTarget", "1\t\t\tCRUSH_COUNT\t\tRUBY\t\n", "no target"},
                      BadRowCase{"MoreTargetsThanRewards", "1\t\t\tCRUSH_COUNT\t10 20\tRUBY\t5\n", "2 targets but 1"},
                      BadRowCase{"SecondRowWithId0", "0\t\t\tTOUCH_COUNT\t10\tRUBY\t5\n", "a second row with id 0"}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(AchieveTest, ShippedTableCoversEveryCounterWithRisingSteps) {
  User();
  ASSERT_TRUE(engine::Localization::Load());
  engine::Localization::SetLanguage("ko");
  // Capturing starts before the component is added, because adding it is what loads the shipped
  // table here; a later start would miss the load's messages.
  engine::LogCapture log;
  auto* achievements = world().CreateNode("InfoManager")->AddComponent<AchieveInfoManager>();
  EXPECT_EQ(log.Count(engine::LogType::ERROR) + log.Count(engine::LogType::WARNING), 0u);
  std::set<ACHIEVETYPE> types;
  for (const auto& [id, info] : achievements->GetDictionary()) {
    types.insert(info._achieveType);
    EXPECT_GE(info.TargetCount(), 5) << id;
    // Starts at 1 so that each target is compared with the one before it; equal neighbours fail
    // too.
    for (int i = 1; i < info.TargetCount(); ++i)
      EXPECT_GT(info._achieveValue[static_cast<std::size_t>(i)],
                info._achieveValue[static_cast<std::size_t>(i - 1)])
          << id;
    for (int reward : info._rewardValue) EXPECT_GT(reward, 0) << id;
    EXPECT_FALSE(info.Name().empty()) << id;
  }
  // Casts the enum values 1 to 15. A type added beyond 15 goes unchecked until this bound is
  // raised.
  for (int t = 1; t <= 15; ++t) {
    const auto type = static_cast<ACHIEVETYPE>(t);
    if (type == ACHIEVETYPE::TOTAL_RUBY || type == ACHIEVETYPE::TOTAL_DAMAGE) continue;  // nothing counts them
    EXPECT_TRUE(types.contains(type)) << ToString(type);
  }
}

// --- steps and claiming ------------------------------------------------------------------------

TEST_F(AchieveTest, ClaimingMovesThroughTheStepsAtOnce) {
  AchieveInfoManager& achievements = Achievements();
  Play()._breakCount = 150;
  // A full second is needed before the counters are read. The value then stays in the achievement,
  // so the claims below need no further Process.
  achievements.Process(1.f);
  AchieveInfo& a = Achieve(0);
  EXPECT_EQ(a._achieveValueCur, 150.0);
  EXPECT_TRUE(a.IsClaimable());
  EXPECT_EQ(a.RewardValue(), 5);

  ASSERT_TRUE(achievements.Claim(0));
  EXPECT_EQ(User().Crystal(), 5.0);
  EXPECT_EQ(a.Level(), 1);
  EXPECT_TRUE(a.IsClaimable());  // step II (100) is reached already
  // One counter value can pay several steps, but each Claim pays just one: 150 passes 10 and 100,
  // giving 5 + 10 = 15 rubies, and then falls short of 1000.
  ASSERT_TRUE(achievements.Claim(0));
  EXPECT_EQ(User().Crystal(), 15.0);
  EXPECT_EQ(a.AchieveValue(), 1000.0);
  EXPECT_DOUBLE_EQ(a._achieveValueCur / a.AchieveValue(), 0.15);
  EXPECT_FALSE(achievements.Claim(0));
  EXPECT_EQ(User().Crystal(), 15.0);
  // The click sounds for each of the three attempts, the refused one included, while the upgrade
  // sound belongs to the two that paid.
  EXPECT_EQ(CountSounds(SOUND_ID::SFX_BTNCLICK), 3);
  EXPECT_EQ(CountSounds(SOUND_ID::SFX_UPGRADE), 2);
}

TEST_F(AchieveTest, TheLastStepStaysAtItsTargetAndPaysNoMore) {
  AchieveInfoManager& achievements = Achievements();
  Play()._touchCount = 10000;
  achievements.Process(1.f);
  ASSERT_TRUE(achievements.Claim(1));
  ASSERT_TRUE(achievements.Claim(1));
  EXPECT_EQ(User().Gold(), 1100.0);
  AchieveInfo& a = Achieve(1);
  EXPECT_TRUE(a.IsLevelMax());
  // Two claims bring the level to 2, past the last index 1. Target and reward stay at index 1
  // instead of reading beyond their lists.
  EXPECT_EQ(a.AchieveValue(), 500.0);
  EXPECT_EQ(a.RewardValue(), 1000);
  // Capturing starts just before the call so that the message is known to come from IsComplete,
  // which reports a finished achievement as not complete and thereby blocks another payment.
  engine::LogCapture log;
  EXPECT_FALSE(a.IsComplete());
  EXPECT_TRUE(log.Contains("Level Max : 2"));
  EXPECT_FALSE(achievements.Claim(1));
  EXPECT_EQ(User().Gold(), 1100.0);
  EXPECT_EQ(a.StepNumeral(), "II");  // stays at the last step's numeral
  // The counter is far past the target: 10000 / 500 would be 20, but the bar stops at full.
  EXPECT_EQ(a.ProgressRate(), 1.0);
}

TEST_F(AchieveTest, StepNumeralsAndTheProgressBar) {
  const char* numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
  // Levels count from 0 and numerals from I. There are numerals for ten steps; a level outside 0
  // to 9 gives an empty string.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(AchieveInfo::StepNumeral(i), numerals[i]);
  EXPECT_EQ(AchieveInfo::StepNumeral(10), "");
  EXPECT_EQ(AchieveInfo::StepNumeral(-1), "");
  AchieveInfo info;
  // The first target is 0, which cannot be divided by, so the rate is expected to be full. At
  // level 1 the second target applies: 50 / 200 = 0.25.
  info._achieveValue = {0, 200};
  info._rewardValue = {1, 1};
  EXPECT_EQ(info.ProgressRate(), 1.0);  // a target of 0
  info._level = 1;
  info._achieveValueCur = 50;
  EXPECT_EQ(info.ProgressRate(), 0.25);
  EXPECT_EQ(info.StepNumeral(), "II");
}

TEST_F(AchieveTest, ARewardIsOnDiskWithItsStep) {
  AchieveInfoManager& achievements = Achievements();
  Play()._touchCount = 60;
  achievements.Process(1.f);
  ASSERT_TRUE(achievements.Claim(1));
  // Gold and level have to be stored by the claim itself. With only the gold saved, a restart
  // would offer the same step again; with only the level saved, the reward would be lost.
  EXPECT_FALSE(User().IsSaveGoldPending());
  EXPECT_EQ(engine::SaveStore::LoadInt("lv_1", -1, achievements.Header().Settings()), 1);
}

TEST_F(AchieveTest, AStepWithoutRewardIsClaimedWithoutPayment) {
  AchieveInfoManager& achievements = Achievements();
  Play()._bossKillCount = 1;
  achievements.Process(1.f);
  // A reward type of NONE still counts as a successful claim: the level rises and, with a single
  // step, the achievement is finished.
  ASSERT_TRUE(achievements.Claim(3));
  EXPECT_EQ(User().Gold(), 0.0);
  EXPECT_EQ(User().Crystal(), 0.0);
  EXPECT_TRUE(Achieve(3).IsLevelMax());
}

TEST_F(AchieveTest, CountersAreReadOnceASecond) {
  AchieveInfoManager& achievements = Achievements();
  Play()._breakCount = 20;
  // 0.6 seconds is too short for a reading; another 0.4 completes the second, and the elapsed time
  // starts again from zero.
  achievements.Process(0.6f);
  EXPECT_EQ(Achieve(0)._achieveValueCur, 0.0);
  achievements.Process(0.4f);
  EXPECT_EQ(Achieve(0)._achieveValueCur, 20.0);
  EXPECT_EQ(achievements.CheckTime(), 0.f);
}

TEST_F(AchieveTest, RubiesEverEarnedAndDamageNeverCount) {
  AchieveInfoManager& achievements = Achievements("0\t\t\tTOTAL_RUBY\t1 2\tRUBY\t1,1\n"
                                                  "1\t\t\tTOTAL_DAMAGE\t1 2\tRUBY\t1,1\n");
  // Both values lie far above the targets of 1 and 2, so a type that read its counter would become
  // claimable at once.
  Play()._alltimeCrystal = 100;
  Play()._totalDamage = 1e9;
  achievements.Process(1.f);
  EXPECT_FALSE(Achieve(0).IsClaimable());
  EXPECT_FALSE(Achieve(1).IsClaimable());
  EXPECT_EQ(achievements.ClaimableCount(), 0);
}

struct CounterCase {
  const char* name;
  ACHIEVETYPE type;
  // A plain function pointer, so the lambdas in the cases must not capture anything.
  void (*set)(PlayData&);
  double value;
};

class AchieveCounterTest : public AchieveTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(AchieveCounterTest, EachTypeReadsItsCounter) {
  User();
  GetParam().set(Play());
  // CounterValue is static and needs only the type, so no table is loaded for these cases.
  EXPECT_EQ(AchieveInfo::CounterValue(GetParam().type), GetParam().value);
}

// Most cases set one field and expect it back. LEVEL_UP sets nothing and expects 1, the level of a
// new player. TOTAL_RUBY sets a field and still expects 0, and NONE has no counter.
INSTANTIATE_TEST_SUITE_P(
    Types, AchieveCounterTest,
    ::testing::Values(
        CounterCase{"Crush", ACHIEVETYPE::CRUSH_COUNT, [](PlayData& p) { p._breakCount = 3; }, 3},
        CounterCase{"GemBox", ACHIEVETYPE::GEMBOX_COUNT, [](PlayData& p) { p._gemboxCount = 4; }, 4},
        CounterCase{"Gold", ACHIEVETYPE::TOTAL_GOLD, [](PlayData& p) { p._alltimeGold = 5e20; }, 5e20},
        CounterCase{"Rebirth", ACHIEVETYPE::REBIRTH_COUNT, [](PlayData& p) { p._rebirthCount = 2; }, 2},
        CounterCase{"Mission", ACHIEVETYPE::MISSION_NUM, [](PlayData& p) { p._missionNum = 77; }, 77},
        CounterCase{"Ads", ACHIEVETYPE::ADCLICK_COUNT, [](PlayData& p) { p._clickAD = 6; }, 6},
        CounterCase{"Touch", ACHIEVETYPE::TOUCH_COUNT, [](PlayData& p) { p._touchCount = 1234; }, 1234},
        CounterCase{"Boss", ACHIEVETYPE::BOSSKILL_COUNT, [](PlayData& p) { p._bossKillCount = 8; }, 8},
        CounterCase{"MercDps", ACHIEVETYPE::MERC_DPS, [](PlayData& p) { p._totalMercDPS = 1e9; }, 1e9},
        CounterCase{"MercLevel", ACHIEVETYPE::MERC_LEVEL, [](PlayData& p) { p._totalMercLevel = 90; }, 90},
        CounterCase{"MercCount", ACHIEVETYPE::MERC_COUNT, [](PlayData& p) { p._totalMercCount = 11; }, 11},
        CounterCase{"Critical", ACHIEVETYPE::CRITICAL_COUNT, [](PlayData& p) { p._criHitCount = 13; }, 13},
        CounterCase{"Level", ACHIEVETYPE::LEVEL_UP, [](PlayData&) {}, 1},
        CounterCase{"Ruby", ACHIEVETYPE::TOTAL_RUBY, [](PlayData& p) { p._alltimeCrystal = 9; }, 0},
        CounterCase{"None", ACHIEVETYPE::NONE, [](PlayData&) {}, 0}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

// --- saved levels ------------------------------------------------------------------------------

TEST_F(AchieveTest, LevelsOfAnOlderSaveMoveIntoTheFile) {
  // The old keys must exist before the registry loads, since they are consulted only while its own
  // file has no levels.
  SaveManager::Instance().SetInt("ac_level_0", 2);
  SaveManager::Instance().SetInt("ac_level_1", 1);
  AchieveInfoManager& achievements = Achievements();
  EXPECT_EQ(Achieve(0).Level(), 2);
  EXPECT_EQ(Achieve(1).Level(), 1);
  EXPECT_EQ(Achieve(3).Level(), 0);
  // Ids 2 and 3 had no old key and are marked as well, so that SaveAll writes a complete file. The
  // default of -1 below tells a stored 0 from a missing key.
  for (int id : {0, 1, 2, 3}) EXPECT_TRUE(Achieve(id).IsDirty()) << id;
  achievements.SaveAll();
  const engine::SaveSettings& file = achievements.Header().Settings();
  EXPECT_EQ(engine::SaveStore::LoadInt("lv_0", -1, file), 2);
  EXPECT_EQ(engine::SaveStore::LoadInt("lv_1", -1, file), 1);
  EXPECT_EQ(engine::SaveStore::LoadInt("lv_3", -1, file), 0);

  // From now on the file is read, not the old keys.
  SaveManager::Instance().SetInt("ac_level_0", 0);
  // A second registry stands for the next start. It takes level 2 from the file although the old
  // key now says 0, and has nothing new to write.
  Achievements();
  EXPECT_EQ(Achieve(0).Level(), 2);
  EXPECT_FALSE(Achieve(0).IsDirty());
}

TEST_F(AchieveTest, OnlyUnfinishedAchievementsAreWatched) {
  AchieveInfoManager& achievements = Achievements();
  // Achievement 3 has a single step, so level 1 finishes it. Assigning the field does not mark it
  // as changed, hence the flag on the next line.
  Achieve(3)._level = 1;
  Achieve(3)._isDirty = true;
  achievements.SaveAll();
  AchieveInfoManager& again = Achievements();
  // The watch list is expected to leave out finished achievements at load: four rows less one.
  EXPECT_EQ(again.CheckList().size(), 3u);
  for (const AchieveInfo* info : again.CheckList()) EXPECT_NE(info->ID(), 3);
}

TEST_F(AchieveTest, ResetWritesEveryLevelBackToZero) {
  AchieveInfoManager& achievements = Achievements();
  Achieve(0)._level = 2;
  Achieve(1)._level = 1;
  // No SaveAll follows: Reset has to store the zeros itself and put all four achievements back on
  // the watch list.
  achievements.Reset();
  EXPECT_EQ(engine::SaveStore::LoadInt("lv_0", -1, achievements.Header().Settings()), 0);
  EXPECT_EQ(engine::SaveStore::LoadInt("lv_1", -1, achievements.Header().Settings()), 0);
  EXPECT_EQ(achievements.CheckList().size(), 4u);
}

// --- cloud record ----------------------------------------------------------------------------

TEST_F(AchieveTest, CloudRecordRoundTripsTheLevels) {
  AchieveInfoManager& achievements = Achievements();
  Achieve(0)._level = 2;
  Achieve(1)._level = 1;
  const std::string text = achievements.SaveToString();
  const auto record = AchieveToCloud::StringToObject(text);
  ASSERT_TRUE(record.has_value());
  // Entries are pairs of id and level. Levels of 0 are included, so a record can also express that
  // nothing was claimed.
  EXPECT_EQ(record->_listInfo, (std::vector<DataLevel>{{0, 2}, {1, 1}, {2, 0}, {3, 0}}));

  // Levels are zeroed and stored first, so the 2 seen after the import can come only from the
  // text. The import must leave the achievement marked as changed, or the next save could skip it.
  Achieve(0)._level = 0;
  Achieve(1)._level = 0;
  achievements.SaveAll();
  engine::LogCapture log;
  ASSERT_TRUE(achievements.LoadFromString(text));
  EXPECT_EQ(Achieve(0).Level(), 2);
  EXPECT_TRUE(Achieve(0).IsDirty());
  EXPECT_TRUE(log.Contains("info : 0, 2"));
}

TEST_F(AchieveTest, CloudEntriesOfUnknownIdsAndBadTextAreIgnored) {
  AchieveInfoManager& achievements = Achievements();
  // Id 42 is not in the table. Its entry is skipped without creating an achievement, and the
  // import still succeeds for id 3.
  const std::string text = AchieveToCloud::ObjectToString(AchieveToCloud({{3, 1}, {42, 5}}));
  ASSERT_TRUE(achievements.LoadFromString(text));
  EXPECT_EQ(Achieve(3).Level(), 1);
  EXPECT_EQ(achievements.Get(42), nullptr);
  // Text that cannot be parsed makes the import return false and leaves the levels as they were.
  EXPECT_FALSE(achievements.LoadFromString("<nope"));
  EXPECT_EQ(Achieve(3).Level(), 1);
}

TEST_F(AchieveTest, CompleteTellsItsListeners) {
  AchieveInfoManager& achievements = Achievements();
  struct Listener {
    // Starts at -1, which is no id in the table, so an unheard event cannot pass for one.
    int heard = -1;
    void OnComplete(AchieveInfo& i_info) { heard = i_info.ID(); }
  } listener;
  // The method is bound at compile time and the object is passed by pointer, so the listener has
  // to be alive when Complete runs.
  achievements._delComplete.Add<&Listener::OnComplete>(&listener);
  achievements.Complete(Achieve(1));
  EXPECT_EQ(listener.heard, 1);
}

}  // namespace
}  // namespace rb
