#include "engine/save_store.hpp"

namespace engine {

bool SaveStore::SaveInt(std::string_view, int32_t, const SaveSettings&) { return false; }
bool SaveStore::SaveFloat(std::string_view, float, const SaveSettings&) { return false; }
bool SaveStore::SaveDouble(std::string_view, double, const SaveSettings&) { return false; }
bool SaveStore::SaveBool(std::string_view, bool, const SaveSettings&) { return false; }
bool SaveStore::SaveString(std::string_view, std::string_view, const SaveSettings&) { return false; }
int32_t SaveStore::LoadInt(std::string_view, int32_t d, const SaveSettings&) { return d; }
float SaveStore::LoadFloat(std::string_view, float d, const SaveSettings&) { return d; }
double SaveStore::LoadDouble(std::string_view, double d, const SaveSettings&) { return d; }
bool SaveStore::LoadBool(std::string_view, bool d, const SaveSettings&) { return d; }
std::string SaveStore::LoadString(std::string_view, std::string_view d, const SaveSettings&) {
  return std::string(d);
}
std::string SaveStore::LoadString(std::string_view, const SaveSettings&) { return {}; }
bool SaveStore::KeyExists(std::string_view, const SaveSettings&) { return false; }
std::optional<SaveType> SaveStore::KeyType(std::string_view, const SaveSettings&) { return {}; }
std::vector<std::string> SaveStore::Keys(const SaveSettings&) { return {}; }
bool SaveStore::FileExists(const SaveSettings&) { return false; }
bool SaveStore::DeleteFile(const SaveSettings&) { return true; }
bool SaveStore::DeleteKey(std::string_view, const SaveSettings&) { return true; }
bool SaveStore::CreateBackup(const SaveSettings&) { return false; }
bool SaveStore::RestoreBackup(const SaveSettings&) { return false; }
SaveFileState SaveStore::State(const SaveSettings&) { return SaveFileState::CLOSED; }
void SaveStore::CloseAll() {}
void SaveStore::SetAutoBackup(bool) {}
void SaveStore::SetBusyTimeout(int) {}

}  // namespace engine
