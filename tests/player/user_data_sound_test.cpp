// The user's volume settings reach the audio device: at start, and at once when changed.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "audio/sound_id.hpp"
#include "audio/sound_manager.hpp"
#include "audio/sound_object.hpp"
#include "engine/audio_device.hpp"
#include "player/user_data.hpp"
#include "player_fixture.hpp"

namespace rb {
namespace {

// Keeps the volume of every voice it was asked to play.
class VolumeRecorder final : public engine::AudioDevice {
 public:
  // The map stays with the fixture because Install takes ownership of the recorder; tests read the
  // volumes there without a pointer to the device.
  explicit VolumeRecorder(std::map<Voice, float>* o_volumes) : _volumes(o_volumes) {}
  // The counter steps before use, so the first voice is kNoVoice + 1 and kNoVoice is not handed
  // out.
  Voice Play(const engine::AudioClipPtr&, bool, float i_volume) override {
    (*_volumes)[++_next] = i_volume;
    last = _next;
    return _next;
  }
  void Stop(Voice i_voice) override { _volumes->erase(i_voice); }
  void SetVolume(Voice i_voice, float i_volume) override { (*_volumes)[i_voice] = i_volume; }
  void SetLoop(Voice, bool) override {}
  bool IsPlaying(Voice i_voice) override { return _volumes->count(i_voice) != 0; }
  float Position(Voice) override { return 0.f; }
  bool WantsSamples() const override { return false; }
  std::string_view Name() const override { return "recorder"; }

  // Static, so a test can learn the newest voice after the recorder has been handed over. It
  // outlives a recorder, while _next starts again with each new one.
  static inline Voice last = kNoVoice;

 private:
  std::map<Voice, float>* _volumes;
  Voice _next = kNoVoice;
};

class UserVolumeTest : public rbtest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    engine::AudioDevice::Install(std::make_unique<VolumeRecorder>(&volumes));
  }
  void TearDown() override {
    // Replaced before the fixture is destroyed, since the recorder holds a raw pointer to volumes.
    engine::AudioDevice::Install(nullptr);
    PlayerTest::TearDown();
  }
  // Plays the id and returns its voice on the device.
  engine::AudioDevice::Voice PlayNow(SOUND_ID i_id) {
    SoundManager::Instance()->Play(i_id, true, 0.f);
    return VolumeRecorder::last;
  }

  std::map<engine::AudioDevice::Voice, float> volumes;
};

struct VolumeCase {
  const char* name;
  SOUND_ID id;
  void (UserData::*set)(float);
};

const VolumeCase kClasses[] = {
    {"music", SOUND_ID::BGM_GAME, &UserData::SetValueBGM},
    {"effects", SOUND_ID::SFX_UPGRADE, &UserData::SetValueSFX},
    {"voice", SOUND_ID::VOICE_NORMHIT2, &UserData::SetValueVCE},
};

TEST_F(UserVolumeTest, ChangingAVolumeReachesWhatIsPlayingAtOnceAndOnlyItsClass) {
  UserData& user = User();
  for (const VolumeCase& c : kClasses) {
    std::map<const char*, engine::AudioDevice::Voice> voice;
    for (const VolumeCase& other : kClasses) voice[other.name] = PlayNow(other.id);
    (user.*c.set)(40.f);
    for (const VolumeCase& other : kClasses) {
      // Names are compared by address, as are the keys of voice; this works because the loops take
      // them from the same kClasses entries. A setting of 40 out of 100 is heard as 0.4, and the
      // other classes are at 1 because each pass ends by putting its own back to 100.
      const float expected = other.name == c.name ? 0.4f : 1.f;
      EXPECT_FLOAT_EQ(volumes[voice[other.name]], expected) << "set " << c.name << ", heard " << other.name;
    }
    // Muted: silence, and a sound started later starts silent too.
    (user.*c.set)(0.f);
    EXPECT_FLOAT_EQ(volumes[voice[c.name]], 0.f) << c.name;
    EXPECT_FLOAT_EQ(volumes[PlayNow(c.id)], 0.f) << c.name;
    (user.*c.set)(100.f);
  }
}

TEST_F(UserVolumeTest, StoredVolumesApplyAtStartToWhatAlreadyPlays) {
  for (const VolumeCase& c : kClasses) (User().*c.set)(25.f);
  Crash();
  engine::AudioDevice::Install(std::make_unique<VolumeRecorder>(&volumes));
  // The new recorder numbers its voices from the start again, so entries left from before the
  // crash would share keys with the new voices.
  volumes.clear();
  std::map<const char*, engine::AudioDevice::Voice> voice;
  for (const VolumeCase& c : kClasses) voice[c.name] = PlayNow(c.id);
  for (const VolumeCase& c : kClasses) EXPECT_FLOAT_EQ(volumes[voice[c.name]], 1.f) << "before load " << c.name;
  // Loading has to push the stored 25 out of 100 to voices that already play, taking them from 1
  // to 0.25.
  User();
  for (const VolumeCase& c : kClasses) EXPECT_FLOAT_EQ(volumes[voice[c.name]], 0.25f) << c.name;
  for (const VolumeCase& c : kClasses) EXPECT_FLOAT_EQ(volumes[PlayNow(c.id)], 0.25f) << "started later " << c.name;
}

}  // namespace
}  // namespace rb
