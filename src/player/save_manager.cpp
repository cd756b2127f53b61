/*
 * Stores typed values by key in engine::PlayerPrefs and delays the flush to disk. Booleans travel
 * as integers and doubles as text, so a key must be read with the getter that matches its setter.
 * The ranged getters call the plain getter and pass its result through Checked. No setter asks for
 * a flush: the caller follows its writes with Save(), and Process() must then keep running for the
 * flush to happen.
 */
#include "player/save_manager.hpp"

#include <charconv>
#include <cmath>
#include <sstream>
#include <type_traits>

#include "data/util.hpp"
#include "engine/log.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/time.hpp"

namespace rb {

int32_t SaveManager::GetInt(std::string_view i_key, int32_t i_default) const {
  return engine::PlayerPrefs::GetInt(i_key, i_default);
}

float SaveManager::GetFloat(std::string_view i_key, float i_default) const {
  return engine::PlayerPrefs::GetFloat(i_key, i_default);
}

bool SaveManager::GetBool(std::string_view i_key, bool i_default) const {
  // Any stored integer other than 1 reads as false, so a stored 2 gives false even when i_default
  // is true.
  return engine::PlayerPrefs::GetInt(i_key, i_default ? 1 : 0) == 1;
}

double SaveManager::GetDouble(std::string_view i_key, double) const {
  // Absent keys read as 0 whatever the caller's default: older saves rely on it.
  return Util::StringToDouble(engine::PlayerPrefs::GetString(i_key, "0"));
}

namespace {

template <class T>
T Checked(std::string_view i_key, T i_value, T i_default, T i_min, T i_max) {
  // Written as a negated in-range test so that NaN, which fails both comparisons, counts as bad.
  // The isfinite test below covers an infinite bound, which would let an infinity through.
  bool bad = !(i_value >= i_min && i_value <= i_max);
  if constexpr (std::is_floating_point_v<T>) bad = bad || !std::isfinite(i_value);
  if (!bad) return i_value;
  std::ostringstream line;
  // 17 significant digits tell any two doubles apart, so a value just past a bound does not print
  // as the bound itself.
  line.precision(17);
  line << "SaveManager : \"" << i_key << "\" in \"" << engine::PlayerPrefs::kFileName << "\" holds "
       << i_value << ", outside " << i_min << " .. " << i_max << "; the default " << i_default
       << " is used";
  engine::LogError(line.str());
  return i_default;
}

}  // namespace

int32_t SaveManager::GetInt(std::string_view i_key, int32_t i_default, int32_t i_min,
                            int32_t i_max) const {
  return Checked(i_key, GetInt(i_key, i_default), i_default, i_min, i_max);
}

float SaveManager::GetFloat(std::string_view i_key, float i_default, float i_min, float i_max) const {
  return Checked(i_key, GetFloat(i_key, i_default), i_default, i_min, i_max);
}

double SaveManager::GetDouble(std::string_view i_key, double i_default, double i_min,
                              double i_max) const {
  // An absent key arrives here as 0, not as i_default: a range of 1 .. 10 rejects it and gives
  // i_default, while 0 .. 10 accepts it and gives 0.
  return Checked(i_key, GetDouble(i_key, i_default), i_default, i_min, i_max);
}

void SaveManager::SetInt(std::string_view i_key, int32_t i_value) {
  engine::PlayerPrefs::SetInt(i_key, i_value);
}

void SaveManager::SetFloat(std::string_view i_key, float i_value) {
  engine::PlayerPrefs::SetFloat(i_key, i_value);
}

void SaveManager::SetBool(std::string_view i_key, bool i_value) {
  engine::PlayerPrefs::SetInt(i_key, i_value ? 1 : 0);
}

void SaveManager::SetDouble(std::string_view i_key, double i_value) {
  if (!std::isfinite(i_value)) {
    engine::LogError("SaveManager : refused to write " + std::to_string(i_value) + " as \"" +
                     std::string(i_key) + "\"; the previous value is kept");
    return;
  }
  // Util::DoubleToString's text, formatted on the stack: every save writes a few of these.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, i_value);
  const std::string_view text =
      ec == std::errc{} ? std::string_view(buffer, static_cast<std::size_t>(end - buffer)) : "0";
  engine::PlayerPrefs::SetString(i_key, text);
}

void SaveManager::Save() { _isFlushed = true; }

void SaveManager::Process() {
  if (!_isFlushed) return;
  _saveTime += engine::Time::deltaTime();
  // With frames of 0.5 s the sixth call reaches 3.0 and asks for the save point. Clearing the flag
  // and the time lets the next Save() start a full wait of its own.
  if (_saveTime >= kFlushDelay) {
    _isFlushed = false;
    // Committed with every other change at the end of this frame, while the game goes on.
    engine::SaveStore::RequestBackgroundSavePoint();
    _saveTime = 0.f;
  }
}

}  // namespace rb
