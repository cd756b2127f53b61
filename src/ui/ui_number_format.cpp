/*
 * Turns numbers and patterns into display text. Format parses the short format name into a Spec,
 * rounds the magnitude itself, prints it, then groups the integer digits and puts the sign back
 * last, so neither rounding nor grouping ever sees a minus. Substitute fills placeholders with
 * texts that are already formatted. The functions keep no state of their own.
 */
#include "ui/ui_number_format.hpp"

#include <cmath>
#include <cstdio>

#include "data/util.hpp"

namespace rb::numfmt {

namespace {

struct Spec {
  int decimals = 0;
  bool grouped = true;
};

Spec ParseFormat(std::string_view i_format) {
  Spec spec;
  if (i_format.empty()) return spec;
  const char kind = i_format.front();
  if (kind == 'f' || kind == 'F') {
    // The f kind differs from n only in grouping; both go on to read the decimals.
    spec.grouped = false;
  } else if (kind != 'n' && kind != 'N') {
    return spec;
  }
  int decimals = 0;
  bool any = false;
  for (char c : i_format.substr(1)) {
    // One stray character discards everything read so far: "f2x" becomes plain n0, grouped again.
    if (c < '0' || c > '9') return Spec{};
    decimals = decimals * 10 + (c - '0');
    any = true;
    // Clamping inside the loop keeps a long digit run from overflowing: "n99" goes 9, 99, 15.
    if (decimals > 15) decimals = 15;
  }
  // A bare letter means two decimals, so "n" equals "n2", while an empty format means none.
  spec.decimals = any ? decimals : 2;
  return spec;
}

}  // namespace

std::string Format(double i_value, std::string_view i_format) {
  if (std::isnan(i_value)) return "NaN";
  if (std::isinf(i_value)) return i_value < 0 ? "-Infinity" : "Infinity";
  const Spec spec = ParseFormat(i_format);
  // Half away from zero, as players expect 0.25 -> "0.3" with one decimal.
  const double scale = std::pow(10.0, spec.decimals);
  double rounded = std::round(std::fabs(i_value) * scale) / scale;
  // Scaling can overflow to infinity, as 1e300 with 15 decimals does; the unrounded magnitude is
  // used then.
  if (!std::isfinite(rounded)) rounded = std::fabs(i_value);
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", spec.decimals, rounded);
  std::string digits = buffer;
  std::string fraction;
  if (const auto dot = digits.find('.'); dot != std::string::npos) {
    fraction = digits.substr(dot);
    digits.resize(dot);
  }
  std::string out;
  if (spec.grouped) {
    const std::string& separator = Util::GroupSeparator();
    for (std::size_t i = 0; i < digits.size(); ++i) {
      // For "1234567" a separator goes in before i = 1 (6 digits left) and i = 4 (3 left).
      if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
      out += digits[i];
    }
  } else {
    out = digits;
  }
  out += fraction;
  // A value that rounds to zero loses its sign: -0.4 as n0 gives "0".
  const bool negative = i_value < 0 && rounded != 0.0;
  return negative ? "-" + out : out;
}

std::string Plain(double i_value) {
  if (std::isnan(i_value)) return "NaN";
  if (std::isinf(i_value)) return i_value < 0 ? "-Infinity" : "Infinity";
  char buffer[64];
  // The comparison also catches negative zero, which would otherwise print as "-0".
  std::snprintf(buffer, sizeof buffer, "%.6g", i_value == 0.0 ? 0.0 : i_value);
  return buffer;
}

std::string Substitute(std::string_view i_pattern, const std::vector<std::string>& i_args) {
  std::string out;
  out.reserve(i_pattern.size());
  for (std::size_t i = 0; i < i_pattern.size(); ++i) {
    if (i_pattern[i] == '{') {
      const std::size_t close = i_pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        const std::string_view inside = i_pattern.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        bool number = !inside.empty() && inside.size() < 4;
        for (char c : inside) {
          if (c < '0' || c > '9') {
            number = false;
            break;
          }
          index = index * 10 + static_cast<std::size_t>(c - '0');
        }
        if (number && index < i_args.size()) {
          out += i_args[index];
          // Jumps to the closing brace, so the inserted text is not scanned for placeholders.
          i = close;
          continue;
        }
      }
    }
    out += i_pattern[i];
  }
  return out;
}

std::string Mask(std::string_view i_text) { return Util::ReplaceStringToChar(i_text, U'?'); }

}  // namespace rb::numfmt
