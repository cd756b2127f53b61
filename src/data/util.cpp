#include "data/util.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <map>
#include <system_error>
#include <utility>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/prefs_store.hpp"
#include "engine/static_resets.hpp"
#include "engine/time.hpp"
#include "engine/utf8.hpp"
#include "engine/world.hpp"

namespace rb {

namespace {

// Largest "{0:n0}" text: a 309-digit double, its separators and a sign.
constexpr std::size_t kMoneyDigitsMax = 320;
// A million of the last unit: from here the letters give way to the scientific form.
constexpr double kLettersLimit = Util::_valN5 * 1000000.0;

std::string& Separator() {
  static std::string s_separator = ",";
  return s_separator;
}

NOTATION& NotationSlot() {
  static NOTATION s_notation = NOTATION::LETTERS;
  static const bool s_reset = engine::StaticResets::Register([] { s_notation = NOTATION::LETTERS; });
  (void)s_reset;
  return s_notation;
}

// "1.23e15" (three significant digits), or with i_engineering an exponent that is a
// multiple of three: "1.23e15", "12.3e15", "123e15". i_value is finite and not 0.
void AppendExponent(std::string& io_out, double i_value, bool i_engineering) {
  const bool negative = i_value < 0.0;
  const double magnitude = std::fabs(i_value);
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  if (i_engineering) exponent = static_cast<int>(std::floor(static_cast<double>(exponent) / 3.0)) * 3;
  double mantissa = magnitude / std::pow(10.0, exponent);
  // Three significant digits: as many decimals as the mantissa's whole part leaves.
  int decimals = mantissa >= 100.0 ? 0 : mantissa >= 10.0 ? 1 : 2;
  const double scale = std::pow(10.0, decimals);
  mantissa = std::round(mantissa * scale) / scale;
  const double wrap = i_engineering ? 1000.0 : 10.0;
  if (mantissa >= wrap) {  // 9.996 rounds to 10.0: the next power
    mantissa /= wrap;
    exponent += i_engineering ? 3 : 1;
    decimals = 2;
  } else if (i_engineering) {
    decimals = mantissa >= 100.0 ? 0 : mantissa >= 10.0 ? 1 : 2;
  }
  char buffer[48];
  const int length = std::snprintf(buffer, sizeof buffer, "%s%.*fe%d", negative ? "-" : "", decimals, mantissa, exponent);
  if (length > 0) io_out.append(buffer, static_cast<std::size_t>(std::min(length, static_cast<int>(sizeof buffer) - 1)));
}

struct Unit {
  double threshold;
  double divisor;
  std::string_view suffix;
};

// Largest first; the first threshold the value reaches decides.
constexpr Unit kUnits[] = {
    {10.0 * Util::_valN5, Util::_valN5, " N5"},
    {10.0 * Util::_valN4, Util::_valN4, " N4"},
    {10.0 * Util::_valN3, Util::_valN3, " N3"},
    {10.0 * Util::_valN2, Util::_valN2, " N2"},
    {10.0 * Util::_valDc, Util::_valDc, " Dc"},
    {10.0 * Util::_valNo, Util::_valNo, " No"},
    {10.0 * Util::_valOc, Util::_valOc, " Oc"},
    {10.0 * Util::_valSp, Util::_valSp, " Sp"},
    {10.0 * Util::_valSx, Util::_valSx, " Sx"},
    {10.0 * Util::_valQi, Util::_valQi, " Qi"},
    {10.0 * Util::_valQa, Util::_valQa, " Qa"},
    {10.0 * Util::_valT, Util::_valT, " T"},
    {10.0 * Util::_valB, Util::_valB, " B"},
    {10.0 * Util::_valM, Util::_valM, " M"},
    {10000.0, 1000.0, " K"},
};

// Appends i_value rounded half away from zero, with group separators, to io_out.
void AppendGrouped(std::string& io_out, double i_value) {
  char digits[kMoneyDigitsMax];
  // std::round ties away from zero; the fixed form of a whole number is exact.
  const double whole = std::round(i_value);
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, whole, std::chars_format::fixed, 0);
  if (ec != std::errc{}) {
    return;  // cannot happen for a finite double: the buffer holds the longest one
  }
  const char* first = digits;
  if (*first == '-') {
    // -0.4 rounds to -0: print it as 0, like a player expects.
    if (whole != 0.0) {
      io_out.push_back('-');
    }
    ++first;
  }
  const auto count = static_cast<std::size_t>(end - first);
  const std::string& separator = Separator();
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0 && (count - i) % 3 == 0) {
      io_out.append(separator);
    }
    io_out.push_back(first[i]);
  }
}

// kUnits from the smallest up, with "no unit" first: index 1 is K, 15 is N5.
struct UnitTable {
  Unit units[std::size(kUnits) + 1];
  constexpr UnitTable() : units{} {
    units[0] = Unit{0.0, 1.0, ""};
    for (std::size_t i = 0; i < std::size(kUnits); ++i) units[i + 1] = kUnits[std::size(kUnits) - 1 - i];
  }
};
constexpr UnitTable kAscending{};
constexpr int kLastUnit = static_cast<int>(std::size(kUnits));

// The unit of a finite i_value below kLettersLimit: a guess from the binary exponent, then
// the exact thresholds (which are double products, not decimal powers) settle it.
int UnitOf(double i_value) {
  if (!(i_value >= 10000.0)) return 0;
  const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(i_value) >> 52) & 0x7ff) - 1023;
  const int decimal = (binary * 1233) >> 12;  // floor(binary * log10(2)), one low at most
  int unit = std::clamp((decimal - 1) / 3, 1, kLastUnit);
  while (unit > 1 && i_value < kAscending.units[unit].threshold) --unit;
  while (unit < kLastUnit && i_value >= kAscending.units[unit + 1].threshold) ++unit;
  return unit;
}

// Room for 19 digits, six separators of up to 8 bytes, a sign and the longest suffix.
constexpr std::size_t kShortMoney = 96;
constexpr std::size_t kShortSeparator = 8;

// Writes i_value rounded half away from zero with group separators and i_suffix, ending at
// io_end; returns the first character, or nullptr when the whole number is too long for the
// short form (the caller falls back to AppendGrouped).
char* WriteShort(char* io_end, double i_value, std::string_view i_suffix) {
  const double whole = std::round(i_value);
  const double magnitude = std::fabs(whole);
  const std::string& separator = Separator();
  if (!(magnitude < 1e18) || separator.size() > kShortSeparator) return nullptr;
  char* p = io_end - i_suffix.size();
  std::copy(i_suffix.begin(), i_suffix.end(), p);
  auto digits = static_cast<std::uint64_t>(magnitude);
  int inGroup = 0;
  do {
    if (inGroup == 3) {
      p -= separator.size();
      std::copy(separator.begin(), separator.end(), p);
      inGroup = 0;
    }
    *--p = static_cast<char>('0' + digits % 10);
    digits /= 10;
    ++inGroup;
  } while (digits != 0);
  if (whole < 0.0) *--p = '-';  // -0.4 rounds to -0: printed as 0
  return p;
}

std::string_view Trim(std::string_view i_text) {
  constexpr std::string_view kBlanks = " \t\r\n\f\v";
  const auto begin = i_text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) {
    return {};
  }
  const auto end = i_text.find_last_not_of(kBlanks);
  return i_text.substr(begin, end - begin + 1);
}

using engine::utf8::ForEachCodePoint;

std::map<std::string, Util::FontMetrics, std::less<>>& Fonts() {
  static std::map<std::string, Util::FontMetrics, std::less<>> s_fonts;
  return s_fonts;
}

// East Asian wide characters take a full em in the headless estimate.
bool IsWide(char32_t i_code) {
  return (i_code >= 0x1100 && i_code <= 0x115F) || (i_code >= 0x2E80 && i_code <= 0xA4CF) ||
         (i_code >= 0xAC00 && i_code <= 0xD7A3) || (i_code >= 0xF900 && i_code <= 0xFAFF) ||
         (i_code >= 0xFE30 && i_code <= 0xFE4F) || (i_code >= 0xFF00 && i_code <= 0xFF60) ||
         (i_code >= 0xFFE0 && i_code <= 0xFFE6) || (i_code >= 0x20000 && i_code <= 0x3FFFD);
}

// Position and rotation drift shared by both rest-pose helpers.
void DriftToOrigin(engine::Node& io_node, const engine::Vec3& i_origin, const engine::Quat& i_rotation) {
  const float dt = engine::Time::deltaTime();
  engine::Vec3 position = io_node.localPosition();
  position.y = 0.f;
  io_node.SetLocalPosition(engine::Vec3::Lerp(position, i_origin, engine::Mathf::Clamp01(dt * 0.8f)));
  io_node.SetRotation(engine::Quat::Slerp(io_node.rotation(), i_rotation, dt * 5.f));
}

}  // namespace

void Util::SetGroupSeparator(std::string_view i_separator) { Separator() = i_separator; }

void Util::SetNotation(NOTATION i_notation) { NotationSlot() = i_notation; }

NOTATION Util::Notation() { return NotationSlot(); }

const std::string& Util::GroupSeparator() { return Separator(); }

std::string Util::GetMoneyString(double i_value) {
  _sbMoney.clear();
  if (std::isnan(i_value)) {
    _sbMoney.append("NaN");
    return _sbMoney;
  }
  if (std::isinf(i_value)) {
    _sbMoney.append(i_value > 0 ? "Infinity" : "-Infinity");
    return _sbMoney;
  }
  const NOTATION notation = NotationSlot();
  if (notation != NOTATION::LETTERS && std::fabs(i_value) >= 10000.0) {
    AppendExponent(_sbMoney, i_value, notation == NOTATION::ENGINEERING);
    return _sbMoney;
  }
  // Past the last unit the letters would print hundreds of digits.
  if (i_value >= kLettersLimit) {
    AppendExponent(_sbMoney, i_value, false);
    return _sbMoney;
  }
  const Unit& unit = kAscending.units[UnitOf(i_value)];
  const double shown = i_value / unit.divisor;
  char buffer[kShortMoney];
  char* const end = buffer + sizeof buffer;
  if (const char* first = WriteShort(end, shown, unit.suffix)) {
    return std::string(first, static_cast<std::size_t>(end - first));
  }
  AppendGrouped(_sbMoney, shown);  // long negative amounts
  _sbMoney.append(unit.suffix);
  return _sbMoney;
}

std::string Util::DoubleToString(double target) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, target);
  if (ec != std::errc{}) {
    return "0";  // cannot happen: 64 characters hold any shortest double
  }
  return std::string(buffer, end);
}

double Util::StringToDouble(std::string_view target) {
  std::string_view text = Trim(target);
  if (text.empty()) {
    return 0.0;
  }
  if (text.front() == '+') {
    text.remove_prefix(1);
  }
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) {
    // A damaged value can be any length; the start of it is enough to find it.
    constexpr std::size_t kShown = 64;
    std::string shown(target.substr(0, kShown));
    if (target.size() > kShown) {
      shown.append("...");
    }
    engine::LogWarning("Util.StringToDouble : not a number '" + shown + "', using 0");
    return 0.0;
  }
  return value;
}

void Util::SetDouble(std::string_view key, double value) {
  engine::PlayerPrefs::SetString(key, DoubleToString(value));
}

double Util::GetDouble(std::string_view key, double defaultValue) {
  const std::string text = engine::PlayerPrefs::GetString(key, DoubleToString(defaultValue));
  if (text.empty()) {
    return 0.0;
  }
  return StringToDouble(text);
}

double Util::GetDouble(std::string_view key) { return GetDouble(key, 0.0); }

double Util::GetSlopeExp(int i_level, double i_slope, double i_exp, double i_add) {
  if (i_level <= 0) {
    return i_add;
  }
  return std::pow(i_exp, i_level) * i_slope + i_add;
}

std::string Util::ReplaceStringToChar(std::string_view input, char32_t target) {
  char encoded[4];
  const std::size_t length = engine::utf8::Encode(target, encoded);
  std::string result;
  ForEachCodePoint(input, [&](char32_t) { result.append(encoded, length); });
  return result;
}

engine::Color Util::CreateHexColor(int i_r, int i_g, int i_b) {
  return engine::Color{static_cast<float>(i_r) / 255.f, static_cast<float>(i_g) / 255.f,
                       static_cast<float>(i_b) / 255.f, 1.f};
}

float Util::CalculateStringLength(std::string_view i_str, const FontMetrics& i_font, int i_fontSize) {
  std::u32string chars;
  ForEachCodePoint(i_str, [&](char32_t i_code) { chars.push_back(i_code); });
  if (i_font.prepare) {
    i_font.prepare(chars, i_fontSize);
  }
  float length = 0.f;
  for (const char32_t code : chars) {
    if (i_font.advance) {
      length += i_font.advance(code, i_fontSize);
    } else {
      length += static_cast<float>(i_fontSize) * (IsWide(code) ? 1.f : 0.5f);
    }
  }
  return length;
}

float Util::CalculateStringLength(std::string_view i_str, std::string_view i_font, int i_fontSize) {
  auto& fonts = Fonts();
  auto it = fonts.find(i_font);
  if (it == fonts.end()) {
    return CalculateStringLength(i_str, FontMetrics{}, i_fontSize);
  }
  return CalculateStringLength(i_str, it->second, i_fontSize);
}

void Util::RegisterFont(std::string_view i_font, FontMetrics i_metrics) {
  Fonts().insert_or_assign(std::string(i_font), std::move(i_metrics));
}

void Util::UnregisterFont(std::string_view i_font) {
  auto& fonts = Fonts();
  if (auto it = fonts.find(i_font); it != fonts.end()) {
    fonts.erase(it);
  }
}

void Util::DeleteAllChildren(engine::Node& i_trParent) {
  // children() is a copy, so destroying while walking it is safe.
  for (engine::Node* child : i_trParent.children()) {
    engine::World::Destroy(child);
  }
}

void Util::UpdatePositionToOrigin(engine::Node& i_tr, const engine::Vec3& i_vOrigin) {
  DriftToOrigin(i_tr, i_vOrigin, engine::Quat::Euler(0.f, -180.f, 0.f));
}

void Util::UpdatePositionToOrigin2(engine::Node& i_tr, const engine::Vec3& i_vOrigin,
                                   const engine::Quat& i_qOrigin) {
  DriftToOrigin(i_tr, i_vOrigin, i_qOrigin);
}

}  // namespace rb
