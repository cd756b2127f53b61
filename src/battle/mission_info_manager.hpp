#pragma once
// MissionInfoManager: the registry of "Tables/MissionInfo", a component of the shared
// "InfoManager" node, and the keeper of every area's progress in "msn.dat". It loads the
// table and the progress when it is created.
#include <optional>
#include <string>
#include <string_view>

#include "battle/mission_info.hpp"
#include "data/info_manager.hpp"
#include "player/data_header.hpp"

namespace rb {

class MissionInfoManager : public InfoManager<MissionInfo> {
 public:
  static constexpr std::string_view kTable = "Tables/MissionInfo";
  static constexpr const char* kFileName = "msn.dat";
  static constexpr float kFileVersion = 0.1f;
  static constexpr const char* kClearMaxKey = "clearMax";

  MissionInfoManager();

  // Adds this registry to the shared "InfoManager" node. Call once before the first
  // InitializeManager::Init().
  static void Register();

  void Awake() override;
  using InfoManager::Load;
  bool Load() override;
  std::optional<MissionInfo> LoadInfo(engine::Table& i_array, int i_index) override;

  // Progress of every area from "msn.dat" (or the older preference keys when the file did
  // not load), area 0 opened, the last area marked; then saved.
  bool LoadData() override;
  // Header, "clearMax", then every dirty area. The header and "clearMax" are written only
  // when they differ from what this registry last wrote: every smashed rock saves, and each
  // write is its own durable transaction.
  void SaveData();
  // Every area back to no progress except area 0, which stays open (the rebirth).
  void ClearLevel();

  // The highest cleared area id; -1 when none.
  int clearMaxID() const { return _clearMaxID; }
  // Areas whose saved progress could not be read at the last load.
  int LoadErrorCount() const { return _loadErrorCount; }
  // The area with the highest id, or none for an empty table.
  const MissionInfo* LastMission() const;

  DataHeader _header;
  int _clearMaxID = -1;

 protected:
  // No areas, no game.
  bool IsRequired() const override { return true; }
  std::string RegistryName() const override { return "MissionInfoManager"; }

 private:
  int _loadErrorCount = 0;
  bool _isHeaderWritten = false;
  std::optional<int> _writtenClearMax;
};

}  // namespace rb
