#pragma once
// The preferences store: one flat store of int, float and text values ("prefs.db", a
// SQLite database in the data folder). Reads and writes go to an in-memory map loaded on
// first use; its changes join the save store's save points (SaveStore::SavePoint), so they
// land together with the save files' changes or not at all. Each key keeps the type it was last set with; reading
// it as another type gives the default. A damaged database is handled as the save store
// handles its files (moved aside, restored from a backup or started empty).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "prefs.db";

  static int32_t GetInt(std::string_view i_key, int32_t i_default = 0);
  static void SetInt(std::string_view i_key, int32_t i_value);
  static float GetFloat(std::string_view i_key, float i_default = 0.f);
  static void SetFloat(std::string_view i_key, float i_value);
  static std::string GetString(std::string_view i_key, std::string_view i_default = "");
  static void SetString(std::string_view i_key, std::string_view i_value);

  static bool HasKey(std::string_view i_key);
  static void DeleteKey(std::string_view i_key);
  static void DeleteAll();

  // Asks for a save point at the end of this frame, which commits these changes with every
  // other change (nothing is written here).
  static void Save();
  static void Flush() { Save(); }
  static bool HasUnsavedChanges();

  // Drops the in-memory map and the connection WITHOUT saving (as a kill would), then
  // reads the file again on next use. For tests, and after the data folder changes.
  static void Reload();
  static void Close();
};

}  // namespace engine
