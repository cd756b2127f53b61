/*
 * Tests how amounts of money and plain doubles become text, and how text becomes a double again.
 * Money strings are rounded for display and get digit groups, then a unit or an exponent when they
 * are large. The double conversion is exact in both directions. The group separator and the
 * notation are global settings, so each test that changes one puts the usual value back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/util.hpp"
#include "engine/log.hpp"

namespace {

struct MoneyCase {
  double value;
  const char* text;
};

class MoneyString : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyString, PrintsUnitNotation) {
  EXPECT_EQ(rb::Util::GetMoneyString(GetParam().value), GetParam().text) << GetParam().value;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and a result of zero has no minus
// sign. A unit starts at ten times its size, judged before rounding: 9999.5 is below 10 K and
// prints as 10,000, and 9999999 is below 10 M and prints as 10,000 K. Negative amounts get no unit
// here and print whole, however large.
INSTANTIATE_TEST_SUITE_P(
    Examples, MoneyString,
    ::testing::Values(MoneyCase{0, "0"}, MoneyCase{0.4, "0"}, MoneyCase{0.5, "1"}, MoneyCase{-0.4, "0"},
                      MoneyCase{2.5, "3"}, MoneyCase{-2.5, "-3"}, MoneyCase{999, "999"},
                      MoneyCase{1000, "1,000"}, MoneyCase{9999, "9,999"}, MoneyCase{9999.5, "10,000"},
                      MoneyCase{10000, "10 K"}, MoneyCase{1234567, "1,235 K"}, MoneyCase{9999999, "10,000 K"},
                      MoneyCase{10000000, "10 M"}, MoneyCase{99999999, "100 M"}, MoneyCase{1e10, "10 B"},
                      MoneyCase{2.5e13, "25 T"}, MoneyCase{1e16, "10 Qa"}, MoneyCase{1e19, "10 Qi"},
                      MoneyCase{1e22, "10 Sx"}, MoneyCase{1e25, "10 Sp"}, MoneyCase{1e28, "10 Oc"},
                      MoneyCase{1e31, "10 No"}, MoneyCase{1e34, "10,000 No"}, MoneyCase{1e37, "10,000 Dc"},
                      MoneyCase{1e40, "10,000 N2"}, MoneyCase{1e43, "10 N4"}, MoneyCase{1e46, "10,000 N4"},
                      MoneyCase{1e50, "100,000 N5"}, MoneyCase{-5000000, "-5,000,000"},
                      MoneyCase{-1e12, "-1,000,000,000,000"},
                      MoneyCase{std::numeric_limits<double>::infinity(), "Infinity"},
                      MoneyCase{-std::numeric_limits<double>::infinity(), "-Infinity"},
                      MoneyCase{std::numeric_limits<double>::quiet_NaN(), "NaN"}));

TEST(MoneyStringThresholds, FollowTheRepeatedProducts) {
  // The products drift from the decimal powers in the last bit, and the unit choice
  // follows the products.
  EXPECT_LT(10 * rb::Util::_valSp, 1e25);
  // This threshold lies just above 1e34, so that amount misses its unit and prints as 10,000 No.
  // The Sp threshold above lies just below 1e25, so 1e25 does reach 10 Sp.
  EXPECT_GT(10 * rb::Util::_valDc, 1e34);
  EXPECT_GT(10 * rb::Util::_valN2, 1e37);
  EXPECT_GT(10 * rb::Util::_valN3, 1e40);
  EXPECT_GT(10 * rb::Util::_valN5, 1e46);
  // An amount exactly on the threshold already takes the unit.
  EXPECT_EQ(rb::Util::GetMoneyString(10 * rb::Util::_valN5), "10 N5");
}

TEST(MoneyStringThresholds, LargestDoublePrintsWhole) {
  // A negative amount is used because it prints whole instead of taking a unit or an exponent.
  const std::string text = rb::Util::GetMoneyString(-std::numeric_limits<double>::max());
  EXPECT_EQ(text.substr(0, 5), "-179,");
  // One minus sign, 309 digits and 102 separators: 309 digits make 103 groups of three.
  EXPECT_EQ(text.size(), 1u + 309u + 102u);
}

TEST(MoneyStringSeparator, IsASetting) {
  rb::Util::SetGroupSeparator(".");
  EXPECT_EQ(rb::Util::GetMoneyString(1234567), "1.235 K");
  // Puts the comma back for later tests and shows that the change applies at once.
  rb::Util::SetGroupSeparator(",");
  EXPECT_EQ(rb::Util::GetMoneyString(1234567), "1,235 K");
}

TEST(DoubleText, RoundTripsExactly) {
  // The list holds the extremes: the smallest and largest magnitudes, the neighbour of 1, both
  // infinities and negative zero.
  const double values[] = {0.0,
                           -0.0,
                           0.1,
                           1.0 / 3.0,
                           123456789.123456789,
                           1e300,
                           5e-324,
                           std::nextafter(1.0, 2.0),
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double value : values) {
    const std::string text = rb::Util::DoubleToString(value);
    const double back = rb::Util::StringToDouble(text);
    EXPECT_EQ(back, value) << text;
    // -0.0 compares equal to 0.0, so a lost sign shows up only here.
    EXPECT_EQ(std::signbit(back), std::signbit(value)) << text;
  }
  // NaN is not equal to itself, so it cannot go through the loop above.
  EXPECT_TRUE(std::isnan(rb::Util::StringToDouble(rb::Util::DoubleToString(std::nan("")))));
}

TEST(DoubleText, IsShortest) {
  EXPECT_EQ(rb::Util::DoubleToString(0.1), "0.1");
  EXPECT_EQ(rb::Util::DoubleToString(1500), "1500");
  EXPECT_EQ(rb::Util::DoubleToString(-2.5), "-2.5");
}

// A text, the number it must give and whether a warning is expected, since a result of 0 can mean
// either blank or unreadable text.
struct ParseCase {
  const char* text;
  double value;
  bool warns;
};

class StringToDouble : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StringToDouble, ParsesOrFallsBackToZero) {
  engine::LogCapture capture;
  EXPECT_EQ(rb::Util::StringToDouble(GetParam().text), GetParam().value) << GetParam().text;
  EXPECT_EQ(capture.Count(engine::LogType::WARNING), GetParam().warns ? 1u : 0u) << GetParam().text;
}

// The whole text must be a number: 12abc gives 0, not 12, and a grouped 1,500 is refused. Spaces
// and a carriage return around the number are ignored. Blank text is a silent 0, while unreadable
// text gives 0 with one warning.
INSTANTIATE_TEST_SUITE_P(Cases, StringToDouble,
                         ::testing::Values(ParseCase{"", 0, false}, ParseCase{"   ", 0, false},
                                           ParseCase{"1500", 1500, false}, ParseCase{" 2.5\r", 2.5, false},
                                           ParseCase{"+7", 7, false}, ParseCase{"-1e3", -1000, false},
                                           ParseCase{"1.5E+20", 1.5e20, false}, ParseCase{"abc", 0, true},
                                           ParseCase{"12abc", 0, true}, ParseCase{"1,500", 0, true},
                                           ParseCase{"--1", 0, true}));

}  // namespace

struct NotationCase {
  rb::NOTATION notation;
  double value;
  const char* text;
};

class MoneyNotation : public ::testing::TestWithParam<NotationCase> {
 protected:
  // Runs after each case even when an expectation failed, so the chosen notation does not leak
  // into tests that expect letters.
  void TearDown() override { rb::Util::SetNotation(rb::NOTATION::LETTERS); }
};

TEST_P(MoneyNotation, WritesLargeAmountsInTheChosenNotation) {
  rb::Util::SetNotation(GetParam().notation);
  EXPECT_EQ(rb::Util::GetMoneyString(GetParam().value), GetParam().text) << GetParam().value;
}

constexpr rb::NOTATION kSci = rb::NOTATION::SCIENTIFIC;
constexpr rb::NOTATION kEng = rb::NOTATION::ENGINEERING;
constexpr rb::NOTATION kLetters = rb::NOTATION::LETTERS;

// Both exponent forms keep three significant digits, and the engineering exponent is a multiple of
// 3. Rounding can carry into the exponent: 9.996e15 becomes 1.00e16 and 999.6e12 becomes 1.00e15,
// but 99.96e12 only needs 100e12. Negative amounts do get an exponent in scientific notation,
// while with letters they print whole. In letters, 9.99e50 is still 999,000 N5, but 1e300 switches
// to the scientific form.
INSTANTIATE_TEST_SUITE_P(
    Examples, MoneyNotation,
    ::testing::Values(
        // Small amounts stay whole in every notation.
        NotationCase{kSci, 9999, "9,999"}, NotationCase{kEng, 42, "42"},
        NotationCase{kSci, 10000, "1.00e4"}, NotationCase{kSci, 1.234e15, "1.23e15"},
        NotationCase{kSci, 9.996e15, "1.00e16"}, NotationCase{kSci, 1e15, "1.00e15"},
        NotationCase{kSci, -2.5e6, "-2.50e6"}, NotationCase{kSci, 1.7976931348623157e308, "1.80e308"},
        NotationCase{kEng, 1.23e14, "123e12"}, NotationCase{kEng, 1.234e13, "12.3e12"},
        NotationCase{kEng, 1.234e12, "1.23e12"}, NotationCase{kEng, 999.6e12, "1.00e15"},
        NotationCase{kEng, 99.96e12, "100e12"}, NotationCase{kEng, 12345, "12.3e3"},
        NotationCase{kSci, std::numeric_limits<double>::infinity(), "Infinity"},
        NotationCase{kEng, std::numeric_limits<double>::quiet_NaN(), "NaN"},
        // The letters give way past their last unit, so the top bar never shows 300 digits.
        NotationCase{kLetters, 9.99e50, "999,000 N5"}, NotationCase{kLetters, 1e300, "1.00e300"},
        NotationCase{kLetters, 1.23e308, "1.23e308"}));
