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

namespace {

SdlAudioDevice* s_opened = nullptr;

}  // namespace

SdlAudioDevice* SdlAudioDevice::Opened() { return s_opened; }

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& o_error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    o_error = SDL_GetError();
    return nullptr;
  }
  // Float at our rate: SDL converts to whatever the hardware wants.
  if (Mix_OpenAudioDevice(kRequestedRate, AUDIO_F32SYS, 2, kBufferFrames, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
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
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  device->_rate = rate;
  device->_channels = channels;
  device->_mixer = VoiceMixer(channels);
  // About 50 ms to recover after a peak.
  device->_limiter.release = std::exp(-1.f / (0.05f * static_cast<float>(std::max(1, rate))));
  // SDL_mixer's own channels stay unused: every voice is mixed by ours in the music hook,
  // which is then the whole output.
  Mix_AllocateChannels(0);
  s_opened = device.get();
  Mix_HookMusic(&SdlAudioDevice::Callback, device.get());
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  // The hook is off before anything it reads goes; closing waits for the last callback.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  if (s_opened == this) s_opened = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetPaused(bool i_paused) { _paused.store(i_paused, std::memory_order_relaxed); }

void SdlAudioDevice::Limit(Limiter& io_limiter, float* io_samples, std::size_t i_count) {
  constexpr float kCeiling = 0.98f;
  for (std::size_t i = 0; i < i_count; ++i) {
    // The envelope never falls below the sample, so the output never passes the ceiling.
    const float level = std::abs(io_samples[i]);
    io_limiter.envelope = std::max(level, io_limiter.envelope * io_limiter.release);
    if (io_limiter.envelope > kCeiling) io_samples[i] *= kCeiling / io_limiter.envelope;
  }
}

void SdlAudioDevice::Callback(void* i_device, std::uint8_t* io_stream, int i_bytes) {
  auto* samples = reinterpret_cast<float*>(io_stream);
  const std::size_t count = static_cast<std::size_t>(std::max(0, i_bytes)) / sizeof(float);
  std::fill(samples, samples + count, 0.f);
  auto* device = static_cast<SdlAudioDevice*>(i_device);
  // Paused: silence, and every voice holds its place.
  if (device == nullptr || device->_paused.load(std::memory_order_relaxed)) return;
  const std::size_t frames = count / static_cast<std::size_t>(device->_channels);
  {
    std::lock_guard lock(device->_mutex);
    device->_mixer.Mix(samples, frames);
  }
  Limit(device->_limiter, samples, count);
}

bool SdlAudioDevice::Begin(Voice i_voice, const engine::AudioClipPtr& i_clip, bool i_loop, float i_volume) {
  std::unique_ptr<engine::AudioClip::Stream> stream;
  if (i_clip->IsStreamed() && !(stream = i_clip->OpenStream())) return false;
  if (i_clip->SampleRate() != _rate && !_rateReported) {
    _rateReported = true;
    engine::LogWarning("Sound : \"" + i_clip->Name() + "\" is at " + std::to_string(i_clip->SampleRate()) +
                       " Hz, the output at " + std::to_string(_rate) + " Hz");
  }
  std::lock_guard lock(_mutex);
  return _mixer.Start(i_voice, i_clip, std::move(stream), i_loop, i_volume);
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

SdlAudioDevice::Pending* SdlAudioDevice::FindPending(Voice i_voice) {
  for (Pending& p : _pending)
    if (p.voice == i_voice) return &p;
  return nullptr;
}

void SdlAudioDevice::Stop(Voice i_voice) {
  std::erase_if(_pending, [i_voice](const Pending& p) { return p.voice == i_voice; });
  std::lock_guard lock(_mutex);
  _mixer.Stop(i_voice);
}

void SdlAudioDevice::SetVolume(Voice i_voice, float i_volume) {
  if (Pending* p = FindPending(i_voice)) p->volume = i_volume;
  std::lock_guard lock(_mutex);
  _mixer.SetVolume(i_voice, i_volume);
}

void SdlAudioDevice::SetLoop(Voice i_voice, bool i_loop) {
  if (Pending* p = FindPending(i_voice)) p->loop = i_loop;
  std::lock_guard lock(_mutex);
  _mixer.SetLoop(i_voice, i_loop);
}

bool SdlAudioDevice::IsPlaying(Voice i_voice) {
  if (FindPending(i_voice)) return true;
  std::lock_guard lock(_mutex);
  return _mixer.IsPlaying(i_voice);
}

float SdlAudioDevice::Position(Voice i_voice) {
  std::lock_guard lock(_mutex);
  return static_cast<float>(static_cast<double>(_mixer.Frame(i_voice)) / static_cast<double>(std::max(1, _rate)));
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
