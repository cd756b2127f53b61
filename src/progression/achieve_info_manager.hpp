#pragma once
// The registry of "Tables/AchieveInfo" and the claimed steps in "ach.dat". On waking it
// loads the table and the levels and keeps the unfinished achievements for the counter
// refresh, which the game controller drives every frame (once a second of game time).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/info_manager.hpp"
#include "engine/event.hpp"
#include "player/data_header.hpp"
#include "progression/achieve_info.hpp"

namespace rb {

class AchieveInfoManager : public InfoManager<AchieveInfo> {
 public:
  static constexpr const char* kResource = "Tables/AchieveInfo";
  static constexpr const char* kFileName = "ach.dat";
  static constexpr float kFileVersion = 0.1f;
  static constexpr float kCheckInterval = 1.f;

  AchieveInfoManager();

  // The registry as its own type; none before it woke. Get(id) finds a record.
  static AchieveInfoManager* Get() { return dynamic_cast<AchieveInfoManager*>(Instance()); }
  using InfoManager<AchieveInfo>::Get;

  // Adds this registry to the shared "InfoManager" node. Call once before the first
  // InitializeManager::Init().
  static void Register();

  void Awake() override;
  bool Load() override;
  using InfoManager<AchieveInfo>::Load;
  std::optional<AchieveInfo> LoadInfo(engine::Table& i_array, int i_index) override;

  // Header of "ach.dat", then every achievement's level.
  bool LoadData() override;
  // Header, then every achievement whose level changed.
  void SaveAll();
  // Every level back to 0, then SaveAll.
  void Reset();
  // Once a second of game time: the counters of the unfinished achievements.
  void Process() override;
  void Process(float i_deltaTime);
  // The unfinished achievements of the start (rebuilt by LoadData).
  void RefreshCheckList();

  // The reward button: pays the current step of a claimable achievement, moves it to its
  // next step and saves. False (nothing paid) when it is at its last step or not complete.
  bool Claim(AchieveInfo& io_info);
  bool Claim(int i_id);

  // The claimed levels as the cloud record's text, and back. LoadFromString sets the level
  // of every known id and marks it for saving; false when the text is no such record.
  std::string SaveToString() const;
  bool LoadFromString(std::string_view i_text);

  // Raises _delComplete.
  void Complete(AchieveInfo& i_info);

  // Achievements that can be claimed now.
  int ClaimableCount() const;

  DataHeader& Header() { return _header; }
  const std::vector<AchieveInfo*>& CheckList() const { return _listCheckInfo; }
  float CheckTime() const { return _time; }

  // void OnComplete(AchieveInfo&)
  engine::Event<AchieveInfo&> _delComplete;

 protected:
  std::string RegistryName() const override { return "AchieveInfoManager"; }

 private:
  DataHeader _header;
  std::vector<AchieveInfo*> _listCheckInfo;
  float _time = 0.f;
};

}  // namespace rb
