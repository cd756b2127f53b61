/*
 * Adds the playing sounds into a float output buffer, working on a fixed set of slots. Start fills
 * a slot, Mix advances its position and marks a finished one-shot as ended, and the calls that
 * name a voice go through Live, which empties such a slot when it is asked about. Mixing thus
 * leaves the clip and stream of a finished sound in place, to be let go by a later Live or Start.
 */
#include "sdl/voice_mixer.hpp"

#include <algorithm>
#include <span>

namespace rb::sdl {

namespace {

// Frames of a stream read at a time.
constexpr std::size_t kStreamBlock = 1024;

}  // namespace

VoiceMixer::VoiceMixer(int i_channels)
    : _channels(static_cast<std::size_t>(std::max(1, i_channels))), _scratch(kStreamBlock * 2) {}

bool VoiceMixer::Start(Voice i_voice, const engine::AudioClipPtr& i_clip,
                       std::unique_ptr<engine::AudioClip::Stream> i_stream, bool i_loop, float i_volume) {
  // A clip of zero frames must be refused: looped, it would keep MixSlot going round without
  // adding a frame.
  if (i_voice == engine::AudioDevice::kNoVoice || !i_clip || i_clip->Frames() == 0) return false;
  if (!i_stream && (i_clip->Samples() == nullptr || i_clip->Samples()->empty())) return false;
  Slot* slot = nullptr;
  // An ended slot counts as free even if Live has not emptied it yet.
  for (Slot& s : _slots)
    if (s.voice == engine::AudioDevice::kNoVoice || s.ended) {
      slot = &s;
      break;
    }
  if (slot == nullptr) {
    // The lowest order is the oldest start; if all slots loop, the new sound is refused.
    for (Slot& s : _slots)
      if (!s.loop && (slot == nullptr || s.order < slot->order)) slot = &s;
    if (slot == nullptr) return false;
  }
  *slot = Slot{i_voice, i_clip, std::move(i_stream), 0, i_loop, false, engine::ClampVolume(i_volume), ++_started};
  return true;
}

VoiceMixer::Slot* VoiceMixer::Live(Voice i_voice) {
  if (i_voice == engine::AudioDevice::kNoVoice) return nullptr;
  for (Slot& s : _slots) {
    if (s.voice != i_voice) continue;
    if (!s.ended) return &s;
    s = Slot{};
    return nullptr;
  }
  return nullptr;
}

void VoiceMixer::Stop(Voice i_voice) {
  if (Slot* slot = Live(i_voice)) *slot = Slot{};
}

void VoiceMixer::SetVolume(Voice i_voice, float i_volume) {
  if (Slot* slot = Live(i_voice)) slot->volume = engine::ClampVolume(i_volume);
}

// Has no effect on a one-shot that already ended, as Live returns null for it.
void VoiceMixer::SetLoop(Voice i_voice, bool i_loop) {
  if (Slot* slot = Live(i_voice)) slot->loop = i_loop;
}

bool VoiceMixer::IsPlaying(Voice i_voice) { return Live(i_voice) != nullptr; }

std::size_t VoiceMixer::Frame(Voice i_voice) {
  const Slot* slot = Live(i_voice);
  return slot == nullptr ? 0 : std::min(slot->pos, slot->clip->Frames());
}

// Sums into what the buffer already holds, without clearing or clamping it.
void VoiceMixer::Mix(float* io_out, std::size_t i_frames) {
  for (Slot& slot : _slots)
    if (slot.voice != engine::AudioDevice::kNoVoice && !slot.ended) MixSlot(slot, io_out, i_frames);
}

// Works in stretches that stop at the clip's end: a looped 100-frame clip at 90, asked for 50,
// mixes 10, wraps, mixes 40 and is left at 40.
void VoiceMixer::MixSlot(Slot& io_slot, float* io_out, std::size_t i_frames) {
  const engine::AudioClip& clip = *io_slot.clip;
  const std::size_t total = clip.Frames();
  const auto inChannels = static_cast<std::size_t>(clip.Channels());
  const float volume = io_slot.volume;
  std::size_t done = 0;
  while (done < i_frames) {
    if (io_slot.pos >= total) {
      if (!io_slot.loop) {
        io_slot.ended = true;
        return;
      }
      io_slot.pos = 0;  // a stream wraps at the same frame by itself
    }
    std::size_t n = std::min(i_frames - done, total - io_slot.pos);
    const std::int16_t* in = nullptr;
    if (io_slot.stream) {
      // A read must fit the scratch block, so 3000 frames of a long song come as 1024, 1024 and
      // 952.
      n = std::min(n, kStreamBlock);
      io_slot.stream->Read(std::span<std::int16_t>(_scratch.data(), n * inChannels));
      in = _scratch.data();
    } else {
      in = clip.Samples()->data() + io_slot.pos * inChannels;
    }
    float* out = io_out + done * _channels;
    for (std::size_t k = 0; k < n; ++k, out += _channels) {
      if (inChannels == 1) {
        const float s = engine::FromPcm16(in[k]) * volume;
        for (std::size_t c = 0; c < _channels; ++c) out[c] += s;
      } else {
        const float l = engine::FromPcm16(in[2 * k]) * volume;
        const float r = engine::FromPcm16(in[2 * k + 1]) * volume;
        // Averaging keeps two full-scale sides from adding up to twice full scale.
        if (_channels == 1) {
          out[0] += 0.5f * (l + r);
        } else {
          out[0] += l;
          out[1] += r;
        }
      }
    }
    io_slot.pos += n;
    done += n;
  }
  // A one-shot that ends exactly here is over too.
  if (io_slot.pos >= total && !io_slot.loop) io_slot.ended = true;
}

}  // namespace rb::sdl
