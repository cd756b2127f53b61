#include "sdl/sdl_audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/sound_bank.hpp"
#include "engine/log.hpp"

namespace rb::sdl {

namespace {

constexpr int kRequestedRate = 44100;
constexpr int kBufferFrames = 1024;
// Frames of a stream read at a time in the hook.
constexpr std::size_t kStreamBlock = 1024;

}  // namespace

std::unique_ptr<engine::AudioDevice> OpenAudioDevice() {
  std::string error;
  std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(error);
  if (!device) {
    engine::LogWarning("Sound : no audio device (" + error + "), the game runs silent");
    return nullptr;
  }
  // Render the bank at the output rate, so nothing needs resampling.
  SoundBank::Instance().SetSampleRate(device->OutputRate());
  engine::Log("Sound : " + std::string(device->Name()) + " at " + std::to_string(device->OutputRate()) + " Hz, " +
              std::to_string(SdlAudioDevice::kMixChannels) + " channels");
  return device;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& o_error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    o_error = SDL_GetError();
    return nullptr;
  }
  // Float at our rate: SDL converts to whatever the hardware wants.
  if (Mix_OpenAudioDevice(kRequestedRate, AUDIO_F32SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    o_error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_F32SYS || channels < 1) {
    o_error = format != AUDIO_F32SYS ? std::string("no float output") : std::string(Mix_GetError());
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL_mixer's own channels stay unused: every voice is mixed in the hook.
  Mix_AllocateChannels(0);
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(rate, channels));
  Mix_HookMusic(&SdlAudioDevice::MixHook, device.get());
  Mix_SetPostMix(&SdlAudioDevice::LimitMix, &device->_limiter);
  return device;
}

SdlAudioDevice::SdlAudioDevice(int i_rate, int i_channels)
    : _rate(i_rate), _channels(i_channels), _scratch(kStreamBlock * 2) {
  // About 50 ms to recover after a peak.
  _limiter.release = std::exp(-1.f / (0.05f * static_cast<float>(std::max(1, _rate))));
}

SdlAudioDevice::~SdlAudioDevice() {
  // The hook and the post-mix are off before anything they read goes.
  Mix_HookMusic(nullptr, nullptr);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::LimitMix(void* i_limiter, std::uint8_t* io_stream, int i_bytes) {
  constexpr float kCeiling = 0.98f;
  auto* limiter = static_cast<Limiter*>(i_limiter);
  auto* samples = reinterpret_cast<float*>(io_stream);
  const int count = i_bytes / static_cast<int>(sizeof(float));
  for (int i = 0; i < count; ++i) {
    // The envelope never falls below the sample, so the output never passes the ceiling.
    float level = std::abs(samples[i]);
    limiter->envelope = std::max(level, limiter->envelope * limiter->release);
    if (limiter->envelope > kCeiling) samples[i] *= kCeiling / limiter->envelope;
  }
}

void SdlAudioDevice::MixHook(void* i_device, std::uint8_t* io_stream, int i_bytes) {
  auto* device = static_cast<SdlAudioDevice*>(i_device);
  const auto frameBytes = static_cast<std::size_t>(device->_channels) * sizeof(float);
  const std::size_t frames = static_cast<std::size_t>(std::max(0, i_bytes)) / frameBytes;
  // SDL_mixer hands the hook a silent buffer; the voices are added into it.
  device->Mix(reinterpret_cast<float*>(io_stream), frames);
}

void SdlAudioDevice::Mix(float* io_out, std::size_t i_frames) {
  std::lock_guard lock(_mutex);
  for (Slot& slot : _slots)
    if (slot.voice != kNoVoice && !slot.ended) MixSlot(slot, io_out, i_frames);
}

void SdlAudioDevice::MixSlot(Slot& io_slot, float* io_out, std::size_t i_frames) {
  const engine::AudioClip& clip = *io_slot.clip;
  const std::size_t total = clip.Frames();
  const int inChannels = clip.Channels();
  const auto outChannels = static_cast<std::size_t>(_channels);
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
      n = std::min(n, kStreamBlock);
      io_slot.stream->Read(std::span<std::int16_t>(_scratch.data(), n * static_cast<std::size_t>(inChannels)));
      in = _scratch.data();
    } else {
      in = clip.Samples()->data() + io_slot.pos * static_cast<std::size_t>(inChannels);
    }
    float* out = io_out + done * outChannels;
    for (std::size_t k = 0; k < n; ++k) {
      if (inChannels == 1) {
        const float s = engine::FromPcm16(in[k]) * volume;
        for (std::size_t c = 0; c < outChannels; ++c) out[k * outChannels + c] += s;
      } else {
        const float l = engine::FromPcm16(in[2 * k]) * volume;
        const float r = engine::FromPcm16(in[2 * k + 1]) * volume;
        if (outChannels == 1) {
          out[k] += 0.5f * (l + r);
        } else {
          out[k * outChannels] += l;
          out[k * outChannels + 1] += r;
        }
      }
    }
    io_slot.pos += n;
    done += n;
  }
}

bool SdlAudioDevice::Start(Voice i_voice, const engine::AudioClipPtr& i_clip,
                           std::unique_ptr<engine::AudioClip::Stream> i_stream, bool i_loop, float i_volume) {
  Slot* slot = nullptr;
  for (Slot& s : _slots)
    if (s.voice == kNoVoice || s.ended) {
      slot = &s;
      break;
    }
  if (slot == nullptr) {
    // All busy: the oldest one-shot gives way; music and other loops are never cut.
    for (Slot& s : _slots)
      if (!s.loop && (slot == nullptr || s.order < slot->order)) slot = &s;
    if (slot == nullptr) return false;
  }
  *slot = Slot{i_voice, i_clip, std::move(i_stream), 0, i_loop, false, engine::ClampVolume(i_volume), ++_started};
  return true;
}

bool SdlAudioDevice::Begin(Voice i_voice, const engine::AudioClipPtr& i_clip, bool i_loop, float i_volume) {
  std::unique_ptr<engine::AudioClip::Stream> stream;
  if (i_clip->IsStreamed()) {
    stream = i_clip->OpenStream();
    if (!stream) return false;
  } else if (i_clip->Samples() == nullptr || i_clip->Samples()->empty()) {
    return false;
  }
  if (i_clip->SampleRate() != _rate && !_rateReported) {
    _rateReported = true;
    engine::LogWarning("Sound : \"" + i_clip->Name() + "\" is at " + std::to_string(i_clip->SampleRate()) +
                       " Hz, the output at " + std::to_string(_rate) + " Hz");
  }
  std::lock_guard lock(_mutex);
  return Start(i_voice, i_clip, std::move(stream), i_loop, i_volume);
}

engine::AudioDevice::Voice SdlAudioDevice::Play(const engine::AudioClipPtr& i_clip, bool i_loop, float i_volume) {
  if (!i_clip || i_clip->Frames() == 0) return kNoVoice;
  const Voice voice = _next++;
  i_clip->Prepare();  // effects render here if not done ahead; a song starts its first pass
  if (!i_clip->IsReady()) {
    _pending.push_back({voice, i_clip, i_loop, i_volume});
    return voice;
  }
  return Begin(voice, i_clip, i_loop, i_volume) ? voice : kNoVoice;
}

SdlAudioDevice::Slot* SdlAudioDevice::Find(Voice i_voice) {
  if (i_voice == kNoVoice) return nullptr;
  for (Slot& s : _slots)
    if (s.voice == i_voice) return &s;
  return nullptr;
}

SdlAudioDevice::Slot* SdlAudioDevice::Live(Voice i_voice) {
  Slot* slot = Find(i_voice);
  if (slot == nullptr || !slot->ended) return slot;
  *slot = Slot{};
  return nullptr;
}

SdlAudioDevice::Pending* SdlAudioDevice::FindPending(Voice i_voice) {
  for (Pending& p : _pending)
    if (p.voice == i_voice) return &p;
  return nullptr;
}

void SdlAudioDevice::Stop(Voice i_voice) {
  std::erase_if(_pending, [i_voice](const Pending& p) { return p.voice == i_voice; });
  std::lock_guard lock(_mutex);
  if (Slot* slot = Find(i_voice)) *slot = Slot{};
}

void SdlAudioDevice::SetVolume(Voice i_voice, float i_volume) {
  if (Pending* p = FindPending(i_voice)) p->volume = i_volume;
  std::lock_guard lock(_mutex);
  if (Slot* slot = Live(i_voice)) slot->volume = engine::ClampVolume(i_volume);
}

void SdlAudioDevice::SetLoop(Voice i_voice, bool i_loop) {
  if (Pending* p = FindPending(i_voice)) p->loop = i_loop;
  // Off: the current pass plays to its end; on: it carries on from the top.
  std::lock_guard lock(_mutex);
  if (Slot* slot = Live(i_voice)) slot->loop = i_loop;
}

bool SdlAudioDevice::IsPlaying(Voice i_voice) {
  if (FindPending(i_voice)) return true;
  std::lock_guard lock(_mutex);
  return Live(i_voice) != nullptr;
}

float SdlAudioDevice::Position(Voice i_voice) {
  std::lock_guard lock(_mutex);
  const Slot* slot = Live(i_voice);
  if (slot == nullptr) return 0.f;
  const std::size_t frames = slot->clip->Frames();
  const std::size_t pos = frames > 0 ? std::min(slot->pos, frames) : 0;
  return static_cast<float>(static_cast<double>(pos) / static_cast<double>(std::max(1, _rate)));
}

void SdlAudioDevice::Update() {
  // Songs whose first pass finished since they were asked for start now, from the top.
  for (std::size_t k = 0; k < _pending.size();) {
    Pending& p = _pending[k];
    if (!p.clip->IsReady()) {
      ++k;
      continue;
    }
    Pending ready = std::move(p);
    _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(k));
    Begin(ready.voice, ready.clip, ready.loop, ready.volume);
  }
}

}  // namespace rb::sdl
