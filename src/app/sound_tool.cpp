/*
 * Lets the sound bank be heard or written out from the command line. The sound test walks the ids,
 * looks each one up in the table, loads the clip its row names and, when a device is open, plays
 * it through before going on to the next. Without a device the same walk only prints. Writing the
 * files is left to WriteSoundFiles, whose result becomes the exit code.
 */
#include "app/sound_tool.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include "audio/sound_bank.hpp"
#include "audio/sound_export.hpp"
#include "audio/sound_id.hpp"
#include "audio/sound_info.hpp"
#include "engine/audio_device.hpp"
#ifdef RB_HAVE_SDL
#include "sdl/sdl_audio_device.hpp"
#endif

namespace rb {

namespace {

// Long enough to hear how a piece starts; the whole loop is in the WAV export.
constexpr float kMusicPreview = 12.f;
constexpr auto kGap = std::chrono::milliseconds(300);

// Null when headless and in a build without SDL; RunSoundTest takes null to mean listing only.
std::unique_ptr<engine::AudioDevice> OpenDevice(bool i_headless) {
#ifdef RB_HAVE_SDL
  if (!i_headless) return sdl::OpenAudioDevice();
#else
  (void)i_headless;
#endif
  return nullptr;
}

void PlayThrough(engine::AudioDevice& io_device, const engine::AudioClipPtr& i_clip, bool i_isMusic) {
  using Clock = std::chrono::steady_clock;
  if (i_clip->IsBackground() && !i_clip->IsReady()) {
    std::cout << "    rendering ..." << std::flush;
    i_clip->Wait();
    std::cout << " done\n";
  }
  // Effects render inline on Play; music was started in the background and is waited for above.
  engine::AudioDevice::Voice voice = io_device.Play(i_clip, false, 1.f);
  // The limit ends the wait even if the device goes on reporting the voice as playing: an effect
  // of 0.4 s is stopped after about 1.4 s, music after 12 s.
  const float limit = i_isMusic ? kMusicPreview : i_clip->Length() + 1.f;
  const auto start = Clock::now();
  // When Play gives kNoVoice the loop is skipped and only the gap is waited out.
  while (voice != engine::AudioDevice::kNoVoice && io_device.IsPlaying(voice)) {
    io_device.Update();
    if (std::chrono::duration<float>(Clock::now() - start).count() > limit) {
      io_device.Stop(voice);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(kGap);
}

}  // namespace

int RunSoundTest(bool i_headless) {
  std::map<int, std::shared_ptr<SoundInfo>> infos;
  if (!SoundInfo::ReadTable(infos)) {
    std::cerr << "cannot read the table " << SoundInfo::kTablePath << "\n";
    return 1;
  }
  std::unique_ptr<engine::AudioDevice> device = OpenDevice(i_headless);
  if (!device) std::cout << "No sound device: listing the sounds only.\n";
  SoundBank& bank = SoundBank::Instance();
  if (device) bank.Prewarm();

  const std::size_t total = AllSoundIds().size();
  std::size_t index = 0;
  for (SOUND_ID id : AllSoundIds()) {
    ++index;
    // An id without a row, or with a recipe the bank does not know, is listed and passed over; the
    // exit code stays 0.
    auto it = infos.find(static_cast<int>(id));
    std::printf("[%zu/%zu] %-22s", index, total, std::string(ToString(id)).c_str());
    if (it == infos.end()) {
      std::printf(" (no row in the table)\n");
      continue;
    }
    engine::AudioClipPtr clip = bank.Load(it->second->_resPath);
    if (!clip) {
      std::printf(" %s (unknown recipe)\n", it->second->_resPath.c_str());
      continue;
    }
    std::printf(" %-30s %6.2f s %s\n", it->second->_resPath.c_str(), static_cast<double>(clip->Length()),
                std::string(ToString(it->second->_volumeType)).c_str());
    // Pushes the line out before the sound starts, and before PlayThrough writes its own progress
    // through std::cout.
    std::fflush(stdout);
    if (device) PlayThrough(*device, clip, it->second->_volumeType == SoundInfo::TYPE::BGM);
  }
  return 0;
}

int WriteSounds(const std::string& i_dir) {
  if (i_dir.empty()) {
    std::cerr << "--write-sounds needs a folder\n";
    return 1;
  }
  return WriteSoundFiles(i_dir, SoundBank::kDefaultSampleRate, std::cout, std::cerr) == 0 ? 0 : 1;
}

}  // namespace rb
