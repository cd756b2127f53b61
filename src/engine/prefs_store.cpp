#include "engine/prefs_store.hpp"

namespace engine {

int32_t PlayerPrefs::GetInt(std::string_view, int32_t d) { return d; }
void PlayerPrefs::SetInt(std::string_view, int32_t) {}
float PlayerPrefs::GetFloat(std::string_view, float d) { return d; }
void PlayerPrefs::SetFloat(std::string_view, float) {}
std::string PlayerPrefs::GetString(std::string_view, std::string_view d) { return std::string(d); }
void PlayerPrefs::SetString(std::string_view, std::string_view) {}
bool PlayerPrefs::HasKey(std::string_view) { return false; }
void PlayerPrefs::DeleteKey(std::string_view) {}
void PlayerPrefs::DeleteAll() {}
bool PlayerPrefs::Save() { return true; }
bool PlayerPrefs::HasUnsavedChanges() { return false; }
void PlayerPrefs::Reload() {}
void PlayerPrefs::Close() {}

}  // namespace engine
