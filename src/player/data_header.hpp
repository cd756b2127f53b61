#pragma once
// One save file: its name, its version under the key "fileVer" and whether its header
// loaded. Every record writes its header first, so a file without "fileVer" reads as data
// of no known version.
#include <optional>
#include <string>
#include <string_view>

#include "engine/save_store.hpp"

namespace rb {

class DataHeader {
 public:
  static constexpr const char* kVersionKey = "fileVer";
  static constexpr float kDefaultVersion = 0.1f;

  explicit DataHeader(std::string i_fileName, float i_fileVer = kDefaultVersion);

  // Creates the file's settings if not yet created.
  void InitSetting();
  // True when the file exists and holds "fileVer"; the stored version then replaces ours.
  [[nodiscard]] bool LoadHeader();
  // Writes "fileVer" with the current version.
  void SaveHeader();
  // Asks for the file to be encrypted with this password (kept only in memory).
  void SetEncryption(std::string_view i_password);
  // Restores the file's newest backup; logs "Backup restored." or
  // "Backup could not be restored as no backup exists.".
  [[nodiscard]] bool RestoreBackup();

  bool IsLoadSuccess() const { return _isLoadSuccess; }
  const engine::SaveSettings& Settings();
  float FileVersion() const { return _fileVer; }
  const std::string& FileName() const { return _fileName; }

 private:
  bool _isLoadSuccess = false;
  std::optional<engine::SaveSettings> _settings;
  float _fileVer = kDefaultVersion;
  std::string _fileName;
};

}  // namespace rb
