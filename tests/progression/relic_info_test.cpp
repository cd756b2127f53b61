/*
 * Checks relics from their table row to their effect and their description. The registry reads and
 * validates the rows; a relic then carries a count and a collected flag, which it saves in the
 * preferences on its own. Effects and texts both scale the buff's value with that count, and the
 * tests build such relics directly through Relic() instead of a table. Mercenary buffs also need a
 * MercManager or the mercenary table in the world, which those tests set up first.
 */
#include "progression/relic_info.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "progression/char_core.hpp"
#include "data/game_config.hpp"
#include "engine/localization.hpp"
#include "player/save_manager.hpp"
#include "progression/merc.hpp"
#include "progression/relic_info_manager.hpp"
#include "progression_fixture.hpp"

namespace rb {
namespace {

// The rows in the tests are written in this column order, with twelve cells each.
const std::string kHeader =
    "_id,[int]\t_name\t_iconPath\t_gradeStr\t_isActiveStr\t_randNum,[int]\t_level,[int]\t_levelMax,[int]\t"
    "_exp,[int]\t_typeStr_0\t_idStr_0\t_valueStr_0\n";

class RelicInfoTest : public rbtest::ProgressionTest {
 protected:
  // The registry on the shared node, its rows from a table text.
  RelicInfoManager& Relics(const std::string& i_rows) {
    auto* registry = world().CreateNode("InfoManager")->AddComponent<RelicInfoManager>();
    // Adding the component has already loaded the shipped table; this call replaces those rows
    // with the ones from the test.
    registry->Load(WriteText("RelicInfo.tsv", kHeader + i_rows).string(), false);
    registry->LoadData();
    return *registry;
  }

  // Builds a relic with one buff and leaves the preferences alone, so the count and the flag are
  // exactly the ones given.
  static RelicInfo Relic(RelicInfo::TYPE i_type, double i_value, int i_count, bool i_collected = true,
                         int i_target = 0) {
    RelicInfo info;
    info._id = 7;
    info._listBuf.push_back({i_type, i_target, i_value});
    info._count = i_count;
    info._isCollected = i_collected;
    return info;
  }
};

// --- table ---------------------------------------------------------------------------------

TEST_F(RelicInfoTest, RowsConvertTheirTextColumns) {
  RelicInfoManager& relics = Relics(
      "3\tStone\tImage/Relic/R3\tEPIC\tFalse\t4\t2\t15\t9\tMERCUP_RATE\t12\t2.5\n"
      "4\tPlain\t\t\t\t\t\t\t\t\t\t\n");
  const RelicInfo* a = relics.Get(3);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->_name, "Stone");
  EXPECT_EQ(a->_iconPath, "Image/Relic/R3");
  EXPECT_EQ(a->_grade, RelicInfo::GRADE::EPIC);
  EXPECT_FALSE(a->_isActive);
  EXPECT_EQ(a->_levelMax, 15);
  ASSERT_EQ(a->_listBuf.size(), 1u);
  EXPECT_EQ(a->_listBuf[0]._type, RelicInfo::TYPE::MERCUP_RATE);
  EXPECT_EQ(a->_listBuf[0]._idTarget, 12);
  EXPECT_EQ(a->_listBuf[0]._value, 2.5);

  // Empty cells keep the defaults; an empty highest count is 20, not 0.
  const RelicInfo* b = relics.Get(4);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->_grade, RelicInfo::GRADE::NORMAL);
  EXPECT_TRUE(b->_isActive);
  EXPECT_EQ(b->_levelMax, 20);
  // An empty buff type still makes an entry, so a row from the table has one buff of type NONE
  // rather than an empty list.
  ASSERT_EQ(b->_listBuf.size(), 1u);
  EXPECT_EQ(b->_listBuf[0]._type, RelicInfo::TYPE::NONE);
}

TEST_F(RelicInfoTest, NameComesFromItsTermWhenThereIsOne) {
  engine::Localization::LoadFromText("Key\tEnglish\tKorean\nRelic/RELICNAME_3\tLucky Coin\t행운의 동전\n");
  engine::Localization::SetLanguage("ko");
  RelicInfoManager& relics = Relics("3\tStone\t\tNORMAL\tTrue\t1\t0\t20\t0\tADDPOW\t0\t1\n"
                                    "4\tPlain\t\tNORMAL\tTrue\t1\t0\t20\t0\tADDPOW\t0\t1\n");
  EXPECT_EQ(relics.Get(3)->Name(), "행운의 동전");
  // Relic 4 has no term, so its name falls back to the table's _name.
  EXPECT_EQ(relics.Get(4)->Name(), "Plain");
}

struct BadRowCase {
  const char* name;
  // A whole table line with its line end, placed between two good rows.
  std::string row;
  // Text that the logged error must contain: the offending cell, its column or the rule it breaks.
  const char* reason;
};

// RelicInfoTest is already a test fixture, so just the parameter interface is added; TestWithParam
// would bring in a second test base class.
class RelicBadRowTest : public RelicInfoTest, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(RelicBadRowTest, StopsTheLoadKeepingTheRowsBefore) {
  engine::LogCapture log;
  RelicInfoManager& relics =
      Relics("0\tFirst\t\tNORMAL\tTrue\t1\t0\t20\t0\tADDPOW\t0\t1\n" + GetParam().row +
             "9\tAfter\t\tNORMAL\tTrue\t1\t0\t20\t0\tADDPOW\t0\t1\n");
  EXPECT_EQ(relics.Count(), 1);
  EXPECT_NE(relics.Get(0), nullptr);
  // Row 9 is valid and still missing, which shows that the load ends at the bad row.
  EXPECT_EQ(relics.Get(9), nullptr);
  ASSERT_EQ(log.Count(engine::LogType::ERROR), 1u);
  // The line number is one higher than the row number because the header takes the first line.
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "RelicInfo.tsv\" row 2 (line 3)"));
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, GetParam().reason));
}

// Names are compared exactly, so "epic" is refused although EPIC is a grade, and "Yes" is no
// boolean. Numbers must fill their cell, which rules out "1.5x". A highest count of 0 is an error,
// while an empty cell means 20.
INSTANTIATE_TEST_SUITE_P(
    Rows, RelicBadRowTest,
    ::testing::Values(BadRowCase{"UnknownGrade", "1\tX\t\tGOLDEN\tTrue\t1\t0\t20\t0\tADDPOW\t0\t1\n", "GOLDEN"},
                      BadRowCase{"GradeInLowerCase", "1\tX\t\tepic\tTrue\t1\t0\t20\t0\tADDPOW\t0\t1\n", "epic"},
                      BadRowCase{"UnknownBuff", "1\tX\t\tRARE\tTrue\t1\t0\t20\t0\tADDPOWER\t0\t1\n", "ADDPOWER"},
                      BadRowCase{"ActiveIsNoBoolean", "1\tX\t\tRARE\tYes\t1\t0\t20\t0\tADDPOW\t0\t1\n", "Yes"},
                      BadRowCase{"TargetIsNoInteger", "1\tX\t\tRARE\tTrue\t1\t0\t20\t0\tMERCUP_RATE\tcat\t1\n",
                                 "_idStr_0"},
                      BadRowCase{"ValueIsNoNumber", "1\tX\t\tRARE\tTrue\t1\t0\t20\t0\tADDPOW\t0\t1.5x\n",
                                 "_valueStr_0"},
                      BadRowCase{"HighestCountZero", "1\tX\t\tRARE\tTrue\t1\t0\t0\t0\tADDPOW\t0\t1\n", "_levelMax"},
                      BadRowCase{"SecondRowWithId0", "0\tAgain\t\tRARE\tTrue\t1\t0\t20\t0\tADDPOW\t0\t1\n",
                                 "a second row with id 0"}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(RelicInfoTest, MissingTableLeavesAnEmptyRegistryAndOneError) {
  engine::LogCapture log;
  auto* registry = world().CreateNode("InfoManager")->AddComponent<RelicInfoManager>();
  // The rows of the shipped table go as well, so a failed load leaves nothing behind.
  EXPECT_FALSE(registry->Load((dataDir() / "nothing.tsv").string(), false));
  EXPECT_EQ(registry->Count(), 0);
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(log.Contains("nothing.tsv"));
}

TEST_F(RelicInfoTest, ShippedTableLoadsWithoutComplaint) {
  // The capture has to start before the component is added, because the shipped table is loaded at
  // that point.
  engine::LogCapture log;
  auto* registry = world().CreateNode("InfoManager")->AddComponent<RelicInfoManager>();
  EXPECT_EQ(log.Count(engine::LogType::ERROR) + log.Count(engine::LogType::WARNING), 0u);
  EXPECT_GE(registry->Count(), 30);
  bool grades[6] = {};
  for (const auto& [id, info] : registry->GetDictionary()) {
    // Marks the grades by their numeric value, 0 to 5, to show below that each one occurs in the
    // table.
    grades[static_cast<int>(info._grade)] = true;
    ASSERT_EQ(info._listBuf.size(), 1u) << id;
    EXPECT_NE(info._listBuf[0]._type, RelicInfo::TYPE::NONE) << id;
    EXPECT_GT(info._listBuf[0]._value, 0.0) << id;
    EXPECT_FALSE(info._iconPath.empty()) << id;
  }
  for (bool seen : grades) EXPECT_TRUE(seen);
}

// --- count and saved state ---------------------------------------------------------------

TEST_F(RelicInfoTest, AddCountCollectsAndStopsAtTheHighestCount) {
  RelicInfo info;
  info._levelMax = 20;
  EXPECT_EQ(info.AddCount(), 1);
  EXPECT_TRUE(info.IsCollected());
  info._count = 20;
  // At the highest count a further relic is accepted but changes nothing, and the return value is
  // the unchanged count.
  EXPECT_EQ(info.AddCount(), 20);
  EXPECT_TRUE(info.IsCollected());
}

TEST_F(RelicInfoTest, CountAndFlagRoundTripThroughThePreferences) {
  RelicInfo info;
  info._id = 5;
  info._count = 3;
  info._isCollected = true;
  info.SaveData();
  EXPECT_EQ(SaveManager::Instance().GetInt("rc_cnt_5", -1), 3);
  EXPECT_TRUE(SaveManager::Instance().GetBool("rc_col_5", false));

  // Writes the flag alone, so the count of 3 saved before is what the next load finds.
  info.SaveCollected(false);
  info._count = 9;  // not written by SaveCollected
  RelicInfo loaded;
  loaded._id = 5;
  loaded.LoadData();
  EXPECT_EQ(loaded.Count(), 3);
  EXPECT_FALSE(loaded.IsCollected());

  RelicInfo fresh;
  fresh._id = 6;
  fresh._count = 4;
  fresh._isCollected = true;
  // Nothing is saved for id 6. Loading then sets the fields to 0 and false; the values they held
  // before do not survive.
  fresh.LoadData();
  EXPECT_EQ(fresh.Count(), 0);
  EXPECT_FALSE(fresh.IsCollected());
}

TEST_F(RelicInfoTest, GradeColoursComeFromTheConfiguration) {
  const GameConfig& config = GameConfig::Instance();
  EXPECT_EQ(RelicInfo::GetGradeColor(RelicInfo::GRADE::LEGEND), config._gradeColorLegend);
  EXPECT_EQ(RelicInfo::GetGradeColor(RelicInfo::GRADE::MAGIC), config._gradeColorMagic);
  // A value outside the enumeration gets the colour of the normal grade.
  EXPECT_EQ(RelicInfo::GetGradeColor(static_cast<RelicInfo::GRADE>(9)), config._gradeColorNormal);
  RelicInfo info;
  info._grade = RelicInfo::GRADE::RARE;
  EXPECT_EQ(info.GetGradeColor(), config._gradeColorRare);
}

// --- effects -------------------------------------------------------------------------------

struct EffectCase {
  const char* name;
  RelicInfo::TYPE type;
  double value;
  // How many of the relic are held; the value is multiplied by it.
  int count;
  double power;
  float atkSpeed;
  float criRate;
  // The gold and experience rates expected after the effect, both starting from 1.
  float goldRate;
  float expRate;
};

class RelicEffectTest : public RelicInfoTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(RelicEffectTest, BuffScalesWithTheCount) {
  const EffectCase& c = GetParam();
  CharCore core;
  core._addStat.Reset();
  float gold = 1.f;
  float exp = 1.f;
  // The rates are passed as pointers and changed in place. No case in this table targets a
  // mercenary, so the manager may be null.
  Relic(c.type, c.value, c.count).SetEffect(core, {&gold, &exp, nullptr});
  EXPECT_DOUBLE_EQ(core._addStat._power, c.power);
  EXPECT_FLOAT_EQ(core._addStat._atkSpeed, c.atkSpeed);
  EXPECT_FLOAT_EQ(core._addStat._criRate, c.criRate);
  EXPECT_FLOAT_EQ(gold, c.goldRate);
  EXPECT_FLOAT_EQ(exp, c.expRate);
}

// ADDPOW adds value x count as it is: 3 x 2 = 6. The rates and the attack speed read the value as
// a percentage, so GOLDRATE 10 with a count of 3 raises the gold rate from 1 to 1.3, and
// ADDATKSPEED 5 with a count of 4 adds 0.2. The last three types leave these stats and rates as
// they were.
INSTANTIATE_TEST_SUITE_P(
    Types, RelicEffectTest,
    ::testing::Values(EffectCase{"AddPow", RelicInfo::TYPE::ADDPOW, 3, 2, 6, 0, 0, 1, 1},
                      EffectCase{"GoldRate", RelicInfo::TYPE::GOLDRATE, 10, 3, 0, 0, 0, 1.3f, 1},
                      EffectCase{"ExpRate", RelicInfo::TYPE::EXPRATE, 5, 4, 0, 0, 0, 1, 1.2f},
                      EffectCase{"CriRate", RelicInfo::TYPE::CRIRATE, 50, 2, 0, 0, 1.f, 1, 1},
                      EffectCase{"AtkSpeed", RelicInfo::TYPE::ADDATKSPEED, 5, 4, 0, 0.2f, 0, 1, 1},
                      EffectCase{"CountZero", RelicInfo::TYPE::ADDPOW, 3, 0, 0, 0, 0, 1, 1},
                      EffectCase{"AddExpDoesNothing", RelicInfo::TYPE::ADDEXP, 5, 3, 0, 0, 0, 1, 1},
                      EffectCase{"SkillUpDoesNothing", RelicInfo::TYPE::SKILLUP_RATE, 5, 3, 0, 0, 0, 1, 1},
                      EffectCase{"DoubleStrikeDoesNothing", RelicInfo::TYPE::DOUBLE_STRIKE, 5, 3, 0, 0, 0, 1, 1}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(RelicInfoTest, NotCollectedAppliesNothing) {
  CharCore core;
  core._addStat.Reset();
  float gold = 1.f;
  // The flag decides, not the count: five relics that are not collected still give nothing.
  Relic(RelicInfo::TYPE::ADDPOW, 3, 5, false).SetEffect(core, {&gold, nullptr, nullptr});
  Relic(RelicInfo::TYPE::GOLDRATE, 3, 5, false).SetEffect(core, {&gold, nullptr, nullptr});
  EXPECT_EQ(core._addStat._power, 0.0);
  EXPECT_EQ(gold, 1.f);
}

TEST_F(RelicInfoTest, MercenaryBuffRaisesOnlyItsMercenary) {
  MercTable(SmallMercTable());
  MercManager* mercs = world().CreateNode("MercManager")->AddComponent<MercManager>();
  mercs->CreateAll();
  CharCore core;
  const RelicEffectTargets targets{nullptr, nullptr, mercs};
  // 50 % x 2 adds 100 %, so the rate of mercenary 1 goes from 1 to 2.
  Relic(RelicInfo::TYPE::MERCUP_RATE, 50, 2, true, 1).SetEffect(core, targets);
  EXPECT_DOUBLE_EQ(mercs->Get(1)->_relicRate, 2.0);
  EXPECT_DOUBLE_EQ(mercs->Get(0)->_relicRate, 1.0);
  // A mercenary that does not exist is no error.
  Relic(RelicInfo::TYPE::MERCUP_RATE, 50, 2, true, 99).SetEffect(core, targets);
}

// --- descriptions ---------------------------------------------------------------------------

struct TextCase {
  const char* name;
  RelicInfo::TYPE type;
  double value;
  int count;
  const char* text;
};

// The shipped terms: the Korean texts are the game's own, the English ones their translation.
void UseShippedTerms(const char* i_language) {
  // The fixture has loaded a few short terms of its own, which do not include the relic texts, so
  // the shipped ones are loaded here.
  engine::Localization::Load();
  engine::Localization::SetLanguage(i_language);
}

bool HasHangul(const std::string& i_text) {
  // Hangul syllables are U+AC00..U+D7A3: lead bytes 0xEA..0xED in UTF-8.
  return std::any_of(i_text.begin(), i_text.end(), [](char i_c) {
    // char may be signed, and bytes from 0x80 up would then be negative and fail the comparison
    // below.
    const auto b = static_cast<unsigned char>(i_c);
    // The lead bytes also cover a few neighbouring ranges outside Hangul, so the check is slightly
    // stricter than its name.
    return b >= 0xEA && b <= 0xED;
  });
}

class RelicTextTest : public RelicInfoTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(RelicTextTest, DescribesTheBuffAtItsCount) {
  const TextCase& c = GetParam();
  UseShippedTerms("ko");
  EXPECT_EQ(Relic(c.type, c.value, c.count).GetInfoText(), c.text);
}

TEST_P(RelicTextTest, EnglishDescriptionHasNoHangulAndKeepsTheValue) {
  const TextCase& c = GetParam();
  UseShippedTerms("en");
  const std::string text = Relic(c.type, c.value, c.count).GetInfoText();
  EXPECT_FALSE(HasHangul(text)) << text;
  // Both languages must agree on whether there is a text at all; the NONE case is empty in both.
  EXPECT_EQ(text.empty(), std::string(c.text).empty()) << text;
  const std::string korean(c.text);
  // Cuts out the colour code and the number behind it, for example "#7fff7f>7.5", and expects the
  // same piece in the English text. Descriptions without a coloured number skip this check.
  const std::size_t open = korean.find("#7fff7f>");
  if (open != std::string::npos) {
    const std::string value = korean.substr(open, korean.find('<', open) - open);
    EXPECT_NE(text.find(value), std::string::npos) << text;
  }
}

// The number shown is value x count without rounding noise: 0.1 x 3 prints as 0.3. Attack speed is
// shown as the amount it adds, 5 x 4 / 100 = 0.2, and very large values switch to the form 2E+20.
INSTANTIATE_TEST_SUITE_P(
    Types, RelicTextTest,
    ::testing::Values(
        TextCase{"AddPow", RelicInfo::TYPE::ADDPOW, 2.5, 3, "공격력이 <size=26><color=#7fff7f>7.5</color></size> 증가한다\n"},
        TextCase{"GoldRate", RelicInfo::TYPE::GOLDRATE, 2, 20,
                 "골드 획득이 <size=26><color=#7fff7f>40</color></size> % 증가한다\n"},
        TextCase{"ExpRate", RelicInfo::TYPE::EXPRATE, 0.1, 3,
                 "경험치 획득량이 <size=26><color=#7fff7f>0.3</color></size> % 증가한다\n"},
        TextCase{"CriRate", RelicInfo::TYPE::CRIRATE, 10, 1,
                 "치명타 확률이 <size=26><color=#7fff7f>10</color></size> % 증가한다\n"},
        TextCase{"AddExp", RelicInfo::TYPE::ADDEXP, 4, 2,
                 "경험치 획득량이 <size=26><color=#7fff7f>8</color></size> 증가한다\n"},
        TextCase{"AtkSpeed", RelicInfo::TYPE::ADDATKSPEED, 5, 4,
                 "공격 속도가 <size=26><color=#7fff7f>0.2</color></size> 증가한다\n"},
        TextCase{"DoubleStrike", RelicInfo::TYPE::DOUBLE_STRIKE, 1, 1, "일정 확률로 적을 두번 공격한다."},
        TextCase{"None", RelicInfo::TYPE::NONE, 1, 1, ""},
        TextCase{"HugeValue", RelicInfo::TYPE::ADDPOW, 1e20, 2,
                 "공격력이 <size=26><color=#7fff7f>2E+20</color></size> 증가한다\n"}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(RelicInfoTest, MercenaryDescriptionNamesTheMercenary) {
  UseShippedTerms("ko");
  MercTable(SmallMercTable());
  world().CreateNode("MercManager")->AddComponent<MercManager>()->CreateAll();
  // The name is asked from the registry instead of being written out, so the test does not depend
  // on the wording of the shipped terms.
  const std::string name = MercInfoManager::Instance()->Get(1)->Name();
  EXPECT_EQ(Relic(RelicInfo::TYPE::MERCUP_RATE, 5, 3, true, 1).GetInfoText(),
            "<size=26><color=#ffff1f>[" + name +
                "]</color></size> 용병이 <size=26><color=#7fff7f>15</color></size> % 강해진다\n");
  // An unknown mercenary leaves the brackets empty, and the rest of the sentence stays intact.
  EXPECT_EQ(Relic(RelicInfo::TYPE::MERCUP_RATE, 5, 3, true, 77).GetInfoText(),
            "<size=26><color=#ffff1f>[]</color></size> 용병이 <size=26><color=#7fff7f>15</color></size> % 강해진다\n");
}

TEST_F(RelicInfoTest, RelicWithoutBuffDescribesNothing) {
  RelicInfo info;
  // The buff list is empty here, so the description must not reach for a first entry.
  EXPECT_EQ(info.GetInfoText(), "");
}

// --- names of the enumerations --------------------------------------------------------------

TEST_F(RelicInfoTest, EnumerationNamesRoundTrip) {
  for (int i = 0; i <= 5; ++i) {
    const auto grade = static_cast<RelicInfo::GRADE>(i);
    // The loops go by numeric value, so a grade or type added at the end needs a higher bound here
    // to be covered.
    EXPECT_EQ(ParseRelicGrade(ToString(grade)), grade);
  }
  for (int i = 0; i <= 9; ++i) {
    const auto type = static_cast<RelicInfo::TYPE>(i);
    EXPECT_EQ(ParseRelicType(ToString(type)), type);
  }
  // Parsing is case-sensitive and reports an unknown name as an empty optional, while ToString()
  // gives an empty text for an unknown value.
  EXPECT_FALSE(ParseRelicGrade("Legend").has_value());
  EXPECT_EQ(ToString(static_cast<RelicInfo::TYPE>(42)), "");
}

}  // namespace
}  // namespace rb
