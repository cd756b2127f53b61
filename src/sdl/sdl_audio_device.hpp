#pragma once
// The sound card through SDL_mixer: one mixer channel per playing source, enough of them
// for bursts of hits; when all are busy the oldest one-shot gives way to the newest sound.
// A limiter on the final mix keeps a burst of hits from clipping.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio_device.hpp"

struct Mix_Chunk;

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
  SdlAudioDevice(int i_rate, std::uint16_t i_format, int i_channels);

  // A clip converted to the output format, kept for the device's life.
  struct Chunk {
    engine::AudioClipPtr clip;
    std::vector<std::uint8_t> data;  // empty when the clip's own samples are played directly
    Mix_Chunk* chunk = nullptr;
  };
  struct Slot {
    Voice voice = kNoVoice;
    engine::AudioClipPtr clip;
    bool loop = false;
    float volume = 1.f;
    std::uint64_t startTicks = 0;
  };
  // Sounds whose samples are still rendering (music on its worker thread).
  struct Pending {
    Voice voice;
    engine::AudioClipPtr clip;
    bool loop;
    float volume;
  };

  Mix_Chunk* ChunkOf(const engine::AudioClipPtr& i_clip);
  // Starts on a free (or freed) channel; false when none could be had.
  bool Start(Voice i_voice, const engine::AudioClipPtr& i_clip, bool i_loop, float i_volume);
  int FindChannel(Voice i_voice);
  // Whether the channel still plays its voice; restarts a loop SDL let end, frees it otherwise.
  bool Alive(int i_channel);
  Pending* FindPending(Voice i_voice);

  // Keeps the sum of many voices under full scale (runs on the audio thread).
  struct Limiter {
    float envelope = 0.f;
    float release = 0.9995f;
  };
  static void LimitMix(void* i_limiter, std::uint8_t* io_stream, int i_bytes);

  Limiter _limiter;
  int _rate;
  std::uint16_t _format;
  int _channels;
  Voice _next = 1;
  std::unordered_map<const engine::AudioClip*, Chunk> _chunks;
  std::array<Slot, kMixChannels> _slots{};
  std::vector<Pending> _pending;
};

}  // namespace rb::sdl
