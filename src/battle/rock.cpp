/*
 * Runs one rock's life from spawn to its return to the pool. SetInfo fills in hit points, rewards
 * and model, and needs the rock manager set beforehand; Start then reads the boss flag to choose
 * the entrance. Update drives growth, shaking and the boss countdown from timers that other
 * methods set. Hit and DPSHit lower the same hit points and meet in Die, which blocks further hits
 * and schedules Break. Break schedules DestroyDelay, which recycles the holder once the smash
 * sequence has ended, and OnDespawned resets the state for the next use.
 */
#include "battle/rock.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "audio/sound_id.hpp"
#include "battle/battle_links.hpp"
#include "battle/char_main.hpp"
#include "battle/fragment_burst.hpp"
#include "battle/game_manager.hpp"
#include "battle/mission_info.hpp"
#include "battle/obj_hit_effect.hpp"
#include "battle/rock_manager.hpp"
#include "data/obj_info.hpp"
#include "engine/animator.hpp"
#include "engine/node.hpp"
#include "engine/object_pool.hpp"
#include "engine/prefabs.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"

namespace rb {

namespace {
constexpr float kStartScale = 0.3f;
constexpr float kBossScale = 1.5f;
// Quake lengths are in seconds; kShakeRange is the largest offset on x and on z.
constexpr float kQuakeStrong = 1.2f;
constexpr float kQuakeNormal = 0.7f;
constexpr float kShakeRange = 0.07f;
constexpr const char* kHitEffect = "Prefabs/Effect/CFX2_RockHit";
constexpr const char* kCriticalHitEffect = "Prefabs/Effect/EffPunchHit";
constexpr const char* kBossDownEffect = "Prefabs/Effect/EffBossDown";
constexpr engine::AnimatorParam kBossStart{"bossStart"};
constexpr engine::AnimatorParam kNormalStart{"normalStart"};
constexpr engine::AnimatorParam kHitCritical{"hitCritical"};
constexpr engine::AnimatorParam kHitLeft{"hitLeft"};
constexpr engine::AnimatorParam kHitNormal{"hit"};

// The material's sounds, looked up by name once per material: a hit plays one at every tap.
struct MaterialSounds {
  std::optional<SOUND_ID> hitNormal;
  std::optional<SOUND_ID> hitCritical;
  std::optional<SOUND_ID> crush;
};
// The sound table has one slot per entry here and is indexed by enum value, so each listed value
// must stay below the number of entries.
constexpr std::array kMaterials = {MATERIALTYPE::DEFAULT, MATERIALTYPE::STONE, MATERIALTYPE::WOOD,
                                   MATERIALTYPE::METAL,   MATERIALTYPE::PLASTIC, MATERIALTYPE::GLASS};

// A null info counts as the default material. A value outside the table gets the empty entry, so
// the caller finds no sound and plays none.
const MaterialSounds& SoundsOf(const ObjInfo* i_info) {
  static const auto s_sounds = [] {
    std::array<MaterialSounds, kMaterials.size()> sounds{};
    for (const MATERIALTYPE m : kMaterials) {
      sounds[static_cast<std::size_t>(m)] = {RockHitSound(ToString(m), false), RockHitSound(ToString(m), true),
                                             RockCrushSound(ToString(m))};
    }
    return sounds;
  }();
  static const MaterialSounds s_none{};
  const auto index = static_cast<std::size_t>(i_info != nullptr ? i_info->_materialType : MATERIALTYPE::DEFAULT);
  return index < s_sounds.size() ? s_sounds[index] : s_none;
}
}  // namespace

void Rock::Start() {
  _isBossCountStart = false;
  _curScale = kStartScale;
  node()->SetLocalScale(engine::Vec3::one() * _curScale);
  SetTrigger(_isBoss ? kBossStart : kNormalStart);
  // The fall of a boss is carried by its clip; without one it lands after the same time.
  if (_anim != nullptr) {
    _anim->applyRootMotion = _isBoss;
  } else if (_isBoss) {
    Invoke(&Rock::OnAniEventLand, kFallTimeWithoutClip);
  }
}

void Rock::Update() {
  const float dt = engine::Time::deltaTime();
  const float grow = _targetScale - _curScale;
  if (grow > 0.001f) {
    // Closes a share of the remaining gap: from 0.3 towards 1 at 60 frames per second, the first
    // step adds 0.7 * 0.1 = 0.07. The cap of one half keeps a long frame from overshooting the
    // target.
    _curScale += grow * std::min(dt * 6.f, 0.5f);
    node()->SetLocalScale(engine::Vec3::one() * _curScale);
  }

  if (_timeQuake > 0.f) {
    _timeQuake -= dt;
    if (_timeQuake > 0.f) {
      node()->SetLocalPosition({engine::Random::Range(-kShakeRange, kShakeRange), 0.f,
                                engine::Random::Range(-kShakeRange, kShakeRange)});
    } else {
      _timeQuake = 0.f;
      // The last offset was random, so the holder is put back exactly on its origin when the time
      // is up.
      node()->SetLocalPosition(engine::Vec3::zero());
    }
  }

  if (_isBoss && _isBossCountStart) {
    _timeBossCount -= dt;
    if (_timeBossCount <= 0.f) {
      GameManager* game = GameManager::Instance();
      // Timer and hit points are restored before BossFail, so the controller already finds a full
      // boss and a new countdown.
      _timeBossCount = game != nullptr ? game->_timeBossCount : 30.f;
      _hp.SetValue(_hp.Max());
      if (game != nullptr) game->BossFail();
    }
  }
}

void Rock::OnDestroy() {
  if (_rockManager != nullptr) _rockManager->OnRockDestroyed(this);
}

void Rock::OnDespawned() {
  // Gone as a destroyed rock would be: the manager forgets it, nothing of it stays pending.
  if (_rockManager != nullptr) _rockManager->OnRockDestroyed(this);
  CancelInvoke();
  StopAllCoroutines();
  // A model still on the holder goes back to its own pool, or the next rock would carry it.
  if (_rockObj != nullptr && _rockObj->parent() == node() && engine::ObjectPool::IsSpawned(_rockObj)) {
    engine::ObjectPool::Despawn(_rockObj);
  }
  // Comes last, since the steps above still read the manager and model pointers.
  ResetState();
}

void Rock::ResetState() {
  _info = nullptr;
  _level = 0;
  _rockManager = nullptr;
  _rockObj = nullptr;
  _trExplosion = nullptr;
  _isDie = false;
  _hp = ValueMax{};
  _curScale = 0.1f;
  _targetScale = 1.f;
  _gold = 0.0;
  _exp = 0.f;
  _isBoss = false;
  _isClearTrigger = false;
  _isBossCountStart = false;
  _timeBossCount = 0.f;
  _timeQuake = 0.f;
  _lastReaction.clear();
  _smash = {};
}

// The returned reference stays valid while other kinds are added, because map entries do not move.
// Backslashes become slashes: a kind path of A\B gives Prefabs/Obj/A/B.
const std::string& Rock::ModelPathOf(const ObjInfo& i_info) {
  // Kept by the kind's path, not by the record: tables may be loaded again.
  static std::map<std::string, std::string, std::less<>> s_paths;
  auto it = s_paths.find(i_info._prefPath);
  if (it == s_paths.end()) {
    std::string path = "Prefabs/Obj/" + i_info._prefPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    it = s_paths.emplace(i_info._prefPath, std::move(path)).first;
  }
  return it->second;
}

void Rock::OnAnimationEvent(const std::string& i_name) {
  if (i_name == kLandEvent) OnAniEventLand();
}

// Without a manager the base values are 10 hit points and 1 gold; without an area the level is 0
// and the boss rate 10. A boss with neither thus has 10 * 10 = 100 hit points and 2 gold.
// Experience is not raised for a boss.
void Rock::SetInfo(const ObjInfo* i_objInfo, const MissionInfo* i_msnInfo, bool i_isBoss) {
  _info = i_objInfo;
  _isBoss = i_isBoss;
  const AreaFacts area = AreaOf(i_msnInfo);
  _level = area.level;

  double hp = _rockManager != nullptr ? _rockManager->GetHealth(_level) : 10.0;
  if (_isBoss) hp *= static_cast<double>(area.bossRate);
  _hp.Set(hp, hp);

  _gold = _rockManager != nullptr ? _rockManager->GetGold(_level) : 1.0;
  if (_isBoss) _gold *= 2.0;
  _exp = i_objInfo != nullptr ? i_objInfo->_exp : 3.f;
  _targetScale = _isBoss ? kBossScale : 1.f;

  if (i_objInfo != nullptr) {
    const std::string& path = ModelPathOf(*i_objInfo);
    // A missing prefab leaves the rock without a model: it can still be hit and broken, but it
    // neither flashes nor bursts.
    _rockObj = engine::Prefabs::Has(path) ? engine::ObjectPool::SpawnAsNew(path, node()) : nullptr;
    if (_rockObj != nullptr) {
      _rockObj->SetLocalPosition({0.f, i_objInfo->_localYPos, 0.f});
      _trExplosion = _rockObj->GetComponent<FragmentBurst>();
    }
  }
}

void Rock::Hit(CharMain* i_player, double i_power, bool i_isCritical) {
  if (_isDie) return;

  // The kind of blow outranks the critical flag, but only for the reaction. A critical kick shakes
  // with hitLeft, yet still plays the critical sound and effect further down.
  if (i_player != nullptr && i_player->isAtkButt()) {
    React(kHitCritical, kQuakeStrong);
  } else if (i_player != nullptr && i_player->isAtkKick()) {
    React(kHitLeft, kQuakeStrong);
  } else if (i_isCritical) {
    React(kHitCritical, kQuakeStrong);
  } else {
    React(kHitNormal, kQuakeNormal);
  }

  _hp.SetValue(_hp.Value() - i_power);
  if (_hp.Value() <= 0.0) {
    Die(kBreakDelayTap);
  } else {
    FlashModel();
  }

  // Told after the hit points are lowered, so on the killing blow IsDie is already true. That blow
  // still gets its sound and effect, as Break comes later.
  if (GameManager* game = GameManager::Instance()) game->OnDamage(this, i_power, i_isCritical);

  const MaterialSounds& sounds = SoundsOf(_info);
  if (const auto sound = i_isCritical ? sounds.hitCritical : sounds.hitNormal) BattleLinks::PlaySound(*sound);

  engine::Vec3 pos = HitEffectPos() + engine::Random::insideUnitSphere() * 0.5f;
  if (_isBoss) pos += engine::Vec3{0.f, 3.f, -6.f};
  BattleLinks::SpawnEffect(i_isCritical ? kCriticalHitEffect : kHitEffect, pos, true);
}

void Rock::DPSHit(double i_power) {
  if (_isDie) return;
  _hp.SetValue(_hp.Value() - i_power);
  if (_hp.Value() <= 0.0) Die(kBreakDelayMerc);
}

// Setting _isDie at once makes both hit methods return early, so hits landing during the delay
// cannot schedule a second Break.
void Rock::Die(float i_breakDelay) {
  _hp.SetValue(0.0);
  _isDie = true;
  Invoke(&Rock::Break, i_breakDelay);
}

void Rock::OnStartBattle() {
  if (!_isBoss) return;
  const GameManager* game = GameManager::Instance();
  _timeBossCount = game != nullptr ? game->_timeBossCount : 30.f;
  _isBossCountStart = true;
}

// After a tap kill this runs 0.01 s later and the holder can go at about 0.31 s; after a mercenary
// kill the times are 0.3 s and 0.6 s.
void Rock::Break() {
  if (const auto sound = SoundsOf(_info).crush) BattleLinks::PlaySound(*sound);
  BattleLinks::SpawnEffect(kHitEffect, HitEffectPos(), true);

  GameManager* game = GameManager::Instance();
  if (game != nullptr) _smash = StartCoroutine(game->Break(this));

  // The burst component was taken from the model, so _rockObj is set whenever this is. Without
  // user data the HIGH fragment setting applies, and a count of 0 skips the burst.
  if (_trExplosion != nullptr && (game == nullptr || game->IsBreakable())) {
    const UserData* user = UserData::Instance();
    const int count = FragmentBurst::FragmentCount(static_cast<int>(user != nullptr ? user->ValueFragment()
                                                                                    : FRAGMENT::HIGH));
    if (count > 0 && _info != nullptr) {
      _trExplosion->Explode(_info->_breakScale, _info->_explosionForce, _info->_localYPos,
                            _rockObj->localScale(), count);
    }
  }
  // With or without a burst the holder goes 0.3 s later, so the next rock can come.
  Invoke(&Rock::DestroyDelay, kDestroyDelay);
}

void Rock::DestroyDelay() {
  // The smash sequence pays and clears the area: a very long frame must not cut it short.
  if (_smash && IsRunning(_smash)) {
    // Asks again with no delay until the routine ends. The routine runs on this rock, and
    // OnDespawned would stop it.
    Invoke(&Rock::DestroyDelay, 0.f);
    return;
  }
  Recycle();
}

void Rock::Recycle() {
  if (_rockObj != nullptr) engine::ObjectPool::Release(_rockObj);
  engine::ObjectPool::Release(node());
}

// Reached from the clip's event or, when there is no animator, from the timer set in Start.
void Rock::OnAniEventLand() {
  if (_isBoss) {
    node()->SetLocalPosition(engine::Vec3::zero());
    // Root motion was needed for the fall alone; from here on Update places the holder when it
    // shakes.
    if (_anim != nullptr) _anim->applyRootMotion = false;
  }
  BattleLinks::SpawnEffect(kBossDownEffect, node()->position() + engine::Vec3{0.f, 3.f, -3.f}, true);
  BattleLinks::PlaySound(SOUND_ID::SFX_STONE_LAND);
  if (_isBoss) {
    if (GameManager* game = GameManager::Instance()) game->BossLand();
  }
}

// The new time replaces what is left and is not added to it: a normal hit with 1.0 s of a strong
// quake remaining cuts it to 0.7 s.
void Rock::React(const engine::AnimatorParam& i_trigger, float i_quakeTime) {
  _lastReaction.assign(i_trigger.name);
  SetTrigger(i_trigger);
  _timeQuake = i_quakeTime;
}

void Rock::FlashModel() {
  if (_rockObj == nullptr) return;
  ObjHitEffect* flash = _rockObj->GetComponent<ObjHitEffect>();
  if (flash != nullptr && _rockManager != nullptr) flash->Hit(_rockManager->_shaderHit);
}

void Rock::SetTrigger(const engine::AnimatorParam& i_trigger) {
  if (_anim != nullptr) _anim->SetTrigger(i_trigger);
}

engine::Vec3 Rock::HitEffectPos() const {
  return _rockManager != nullptr ? _rockManager->HitEffectPos() : node()->position();
}

// The area's id serves as its level, which sets hit points and gold through the manager.
Rock::AreaFacts Rock::AreaOf(const MissionInfo* i_msnInfo) {
  if (i_msnInfo == nullptr) return {};
  return {i_msnInfo->_id, i_msnInfo->_bossRate};
}

}  // namespace rb
