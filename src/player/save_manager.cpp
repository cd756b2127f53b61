#include "player/save_manager.hpp"

#include "data/util.hpp"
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
  return engine::PlayerPrefs::GetInt(i_key, i_default ? 1 : 0) == 1;
}

double SaveManager::GetDouble(std::string_view i_key, double) const {
  // Absent keys read as 0 whatever the caller's default: older saves rely on it.
  return Util::StringToDouble(engine::PlayerPrefs::GetString(i_key, "0"));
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
  engine::PlayerPrefs::SetString(i_key, Util::DoubleToString(i_value));
}

void SaveManager::Save() { _isFlushed = true; }

void SaveManager::Process() {
  if (!_isFlushed) return;
  _saveTime += engine::Time::deltaTime();
  if (_saveTime >= kFlushDelay) {
    _isFlushed = false;
    // Committed with every other change at the end of this frame.
    engine::SaveStore::RequestSavePoint();
    _saveTime = 0.f;
  }
}

}  // namespace rb
