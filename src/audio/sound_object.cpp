#include "audio/sound_object.hpp"

#include <charconv>
#include <string>

#include "audio/sound_info.hpp"
#include "engine/audio_source.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace rb {

namespace {

constexpr float kFadeStep = 0.05f;

std::string FloatText(float i_value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, i_value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

}  // namespace

void SoundObject::RegisterPrefab() {
  if (engine::Prefabs::Has(kPrefabPath)) return;
  engine::Prefabs::Register(kPrefabPath, [](engine::Node* i_parent) {
    engine::Node* node = engine::World::Current().CreateNode("SoundObject", i_parent);
    node->AddComponent<engine::AudioSource>();
    node->AddComponent<SoundObject>();
    return node;
  });
}

void SoundObject::Awake() { _source = node()->GetComponent<engine::AudioSource>(); }

bool SoundObject::IsPlaying() const { return _source != nullptr && _source->isPlaying(); }

float SoundObject::Volume() const { return _source != nullptr ? _source->volume() : 0.f; }

void SoundObject::SetVolume(float i_volume) {
  if (_source != nullptr) _source->SetVolume(i_volume);
}

void SoundObject::SetLoop(bool i_loop) {
  if (_source != nullptr) _source->SetLoop(i_loop);
}

void SoundObject::Play() {
  if (_source == nullptr) return;
  // A fade left over from this player's previous sound must not act on the new one.
  StopFades();
  if (!_source->clip() && _info) _source->SetClip(engine::AudioClips::Load(_info->_resPath));
  _source->Play();
  _isPlay = true;
  _timePlay = engine::Time::time();
}

void SoundObject::Stop() {
  if (!_isPlay) return;
  if (_source != nullptr) _source->Stop();
  StopFades();
  _isPlay = false;
  _timePlay = engine::Time::time();
}

void SoundObject::StopFades() {
  if (_fadeOut) StopCoroutine(_fadeOut);
  if (_fadeIn) StopCoroutine(_fadeIn);
  _fadeOut = {};
  _fadeIn = {};
  _isFadeOut = false;
  _isFadeIn = false;
}

void SoundObject::FadeOut() {
  if (!IsPlaying() || _isFadeOut) return;
  // A fade-in still running would pull the volume back up and the old sound would never end.
  if (_fadeIn) StopCoroutine(_fadeIn);
  _fadeIn = {};
  _isFadeIn = false;
  _isFadeOut = true;
  _fadeOut = StartCoroutine(FadeOutRoutine());
  if (!_fadeOut) _isFadeOut = false;
}

engine::Routine SoundObject::FadeOutRoutine() {
  float volume = Volume();
  while (volume > 0.0005f) {
    volume *= 0.96f;
    SetVolume(volume);
    co_await engine::WaitForSeconds{kFadeStep};
    volume = Volume();
  }
  _fadeOut = {};
  _isFadeOut = false;
  Stop();
}

void SoundObject::FadeIn(float i_volume) {
  if (!IsPlaying() || _isFadeIn) return;
  // The source cannot go above 1; a higher target would never be reached.
  _targetVolume = engine::ClampVolume(i_volume);
  _isFadeIn = true;
  engine::Log("FadeIn : " + FloatText(i_volume));
  _fadeIn = StartCoroutine(FadeInRoutine());
  if (!_fadeIn) _isFadeIn = false;
}

engine::Routine SoundObject::FadeInRoutine() {
  float volume = Volume();
  while (_targetVolume - volume > 0.005f) {
    volume += (_targetVolume - volume) * 0.04f;
    SetVolume(volume);
    co_await engine::WaitForSeconds{kFadeStep};
    volume = Volume();
  }
  SetVolume(_targetVolume);
  _fadeIn = {};
  _isFadeIn = false;
}

void SoundObject::Update() {
  // Ended by itself and idle too long: leave the pool and go. The clock first: asking the
  // device is the dearer test, and every pooled player asks each frame.
  if (_isPlay && engine::Time::time() - _timePlay > kIdleLifetime && !IsPlaying()) {
    _isPlay = false;
    if (_info) _info->Delete(this);
    engine::ObjectPool::Release(node());
  }
}

void SoundObject::OnApplicationPause(bool) { _timePlay = engine::Time::time(); }

void SoundObject::OnDestroy() {
  StopFades();
  if (_info) _info->Delete(this);
}

void SoundObject::OnDespawned() {
  StopFades();
  if (_info) _info->Delete(this);
  _info.reset();
  _isPlay = false;
  _targetVolume = 1.f;
  _timePlay = 0.f;
  CancelInvoke();
}

}  // namespace rb
