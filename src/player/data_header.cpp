/*
 * Ties one save file's name, version and store settings together for the record that owns it. The
 * settings are created on first use and then kept, so a password given to SetEncryption stays in
 * force for later loads, saves and restores through this header.
 */
#include "player/data_header.hpp"

#include "engine/log.hpp"

namespace rb {

DataHeader::DataHeader(std::string i_fileName, float i_fileVer)
    : _fileVer(i_fileVer), _fileName(std::move(i_fileName)) {}

void DataHeader::InitSetting() {
  if (!_settings) _settings.emplace(_fileName);
}

bool DataHeader::LoadHeader() {
  InitSetting();
  // Cleared before the checks, so a failed reload cannot keep an earlier success. Both early
  // returns leave _fileVer as it was.
  _isLoadSuccess = false;
  if (!engine::SaveStore::FileExists(*_settings)) {
    engine::Log("Save File Exist : False");
    return false;
  }
  if (!engine::SaveStore::KeyExists(kVersionKey, *_settings)) return false;
  _fileVer = engine::SaveStore::LoadFloat(kVersionKey, kDefaultVersion, *_settings);
  _isLoadSuccess = true;
  return true;
}

void DataHeader::SaveHeader() {
  InitSetting();
  engine::SaveStore::SaveFloat(kVersionKey, _fileVer, *_settings);
}

void DataHeader::SetEncryption(std::string_view i_password) {
  InitSetting();
  _settings->password = std::string(i_password);
}

bool DataHeader::RestoreBackup() {
  InitSetting();
  if (engine::SaveStore::RestoreBackup(*_settings)) {
    engine::Log("Backup restored.");
    return true;
  }
  engine::Log("Backup could not be restored as no backup exists.");
  return false;
}

const engine::SaveSettings& DataHeader::Settings() {
  InitSetting();
  return *_settings;
}

}  // namespace rb
