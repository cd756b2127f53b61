/*
 * Runs skill records through the XML reader and writer and compares the results with the expected
 * fields, text and log lines. The Load helper passes text under the name test.xml, which error
 * messages then quote. Reading goes through the skills in document order and stops at the first
 * bad one, keeping those before it. Elements that are missing get defaults set by the reader, and
 * some of these differ from a fresh record. Localization terms can override names, so tests that
 * load terms clear them again.
 */
#include "data/skill_info_loader.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/xml_loader.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "support/world_fixture.hpp"

namespace rb {
namespace {

// Two skills: an active one with two levels and two columns, and an infinite one.
constexpr const char* kDocument = R"(<?xml version="1.0"?>
<skill>
	<skillinfo id="7">
		<skilltype>ACTIVE</skilltype>
		<revivetype>NONE</revivetype>
		<name>Fury</name>
		<info>Strikes on her own</info>
		<trigger>tap</trigger>
		<unit>%</unit>
		<unitrate>100</unitrate>
		<unitchange>n1</unitchange>
		<iconpath>Image/Skill/Fury</iconpath>
		<buyenable>true</buyenable>
		<revive>FALSE</revive>
		<cooltime>40.5</cooltime>
		<activetime>3.2</activetime>
		<cointype>CRYSTAL</cointype>
		<activelevel>10</activelevel>
		<levelinfinity>False</levelinfinity>
		<levelenchant>2</levelenchant>
		<maxlevel>2</maxlevel>
		<skilleffect>
			<count>2</count>
			<type0>10</type0>
			<type1>11</type1>
		</skilleffect>
		<skilllevel level="0">
			<price>100</price>
			<effect0>1</effect0>
			<effect1>0.25</effect1>
		</skilllevel>
		<skilllevel level="1">
			<price>1000</price>
			<effect0>2</effect0>
			<effect1>0.5</effect1>
		</skilllevel>
	</skillinfo>
	<skillinfo id="8">
		<skilltype>2</skilltype>
		<levelinfinity>True</levelinfinity>
		<levelvalueslope>0.5</levelvalueslope>
		<levelpriceexp>1.07</levelpriceexp>
		<levelpriceadd>25</levelpriceadd>
		<cointype>REVIVE</cointype>
		<revivetype>MERC</revivetype>
		<revive>True</revive>
	</skillinfo>
</skill>
)";

class SkillInfoLoaderTest : public rbtest::WorldFixture {
 protected:
  // Returns the dictionary even when loading fails, so that a test can inspect what was kept. Pass
  // false for i_expectComplete when the loader is meant to report failure. It uses EXPECT because
  // a gtest ASSERT needs a function that returns void.
  SkillInfoDictionary Load(std::string_view i_text, bool i_expectComplete = true) {
    SkillInfoDictionary dic;
    EXPECT_EQ(SkillInfoLoader::LoadSkillInfoText(i_text, "test.xml", dic), i_expectComplete);
    return dic;
  }
};

TEST_F(SkillInfoLoaderTest, ReadsEveryElementOfASkill) {
  SkillInfoDictionary dic = Load(kDocument);
  // An ASSERT, because the lookups below dereference the result of Get(), which is null for an
  // unknown id.
  ASSERT_EQ(dic.Count(), 2);

  const SkillInfo& fury = *dic.Get(7);
  EXPECT_EQ(fury._type, SKILLTYPE::ACTIVE);
  EXPECT_EQ(fury._name, "Fury");
  EXPECT_EQ(fury._info, "Strikes on her own");
  EXPECT_EQ(fury._trigger, "tap");
  EXPECT_EQ(fury._unit, "%");
  EXPECT_FLOAT_EQ(fury._unitRate, 100.f);
  EXPECT_EQ(fury._unitChange, "n1");
  EXPECT_EQ(fury._iconPath, "Image/Skill/Fury");
  EXPECT_TRUE(fury._isBuyEnable);
  // Booleans are read without regard to case: the document spells them true, FALSE, False and
  // True. Other words such as yes are errors, as the MalformedBool case shows.
  EXPECT_FALSE(fury._isRevive);
  EXPECT_FLOAT_EQ(fury._coolTime, 40.5f);
  EXPECT_FLOAT_EQ(fury._activeTime, 3.2f);
  EXPECT_EQ(fury._coinType, COINTYPE::CRYSTAL);
  EXPECT_EQ(fury._activeLevel, 10);
  // The file holds 2 here and the effect types 10 and 11 below; the reader turns these numbers
  // into enumeration members.
  EXPECT_EQ(fury._level._enchant, SKILLENCHANT::HIT);
  EXPECT_EQ(fury._level.MaxLevel(), 2);
  EXPECT_EQ(fury._level.GetType(0), SKILLEFFTYPE::BUF_AUTOATK);
  EXPECT_EQ(fury._level.GetType(1), SKILLEFFTYPE::BUF_ADD_DMGRATE);
  // Levels count from 0, so level 1 is the second skilllevel element with price 1000. The last
  // check reads column 1 of the same entry, its effect1 of 0.5.
  EXPECT_DOUBLE_EQ(fury.GetPrice(1), 1000.0);
  EXPECT_FLOAT_EQ(fury._level.GetLevel(1)->GetValue(1), 0.5f);
}

TEST_F(SkillInfoLoaderTest, MissingElementsTakeTheReadersDefaults) {
  // Only the id is given, so each value checked below is a default.
  SkillInfoDictionary dic = Load(R"(<skill><skillinfo id="3"/></skill>)");
  const SkillInfo& info = *dic.Get(3);
  EXPECT_EQ(info._type, SKILLTYPE::NONE);
  EXPECT_FLOAT_EQ(info._unitRate, 1.f);
  EXPECT_EQ(info._unitChange, "n0");
  EXPECT_FALSE(info._isBuyEnable);  // the record starts buyable, the file reader does not
  EXPECT_EQ(info._coinType, COINTYPE::GOLD);
  // Curve values missing from the file are 0, not the record's initial 1.
  EXPECT_EQ(info._level._valueSlope, 0.0);
  EXPECT_EQ(info._level._priceSlope, 0.0);
  EXPECT_EQ(info._level._priceExp, 0.0);
  EXPECT_EQ(info._level.EffectCount(), 0);
  EXPECT_EQ(info._level.MaxLevel(), 0);
}

TEST_F(SkillInfoLoaderTest, InfiniteSkillWithoutLevelsFollowsItsCurves) {
  SkillInfoDictionary dic = Load(kDocument);
  const SkillInfo& info = *dic.Get(8);
  // An enumeration element may hold a member's name or its number; here the text is 2.
  EXPECT_EQ(info._type, SKILLTYPE::ONATTACK);  // given by number
  EXPECT_EQ(info._reviveType, REVIVETYPE::MERC);
  EXPECT_TRUE(info._isRevive);
  // No levelpriceslope: the price is the offset alone.
  EXPECT_DOUBLE_EQ(info.GetPrice(0), 25.0);
  // The missing slope reads as 0, so the exponent has no influence: 0 * 1.07^30 + 25 = 25.
  EXPECT_DOUBLE_EQ(info.GetPrice(30), 25.0);
  // Slope 0.5 times level 4 plus an offset of 0 gives 2. The skill has no effect columns, but an
  // infinite skill computes its value without looking at them.
  EXPECT_DOUBLE_EQ(info._level.GetValue(4, 0), 2.0);
}

TEST_F(SkillInfoLoaderTest, EmptyEnumerationElementKeepsTheInitialValue) {
  SkillInfoDictionary dic =
      Load(R"(<skill><skillinfo id="1"><skilltype></skilltype><cointype> </cointype></skillinfo></skill>)");
  // Empty or blank text counts as not given. The name parsers reject an empty string, so the
  // reader has to skip such an element before parsing it.
  EXPECT_EQ(dic.Get(1)->_type, SKILLTYPE::NONE);
  EXPECT_EQ(dic.Get(1)->_coinType, COINTYPE::GOLD);
}

TEST_F(SkillInfoLoaderTest, LevelAttributeIsIgnoredOrderCounts) {
  SkillInfoDictionary dic = Load(R"(<skill><skillinfo id="1"><maxlevel>2</maxlevel>
      <skilllevel level="5"><price>10</price></skilllevel>
      <skilllevel level="0"><price>20</price></skilllevel>
      <skilllevel level="1"><price>30</price></skilllevel></skillinfo></skill>)");
  // Three levels are present but maxlevel is 2, so the third, with price 30, is dropped. The first
  // two fill levels 0 and 1 in document order, although their attributes say 5 and 0.
  EXPECT_EQ(dic.Get(1)->_level.MaxLevel(), 2);
  EXPECT_DOUBLE_EQ(dic.Get(1)->GetPrice(0), 10.0);
  EXPECT_DOUBLE_EQ(dic.Get(1)->GetPrice(1), 20.0);
}

TEST_F(SkillInfoLoaderTest, LocalizedNameWinsOverTheElement) {
  // The terms must be in place before Load, since the name is settled while the skill is read.
  // Only the name of skill 7 has a term, which leaves its description to the element.
  engine::Localization::LoadFromText("Key\tEnglish\tKorean\nSkill/SKILLNAME_7\tFury Fist\t분노의 주먹\n");
  engine::Localization::SetLanguage("en");
  SkillInfoDictionary dic = Load(kDocument);
  EXPECT_EQ(dic.Get(7)->_name, "Fury Fist");
  EXPECT_EQ(dic.Get(7)->_info, "Strikes on her own");  // no term: the element stays
  engine::Localization::Clear();
}

// One way for a skill to be wrong, together with a piece of the message it must produce.
struct BadSkillCase {
  // Becomes part of the generated test name, so it may hold only letters, digits and underscores
  // and must be unique.
  const char* label;
  const char* secondSkill;  // placed after a good skill with id 1
  const char* logFragment;
};

class SkillInfoLoaderFailureTest : public SkillInfoLoaderTest,
                                   public ::testing::WithParamInterface<BadSkillCase> {};

TEST_P(SkillInfoLoaderFailureTest, StopsAtTheBadSkillAndKeepsTheOnesBefore) {
  const BadSkillCase& bad = GetParam();
  const std::string text = std::string("<skill>\n<skillinfo id=\"1\"><name>ok</name></skillinfo>\n") +
                           bad.secondSkill + "\n<skillinfo id=\"9\"/>\n</skill>";
  engine::LogCapture log;
  SkillInfoDictionary dic = Load(text, false);
  EXPECT_EQ(dic.Count(), 1);
  EXPECT_NE(dic.Get(1), nullptr);
  // Skill 9 is valid, so its absence shows that reading stopped at the error and did not merely
  // skip the bad skill.
  EXPECT_EQ(dic.Get(9), nullptr);
  // Exactly one error is allowed. The ASSERT also keeps the failure messages below from calling
  // back() on an empty log.
  ASSERT_EQ(log.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "\"test.xml\" line 3")) << log.Lines().back().text;
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, bad.logFragment)) << log.Lines().back().text;
}

// The values sit just outside what is accepted. 1O ends in a letter, Active differs from ACTIVE
// only in case, coin number 7 lies beyond 2, and effect number 34 is one past the last member. The
// counts are checked against the elements: a count of 2 needs both type0 and type1, and a maxlevel
// of 3 needs at least three levels. DuplicateId repeats the id of the good skill, whose record
// must stay. The lambda at the end names each test after its label.
INSTANTIATE_TEST_SUITE_P(
    BadInput, SkillInfoLoaderFailureTest,
    ::testing::Values(
        BadSkillCase{"MissingId", "<skillinfo><name>x</name></skillinfo>", "no id attribute"},
        BadSkillCase{"IdNotANumber", "<skillinfo id=\"two\"/>", "\"two\" is not an integer"},
        BadSkillCase{"MalformedInt", "<skillinfo id=\"2\"><activelevel>1O</activelevel></skillinfo>",
                     "<activelevel> \"1O\""},
        BadSkillCase{"MalformedFloat", "<skillinfo id=\"2\"><cooltime>ten</cooltime></skillinfo>", "<cooltime>"},
        BadSkillCase{"MalformedCurve", "<skillinfo id=\"2\"><levelpriceexp>1.1.1</levelpriceexp></skillinfo>",
                     "<levelpriceexp>"},
        BadSkillCase{"MalformedBool", "<skillinfo id=\"2\"><revive>yes</revive></skillinfo>", "<revive>"},
        BadSkillCase{"UnknownTypeName", "<skillinfo id=\"2\"><skilltype>Active</skilltype></skillinfo>",
                     "names no member"},
        BadSkillCase{"UnknownCoinNumber", "<skillinfo id=\"2\"><cointype>7</cointype></skillinfo>",
                     "names no member"},
        BadSkillCase{"UnknownEffectNumber",
                     "<skillinfo id=\"2\"><skilleffect><count>1</count><type0>34</type0></skilleffect></skillinfo>",
                     "<type0>"},
        BadSkillCase{"EffectWithoutCount", "<skillinfo id=\"2\"><skilleffect><type0>1</type0></skilleffect></skillinfo>",
                     "has no <count>"},
        BadSkillCase{"MissingTypeColumn",
                     "<skillinfo id=\"2\"><skilleffect><count>2</count><type0>1</type0></skilleffect></skillinfo>",
                     "has no <type1>"},
        BadSkillCase{"FewerLevelsThanMax",
                     "<skillinfo id=\"2\"><maxlevel>3</maxlevel><skilllevel><price>1</price></skilllevel></skillinfo>",
                     "only 1 <skilllevel>"},
        BadSkillCase{"LevelWithoutPrice", "<skillinfo id=\"2\"><maxlevel>1</maxlevel><skilllevel/></skillinfo>",
                     "has no <price>"},
        BadSkillCase{"LevelWithoutEffect",
                     "<skillinfo id=\"2\"><skilleffect><count>1</count><type0>1</type0></skilleffect>"
                     "<maxlevel>1</maxlevel><skilllevel><price>1</price></skilllevel></skillinfo>",
                     "has no <effect0>"},
        BadSkillCase{"DuplicateId", "<skillinfo id=\"1\"/>", "a second skill with id 1"},
        BadSkillCase{"CommentUnderRoot", "<!-- retired skills -->", "not a skill element"}),
    [](const ::testing::TestParamInfo<BadSkillCase>& i_info) { return std::string(i_info.param.label); });

TEST_F(SkillInfoLoaderTest, MissingResourceLogsItsName) {
  engine::LogCapture log;
  SkillInfoDictionary dic;
  // The last argument selects a resource name when true and a file path when false, as the round
  // trip below uses it.
  EXPECT_FALSE(SkillInfoLoader::LoadSkillInfo("Tables/NoSuchSkills", dic, true));
  EXPECT_EQ(dic.Count(), 0);
  EXPECT_TRUE(log.Contains("Skill Info TextAsset is null : Tables/NoSuchSkills"));
}

TEST_F(SkillInfoLoaderTest, NotWellFormedDocumentLoadsNothing) {
  engine::LogCapture log;
  // The skillinfo element is never closed, so parsing fails before any skill is read. Unlike a bad
  // value in a later skill, this leaves nothing behind.
  SkillInfoDictionary dic = Load("<skill><skillinfo id=\"1\"></skill>", false);
  EXPECT_EQ(dic.Count(), 0);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "test.xml"));
}

// Builds two records for the writer tests. The first gives its fields values that are hard to
// carry through text; the second keeps mostly defaults, which must survive as well.
SkillInfoDictionary SampleRecords() {
  SkillInfoDictionary dic;
  auto active = std::make_shared<SkillInfo>();
  active->_id = 12;
  // Contains characters that XML reserves, so the writer has to escape them.
  active->_name = "Rock & <Roll>";
  // The outer spaces belong to the value; a reader that trims text would break the round trip.
  active->_info = "  spaced  ";
  active->_trigger = "t";
  active->_unit = "%";
  active->_unitRate = 0.1f;
  active->_unitChange = "m";
  active->_type = SKILLTYPE::ACTIVE;
  active->_reviveType = REVIVETYPE::TIME;
  active->_isBuyEnable = false;
  active->_isRevive = true;
  active->_activeTime = 3.3f;
  active->_coolTime = 1e-3f;
  active->_activeLevel = 42;
  active->_iconPath = "Image/Skill/a";
  active->_coinType = COINTYPE::REVIVE;
  active->_level._enchant = SKILLENCHANT::DEFAULT;
  active->_level._valueSlope = 0.1;
  // One third has no finite decimal form, so it reads back equal only if the writer prints enough
  // digits. The 0.1 and 1e300 nearby test the same.
  active->_level._valueExp = 1.0 / 3.0;
  active->_level._valueAdd = -2.5;
  active->_level._priceSlope = 1e300;
  active->_level._priceExp = 1.15;
  active->_level._priceAdd = 0.3;
  // Both columns are added before the levels, and each value list below has two entries to match
  // them. A list of another length would not fit the declared effect count.
  active->_level.AddEffect(SKILLEFFTYPE::BUF_AUTOATK);
  active->_level.AddEffect(SKILLEFFTYPE::ADD_BUFTIME);
  for (int i = 0; i < 3; ++i) {
    SkillEffectLevel& entry = active->_level.AddLevel();
    // The fraction .125 is exact in binary, and so are the products: 123456789.125, 246913578.25
    // and 370370367.375.
    entry._price = 123456789.125 * (i + 1);
    entry._listValue = {0.1f * static_cast<float>(i), 3.3f + static_cast<float>(i)};
  }
  dic.Add(active);
  auto infinite = std::make_shared<SkillInfo>();
  // Id 2 is added after id 12, so a writer or reader that sorted by id would fail the comparison
  // by index.
  infinite->_id = 2;
  infinite->_level._isInfinity = true;
  infinite->_level._priceExp = 1.07;
  dic.Add(infinite);
  return dic;
}

TEST_F(SkillInfoLoaderTest, WrittenDocumentReadsBackIntoEqualRecords) {
  // Names and descriptions come from the terms when there are some; here there are none.
  engine::Localization::LoadFromText("Key\tEnglish\tKorean\n");
  SkillInfoDictionary original = SampleRecords();
  const std::string path = (dataDir() / "SkillInfo.xml").string();
  ASSERT_TRUE(SkillInfoLoader::SaveSkillInfo(path, original));

  SkillInfoDictionary back;
  ASSERT_TRUE(SkillInfoLoader::LoadSkillInfo(path, back, false));
  ASSERT_EQ(back.Count(), original.Count());
  for (int i = 0; i < original.Count(); ++i) {
    // Compares by position, which checks the order too, and exactly, so a float that is off in its
    // last bit fails.
    EXPECT_EQ(*back.GetByIndex(i), *original.GetByIndex(i)) << "record " << i;
  }
  // No temporary file may be left beside the target after a successful save.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  engine::Localization::Clear();
}

TEST_F(SkillInfoLoaderTest, WriterUsesTheDocumentLayout) {
  const std::string text = SkillInfoLoader::WriteSkillInfo(SampleRecords());
  // The search from position 0 can match only at the start, so this pins down the opening of the
  // document.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n<skill>\n\t<skillinfo id=\"12\">\n\t\t<skilltype>ACTIVE</skilltype>\n", 0),
            0u);
  // The writer capitalises booleans, while the reader accepts either case.
  EXPECT_NE(text.find("\t\t<buyenable>False</buyenable>\n\t\t<revive>True</revive>\n"), std::string::npos);
  // The enchant is written as a number, 1 for DEFAULT, whereas the skill type above is written by
  // name. The maximum is the number of stored levels.
  EXPECT_NE(text.find("\t\t<levelenchant>1</levelenchant>\n\t\t<maxlevel>3</maxlevel>\n"), std::string::npos);
  // Effect types are numbers as well, and count must equal the typeN elements that follow, or the
  // reader would refuse the file.
  EXPECT_NE(text.find("\t\t<skilleffect>\n\t\t\t<count>2</count>\n\t\t\t<type0>10</type0>\n\t\t\t<type1>13</type1>\n"
                      "\t\t</skilleffect>\n\t\t<skilllevel level=\"0\">\n\t\t\t<price>"),
            std::string::npos);
  EXPECT_NE(text.find("<name>Rock &amp; &lt;Roll&gt;</name>"), std::string::npos);
  // The closing tag has eight characters and the newline makes nine.
  EXPECT_EQ(text.substr(text.size() - 9), "</skill>\n");
}

TEST_F(SkillInfoLoaderTest, SaveCommentWritesOneLine) {
  std::ostringstream out;
  // The last argument is the indentation placed before the comment.
  SkillInfoLoader::SaveComment(out, "Active skills", "\t");
  EXPECT_EQ(out.str(), "\t<!-- Active skills -->\n");
}

TEST_F(SkillInfoLoaderTest, SaveIntoAMissingFolderFails) {
  engine::LogCapture log;
  // Missing parent folders are not created; the save returns false and logs one error.
  EXPECT_FALSE(SkillInfoLoader::SaveSkillInfo((dataDir() / "no" / "such" / "x.xml").string(), SampleRecords()));
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
}

}  // namespace
}  // namespace rb
