#pragma once
// The game's facade over the preferences store. Writes land in memory at once; Save()
// asks for a flush to disk, which Process() makes 3 seconds of game time later (a second
// request meanwhile does not restart the wait).
#include <cstdint>
#include <string_view>

#include "data/singleton.hpp"

namespace rb {

class SaveManager : public Singleton<SaveManager> {
 public:
  static constexpr float kFlushDelay = 3.f;

  int32_t GetInt(std::string_view i_key, int32_t i_default) const;
  float GetFloat(std::string_view i_key, float i_default) const;
  // True when the stored integer is 1.
  bool GetBool(std::string_view i_key, bool i_default) const;
  // The stored text read as a double; 0 when absent, whatever i_default is.
  double GetDouble(std::string_view i_key, double i_default) const;
  // The same, checked: a stored value outside [i_min, i_max] (or not finite) gives the
  // default with one log line naming the file and the key.
  int32_t GetInt(std::string_view i_key, int32_t i_default, int32_t i_min, int32_t i_max) const;
  float GetFloat(std::string_view i_key, float i_default, float i_min, float i_max) const;
  double GetDouble(std::string_view i_key, double i_default, double i_min, double i_max) const;

  void SetInt(std::string_view i_key, int32_t i_value);
  void SetFloat(std::string_view i_key, float i_value);
  // Stored as the integer 1 or 0.
  void SetBool(std::string_view i_key, bool i_value);
  // Stored as the shortest text that reads back as the same double; a non-finite value is
  // refused with a log line and the previous one kept.
  void SetDouble(std::string_view i_key, double i_value);

  // Requests a flush of the preferences store.
  void Save();
  // Every frame: counts the frame time while a flush is pending and flushes at 3 s.
  void Process();

  bool IsFlushPending() const { return _isFlushed; }
  float SaveTime() const { return _saveTime; }

 private:
  friend class Singleton<SaveManager>;
  SaveManager() = default;

  bool _isFlushed = false;  // a flush is pending
  float _saveTime = 0.f;
};

}  // namespace rb
