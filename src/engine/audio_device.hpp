#pragma once
// What an audio source plays through. The front end installs a real device (SDL audio);
// otherwise the null device stands in: it makes no sound but keeps time exactly the same
// way, so every rule that waits for a sound to end behaves the same with and without sound.
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio_clip.hpp"

namespace engine {

class AudioDevice {
 public:
  // A playing sound; 0 is no voice. Handles are never reused within a device.
  using Voice = std::uint32_t;
  static constexpr Voice kNoVoice = 0;

  virtual ~AudioDevice() = default;

  // Volume 0..1 (clamped; 0 is silence). Returns kNoVoice when nothing could start.
  virtual Voice Play(const AudioClipPtr& i_clip, bool i_loop, float i_volume) = 0;
  virtual void Stop(Voice i_voice) = 0;
  virtual void SetVolume(Voice i_voice, float i_volume) = 0;
  // Turning looping off lets the current pass run to its end.
  virtual void SetLoop(Voice i_voice, bool i_loop) = 0;
  // False once the voice was stopped or a non-looping clip reached its end.
  virtual bool IsPlaying(Voice i_voice) = 0;
  // Seconds into the clip (wraps when looping); 0 for a voice that is not playing.
  virtual float Position(Voice i_voice) = 0;
  // Once per frame on the main thread.
  virtual void Update() {}
  // Whether this device ever reads samples; the silent one does not, so nothing gets rendered.
  virtual bool WantsSamples() const = 0;
  virtual std::string_view Name() const = 0;

  // The installed device, or the null device.
  static AudioDevice& Current();
  // Replaces the current device (null: back to the null device). Voices of the old device
  // count as stopped from then on.
  static void Install(std::unique_ptr<AudioDevice> i_device);
  // Changes on every Install, so sources can tell their voice belongs to a device gone.
  static std::uint32_t Generation();
};

// Keeps time on the frame clock's unscaled time (real seconds as the loop steps them).
class NullAudioDevice final : public AudioDevice {
 public:
  Voice Play(const AudioClipPtr& i_clip, bool i_loop, float i_volume) override;
  void Stop(Voice i_voice) override;
  void SetVolume(Voice i_voice, float i_volume) override;
  void SetLoop(Voice i_voice, bool i_loop) override;
  bool IsPlaying(Voice i_voice) override;
  float Position(Voice i_voice) override;
  bool WantsSamples() const override { return false; }
  std::string_view Name() const override { return "null"; }

  float VolumeOf(Voice i_voice) const;
  std::size_t VoiceCount() const { return _voices.size(); }

 private:
  struct State {
    double start;  // when position 0 was (moved back on loop changes)
    double length;
    bool loop;
    float volume;
  };
  // Drops the voice when it has ended; returns it otherwise.
  State* Live(Voice i_voice);

  Voice _next = 1;
  // Sorted by voice (new voices take the next number): a binary search, no hashing, and a
  // list that keeps its capacity as voices come and go.
  std::vector<std::pair<Voice, State>> _voices;
  std::vector<std::pair<Voice, State>>::iterator Find(Voice i_voice);
  std::vector<std::pair<Voice, State>>::const_iterator Find(Voice i_voice) const;
};

// Device volume from a 0..1 gain: clamped, NaN is silence.
float ClampVolume(float i_volume);

}  // namespace engine
