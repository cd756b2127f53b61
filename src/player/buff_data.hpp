#pragma once
// BuffData: one potion slot. It holds the seconds left; drinking another potion of the
// same kind adds time, never strength. UserData keeps three of them (power, speed, gold)
// and multiplies the rates of the running ones into its buff rates every frame.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rb {

class BuffData {
 public:
  // CRITICAL_POTION has no slot and no effect.
  enum class BUFFTYPE : int32_t {
    NONE = 0,
    POWER_POTION = 1,
    SPEED_POTION = 2,
    GOLD_POTION = 3,
    CRITICAL_POTION = 4,
  };

  // Rates of the three slots.
  static constexpr float kPowerRate = 2.0f;
  static constexpr float kSpeedRate = 1.2f;
  static constexpr float kGoldRate = 2.0f;

  // A new running slot.
  static BuffData Create(BUFFTYPE i_type, float i_rate, float i_time);

  // The rate while running, else 1.
  float Rate() const { return _isActive ? _rate : 1.f; }
  float Time() const { return _time; }

  // Counts down a running slot: false once it has run out (and it stops), true otherwise.
  bool Process(float i_deltaTime);

  // The on-screen timer: "P : 01:02:05", "P : 01:05" or "P : 09" by the time left.
  // Types without a letter give "".
  std::string TimerText() const;
  // "P", "S" or "G"; "" for the other types.
  static std::string_view Letter(BUFFTYPE i_type);
  // Layout of the timers beside the skill bar: the k-th shown timer sits at this y, and
  // with n timers shown the skill bar moves toward SkillBarTargetY(n).
  static float PanelY(int i_shownIndex) { return -20.f - 40.f * static_cast<float>(i_shownIndex); }
  static float SkillBarTargetY(int i_shownCount) { return -40.f * static_cast<float>(i_shownCount) - 170.f; }

  BUFFTYPE _type = BUFFTYPE::NONE;
  bool _isActive = false;
  float _rate = 1.f;
  float _time = 0.f;  // may end slightly below 0 after running out
};

using BUFFTYPE = BuffData::BUFFTYPE;

std::string_view ToString(BuffData::BUFFTYPE i_type);
std::optional<BuffData::BUFFTYPE> ParseBuffType(std::string_view i_name);
bool Parse(std::string_view i_name, BuffData::BUFFTYPE& o_value);

}  // namespace rb
