#pragma once
// The sound card through SDL_mixer. Our own mixer runs in SDL_mixer's music hook: up to
// kMixChannels voices, each a clip's 16-bit samples or a song's stream, turned into floats
// as they are mixed (a clip is never held in a second format). When all voices are busy the
// oldest one-shot gives way to the newest sound. A limiter on the final mix keeps a burst of
// hits from clipping.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio_device.hpp"

namespace rb::sdl {

// Opens the default output. Null, with one log line, when there is no device or it fails
// to open: the game then runs silent on the null device and nothing else changes.
std::unique_ptr<engine::AudioDevice> OpenAudioDevice();

class SdlAudioDevice final : public engine::AudioDevice {
 public:
  static constexpr int kMixChannels = 32;

  // Null (with the reason in o_error) when SDL cannot open the audio output.
  static std::unique_ptr<SdlAudioDevice> Open(std::string& o_error);
  ~SdlAudioDevice() override;

  Voice Play(const engine::AudioClipPtr& i_clip, bool i_loop, float i_volume) override;
  void Stop(Voice i_voice) override;
  void SetVolume(Voice i_voice, float i_volume) override;
  void SetLoop(Voice i_voice, bool i_loop) override;
  bool IsPlaying(Voice i_voice) override;
  float Position(Voice i_voice) override;
  void Update() override;
  bool WantsSamples() const override { return true; }
  std::string_view Name() const override { return "SDL_mixer"; }

  int OutputRate() const { return _rate; }

 private:
  SdlAudioDevice(int i_rate, int i_channels);

  struct Slot {
    Voice voice = kNoVoice;
    engine::AudioClipPtr clip;                        // keeps the samples alive
    std::unique_ptr<engine::AudioClip::Stream> stream;  // songs
    std::size_t pos = 0;                              // frames into the clip
    bool loop = false;
    bool ended = false;  // a one-shot that played out (set by the audio thread)
    float volume = 1.f;
    std::uint64_t order = 0;  // when it started, for giving way
  };
  // Sounds whose samples are not ready yet (a song's first pass on its worker thread).
  struct Pending {
    Voice voice;
    engine::AudioClipPtr clip;
    bool loop;
    float volume;
  };

  // Starts on a free (or freed) voice; false when none could be had. Under _mutex.
  bool Start(Voice i_voice, const engine::AudioClipPtr& i_clip, std::unique_ptr<engine::AudioClip::Stream> i_stream,
             bool i_loop, float i_volume);
  // Opens what a ready clip plays from and starts it (outside the lock: opening a stream copies state).
  bool Begin(Voice i_voice, const engine::AudioClipPtr& i_clip, bool i_loop, float i_volume);
  Slot* Find(Voice i_voice);
  // The live voice, or null; a one-shot that played out is let go here, on the main thread.
  Slot* Live(Voice i_voice);
  Pending* FindPending(Voice i_voice);

  // Runs on the audio thread: every voice into the float output.
  static void MixHook(void* i_device, std::uint8_t* io_stream, int i_bytes);
  void Mix(float* io_out, std::size_t i_frames);
  void MixSlot(Slot& io_slot, float* io_out, std::size_t i_frames);

  // Keeps the sum of many voices under full scale (runs on the audio thread).
  struct Limiter {
    float envelope = 0.f;
    float release = 0.9995f;
  };
  static void LimitMix(void* i_limiter, std::uint8_t* io_stream, int i_bytes);

  Limiter _limiter;
  int _rate;
  int _channels;
  Voice _next = 1;
  std::uint64_t _started = 0;
  std::mutex _mutex;  // the slots, between the main thread and the audio thread
  std::array<Slot, kMixChannels> _slots{};
  std::vector<Pending> _pending;
  std::vector<std::int16_t> _scratch;  // one block of a stream (audio thread)
  bool _rateReported = false;
};

}  // namespace rb::sdl
