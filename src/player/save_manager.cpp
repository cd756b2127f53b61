#include "player/save_manager.hpp"

namespace rb {

SaveManager& SaveManager::Instance() {
  static SaveManager instance;
  return instance;
}
int32_t SaveManager::GetInt(std::string_view, int32_t d) const { return d; }
float SaveManager::GetFloat(std::string_view, float d) const { return d; }
bool SaveManager::GetBool(std::string_view, bool d) const { return d; }
double SaveManager::GetDouble(std::string_view, double) const { return 0.0; }
void SaveManager::SetInt(std::string_view, int32_t) {}
void SaveManager::SetFloat(std::string_view, float) {}
void SaveManager::SetBool(std::string_view, bool) {}
void SaveManager::SetDouble(std::string_view, double) {}
void SaveManager::Save() { _isFlushed = true; }
void SaveManager::Process() {}
void SaveManager::Reset() {
  _isFlushed = false;
  _saveTime = 0.f;
}

}  // namespace rb
