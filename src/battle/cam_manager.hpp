#pragma once
// CamManager: which virtual camera is live (0 battle, 1 boss, 2 idle) and how much the
// live one shakes on hits, smashes and the boss's landing.
#include <array>

namespace engine {
class Animator;
class CameraNoise;
class VirtualCamera;
}  // namespace engine

namespace rb {

class GameManager;

class CamManager {
 public:
  static constexpr int kCamBattle = 0;
  static constexpr int kCamBoss = 1;
  static constexpr int kCamIdle = 2;
  static constexpr int kCamCount = 3;
  // Cameras 0 and 1 shake; the idle camera has no noise.
  static constexpr int kNoiseCount = 2;
  static constexpr float kHitQuakeTime = 0.2f;
  static constexpr float kBreakQuakeTime = 0.5f;
  static constexpr float kBossLandQuakeTime = 1.f;
  static constexpr const char* kNextSceneTrigger = "GoNextScene";

  // The noise settings of one shaking camera.
  struct NoiseGains {
    float amplitudeGain = 0.f;
    float frequencyGain = 0.f;
    bool operator==(const NoiseGains&) const = default;
  };

  explicit CamManager(GameManager* i_gameManager = nullptr);
  ~CamManager();
  CamManager(const CamManager&) = delete;
  CamManager& operator=(const CamManager&) = delete;

  // The camera manager of the running battle scene; none outside it.
  static CamManager* Instance() { return _instance; }

  // Takes the noise components of cameras 0 and 1.
  void Init();
  // Camera i_idxCam goes live, every other one inactive; any shake stops.
  void ActiveCineCam(int i_idxCam);
  // The battle view.
  void ActiveDefCineCam();
  // Shakes the live camera with i_quakePower for i_time seconds; Quake(0, 0) stops.
  void Quake(float i_time, float i_quakePower);
  // Sets the live camera's noise gains when it has a noise component.
  void Noise(float i_amplitudeGain, float i_frequencyGain);
  void OnDamage();
  void OnBreak();
  void OnBossLand();
  // Every frame while the battle runs: counts the shake down.
  void Process();
  void Process(float i_deltaTime);
  // Plays the rig's walk to the next area.
  void PlayNextScene();

  bool IsQuakeBreak() const { return _isQuakeBreak; }
  int CurCineCam() const { return _curCineCam; }
  // Camera i is the one made live last.
  bool IsLive(int i_idxCam) const;
  // The noise gains last set on camera i (0 and 1); zero gains for any other index.
  NoiseGains GetNoise(int i_idxCam) const;

  // --- fields in declared order ----------------------------------------------------------
  GameManager* _gameManager = nullptr;
  int _curCineCam = 0;
  // The virtual cameras and their noise components, when the scene gives them; the choices
  // are kept here either way (the front end may read them instead).
  std::array<engine::VirtualCamera*, kCamCount> _cineCam{};
  std::array<engine::CameraNoise*, kNoiseCount> _cineNoise{};
  float _quakePowerHit = 0.5f;
  float _quakePowerBreak = 0.5f;
  float _quakePowerBossStart = 0.5f;
  float _quakeFreq = 4.f;
  float _quakeTime = 0.f;
  bool _isQuakeBreak = false;
  engine::Animator* _animGameCam = nullptr;

 private:
  std::array<bool, kCamCount> _isLive{true, false, false};
  std::array<NoiseGains, kNoiseCount> _gains{};

  static inline CamManager* _instance = nullptr;
};

}  // namespace rb
