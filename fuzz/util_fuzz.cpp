// Util's number texts: StringToDouble on any bytes, GetMoneyString on any double (the
// input's first 8 bytes, and whatever the text parsed to). Stored doubles must read back
// bit for bit, and a money text must stay a number with one known unit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "data/util.hpp"
#include "fuzz_env.hpp"

namespace {

constexpr std::string_view kSeparators[] = {",", ".", " ", "", "\xC2\xA0"};
constexpr std::string_view kUnits[] = {" K",  " M",  " B",  " T",  " Qa", " Qi", " Sx", " Sp",
                                       " Oc", " No", " Dc", " N2", " N3", " N4", " N5"};

bool SameBits(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckRoundTrip(double i_value) {
  const std::string text = rb::Util::DoubleToString(i_value);
  if (!SameBits(rb::Util::StringToDouble(text), i_value)) std::abort();
}

void CheckMoney(double i_value, std::string_view i_separator) {
  const std::string text = rb::Util::GetMoneyString(i_value);
  if (std::isnan(i_value)) {
    if (text != "NaN") std::abort();
    return;
  }
  if (std::isinf(i_value)) {
    if (text != (i_value > 0 ? "Infinity" : "-Infinity")) std::abort();
    return;
  }
  if (text.find('e') != std::string::npos) {
    // The short scientific form, used past the last unit: three significant digits of the
    // value itself.
    if (i_value < 1e50) std::abort();
    char* end = nullptr;
    // Read wider than a double: the largest doubles round up past the double range ("1.80e308").
    const long double shown = std::strtold(text.c_str(), &end);
    if (end != text.c_str() + text.size()) std::abort();
    const long double value = static_cast<long double>(i_value);
    if (std::fabs(shown - value) > std::fabs(value) * 0.006L) std::abort();
    return;
  }
  std::string_view rest = text;
  std::string_view unit;
  for (std::string_view u : kUnits) {
    if (rest.size() > u.size() && rest.substr(rest.size() - u.size()) == u) {
      unit = u;
      rest.remove_suffix(u.size());
      break;
    }
  }
  const bool negative = !rest.empty() && rest.front() == '-';
  if (negative) rest.remove_prefix(1);
  // Digits with a separator between groups of three, nothing else.
  std::string digits;
  while (!rest.empty()) {
    if (rest.front() >= '0' && rest.front() <= '9') {
      digits.push_back(rest.front());
      rest.remove_prefix(1);
    } else if (!i_separator.empty() && rest.substr(0, i_separator.size()) == i_separator) {
      rest.remove_prefix(i_separator.size());
    } else {
      std::abort();
    }
  }
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) std::abort();
  const double shown = std::strtod(digits.c_str(), nullptr);
  if (!unit.empty()) {
    // A unit is used from ten of it upward, and only for positive amounts.
    if (negative || i_value <= 0 || shown < 10.0) std::abort();
    if (unit != " N5" && shown > 10000.0) std::abort();
    return;
  }
  // Printed whole: the exact rounded value.
  if (negative && shown == 0.0) std::abort();
  if (!(i_value < 10000.0 || i_value < 0)) std::abort();
  if (shown != std::fabs(std::round(i_value))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  rbfuzz::Env();
  const std::string_view text = rbfuzz::AsText(i_data, i_size);
  std::string_view bytes = text;
  const double raw = rbfuzz::Take<double>(bytes);
  const auto pick = rbfuzz::Take<uint8_t>(bytes);
  const std::string_view separator = kSeparators[pick % std::size(kSeparators)];
  rb::Util::SetGroupSeparator(separator);

  const double parsed = rb::Util::StringToDouble(text);
  CheckRoundTrip(parsed);
  CheckRoundTrip(raw);
  CheckMoney(parsed, separator);
  CheckMoney(raw, separator);

  rb::Util::SetGroupSeparator(",");
  return 0;
}
