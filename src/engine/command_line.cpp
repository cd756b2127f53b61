/*
 * Checks the shape of option text before its value. Both parsers count digits first and let
 * std::from_chars compute the number only then, so forms it would take by itself, such as "1e3" or
 * "inf", are refused beforehand. The table helpers in the header call a parser, test the range and
 * build their refusal with DescribeRange.
 */
#include "engine/command_line.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace engine::cli {
namespace {

bool IsDigit(char i_c) { return i_c >= '0' && i_c <= '9'; }

// The length of the digits at the start of i_text.
std::size_t Digits(std::string_view i_text) {
  std::size_t n = 0;
  while (n < i_text.size() && IsDigit(i_text[n])) ++n;
  return n;
}

std::string_view WithoutPlus(std::string_view i_text) {
  return i_text.starts_with('+') ? i_text.substr(1) : i_text;
}

std::string Number(double i_value) {
  char text[32];
  // Trailing zeros go: 3600.0 prints as 3600 and 0.5 as 0.5.
  std::snprintf(text, sizeof(text), "%.10g", i_value);
  return text;
}

}  // namespace

std::optional<std::int64_t> ParseInteger(std::string_view i_text) {
  const std::string_view unsigned_part =
      i_text.starts_with('+') || i_text.starts_with('-') ? i_text.substr(1) : i_text;
  // A lone sign leaves nothing here, and "+-5" leaves "-5", whose digit count 0 differs from its
  // size 2.
  if (unsigned_part.empty() || Digits(unsigned_part) != unsigned_part.size()) return std::nullopt;
  // from_chars takes a minus sign but not a plus one.
  const std::string_view text = WithoutPlus(i_text);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone can still overflow: 9223372036854775808 is one past the largest value and gives
  // an error code.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimal(std::string_view i_text) {
  const std::string_view unsigned_part =
      i_text.starts_with('+') || i_text.starts_with('-') ? i_text.substr(1) : i_text;
  const std::size_t whole = Digits(unsigned_part);
  if (whole == 0) return std::nullopt;
  if (whole != unsigned_part.size()) {
    const std::string_view fraction = unsigned_part.substr(whole);
    // The size test refuses "5."; "1.25" leaves ".25", two digits against a size of 3 - 1.
    if (fraction.size() < 2 || fraction[0] != '.' || Digits(fraction.substr(1)) != fraction.size() - 1) {
      return std::nullopt;
    }
  }
  const std::string_view text = WithoutPlus(i_text);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Quote(std::string_view i_text) {
  std::string out = "\"";
  for (const char c : i_text) {
    // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 could compare below
    // 0x20 and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02X", static_cast<unsigned>(byte));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string DescribeRange(std::string_view i_kind, double i_min, double i_max, bool i_aboveMin) {
  return std::string(i_kind) + (i_aboveMin ? " above " : " from ") + Number(i_min) +
         (i_aboveMin ? " up to " : " to ") + Number(i_max);
}

}  // namespace engine::cli
