/*
 * Counts down one potion slot and formats its remaining time. Process moves _time and _isActive,
 * while TimerText goes by the type and _time alone.
 */
#include "player/buff_data.hpp"

#include <cstdio>

#include "engine/enum_names.hpp"

namespace rb {

BuffData BuffData::Create(BUFFTYPE i_type, float i_rate, float i_time) {
  BuffData buff;
  buff._type = i_type;
  buff._isActive = true;
  buff._rate = i_rate;
  buff._time = i_time;
  return buff;
}

bool BuffData::Process(float i_deltaTime) {
  // A stopped slot also answers true, so false marks just the one call in which the time ran out.
  if (!_isActive) return true;
  _time -= i_deltaTime;
  if (_time <= 0.f) {
    _isActive = false;
    return false;
  }
  return true;
}

std::string_view BuffData::Letter(BUFFTYPE i_type) {
  switch (i_type) {
    case BUFFTYPE::POWER_POTION:
      return "P";
    case BUFFTYPE::SPEED_POTION:
      return "S";
    case BUFFTYPE::GOLD_POTION:
      return "G";
    default:
      return {};
  }
}

std::string BuffData::TimerText() const {
  const std::string_view letter = Letter(_type);
  // Written as a negated comparison so that NaN also gives no text and never reaches the int
  // conversion below.
  if (letter.empty() || !(_time > 0.f)) return {};
  const int s = static_cast<int>(_time);
  const int h = s / 3600;
  // Seconds left after the whole hours. For 3725.5, s is 3725, h is 1 and r is 125, giving m 2,
  // sec 5 and " : 01:02:05".
  const int r = static_cast<int>(_time - static_cast<float>(h * 3600));
  const int m = r / 60;
  const int sec = r % 60;
  char buffer[48];
  if (s >= 3600) {
    std::snprintf(buffer, sizeof buffer, " : %02d:%02d:%02d", h, m, sec);
  } else if (r >= 60) {
    std::snprintf(buffer, sizeof buffer, " : %02d:%02d", m, sec);
  } else {
    // Fractions are cut off, so the last second shows as 00.
    std::snprintf(buffer, sizeof buffer, " : %02d", sec);
  }
  return std::string(letter) + buffer;
}

constexpr engine::EnumNames<BuffData::BUFFTYPE, 5> kBuffTypeNames{{
    {BuffData::BUFFTYPE::NONE, "NONE"},
    {BuffData::BUFFTYPE::POWER_POTION, "POWER_POTION"},
    {BuffData::BUFFTYPE::SPEED_POTION, "SPEED_POTION"},
    {BuffData::BUFFTYPE::GOLD_POTION, "GOLD_POTION"},
    {BuffData::BUFFTYPE::CRITICAL_POTION, "CRITICAL_POTION"},
}};
static_assert(engine::enums::Unique(kBuffTypeNames));

std::string_view ToString(BuffData::BUFFTYPE i_type) { return engine::enums::Name(kBuffTypeNames, i_type); }

std::optional<BuffData::BUFFTYPE> ParseBuffType(std::string_view i_name) {
  return engine::enums::Parse(kBuffTypeNames, i_name);
}

// Returns false and keeps o_value on an unknown name.
bool Parse(std::string_view i_name, BuffData::BUFFTYPE& o_value) {
  const auto parsed = ParseBuffType(i_name);
  if (parsed) o_value = *parsed;
  return parsed.has_value();
}

}  // namespace rb
