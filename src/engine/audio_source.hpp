#pragma once
// AudioSource: the component that plays a clip on a node. It forwards to the current audio
// device (the real one, or the silent stand-in that keeps the same time), so whether a
// sound is still playing reads the same with and without a sound card.
#include "engine/audio_clip.hpp"
#include "engine/audio_device.hpp"
#include "engine/behaviour.hpp"
#include "engine/object_pool.hpp"

namespace engine {

class AudioSource : public Behaviour, public IPoolable {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return _clip; }
  // A new clip stops what is playing.
  void SetClip(AudioClipPtr i_clip);

  // 0..1; out-of-range values are clamped, NaN is silence.
  float volume() const { return _volume; }
  void SetVolume(float i_volume);
  bool loop() const { return _loop; }
  void SetLoop(bool i_loop);

  // Starts the clip from its beginning (restarting it if it plays). Nothing happens without
  // a clip or while the node is inactive.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;

  void OnDisable() override;
  void OnDestroy() override;
  // A source back in the pool is silent, without a clip, at volume 1, not looping.
  void OnDespawned() override;

 private:
  // The voice, if it is still on the device it was started on.
  AudioDevice::Voice LiveVoice() const;

  AudioClipPtr _clip;
  float _volume = 1.f;
  bool _loop = false;
  AudioDevice::Voice _voice = AudioDevice::kNoVoice;
  std::uint32_t _generation = 0;
};

}  // namespace engine
