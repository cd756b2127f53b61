/*
 * Each source holds at most one device voice and passes volume, loop and stop requests on to it.
 * Play stores the voice together with the device generation, and LiveVoice compares that
 * generation before a voice number is used, so a number left from an earlier device reaches no
 * later one.
 */
#include "engine/audio_source.hpp"

#include "engine/node.hpp"

namespace engine {

AudioSource::~AudioSource() { Stop(); }

AudioDevice::Voice AudioSource::LiveVoice() const {
  if (_voice == AudioDevice::kNoVoice || _generation != AudioDevice::Generation()) return AudioDevice::kNoVoice;
  return _voice;
}

void AudioSource::SetClip(AudioClipPtr i_clip) {
  if (i_clip == _clip) return;
  Stop();
  _clip = std::move(i_clip);
}

void AudioSource::SetVolume(float i_volume) {
  _volume = ClampVolume(i_volume);
  // The stored volume changes even with no live voice, so the next Play starts with it.
  if (AudioDevice::Voice v = LiveVoice()) AudioDevice::Current().SetVolume(v, _volume);
}

void AudioSource::SetLoop(bool i_loop) {
  _loop = i_loop;
  if (AudioDevice::Voice v = LiveVoice()) AudioDevice::Current().SetLoop(v, _loop);
}

void AudioSource::Play() {
  // Stopping comes before the checks, so a Play that is refused below still silences the earlier
  // sound.
  Stop();
  if (!_clip || node() == nullptr || !node()->activeInHierarchy()) return;
  _voice = AudioDevice::Current().Play(_clip, _loop, _volume);
  _generation = AudioDevice::Generation();
}

void AudioSource::Stop() {
  if (AudioDevice::Voice v = LiveVoice()) AudioDevice::Current().Stop(v);
  _voice = AudioDevice::kNoVoice;
}

bool AudioSource::isPlaying() const {
  AudioDevice::Voice v = LiveVoice();
  return v != AudioDevice::kNoVoice && AudioDevice::Current().IsPlaying(v);
}

float AudioSource::time() const {
  AudioDevice::Voice v = LiveVoice();
  return v == AudioDevice::kNoVoice ? 0.f : AudioDevice::Current().Position(v);
}

// A source on a node that goes inactive falls silent, as it would in the engine we mimic.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::OnDespawned() {
  Stop();
  _clip.reset();
  _volume = 1.f;
  _loop = false;
}

}  // namespace engine
