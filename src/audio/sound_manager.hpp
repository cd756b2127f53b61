#pragma once
// SoundManager: plays every sound of the game by id. "Tables/SoundInfo" maps an id to a
// recipe of the sound bank and to a volume class; each id keeps a small pool of players
// under the manager. Music switches with a slow fade-out of the old piece and a fade-in of
// the new one.
//
//   SoundManager::Instance()->Play(SOUND_ID::SFX_LEVELUP, false, 0.f);
//   SoundManager::Instance()->PlayBGM(SOUND_ID::BGM_GAME);
//   SoundManager::SetVolume(VOLUME_TYPE::SFX, 40.f);  // the user's 0..100 setting
//   SoundManager::Instance()->ResetVolume();         // apply it to what is playing
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "audio/sound_id.hpp"
#include "audio/sound_info.hpp"
#include "data/mono_singleton.hpp"

namespace rb {

class SoundObject;

using VOLUME_TYPE = SoundInfo::TYPE;

class SoundManager : public MonoSingleton<SoundManager> {
 public:
  static constexpr std::string_view TypeName = "SoundManager";

  std::map<int, std::shared_ptr<SoundInfo>> _dicSoundInfo;
  SOUND_ID _curBGM = SOUND_ID::NONE;

  // Plays one sound; i_delay in seconds (0: at once). Null when the id has no row.
  SoundObject* Play(SOUND_ID i_sfxType, bool i_isLoop, float i_delay);
  SoundObject* PlaySound(SOUND_ID i_id, float i_delay = 0.f) { return Play(i_id, false, i_delay); }
  void PlayClickSound();
  // The rock sounds by material name ("WOOD", "GLASS" ...); nothing for an unknown material.
  SoundObject* PlayRockHit(std::string_view i_material, bool i_isCritical);
  SoundObject* PlayRockCrush(std::string_view i_material);

  // Switches the music; null when i_id is the music already chosen (or has no row).
  SoundObject* PlayBGM(SOUND_ID i_id);
  void StopBGM();
  // Fades out every pooled player of the id.
  void FadeOut(SOUND_ID i_id);
  SoundInfo* GetInfo(SOUND_ID i_id) const;
  // Re-applies the volume settings to every sound now playing.
  void ResetVolume();
  // ResetVolume on the manager if one is up; creates none (the settings' owner calls it
  // whenever a volume changes or is loaded).
  static void ApplyVolumes();
  // Reads the sound table; false when it is missing or empty.
  bool LoadSoundInfo();

  // The user's volume settings, 0..100 (clamped); 100 until set. A provider, when set,
  // is asked instead (the user record installs one), so the values are read at play time.
  static void SetVolume(VOLUME_TYPE i_type, float i_percent);
  static float GetVolume(VOLUME_TYPE i_type);
  using VolumeProvider = std::function<float(VOLUME_TYPE)>;
  static void SetVolumeProvider(VolumeProvider i_provider);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The volume of a class as a 0..1 gain; none (and the log line) for a class that is none
  // of the three.
  std::optional<float> VolumeOf(VOLUME_TYPE i_type) const;

  bool _prewarmed = false;
  std::set<int> _reportedIds;
};

}  // namespace rb
