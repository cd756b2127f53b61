#include "progression/merc_manager.hpp"

namespace rb {

MercManager::MercManager() : _header(kFileName, kFileVersion) {}
void MercManager::Start() {}
Merc* MercManager::Get(int) const { return nullptr; }
void MercManager::Add(std::unique_ptr<Merc>) {}
Merc* MercManager::Create(const MercInfo*) { return nullptr; }
void MercManager::CreateAll() {}
void MercManager::LoadLevel() {}
void MercManager::SaveLevel() {}
void MercManager::ClearLevel() {}
void MercManager::InitRelicRate() {}
void MercManager::InitArtifactRate() {}
double MercManager::UpdateDps() { return 0.0; }
void MercManager::Process(RockManager*) {}
void MercManager::Process(RockManager*, float) {}
bool MercManager::IsEnableBuy(const MercInfo&, int, bool) const { return false; }
bool MercManager::BuyLevel(const MercInfo&, int) { return false; }
double MercManager::StrikeDamage() const { return 0.0; }

}  // namespace rb
