#include "player/data_header.hpp"

namespace rb {

DataHeader::DataHeader(std::string i_fileName, float i_fileVer)
    : _fileVer(i_fileVer), _fileName(std::move(i_fileName)) {}
void DataHeader::InitSetting() {
  if (!_settings) _settings.emplace(_fileName);
}
bool DataHeader::LoadHeader() { return false; }
void DataHeader::SaveHeader() {}
void DataHeader::SetEncryption(std::string_view) {}
bool DataHeader::RestoreBackup() { return false; }
const engine::SaveSettings& DataHeader::Settings() {
  InitSetting();
  return *_settings;
}

}  // namespace rb
