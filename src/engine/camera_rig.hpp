#pragma once
// The camera rig: virtual cameras compete to drive the one real camera.
//
// The live virtual camera is the enabled one, on an active node, with the highest priority;
// among equals the one enabled (or activated) last wins. When the live camera changes, the
// rig blends from where the camera was to the new one over blendTime seconds (eased in and
// out; 0 cuts), so a change during a blend starts from the pose on screen. A virtual camera
// with a CameraNoise component shakes while live: smooth gradient noise on position and
// rotation, scaled by amplitudeGain and sped up by frequencyGain, the same for the same seed.
// The front end draws with CameraRig::current()->pose() after LateUpdate.
#include <cstdint>
#include <memory>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"

namespace engine {

class Node;

struct CameraPose {
  Vec3 position{};
  Quat rotation{};
  float fieldOfView = 60.f;  // vertical, degrees
};

class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  Node* follow = nullptr;   // when set, the camera sits at follow + followOffset
  Vec3 followOffset{};
  Node* lookAt = nullptr;   // when set, the camera turns to face it
  float fieldOfView = 60.f;

  // Where this camera wants the real one, without noise: its node's world pose unless it
  // follows or looks at something.
  CameraPose RawPose() const;
  // Order of the last activation: later is greater.
  std::uint64_t activationStamp() const { return _stamp; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t _stamp = 0;
};

class CameraNoise : public Behaviour {
 public:
  float amplitudeGain = 0.f;
  float frequencyGain = 1.f;
  // The profile at gains of 1: units of shake on each axis, degrees of turn about each axis,
  // and cycles per second.
  Vec3 positionAmplitude{0.1f, 0.1f, 0.05f};
  Vec3 rotationAmplitude{1.f, 1.f, 0.5f};
  float frequency = 1.f;
  std::uint32_t seed = 1;

  // Moves the noise on by i_seconds (times frequencyGain); the rig calls it for the live
  // camera each frame.
  void Advance(float i_seconds);
  void ResetTime() { _time = 0.0; }
  double time() const { return _time; }
  Vec3 PositionOffset() const;  // in the camera's own axes
  Vec3 RotationOffset() const;  // Euler degrees

 private:
  float Channel(int i_channel) const;
  double _time = 0.0;
};

class CameraRig : public Behaviour {
 public:
  // The rig that drives the real camera: the last one enabled.
  static CameraRig* current();

  float blendTime = 2.f;
  bool ignoreTimeScale = false;

  const CameraPose& pose() const { return _pose; }
  VirtualCamera* liveCamera() const;
  bool IsBlending() const { return _blendDuration > 0.f && _blendElapsed < _blendDuration; }

  // One step of the rig: picks the live camera, moves the blend and the noise on, and
  // computes the pose. LateUpdate calls it with the frame time.
  void Tick(float i_seconds);
  // The live camera now, without stepping.
  static VirtualCamera* FindLive();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  CameraPose WithNoise(const VirtualCamera& i_camera);

  CameraPose _pose;
  const VirtualCamera* _live = nullptr;
  std::weak_ptr<const void> _liveAlive;
  CameraPose _blendFrom;
  float _blendElapsed = 0.f;
  float _blendDuration = 0.f;
  CachedComponent<CameraNoise> _noise;  // of the live camera's node
};

}  // namespace engine
