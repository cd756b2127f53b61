#pragma once
// A strict command-line parser over one table of options. Each option is one table row:
//
//   {"--seconds", "N", "game seconds to play", kHeadless, cli::Decimal(&Args::seconds, 0.0, 3600.0)},
//
// Strict means: numbers are plain decimal digits (an optional sign; a fraction only where the
// option takes one), an option given twice is refused, a value that is missing, empty or
// looks like the next option ("--data-dir --headless") is refused, and so is anything not
// in the table. Every refusal is one line that names the option.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::cli {

// [+-]?[0-9]+ and within the range of the type; nothing else (no spaces, no "0x", no "1e3").
std::optional<std::int64_t> ParseInteger(std::string_view i_text);
// [+-]?[0-9]+ with an optional .[0-9]+ fraction; finite.
std::optional<double> ParseDecimal(std::string_view i_text);

// i_text in double quotes for an error line: control bytes as \xNN, so the line stays one line.
std::string Quote(std::string_view i_text);

// What a number option says it takes: "a whole number from 0 to 3".
std::string DescribeRange(std::string_view i_kind, double i_min, double i_max, bool i_aboveMin);

template <class T>
struct Option {
  std::string_view name;         // "--seconds"
  std::string_view placeholder;  // the value's name in the help ("N"); empty: a flag without a value
  std::string_view help;
  unsigned modes = ~0u;  // the caller's bit mask of the modes the option belongs to
  // Stores the value (empty for a flag) into the options; returns empty when it was taken,
  // else what the option takes ("ko or en"), for the error line.
  std::function<std::string(T&, std::string_view)> take;
};

template <class T>
struct Parsed {
  T values{};
  std::vector<std::size_t> given;  // table rows, in the order they were given
  std::string error;               // empty when the whole command line was understood
  bool ok() const { return error.empty(); }
  bool Has(std::size_t i_row) const {
    for (std::size_t row : given)
      if (row == i_row) return true;
    return false;
  }
};

template <class T>
Parsed<T> Parse(std::span<const Option<T>> i_table, std::span<const std::string_view> i_args,
                T i_defaults = {}) {
  Parsed<T> out;
  out.values = std::move(i_defaults);
  for (std::size_t i = 0; i < i_args.size(); ++i) {
    const std::string_view arg = i_args[i];
    std::size_t row = 0;
    while (row < i_table.size() && i_table[row].name != arg) ++row;
    if (row == i_table.size()) {
      out.error =
          (arg.starts_with("-") ? "unknown option " : "unexpected argument ") + Quote(arg) + " (see --help)";
      return out;
    }
    if (out.Has(row)) {
      out.error = std::string(arg) + " is given twice";
      return out;
    }
    out.given.push_back(row);
    const Option<T>& option = i_table[row];
    std::string_view value;
    if (!option.placeholder.empty()) {
      if (i + 1 >= i_args.size() || i_args[i + 1].empty() || i_args[i + 1].starts_with("--")) {
        out.error = std::string(arg) + " needs a value (" + std::string(arg) + " " +
                    std::string(option.placeholder) + ")";
        return out;
      }
      value = i_args[++i];
    }
    if (std::string takes = option.take(out.values, value); !takes.empty()) {
      out.error = std::string(arg) + " takes " + takes + ", not " + Quote(value);
      return out;
    }
  }
  return out;
}

// "  --name VALUE        help [mode, mode]" per row; the mode names are added to rows that
// do not belong to every mode in i_modeNames (bit, name).
template <class T>
std::string Help(std::span<const Option<T>> i_table,
                 std::span<const std::pair<unsigned, std::string_view>> i_modeNames) {
  constexpr std::size_t kColumn = 24;
  unsigned all = 0;
  for (const auto& [bit, name] : i_modeNames) all |= bit;
  std::string text;
  for (const Option<T>& option : i_table) {
    std::string line = "  " + std::string(option.name);
    if (!option.placeholder.empty()) line += " " + std::string(option.placeholder);
    line += line.size() + 2 <= kColumn ? std::string(kColumn - line.size(), ' ')
                                       : "\n" + std::string(kColumn, ' ');
    line += option.help;
    if ((option.modes & all) != all) {
      std::string modes;
      for (const auto& [bit, name] : i_modeNames) {
        if ((option.modes & bit) == 0) continue;
        modes += (modes.empty() ? "" : ", ") + std::string(name);
      }
      line += " [" + modes + "]";
    }
    text += line + "\n";
  }
  return text;
}

// Table helpers: the `take` of the common kinds of option.

template <class T>
auto Flag(bool T::*i_field) {
  return [i_field](T& o_values, std::string_view) {
    o_values.*i_field = true;
    return std::string();
  };
}

// Any non-empty text; the field may be a std::string or a std::filesystem::path.
template <class T, class F>
auto Text(F T::*i_field) {
  return [i_field](T& o_values, std::string_view i_value) {
    o_values.*i_field = F(std::string(i_value));
    return std::string();
  };
}

// One of a few words, stored as given.
template <class T>
auto OneOf(std::string T::*i_field, std::vector<std::string_view> i_words) {
  return [i_field, words = std::move(i_words)](T& o_values, std::string_view i_value) {
    std::string list;
    for (std::size_t k = 0; k < words.size(); ++k) {
      if (words[k] == i_value) {
        o_values.*i_field = std::string(i_value);
        return std::string();
      }
      list += (k == 0 ? "" : k + 1 == words.size() ? " or " : ", ") + std::string(words[k]);
    }
    return list;
  };
}

namespace detail {
template <class F>
struct Stored {
  using type = F;
};
template <class F>
struct Stored<std::optional<F>> {
  using type = F;
};
}  // namespace detail

// A whole number from i_min to i_max; the field may be an integer or an optional one.
template <class T, class F>
auto Whole(F T::*i_field, std::int64_t i_min, std::int64_t i_max) {
  using N = typename detail::Stored<F>::type;
  static_assert(std::is_integral_v<N>);
  return [i_field, i_min, i_max](T& o_values, std::string_view i_value) {
    const std::optional<std::int64_t> number = ParseInteger(i_value);
    if (!number || *number < i_min || *number > i_max) {
      return DescribeRange("a whole number", static_cast<double>(i_min), static_cast<double>(i_max), false);
    }
    o_values.*i_field = static_cast<N>(*number);
    return std::string();
  };
}

// A number with an optional fraction from i_min (or above it, when i_aboveMin) to i_max.
template <class T, class F>
auto Decimal(F T::*i_field, double i_min, double i_max, bool i_aboveMin = false) {
  using N = typename detail::Stored<F>::type;
  static_assert(std::is_floating_point_v<N>);
  return [i_field, i_min, i_max, i_aboveMin](T& o_values, std::string_view i_value) {
    const std::optional<double> number = ParseDecimal(i_value);
    if (!number || *number > i_max || (i_aboveMin ? *number <= i_min : *number < i_min)) {
      return DescribeRange("a number", i_min, i_max, i_aboveMin);
    }
    o_values.*i_field = static_cast<N>(*number);
    return std::string();
  };
}

}  // namespace engine::cli
