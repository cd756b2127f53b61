#include "battle/cam_manager.hpp"

namespace rb {
CamManager::CamManager(GameManager* i_gameManager) : _gameManager(i_gameManager) { _instance = this; }
CamManager::~CamManager() {
  if (_instance == this) _instance = nullptr;
}
void CamManager::Init() {}
void CamManager::ActiveCineCam(int) {}
void CamManager::ActiveDefCineCam() {}
void CamManager::Quake(float, float) {}
void CamManager::Noise(float, float) {}
void CamManager::OnDamage() {}
void CamManager::OnBreak() {}
void CamManager::OnBossLand() {}
void CamManager::Process() {}
void CamManager::Process(float) {}
void CamManager::PlayNextScene() {}
bool CamManager::IsLive(int) const { return false; }
CamManager::NoiseGains CamManager::GetNoise(int) const { return {}; }
}  // namespace rb
