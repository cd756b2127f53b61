#pragma once
// SoundObject: one pooled player on its own node with an audio source. Fades are stepped
// routines on game time; a player that finished by itself is removed after 20 s idle. The
// nodes themselves come from the object pool: a removed player's node waits there and is
// handed out again as a new player, so making one allocates nothing.
//
// The players take no update of their own: one keeper (on a kept node) keeps their clocks
// in the order they run out and looks each frame only at those whose idle time is over, so
// a frame costs nothing per waiting player.
#include <memory>

#include "engine/behaviour.hpp"
#include "engine/object_pool.hpp"
#include "engine/routine.hpp"

namespace engine {
class AudioSource;
}

namespace rb {

class SoundInfo;

class SoundObject : public engine::Behaviour, public engine::IPoolable {
 public:
  static constexpr const char* kPrefabPath = "Prefabs/Effect/SoundObject";
  // Seconds of game time a player that ended by itself stays pooled.
  static constexpr float kIdleLifetime = 20.f;
  // Registers the player template (a node with an audio source and this component) unless
  // one is registered already.
  static void RegisterPrefab();

  std::shared_ptr<SoundInfo> _info;
  engine::AudioSource* _source = nullptr;
  bool _isPlay = false;
  bool _isFadeOut = false;
  bool _isFadeIn = false;
  float _targetVolume = 1.f;
  float _timePlay = 0.f;

  bool IsPlaying() const;
  bool IsFadeOut() const { return _isFadeOut; }
  bool IsFadeIn() const { return _isFadeIn; }
  // 0 and ignored without an audio source.
  float Volume() const;
  void SetVolume(float i_volume);
  void SetLoop(bool i_loop);

  void Play();
  void Stop();
  void FadeOut();
  void FadeIn(float i_volume);

  void Awake() override;
  void OnApplicationPause(bool i_paused) override;
  void OnDestroy() override;
  // Out of its id's pool and back to its fields' defaults.
  void OnDespawned() override;

 private:
  engine::Routine FadeOutRoutine();
  engine::Routine FadeInRoutine();
  void StopFades();
  // Ended by itself and idle too long: leaves its id's pool and goes back to the pool.
  bool ReleaseIfIdle(float i_now);
  static void EnsureKeeper();

  friend class SoundObjectKeeper;

  engine::RoutineHandle _fadeOut;
  engine::RoutineHandle _fadeIn;
};

}  // namespace rb
