/*
 * Makes a sound's samples, or what opens its streams, at most once per clip, on the caller's
 * thread or on a worker. Prepare claims the work under the mutex; the slow part runs without the
 * lock, and the result is then published by setting _ready with release order. Readers that see
 * _ready through an acquire load may use the data without locking. Path lookups are separate: they
 * go to the one installed provider.
 */
#include "engine/audio_clip.hpp"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string i_name, int i_sampleRate, int i_channels, std::size_t i_frames,
                     Renderer i_renderer, Render i_mode)
    : _name(std::move(i_name)),
      _sampleRate(std::max(1, i_sampleRate)),
      _channels(std::clamp(i_channels, 1, 2)),
      _frames(i_frames),
      _renderer(std::move(i_renderer)),
      _mode(i_mode) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string i_name, int i_sampleRate, int i_channels,
                                                  std::vector<float> i_samples) {
  // Clamped here as in the constructor, so the frame count matches the stored channels. An
  // incomplete last frame is dropped: 5 samples in stereo give 2 frames and keep 4 samples.
  int channels = std::clamp(i_channels, 1, 2);
  std::size_t frames = i_samples.size() / static_cast<std::size_t>(channels);
  auto clip = std::make_shared<AudioClip>(std::move(i_name), i_sampleRate, channels, frames, nullptr);
  clip->_samples.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t k = 0; k < clip->_samples.size(); ++k) clip->_samples[k] = ToPcm16(i_samples[k]);
  // Marked as started so that a later Prepare returns at once instead of replacing these samples
  // with silence from the null renderer.
  clip->_started = true;
  clip->_ready.store(true, std::memory_order_release);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string i_name, int i_sampleRate, int i_channels,
                                               std::size_t i_frames, StreamMaker i_maker) {
  auto clip = std::make_shared<AudioClip>(std::move(i_name), i_sampleRate, i_channels, i_frames, nullptr,
                                          Render::BACKGROUND);
  clip->_maker = std::move(i_maker);
  return clip;
}

AudioClip::~AudioClip() {
  // A clip dropped mid-render (e.g. at exit) must not keep the process waiting.
  _cancel.store(true);
  // The worker uses this object's members, so it must finish before they are destroyed.
  if (_worker.joinable()) _worker.join();
}

float AudioClip::Length() const {
  // The constructor keeps the rate at 1 or more, so this never divides by zero; 66150 frames at
  // 44100 give 1.5 seconds.
  return static_cast<float>(static_cast<double>(_frames) / static_cast<double>(_sampleRate));
}

void AudioClip::RenderNow() {
  if (_maker) {
    MakeStreamNow();
    return;
  }
  std::vector<std::int16_t> pcm;
  {
    // The float scratch lives only as long as this one clip's render.
    std::vector<float> samples(_frames * static_cast<std::size_t>(_channels), 0.f);
    if (_renderer) _renderer(samples, _cancel);
    // A renderer must not change the agreed length: the silent device timed it already.
    samples.resize(_frames * static_cast<std::size_t>(_channels), 0.f);
    pcm.resize(samples.size());
    for (std::size_t k = 0; k < samples.size(); ++k) pcm[k] = ToPcm16(samples[k]);
  }
  {
    std::lock_guard lock(_mutex);
    _samples = std::move(pcm);
    // Set under the mutex so that Wait cannot test the flag, miss the notification and then sleep
    // for good.
    _ready.store(true, std::memory_order_release);
  }
  _done.notify_all();
}

void AudioClip::MakeStreamNow() {
  StreamOpener opener = _maker(_cancel);
  {
    std::lock_guard lock(_mutex);
    _opener = std::move(opener);
    _ready.store(true, std::memory_order_release);
  }
  _done.notify_all();
}

std::unique_ptr<AudioClip::Stream> AudioClip::OpenStream() const {
  // Readiness is tested first because the worker may still be writing _opener. A cancelled maker
  // leaves it empty, which also gives null.
  if (!IsReady() || !_opener) return nullptr;
  return _opener();
}

void AudioClip::Prepare() {
  {
    std::lock_guard lock(_mutex);
    if (_started) return;
    _started = true;
    if (_mode == Render::BACKGROUND) {
      _worker = std::thread([this] { RenderNow(); });
      return;
    }
  }
  // Runs after the lock is released, since RenderNow takes the same non-recursive mutex to
  // publish.
  RenderNow();
}

void AudioClip::Wait() {
  Prepare();
  std::unique_lock lock(_mutex);
  _done.wait(lock, [this] { return _ready.load(std::memory_order_acquire); });
}

namespace {

AudioClips::Provider& ProviderSlot() {
  static AudioClips::Provider provider;
  return provider;
}

}  // namespace

void AudioClips::SetProvider(Provider i_provider) { ProviderSlot() = std::move(i_provider); }

bool AudioClips::HasProvider() { return static_cast<bool>(ProviderSlot()); }

AudioClipPtr AudioClips::Load(std::string_view i_path) {
  auto& provider = ProviderSlot();
  if (!provider) return nullptr;
  return provider(i_path);
}

}  // namespace engine
