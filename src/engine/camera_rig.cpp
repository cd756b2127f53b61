/*
 * Picks one virtual camera per step and computes the pose of the real camera from it. Virtual
 * cameras add themselves to a shared list on enable and leave it on disable; FindLive scans that
 * list, and Tick blends or cuts to the winner after adding its noise. LateUpdate drives Tick with
 * scaled or unscaled frame time. The list, the stamp counter and the current rig are statics,
 * cleared together by the registered reset.
 */
#include "engine/camera_rig.hpp"

#include <cmath>
#include <vector>

#include "engine/node.hpp"
#include "engine/static_resets.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace engine {

namespace {

std::uint64_t s_nextStamp = 0;
// The enabled virtual cameras, so the rig does not search every component each frame.
std::vector<VirtualCamera*> s_enabledCameras;
CameraRig* s_current = nullptr;
const bool s_reset = StaticResets::Register([] {
  s_nextStamp = 0;
  s_enabledCameras.clear();
  s_current = nullptr;
});

// Mixes seed, channel and step into one well-spread value. Unsigned wrap-around is part of the
// mixing, and equal inputs give equal output, which makes the shake repeatable.
std::uint32_t Hash(std::uint32_t i_a, std::uint32_t i_b, std::uint32_t i_c) {
  std::uint32_t h = i_a * 0x9E3779B1u ^ (i_b + 0x7F4A7C15u) * 0x85EBCA77u ^ (i_c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Flat at both ends: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 stays 0.5.
float EaseInOut(float i_t) {
  i_t = Mathf::Clamp01(i_t);
  return i_t * i_t * (3.f - 2.f * i_t);
}

}  // namespace

// --- virtual camera ---------------------------------------------------------------------

void VirtualCamera::OnEnable() {
  (void)s_reset;
  // Incremented before use, so the first stamp is 1 and a camera that was never enabled keeps 0.
  _stamp = ++s_nextStamp;
  s_enabledCameras.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(s_enabledCameras, this); }

CameraPose VirtualCamera::RawPose() const {
  CameraPose pose;
  // The offset is added along world axes; turning the followed node does not swing the camera
  // round it.
  pose.position = follow != nullptr ? follow->position() + followOffset : node()->position();
  // Reads pose.position, so it must come after the position is settled.
  pose.rotation = lookAt != nullptr ? Quat::LookRotation(lookAt->position() - pose.position) : node()->rotation();
  pose.fieldOfView = fieldOfView;
  return pose;
}

// --- noise ------------------------------------------------------------------------------

void CameraNoise::Advance(float i_seconds) {
  if (std::isfinite(i_seconds) && i_seconds > 0.f)
    _time += static_cast<double>(i_seconds) * static_cast<double>(frequencyGain);
}

// The 0.37 shift per channel keeps the channels from reaching whole steps together, where this
// noise is always zero.
float CameraNoise::Channel(int i_channel) const {
  // Gradient noise along one axis: a random slope at each whole step, blended smoothly.
  const double x = _time * static_cast<double>(frequency) + 0.37 * i_channel;
  const double cell = std::floor(x);
  const float f = static_cast<float>(x - cell);
  const auto grad = [&](double i_cell) {
    const auto n = static_cast<std::uint32_t>(static_cast<std::int64_t>(i_cell));
    return static_cast<float>(Hash(seed, static_cast<std::uint32_t>(i_channel), n)) / 4294967295.f * 2.f - 1.f;
  };
  const float a = grad(cell) * f;
  const float b = grad(cell + 1.0) * (f - 1.f);
  const float fade = f * f * f * (f * (f * 6.f - 15.f) + 10.f);
  // Doubling brings the peak to 1: slopes of 1 and -1 at f = 0.5 give a = b = 0.5, hence 1.
  return (a + (b - a) * fade) * 2.f;
}

Vec3 CameraNoise::PositionOffset() const {
  const float g = amplitudeGain;
  return {positionAmplitude.x * g * Channel(0), positionAmplitude.y * g * Channel(1),
          positionAmplitude.z * g * Channel(2)};
}

Vec3 CameraNoise::RotationOffset() const {
  const float g = amplitudeGain;
  return {rotationAmplitude.x * g * Channel(3), rotationAmplitude.y * g * Channel(4),
          rotationAmplitude.z * g * Channel(5)};
}

// --- rig --------------------------------------------------------------------------------

CameraRig* CameraRig::current() { return s_current; }

void CameraRig::OnEnable() { s_current = this; }

void CameraRig::OnDisable() {
  // A rig enabled after this one has already taken over and must stay current.
  if (s_current == this) s_current = nullptr;
}

VirtualCamera* CameraRig::FindLive() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : s_enabledCameras) {
    if (!c->isActiveAndEnabled()) continue;
    if (best == nullptr || c->priority > best->priority ||
        (c->priority == best->priority && c->activationStamp() > best->activationStamp())) {
      best = c;
    }
  }
  return best;
}

VirtualCamera* CameraRig::liveCamera() const {
  // The weak pointer is tested first because _live is a raw pointer that may outlive its camera.
  return _liveAlive.expired() ? nullptr : const_cast<VirtualCamera*>(_live);
}

CameraPose CameraRig::WithNoise(const VirtualCamera& i_camera) {
  CameraPose pose = i_camera.RawPose();
  const CameraNoise* noise = _noise.Get(i_camera.node());
  if (noise != nullptr && noise->enabled() && noise->amplitudeGain != 0.f) {
    // Uses the rotation before the shake, so the offset follows the camera's own axes; the next
    // line then changes that rotation.
    pose.position += pose.rotation * noise->PositionOffset();
    pose.rotation = (pose.rotation * Quat::Euler(noise->RotationOffset())).Normalized();
  }
  return pose;
}

void CameraRig::Tick(float i_seconds) {
  const float dt = std::isfinite(i_seconds) && i_seconds > 0.f ? i_seconds : 0.f;
  VirtualCamera* live = FindLive();
  if (live == nullptr) return;  // nothing to follow: the camera stays where it was

  // The address alone is not enough: a new camera could be allocated where a destroyed one stood.
  const bool hadLive = !_liveAlive.expired() && _live != nullptr;
  if (live != _live || !hadLive) {
    if (hadLive && blendTime > 0.f) {
      _blendFrom = _pose;  // from what is on screen, even mid-blend
      // The step that switches adds no time, so its pose equals _blendFrom and the move starts
      // without a jump.
      _blendElapsed = 0.f;
      _blendDuration = blendTime;
    } else {
      _blendDuration = 0.f;
    }
    _live = live;
    _liveAlive = live->lifetime();
  } else if (_blendDuration > 0.f) {
    _blendElapsed += dt;
  }

  // Advanced before WithNoise samples it, so the pose shows this step's shake.
  if (CameraNoise* noise = _noise.Get(live->node())) noise->Advance(dt);
  const CameraPose target = WithNoise(*live);
  if (IsBlending()) {
    // With a 2 second blend, 0.5 seconds in gives a ratio of 0.25 and a weight of about 0.156.
    const float t = EaseInOut(_blendElapsed / _blendDuration);
    _pose.position = Vec3::Lerp(_blendFrom.position, target.position, t);
    _pose.rotation = Quat::Slerp(_blendFrom.rotation, target.rotation, t);
    _pose.fieldOfView = Mathf::Lerp(_blendFrom.fieldOfView, target.fieldOfView, t);
  } else {
    _blendDuration = 0.f;
    _pose = target;
  }
}

void CameraRig::LateUpdate() { Tick(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
