/*
 * Switches between the scene's cameras and runs a timed shake on the current one. ActiveCineCam
 * picks the camera, Quake sets its noise gains and a timer, and Process counts that timer down
 * each frame and zeroes the gains when it runs out. Init has to run after _cineCam is filled,
 * since it looks up the noise components there.
 */
#include "battle/cam_manager.hpp"

#include <string>

#include "engine/animator.hpp"
#include "engine/camera_rig.hpp"
#include "engine/node.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"

namespace rb {

CamManager::CamManager(GameManager* i_gameManager) : _gameManager(i_gameManager) { _instance = this; }

CamManager::~CamManager() {
  // Only the registered manager clears the pointer, so destroying an older one after its successor
  // was built leaves the successor in place.
  if (_instance == this) _instance = nullptr;
}

void CamManager::Init() {
  for (int i = 0; i < kNoiseCount; ++i) {
    if (engine::VirtualCamera* cam = _cineCam[static_cast<std::size_t>(i)]) {
      _cineNoise[static_cast<std::size_t>(i)] = cam->node()->GetComponent<engine::CameraNoise>();
    }
  }
}

void CamManager::ActiveCineCam(int i_idxCam) {
  if (i_idxCam < 0 || i_idxCam >= kCamCount) {
    engine::LogWarning("CamManager.ActiveCineCam : no camera " + std::to_string(i_idxCam));
    return;
  }
  _curCineCam = i_idxCam;
  for (int i = 0; i < kCamCount; ++i) {
    _isLive[static_cast<std::size_t>(i)] = i == i_idxCam;
    if (engine::VirtualCamera* cam = _cineCam[static_cast<std::size_t>(i)]) cam->SetEnabled(i == i_idxCam);
  }
  Noise(0.f, _quakeFreq);
  _quakeTime = 0.f;
}

void CamManager::ActiveDefCineCam() { ActiveCineCam(kCamBattle); }

// A new shake replaces the power and remaining time of the running one; they don't add up.
void CamManager::Quake(float i_time, float i_quakePower) {
  Noise(i_quakePower, _quakeFreq);
  _quakeTime = i_time;
}

void CamManager::Noise(float i_amplitudeGain, float i_frequencyGain) {
  if (_curCineCam < 0 || _curCineCam >= kNoiseCount) return;
  // The gains are stored before the component is checked, so GetNoise answers even when the scene
  // supplies no noise component.
  _gains[static_cast<std::size_t>(_curCineCam)] = {i_amplitudeGain, i_frequencyGain};
  engine::CameraNoise* noise = _cineNoise[static_cast<std::size_t>(_curCineCam)];
  if (noise == nullptr) return;
  noise->amplitudeGain = i_amplitudeGain;
  noise->frequencyGain = i_frequencyGain;
}

void CamManager::OnDamage() { Quake(kHitQuakeTime, _quakePowerHit); }

void CamManager::OnBreak() {
  if (_isQuakeBreak) Quake(kBreakQuakeTime, _quakePowerBreak);
}

void CamManager::OnBossLand() {
  // The switch must come first: ActiveCineCam zeroes the gains and the timer, which would cancel a
  // quake started before it.
  ActiveCineCam(kCamBoss);
  Quake(kBossLandQuakeTime, _quakePowerBossStart);
}

void CamManager::Process() { Process(engine::Time::deltaTime()); }

void CamManager::Process(float i_deltaTime) {
  if (_quakeTime <= 0.f) return;
  // A 0.5 s shake with 0.2 s frames leaves 0.3, 0.1, then -0.1, so it ends on the third frame and
  // the timer is set back to exactly 0.
  _quakeTime -= i_deltaTime;
  if (_quakeTime <= 0.f) {
    _quakeTime = 0.f;
    Noise(0.f, 0.f);
  }
}

void CamManager::PlayNextScene() {
  if (_animGameCam != nullptr) _animGameCam->SetTrigger(kNextSceneTrigger);
}

bool CamManager::IsLive(int i_idxCam) const {
  return i_idxCam >= 0 && i_idxCam < kCamCount && _isLive[static_cast<std::size_t>(i_idxCam)];
}

CamManager::NoiseGains CamManager::GetNoise(int i_idxCam) const {
  if (i_idxCam < 0 || i_idxCam >= kNoiseCount) return {};
  return _gains[static_cast<std::size_t>(i_idxCam)];
}

}  // namespace rb
