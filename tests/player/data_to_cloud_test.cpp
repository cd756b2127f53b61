/*
 * Exercises the text layer behind the cloud saves: number formatting and parsing, then the reading
 * of a whole achievement record. Numbers must come back bit-equal from their own text, while
 * foreign text is either read whole or refused with an empty optional. Records go through
 * AchieveToCloud::StringToObject, which returns nothing on bad input and reports the reason
 * through a PARSE_ERROR out-parameter. The fixed seed makes each run check the same random
 * numbers.
 */
#include "player/data_to_cloud.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "engine/log.hpp"
#include "player/achieve_to_cloud.hpp"
#include "player/user_data_to_cloud.hpp"

namespace rb {
namespace {

using cloud_xml::PARSE_ERROR;

TEST(CloudNumbers, DoublesAndFloatsReadBackExactly) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-300.0, 300.0);
  for (int i = 0; i < 2000; ++i) {
    // Drawing the exponent rather than the value spreads the samples over some 600 decades. Odd
    // rounds are divided by three, so those values have no short decimal form.
    const double value = std::pow(10.0, exponent(random)) * (i % 2 == 0 ? 1.0 : 1.0 / 3.0);
    ASSERT_EQ(cloud_xml::ParseDouble(cloud_xml::FormatDouble(value)), value) << value;
    const float single = static_cast<float>(value);
    // Doubles beyond float range are left out here. Tiny ones are not: 1e-200 becomes 0.0f and
    // must still read back as such.
    if (std::isfinite(single)) {
      ASSERT_EQ(cloud_xml::ParseFloat(cloud_xml::FormatFloat(single)), single) << single;
    }
  }
  // 0.1 + 0.2 is not the double 0.3 and needs 17 significant digits to survive; the limits cover
  // the largest finite value and the smallest denormal.
  for (double edge : {0.0, 0.1 + 0.2, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                      -2.5}) {
    EXPECT_EQ(cloud_xml::ParseDouble(cloud_xml::FormatDouble(edge)), edge);
  }
  // Invariant form: a point, never a comma, whatever the player's language.
  EXPECT_EQ(cloud_xml::FormatDouble(1.5), "1.5");
}

struct NumberCase {
  const char* text;
  bool accepted;
};

class CloudNumberText : public ::testing::TestWithParam<NumberCase> {};

// Checks only whether a value is present, so a refused text must give an empty optional and not a
// zero.
TEST_P(CloudNumberText, OnlyWholeFiniteNumbersAreRead) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(cloud_xml::ParseDouble(c.text).has_value(), c.accepted) << "'" << c.text << "'";
}

// Blank space around a number and a leading plus are accepted. Trailing letters, a decimal comma,
// hex and the words nan and inf are not, and 1e400 is refused because it overflows a double.
INSTANTIATE_TEST_SUITE_P(Texts, CloudNumberText,
                         ::testing::Values(NumberCase{"12", true}, NumberCase{" 1.5e3\n", true},
                                           NumberCase{"+3", true}, NumberCase{"-0.25", true},
                                           NumberCase{"", false}, NumberCase{"  ", false},
                                           NumberCase{"abc", false}, NumberCase{"12abc", false},
                                           NumberCase{"1,5", false}, NumberCase{"0x10", false},
                                           NumberCase{"nan", false}, NumberCase{"inf", false},
                                           NumberCase{"1e400", false}, NumberCase{"--1", false}));

// 2147483647 is the largest 32-bit int; one more must be refused, not wrapped to a negative
// number. A fraction is refused as well, not truncated.
TEST(CloudNumbers, IntegersOutsideTheirRangeAreRefused) {
  EXPECT_EQ(cloud_xml::ParseInt("2147483647"), 2147483647);
  EXPECT_FALSE(cloud_xml::ParseInt("2147483648").has_value());
  EXPECT_FALSE(cloud_xml::ParseInt("1.5").has_value());
}

struct DocumentCase {
  const char* name;
  std::string text;
  PARSE_ERROR expected;
};

class CloudDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(CloudDocument, TextThatIsNoAchievementRecordGivesNothing) {
  const DocumentCase& c = GetParam();
  engine::LogHub::SetStderrEnabled(false);
  engine::LogCapture log;
  // Starts as NONE, which none of the cases expects, so a parser that fails without setting the
  // reason is caught.
  PARSE_ERROR error = PARSE_ERROR::NONE;
  EXPECT_FALSE(AchieveToCloud::StringToObject(c.text, &error).has_value());
  EXPECT_EQ(error, c.expected);
  EXPECT_TRUE(log.Contains("AchieveToCloud"));
  engine::LogHub::SetStderrEnabled(true);
}

// The cases go from no content, through broken XML, to well-formed XML with the wrong content. A
// lone prolog still counts as EMPTY, since it has no root element. OtherRecord is a real user
// record, so only its type can make it fail. The last three have the right root and fail on what
// is inside it.
INSTANTIATE_TEST_SUITE_P(
    Texts, CloudDocument,
    ::testing::Values(DocumentCase{"Empty", "", PARSE_ERROR::EMPTY},
                      DocumentCase{"Blank", " \n\t", PARSE_ERROR::EMPTY},
                      DocumentCase{"PrologOnly", "<?xml version=\"1.0\"?>", PARSE_ERROR::EMPTY},
                      DocumentCase{"Garbage", "\x01\x02 not xml at all", PARSE_ERROR::MALFORMED},
                      DocumentCase{"LooseText", "pow", PARSE_ERROR::MALFORMED},
                      DocumentCase{"TwoRoots", "<AchieveToCloud><_listInfo/></AchieveToCloud><x/>",
                                   PARSE_ERROR::MALFORMED},
                      DocumentCase{"Unclosed", "<AchieveToCloud><_listInfo>", PARSE_ERROR::MALFORMED},
                      DocumentCase{"OtherRecord", UserDataToCloud::ObjectToString(UserDataToCloud{}),
                                   PARSE_ERROR::WRONG_TYPE},
                      DocumentCase{"NoList", "<AchieveToCloud/>", PARSE_ERROR::BAD_VALUE},
                      DocumentCase{"EntryWithoutLevel",
                                   "<AchieveToCloud><_listInfo><DataLevel><_id>1</_id></DataLevel>"
                                   "</_listInfo></AchieveToCloud>",
                                   PARSE_ERROR::BAD_VALUE},
                      DocumentCase{"StrangeEntry",
                                   "<AchieveToCloud><_listInfo><Other/></_listInfo></AchieveToCloud>",
                                   PARSE_ERROR::BAD_VALUE}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

// Each reason is turned into its name and back, so two reasons sharing one name would fail here.
TEST(CloudDocument, ParseErrorNamesRoundTrip) {
  for (PARSE_ERROR error : {PARSE_ERROR::NONE, PARSE_ERROR::EMPTY, PARSE_ERROR::MALFORMED,
                            PARSE_ERROR::WRONG_TYPE, PARSE_ERROR::BAD_VALUE}) {
    PARSE_ERROR parsed{};
    ASSERT_TRUE(cloud_xml::Parse(cloud_xml::ToString(error), parsed));
    EXPECT_EQ(parsed, error);
  }
}

}  // namespace
}  // namespace rb
