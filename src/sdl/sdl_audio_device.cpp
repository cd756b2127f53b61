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

int MixVolume(float i_volume) {
  return static_cast<int>(std::lround(engine::ClampVolume(i_volume) * MIX_MAX_VOLUME));
}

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
  // Float stereo at our rate: SDL converts to whatever the hardware wants, and music clips
  // play straight from the bank's samples.
  if (Mix_OpenAudioDevice(kRequestedRate, AUDIO_F32SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    o_error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
    o_error = Mix_GetError();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kMixChannels);
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(rate, format, channels));
}

SdlAudioDevice::SdlAudioDevice(int i_rate, std::uint16_t i_format, int i_channels)
    : _rate(i_rate), _format(i_format), _channels(i_channels) {
  // About 50 ms to recover after a peak.
  _limiter.release = std::exp(-1.f / (0.05f * static_cast<float>(std::max(1, _rate))));
  if (_format == AUDIO_F32SYS) Mix_SetPostMix(&SdlAudioDevice::LimitMix, &_limiter);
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

SdlAudioDevice::~SdlAudioDevice() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : _chunks) Mix_FreeChunk(chunk.chunk);
  _chunks.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkOf(const engine::AudioClipPtr& i_clip) {
  if (auto it = _chunks.find(i_clip.get()); it != _chunks.end()) return it->second.chunk;
  const std::vector<float>* samples = i_clip->Samples();
  if (samples == nullptr || samples->empty()) return nullptr;

  Chunk entry;
  entry.clip = i_clip;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(i_clip->Channels()), i_clip->SampleRate(), _format,
                        static_cast<Uint8>(_channels), _rate) < 0) {
    engine::LogError("Sound : cannot convert \"" + i_clip->Name() + "\": " + SDL_GetError());
    return nullptr;
  }
  const auto bytes = static_cast<Uint32>(samples->size() * sizeof(float));
  if (cvt.needed == 0) {
    // SDL_mixer only reads a chunk's memory; the clip outlives the chunk (held above).
    entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<float*>(samples->data())), bytes);
  } else {
    entry.data.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(entry.data.data(), samples->data(), bytes);
    cvt.buf = entry.data.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      engine::LogError("Sound : cannot convert \"" + i_clip->Name() + "\": " + SDL_GetError());
      return nullptr;
    }
    entry.data.resize(static_cast<std::size_t>(cvt.len_cvt));
    entry.data.shrink_to_fit();
    entry.chunk = Mix_QuickLoad_RAW(entry.data.data(), static_cast<Uint32>(entry.data.size()));
  }
  if (entry.chunk == nullptr) {
    engine::LogError("Sound : cannot load \"" + i_clip->Name() + "\": " + Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* chunk = entry.chunk;
  _chunks.emplace(i_clip.get(), std::move(entry));
  return chunk;
}

bool SdlAudioDevice::Start(Voice i_voice, const engine::AudioClipPtr& i_clip, bool i_loop, float i_volume) {
  Mix_Chunk* chunk = ChunkOf(i_clip);
  if (chunk == nullptr) return false;
  int channel = -1;
  for (int c = 0; c < kMixChannels && channel < 0; ++c)
    if (!Alive(c)) channel = c;
  if (channel < 0) {
    // All busy: the oldest one-shot gives way; music and other loops are never cut.
    std::uint64_t oldest = UINT64_MAX;
    for (int c = 0; c < kMixChannels; ++c) {
      const Slot& s = _slots[static_cast<std::size_t>(c)];
      if (!s.loop && s.startTicks < oldest) {
        oldest = s.startTicks;
        channel = c;
      }
    }
    if (channel < 0) return false;
    Mix_HaltChannel(channel);
  }
  Mix_Volume(channel, MixVolume(i_volume));
  if (Mix_PlayChannel(channel, chunk, i_loop ? -1 : 0) < 0) return false;
  _slots[static_cast<std::size_t>(channel)] = Slot{i_voice, i_clip, i_loop, i_volume, SDL_GetTicks64()};
  return true;
}

engine::AudioDevice::Voice SdlAudioDevice::Play(const engine::AudioClipPtr& i_clip, bool i_loop, float i_volume) {
  if (!i_clip || i_clip->Frames() == 0) return kNoVoice;
  const Voice voice = _next++;
  i_clip->Prepare();  // effects render here if not done ahead; music starts on its worker
  if (!i_clip->IsReady()) {
    _pending.push_back({voice, i_clip, i_loop, i_volume});
    return voice;
  }
  return Start(voice, i_clip, i_loop, i_volume) ? voice : kNoVoice;
}

int SdlAudioDevice::FindChannel(Voice i_voice) {
  if (i_voice == kNoVoice) return -1;
  for (int c = 0; c < kMixChannels; ++c)
    if (_slots[static_cast<std::size_t>(c)].voice == i_voice) return c;
  return -1;
}

bool SdlAudioDevice::Alive(int i_channel) {
  Slot& slot = _slots[static_cast<std::size_t>(i_channel)];
  if (slot.voice == kNoVoice) return false;
  if (Mix_Playing(i_channel)) return true;
  if (slot.loop) {
    // Looping was switched on after the start: carry on from the top.
    if (Mix_Chunk* chunk = ChunkOf(slot.clip); chunk && Mix_PlayChannel(i_channel, chunk, -1) >= 0) {
      slot.startTicks = SDL_GetTicks64();
      return true;
    }
  }
  slot = Slot{};
  return false;
}

SdlAudioDevice::Pending* SdlAudioDevice::FindPending(Voice i_voice) {
  for (Pending& p : _pending)
    if (p.voice == i_voice) return &p;
  return nullptr;
}

void SdlAudioDevice::Stop(Voice i_voice) {
  std::erase_if(_pending, [i_voice](const Pending& p) { return p.voice == i_voice; });
  int channel = FindChannel(i_voice);
  if (channel < 0) return;
  _slots[static_cast<std::size_t>(channel)] = Slot{};
  Mix_HaltChannel(channel);
}

void SdlAudioDevice::SetVolume(Voice i_voice, float i_volume) {
  if (Pending* p = FindPending(i_voice)) p->volume = i_volume;
  int channel = FindChannel(i_voice);
  if (channel < 0) return;
  _slots[static_cast<std::size_t>(channel)].volume = i_volume;
  Mix_Volume(channel, MixVolume(i_volume));
}

void SdlAudioDevice::SetLoop(Voice i_voice, bool i_loop) {
  if (Pending* p = FindPending(i_voice)) p->loop = i_loop;
  int channel = FindChannel(i_voice);
  if (channel < 0 || !Alive(channel)) return;
  Slot& slot = _slots[static_cast<std::size_t>(channel)];
  if (slot.loop == i_loop) return;
  slot.loop = i_loop;
  if (!i_loop) {
    // SDL cannot drop the loop count of a playing channel: end it where this pass ends.
    float left = slot.clip->Length() - Position(i_voice);
    Mix_ExpireChannel(channel, std::max(1, static_cast<int>(left * 1000.f)));
  } else {
    Mix_ExpireChannel(channel, -1);
  }
}

bool SdlAudioDevice::IsPlaying(Voice i_voice) {
  if (FindPending(i_voice)) return true;
  int channel = FindChannel(i_voice);
  return channel >= 0 && Alive(channel);
}

float SdlAudioDevice::Position(Voice i_voice) {
  int channel = FindChannel(i_voice);
  if (channel < 0 || !Alive(channel)) return 0.f;
  const Slot& slot = _slots[static_cast<std::size_t>(channel)];
  double elapsed = static_cast<double>(SDL_GetTicks64() - slot.startTicks) / 1000.0;
  double length = static_cast<double>(slot.clip->Length());
  if (length <= 0.0) return 0.f;
  if (slot.loop) elapsed = std::fmod(elapsed, length);
  return static_cast<float>(std::min(elapsed, length));
}

void SdlAudioDevice::Update() {
  // Music whose render finished since it was asked for starts now, from the top.
  for (std::size_t k = 0; k < _pending.size();) {
    Pending& p = _pending[k];
    if (!p.clip->IsReady()) {
      ++k;
      continue;
    }
    Pending ready = std::move(p);
    _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(k));
    Start(ready.voice, ready.clip, ready.loop, ready.volume);
  }
}

}  // namespace rb::sdl
