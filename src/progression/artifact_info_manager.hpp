#pragma once
// The registry of "Tables/ArtifactInfo" and the purchases in "art.dat". The game
// controller calls LoadData() when a game starts (the mercenaries' artifact rates are
// rebuilt from the purchases, never compounded) and Process() every frame.
#include <optional>
#include <string>

#include "data/info_manager.hpp"
#include "player/data_header.hpp"
#include "progression/artifact_info.hpp"

namespace rb {

class ArtifactInfoManager : public InfoManager<ArtifactInfo> {
 public:
  static constexpr const char* kResource = "Tables/ArtifactInfo";
  static constexpr const char* kFileName = "art.dat";
  static constexpr float kFileVersion = 0.1f;
  static constexpr float kCheckInterval = 1.f;

  ArtifactInfoManager();

  // The registry as its own type; none before it woke. Get(id) finds a record.
  static ArtifactInfoManager* Get() { return dynamic_cast<ArtifactInfoManager*>(Instance()); }
  using InfoManager<ArtifactInfo>::Get;

  // Adds this registry to the shared "InfoManager" node. Call once before the first
  // InitializeManager::Init().
  static void Register();

  void Awake() override;
  bool Load() override;
  using InfoManager<ArtifactInfo>::Load;
  std::optional<ArtifactInfo> LoadInfo(engine::Table& i_array, int i_index) override;

  // Header of "art.dat", every mercenary's artifact rate back to 1, then every purchase
  // read and applied in table order.
  bool LoadData() override;
  // Header, then every artifact changed since the last save.
  void SaveData();
  // Rebirth: every artifact locked and not bought, written at once.
  void ClearLevel();
  // Once a second of game time: the unlock check of every artifact.
  void Process() override;
  void Process(float i_deltaTime);

  // Bought artifacts, and those offered now (enabled, unlocked, not bought).
  int PurchasedCount() const;
  int OfferedCount() const;

  DataHeader& Header() { return _header; }
  float CheckTime() const { return _time; }

 protected:
  std::string RegistryName() const override { return "ArtifactInfoManager"; }

 private:
  DataHeader _header;
  float _time = 0.f;
};

}  // namespace rb
