/*
 * Tests strict number parsing and the table-driven option parser. Number rows run through both the
 * integer and the decimal parser, with nullopt marking refused text. The option tests share one
 * table whose rows tie a name to a member of Sample; parsing fills the members and records the
 * rows used, and the help text is built from the same table.
 */
#include "engine/command_line.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace cli = engine::cli;

struct NumberCase {
  std::string_view text;
  std::optional<std::int64_t> integer;
  std::optional<double> decimal;
};

class StrictNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StrictNumbers, OnlyPlainDecimalDigits) {
  EXPECT_EQ(cli::ParseInteger(GetParam().text), GetParam().integer) << GetParam().text;
  EXPECT_EQ(cli::ParseDecimal(GetParam().text), GetParam().decimal) << GetParam().text;
}

// Leading zeros stay decimal, so 007 is 7. One past INT64_MAX overflows the integer parser but
// still parses as a decimal.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrictNumbers,
    ::testing::Values(
        NumberCase{"5", 5, 5.0}, NumberCase{"+5", 5, 5.0}, NumberCase{"-5", -5, -5.0},
        NumberCase{"007", 7, 7.0}, NumberCase{"2.5", std::nullopt, 2.5},
        NumberCase{"9223372036854775807", INT64_MAX, 9223372036854775807.0},
        NumberCase{"9223372036854775808", std::nullopt, 9223372036854775808.0},
        NumberCase{"", std::nullopt, std::nullopt}, NumberCase{"-", std::nullopt, std::nullopt},
        NumberCase{"+-5", std::nullopt, std::nullopt}, NumberCase{"0x10", std::nullopt, std::nullopt},
        NumberCase{" 5", std::nullopt, std::nullopt}, NumberCase{"5 ", std::nullopt, std::nullopt},
        NumberCase{"1e3", std::nullopt, std::nullopt}, NumberCase{"5.", std::nullopt, std::nullopt},
        NumberCase{".5", std::nullopt, std::nullopt}, NumberCase{"1.2.3", std::nullopt, std::nullopt},
        NumberCase{"inf", std::nullopt, std::nullopt}, NumberCase{"nan", std::nullopt, std::nullopt},
        NumberCase{"1,5", std::nullopt, std::nullopt}));

TEST(StrictNumbers, TooManyDigitsForADoubleAreRefused) {
  // 400 nines is about 1e400, beyond the double limit of about 1.8e308; the parser refuses it
  // rather than returning infinity.
  EXPECT_EQ(cli::ParseDecimal(std::string(400, '9')), std::nullopt);
}

struct Sample {
  bool flag = false;
  int count = 0;
};

// The number before each setter is a mask of modes: ~0u covers all of them, 1u only the first.
// Whole takes the accepted range, here 1 to 9.
const std::array kSample = {
    cli::Option<Sample>{"--flag", "", "a flag", ~0u, cli::Flag(&Sample::flag)},
    cli::Option<Sample>{"--count", "N", "a count", 1u, cli::Whole(&Sample::count, 1, 9)},
};

TEST(CommandLineTable, GivenRowsInOrderAndTheirValues) {
  const std::vector<std::string_view> args{"--count", "3", "--flag"};
  const cli::Parsed<Sample> p = cli::Parse<Sample>(kSample, args);
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_TRUE(p.values.flag);
  EXPECT_EQ(p.values.count, 3);
  // Holds table indices in argument order: --count is row 1 and came first, then --flag, row 0.
  EXPECT_EQ(p.given, (std::vector<std::size_t>{1, 0}));
}

TEST(CommandLineTable, HelpListsRowsWithTheirModes) {
  const std::array<std::pair<unsigned, std::string_view>, 2> modes{{{1u, "one"}, {2u, "two"}}};
  const std::string help = cli::Help<Sample>(kSample, modes);
  // Descriptions start at column 24 whatever the option's length. A row valid in all modes shows
  // no mode list, while a restricted one names its modes in brackets.
  EXPECT_NE(help.find("  --flag                a flag\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  --count N             a count [one]\n"), std::string::npos) << help;
}

TEST(CommandLineTable, QuotedTextStaysOnOneLine) {
  // Control bytes become \x and two uppercase hex digits, so a newline cannot split a message;
  // multi-byte UTF-8 text passes unchanged.
  EXPECT_EQ(cli::Quote("a\nb\x7F"), "\"a\\x0Ab\\x7F\"");
  EXPECT_EQ(cli::Quote("용사"), "\"용사\"");
}

}  // namespace
