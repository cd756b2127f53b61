/*
 * Picks the device that sounds play through, and implements the silent one. A single slot holds
 * the installed device, the fallback and a generation number that goes up with each Install. The
 * silent device runs no timer: it keeps a start time per voice and works out position and ending
 * from the clock when asked. Ended voices are therefore removed lazily, when a call that goes
 * through Live finds them.
 */
#include "engine/audio_device.hpp"

#include <algorithm>
#include <cmath>

#include "engine/time.hpp"

namespace engine {

namespace {

struct DeviceSlot {
  std::unique_ptr<AudioDevice> installed;
  NullAudioDevice fallback;
  std::uint32_t generation = 1;
};

// Never destroyed: sources stop their voices from destructors that may run during exit,
// after function statics are gone. The front end closes a real device with Install(nullptr).
DeviceSlot& Slot() {
  static DeviceSlot* slot = new DeviceSlot;
  return *slot;
}

double Now() { return Time::realtimeAsDouble(); }

}  // namespace

float ClampVolume(float i_volume) {
  if (!(i_volume > 0.f)) return 0.f;  // also NaN
  return std::min(i_volume, 1.f);
}

AudioDevice& AudioDevice::Current() {
  DeviceSlot& slot = Slot();
  if (slot.installed) return *slot.installed;
  return slot.fallback;
}

void AudioDevice::Install(std::unique_ptr<AudioDevice> i_device) {
  DeviceSlot& slot = Slot();
  slot.installed = std::move(i_device);
  // A fresh fallback forgets its voices and numbers them from 1 again, so an old handle may match
  // a new voice; the generation tells them apart.
  slot.fallback = NullAudioDevice{};
  ++slot.generation;
}

std::uint32_t AudioDevice::Generation() { return Slot().generation; }

AudioDevice::Voice NullAudioDevice::Play(const AudioClipPtr& i_clip, bool i_loop, float i_volume) {
  // Refusing empty clips also keeps every stored length above zero, which the fmod calls below
  // rely on.
  if (!i_clip || i_clip->Frames() == 0) return kNoVoice;
  // Numbers only go up, so appending keeps the list sorted for the binary search in Find.
  Voice voice = _next++;
  _voices.emplace_back(voice, State{Now(), static_cast<double>(i_clip->Frames()) / i_clip->SampleRate(), i_loop,
                                    ClampVolume(i_volume)});
  return voice;
}

std::vector<std::pair<AudioDevice::Voice, NullAudioDevice::State>>::iterator NullAudioDevice::Find(Voice i_voice) {
  const auto it = std::lower_bound(_voices.begin(), _voices.end(), i_voice,
                                   [](const auto& e, Voice v) { return e.first < v; });
  return it != _voices.end() && it->first == i_voice ? it : _voices.end();
}

std::vector<std::pair<AudioDevice::Voice, NullAudioDevice::State>>::const_iterator NullAudioDevice::Find(
    Voice i_voice) const {
  const auto it = std::lower_bound(_voices.begin(), _voices.end(), i_voice,
                                   [](const auto& e, Voice v) { return e.first < v; });
  return it != _voices.end() && it->first == i_voice ? it : _voices.end();
}

// The returned pointer is good only until the list next changes, as adding or erasing a voice may
// move the others.
NullAudioDevice::State* NullAudioDevice::Live(Voice i_voice) {
  auto it = Find(i_voice);
  if (it == _voices.end()) return nullptr;
  State& s = it->second;
  if (!s.loop && Now() - s.start >= s.length) {
    _voices.erase(it);
    return nullptr;
  }
  return &s;
}

void NullAudioDevice::Stop(Voice i_voice) {
  if (auto it = Find(i_voice); it != _voices.end()) _voices.erase(it);
}

void NullAudioDevice::SetVolume(Voice i_voice, float i_volume) {
  if (State* s = Live(i_voice)) s->volume = ClampVolume(i_volume);
}

void NullAudioDevice::SetLoop(Voice i_voice, bool i_loop) {
  State* s = Live(i_voice);
  if (!s || s->loop == i_loop) return;
  if (!i_loop) {
    // Keep the position: the pass now under way becomes the last one.
    double elapsed = Now() - s->start;
    // With a 2 second clip that has looped for 5 seconds, the start moves to 1 second ago, leaving
    // 1 second to play. Without this, Live would see 5 >= 2 and drop the voice at once.
    s->start = Now() - std::fmod(std::max(0.0, elapsed), s->length);
  }
  s->loop = i_loop;
}

bool NullAudioDevice::IsPlaying(Voice i_voice) { return Live(i_voice) != nullptr; }

float NullAudioDevice::Position(Voice i_voice) {
  State* s = Live(i_voice);
  if (!s) return 0.f;
  double elapsed = std::max(0.0, Now() - s->start);
  if (s->loop) elapsed = std::fmod(elapsed, s->length);
  // The cap matters for a voice that does not loop: the clock is read again after Live's check and
  // may have passed the end.
  return static_cast<float>(std::min(elapsed, s->length));
}

// Looks the voice up without Live, so one that has ended but was not yet removed still reports its
// volume.
float NullAudioDevice::VolumeOf(Voice i_voice) const {
  auto it = Find(i_voice);
  return it == _voices.end() ? 0.f : it->second.volume;
}

}  // namespace engine
