#pragma once
// Number texts of the progression screens: the numeric formats the tables name ("n0",
// "n1", "F2" ...), "{0}"-style placeholders, and the handful of colours the rows share.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace rb::numfmt {

// "nK" / "NK": thousands separators and K decimals; "fK" / "FK": K decimals, no
// separators; an empty or unknown format reads as "n0". Rounds half away from zero.
std::string Format(double i_value, std::string_view i_format = "n0");

// A plain number for a sentence: at most six significant digits, no trailing zeros
// (25, 2.5, 0.1 x 100 -> "10").
std::string Plain(double i_value);

// Replaces "{0}", "{1}" ... with the arguments; a placeholder without an argument stays.
std::string Substitute(std::string_view i_pattern, const std::vector<std::string>& i_args);

// Every character (UTF-8 code point) replaced by '?', so a hidden name keeps its length.
std::string Mask(std::string_view i_text);

inline constexpr engine::Color kGreen{0.f, 1.f, 0.f, 1.f};
inline constexpr engine::Color kRed{1.f, 0.f, 0.f, 1.f};
inline constexpr engine::Color kCyan{0.f, 1.f, 1.f, 1.f};
inline constexpr engine::Color kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
inline constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
// A buy button that cannot buy: dark, with light grey writing on it.
inline constexpr engine::Color kButtonOff{0.3f, 0.3f, 0.3f, 1.f};
inline constexpr engine::Color kButtonTextOff{0.78f, 0.78f, 0.78f, 1.f};

}  // namespace rb::numfmt
