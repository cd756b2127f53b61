#pragma once
// The sound card through SDL_mixer. Our own mixer (voice_mixer.hpp) fills SDL_mixer's music
// hook, so clips play from their 16-bit samples and songs from their streams; SDL_mixer's
// channels and decoders stay unused for sounds the game makes itself. A limiter on the
// final mix keeps a burst of hits from clipping.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio_device.hpp"
#include "sdl/voice_mixer.hpp"

namespace rb::sdl {

// Opens the default output. Null, with one log line, when there is no device or it fails
// to open: the game then runs silent on the null device and nothing else changes.
std::unique_ptr<engine::AudioDevice> OpenAudioDevice();

class SdlAudioDevice final : public engine::AudioDevice {
 public:
  static constexpr int kMixChannels = VoiceMixer::kVoices;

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
  std::string_view Name() const override { return "SDL audio"; }

  int OutputRate() const { return _rate; }
  // Every voice holds its place, silent, until resumed (a full-screen ad plays meanwhile).
  void SetPaused(bool i_paused);
  // The open device, or null.
  static SdlAudioDevice* Opened();

 private:
  SdlAudioDevice() = default;

  // Sounds whose samples are not ready yet (a song's first pass on its worker thread).
  struct Pending {
    Voice voice;
    engine::AudioClipPtr clip;
    bool loop;
    float volume;
  };

  // Opens what a ready clip plays from and starts it (a stream is opened outside the lock:
  // it copies the song's state at its top).
  bool Begin(Voice i_voice, const engine::AudioClipPtr& i_clip, bool i_loop, float i_volume);
  Pending* FindPending(Voice i_voice);

  // Runs on the audio thread as SDL_mixer's music hook: every voice into the float output,
  // then the limiter.
  static void Callback(void* i_device, std::uint8_t* io_stream, int i_bytes);

  // Keeps the sum of many voices under full scale (runs on the audio thread).
  struct Limiter {
    float envelope = 0.f;
    float release = 0.9995f;
  };
  static void Limit(Limiter& io_limiter, float* io_samples, std::size_t i_count);

  std::atomic<bool> _paused{false};
  Limiter _limiter;
  int _rate = 0;
  int _channels = 2;
  Voice _next = 1;
  std::mutex _mutex;  // the mixer, between the main thread and the audio thread
  VoiceMixer _mixer{2};
  std::vector<Pending> _pending;
  bool _rateReported = false;
};

}  // namespace rb::sdl
