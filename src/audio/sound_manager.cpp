/*
 * Plays sounds by id: Play finds the record, takes a player from its pool, sets the volume and
 * loop, and starts it at once or after a delay. Music goes the same way, with _curBGM remembering
 * the chosen piece so that a switch can fade out the old one. The volume settings are shared by
 * the whole program and live outside the manager, so they can be set before one exists. Awake has
 * to run before anything can be heard, since it loads the table and connects the sound bank.
 */
#include "audio/sound_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_bank.hpp"
#include "audio/sound_object.hpp"
#include "engine/audio_device.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/static_resets.hpp"

namespace rb {

namespace {

// percent is indexed by the value of VOLUME_TYPE, so its size must follow the number of classes,
// as must the bound in IsKnown.
struct VolumeSettings {
  float percent[3] = {100.f, 100.f, 100.f};
  SoundManager::VolumeProvider provider;
};

// Created at first use, so code that runs during static initialisation can reach it in whatever
// order the files are set up.
VolumeSettings& Settings() {
  static VolumeSettings settings;
  return settings;
}

// A reset restores 100 percent for the three classes and also drops the provider.
const bool s_reset = engine::StaticResets::Register([] { Settings() = VolumeSettings{}; });
// The manager that is up (Instance() would create one).
SoundManager* s_live = nullptr;
const bool s_resetLive = engine::StaticResets::Register([] { s_live = nullptr; });

int Index(VOLUME_TYPE i_type) { return static_cast<int>(i_type); }
bool IsKnown(VOLUME_TYPE i_type) { return Index(i_type) >= 0 && Index(i_type) < 3; }

float ClampPercent(float i_percent) {
  // Written as a negated comparison because NaN fails every comparison and would slip through a
  // plain "less than 0" test.
  if (!(i_percent > 0.f)) return 0.f;  // also NaN
  return std::min(i_percent, 100.f);
}

// SFX_LEVELUP reads "SFX_LEVELUP (8)"; a value without a name, such as 999, reads just "999".
std::string IdText(SOUND_ID i_id) {
  std::string_view name = ToString(i_id);
  std::string number = std::to_string(static_cast<int>(i_id));
  return name.empty() ? number : std::string(name) + " (" + number + ")";
}

}  // namespace

void SoundManager::SetVolume(VOLUME_TYPE i_type, float i_percent) {
  (void)s_reset;
  if (IsKnown(i_type)) Settings().percent[Index(i_type)] = ClampPercent(i_percent);
}

float SoundManager::GetVolume(VOLUME_TYPE i_type) {
  if (!IsKnown(i_type)) return 0.f;
  const VolumeSettings& s = Settings();
  // The provider's answer is clamped as well, so a stored setting of 140 counts as 100. While a
  // provider is set, values given to SetVolume are kept but not heard.
  return s.provider ? ClampPercent(s.provider(i_type)) : s.percent[Index(i_type)];
}

void SoundManager::SetVolumeProvider(VolumeProvider i_provider) { Settings().provider = std::move(i_provider); }

std::optional<float> SoundManager::VolumeOf(VOLUME_TYPE i_type) const {
  if (!IsKnown(i_type)) {
    engine::LogError("Sound type is not correct!");
    return std::nullopt;
  }
  return GetVolume(i_type) * 0.01f;
}

// Goes through s_live because Instance() would bring up a manager just to change its volume.
void SoundManager::ApplyVolumes() {
  (void)s_resetLive;
  if (s_live != nullptr) s_live->ResetVolume();
}

void SoundManager::OnDestroy() {
  // Compared first, so an old manager that is destroyed late does not clear the entry of a newer
  // one.
  if (s_live == this) s_live = nullptr;
}

void SoundManager::Awake() {
  s_live = this;
  SoundObject::RegisterPrefab();
  SoundBank::Instance().InstallAsClipProvider();
  LoadSoundInfo();
}

// The device is looked up on each update, so prewarming starts even if one that wants samples is
// installed later.
void SoundManager::Update() {
  engine::AudioDevice& device = engine::AudioDevice::Current();
  device.Update();
  // A device that plays samples wants the bank ready before the sounds are asked for.
  if (device.WantsSamples() && !_prewarmed) {
    SoundBank::Instance().Prewarm();
    _prewarmed = true;
  }
}

bool SoundManager::LoadSoundInfo() {
  if (!SoundInfo::ReadTable(_dicSoundInfo)) return false;
  engine::Log("SoundInfoManager List : " + std::to_string(_dicSoundInfo.size()));
  return true;
}

SoundInfo* SoundManager::GetInfo(SOUND_ID i_id) const {
  auto it = _dicSoundInfo.find(static_cast<int>(i_id));
  return it == _dicSoundInfo.end() ? nullptr : it->second.get();
}

SoundObject* SoundManager::Play(SOUND_ID i_sfxType, bool i_isLoop, float i_delay) {
  SoundInfo* info = GetInfo(i_sfxType);
  if (info == nullptr) {
    // insert reports true just the first time, so a missing id is logged once per manager and not
    // at each attempt. NONE is a silent way to play nothing.
    if (i_sfxType != SOUND_ID::NONE && _reportedIds.insert(static_cast<int>(i_sfxType)).second)
      engine::LogWarning("SoundManager.Play : no sound for " + IdText(i_sfxType));
    return nullptr;
  }
  SoundObject* obj = info->Create();
  if (obj == nullptr) return nullptr;
  // A newly spawned player may have no parent yet. It must sit under this node, because
  // ResetVolume finds the players by walking the children.
  if (obj->node()->parent() == nullptr) obj->node()->SetParent(node());
  std::optional<float> volume = VolumeOf(info->_volumeType);
  if (!volume) return nullptr;
  obj->SetVolume(*volume);
  obj->SetLoop(i_isLoop);
  if (i_delay > 0.f) {
    // The player is returned before it sounds, so the caller can still adjust it during the delay.
    obj->Invoke(&SoundObject::Play, i_delay);
  } else {
    obj->Play();
  }
  return obj;
}

void SoundManager::PlayClickSound() { Play(SOUND_ID::SFX_BTNCLICK, false, 0.f); }

SoundObject* SoundManager::PlayRockHit(std::string_view i_material, bool i_isCritical) {
  std::optional<SOUND_ID> id = RockHitSound(i_material, i_isCritical);
  return id ? Play(*id, false, 0.f) : nullptr;
}

SoundObject* SoundManager::PlayRockCrush(std::string_view i_material) {
  std::optional<SOUND_ID> id = RockCrushSound(i_material);
  return id ? Play(*id, false, 0.f) : nullptr;
}

SoundObject* SoundManager::PlayBGM(SOUND_ID i_id) {
  // Asking for the current piece lets it play on without a restart, so null here does not mean
  // failure.
  if (i_id == _curBGM) return nullptr;
  if (static_cast<int>(_curBGM) >= 0) FadeOut(_curBGM);
  // Recorded before Play, so an id without a row still counts as chosen: the old piece fades out
  // and silence follows.
  _curBGM = i_id;
  SoundObject* obj = Play(i_id, true, 0.f);
  if (obj == nullptr) return nullptr;
  // Play has set the full class volume, so it is taken down to 0 first to let the fade rise from
  // silence. At a setting of 40 the fade ends at a gain of 0.4.
  obj->SetVolume(0.f);
  obj->FadeIn(GetVolume(VOLUME_TYPE::BGM) * 0.01f);
  return obj;
}

// Forgetting the id lets the same piece be started again by a later PlayBGM.
void SoundManager::StopBGM() {
  if (static_cast<int>(_curBGM) >= 0) FadeOut(_curBGM);
  _curBGM = SOUND_ID::NONE;
}

void SoundManager::FadeOut(SOUND_ID i_id) {
  if (SoundInfo* info = GetInfo(i_id)) info->FadeOut();
}

void SoundManager::ResetVolume() {
  for (engine::Node* child : node()->children()) {
    SoundObject* obj = child->GetComponent<SoundObject>();
    // Idle players are passed over, as Play gives them the current volume when they are next used.
    if (obj == nullptr || !obj->IsPlaying() || !obj->_info) continue;
    std::optional<float> volume = VolumeOf(obj->_info->_volumeType);
    if (!volume) continue;
    obj->SetVolume(*volume);
    // A fade-in under way heads for the new level, not the one it started with.
    if (obj->IsFadeIn()) obj->_targetVolume = *volume;
  }
}

}  // namespace rb
