#pragma once
// The mixer behind the SDL audio device, free of SDL so it can be checked sample by sample:
// up to kVoices voices, each a clip's 16-bit samples or a song's stream, turned into floats
// as they are added into the output (a clip is never held in a second format). When all
// voices are busy the oldest one-shot gives way to the newest sound; loops are never cut.
// Not thread-safe: the device holds its lock around every call.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio_clip.hpp"
#include "engine/audio_device.hpp"

namespace rb::sdl {

class VoiceMixer {
 public:
  using Voice = engine::AudioDevice::Voice;
  static constexpr int kVoices = 32;

  // i_channels: of the output (1 or more; stereo clips go to the first two).
  explicit VoiceMixer(int i_channels);

  // A ready clip: its samples, or its stream for a streamed one. False when nothing can start.
  bool Start(Voice i_voice, const engine::AudioClipPtr& i_clip, std::unique_ptr<engine::AudioClip::Stream> i_stream,
             bool i_loop, float i_volume);
  void Stop(Voice i_voice);
  void SetVolume(Voice i_voice, float i_volume);
  // Off: the current pass plays to its end; on: it carries on from the top.
  void SetLoop(Voice i_voice, bool i_loop);
  bool IsPlaying(Voice i_voice);
  // Frames into the clip (0 for a voice that is not playing).
  std::size_t Frame(Voice i_voice);

  // Adds i_frames frames of every voice into io_out (interleaved, the output's channels).
  void Mix(float* io_out, std::size_t i_frames);

 private:
  struct Slot {
    Voice voice = engine::AudioDevice::kNoVoice;
    engine::AudioClipPtr clip;                          // keeps the samples alive
    std::unique_ptr<engine::AudioClip::Stream> stream;  // songs
    std::size_t pos = 0;                                // frames into the clip
    bool loop = false;
    bool ended = false;  // a one-shot that played out during a mix
    float volume = 1.f;
    std::uint64_t order = 0;  // when it started, for giving way
  };
  // The live voice, or null; a one-shot that played out is let go here, outside the mix.
  Slot* Live(Voice i_voice);
  void MixSlot(Slot& io_slot, float* io_out, std::size_t i_frames);

  std::size_t _channels;
  std::uint64_t _started = 0;
  std::array<Slot, kVoices> _slots{};
  std::vector<std::int16_t> _scratch;  // one block of a stream
};

}  // namespace rb::sdl
