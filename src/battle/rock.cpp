#include "battle/rock.hpp"

#include <algorithm>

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
#include "engine/prefabs.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"

namespace rb {

namespace {
constexpr float kStartScale = 0.3f;
constexpr float kBossScale = 1.5f;
constexpr float kQuakeStrong = 1.2f;
constexpr float kQuakeNormal = 0.7f;
constexpr float kShakeRange = 0.07f;
constexpr const char* kHitEffect = "Prefabs/Effect/CFX2_RockHit";
constexpr const char* kCriticalHitEffect = "Prefabs/Effect/EffPunchHit";
constexpr const char* kBossDownEffect = "Prefabs/Effect/EffBossDown";

std::string_view MaterialOf(const ObjInfo* i_info) {
  return ToString(i_info != nullptr ? i_info->_materialType : MATERIALTYPE::DEFAULT);
}
}  // namespace

void Rock::Start() {
  _isBossCountStart = false;
  _curScale = kStartScale;
  node()->SetLocalScale(engine::Vec3::one() * _curScale);
  SetTrigger(_isBoss ? "bossStart" : "normalStart");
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
      node()->SetLocalPosition(engine::Vec3::zero());
    }
  }

  if (_isBoss && _isBossCountStart) {
    _timeBossCount -= dt;
    if (_timeBossCount <= 0.f) {
      GameManager* game = GameManager::Instance();
      _timeBossCount = game != nullptr ? game->_timeBossCount : 30.f;
      _hp.SetValue(_hp.Max());
      if (game != nullptr) game->BossFail();
    }
  }
}

void Rock::OnDestroy() {
  if (_rockManager != nullptr) _rockManager->OnRockDestroyed(this);
}

void Rock::OnAnimationEvent(const std::string& i_name) {
  if (i_name == kLandEvent) OnAniEventLand();
}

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
    const std::string path = "Prefabs\\Obj\\" + i_objInfo->_prefPath;
    _rockObj = engine::Prefabs::Has(path) ? engine::Prefabs::Instantiate(path, node()) : nullptr;
    if (_rockObj != nullptr) {
      _rockObj->SetLocalPosition({0.f, i_objInfo->_localYPos, 0.f});
      _trExplosion = _rockObj->GetComponent<FragmentBurst>();
    }
  }
}

void Rock::Hit(CharMain* i_player, double i_power, bool i_isCritical) {
  if (_isDie) return;

  if (i_player != nullptr && i_player->isAtkButt()) {
    React("hitCritical", kQuakeStrong);
  } else if (i_player != nullptr && i_player->isAtkKick()) {
    React("hitLeft", kQuakeStrong);
  } else if (i_isCritical) {
    React("hitCritical", kQuakeStrong);
  } else {
    React("hit", kQuakeNormal);
  }

  _hp.SetValue(_hp.Value() - i_power);
  if (_hp.Value() <= 0.0) {
    Die(kBreakDelayTap);
  } else {
    FlashModel();
  }

  if (GameManager* game = GameManager::Instance()) game->OnDamage(this, i_power, i_isCritical);

  if (const auto sound = RockHitSound(MaterialOf(_info), i_isCritical)) BattleLinks::PlaySound(*sound);

  engine::Vec3 pos = HitEffectPos() + engine::Random::insideUnitSphere() * 0.5f;
  if (_isBoss) pos += engine::Vec3{0.f, 3.f, -6.f};
  BattleLinks::SpawnEffect(i_isCritical ? kCriticalHitEffect : kHitEffect, pos, true);
}

void Rock::DPSHit(double i_power) {
  if (_isDie) return;
  _hp.SetValue(_hp.Value() - i_power);
  if (_hp.Value() <= 0.0) Die(kBreakDelayMerc);
}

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

void Rock::Break() {
  if (const auto sound = RockCrushSound(MaterialOf(_info))) BattleLinks::PlaySound(*sound);
  BattleLinks::SpawnEffect(kHitEffect, HitEffectPos(), true);

  GameManager* game = GameManager::Instance();
  if (game != nullptr) _smash = StartCoroutine(game->Break(this));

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
    Invoke(&Rock::DestroyDelay, 0.f);
    return;
  }
  engine::World::Destroy(node());
}

void Rock::OnAniEventLand() {
  if (_isBoss) {
    node()->SetLocalPosition(engine::Vec3::zero());
    if (_anim != nullptr) _anim->applyRootMotion = false;
  }
  BattleLinks::SpawnEffect(kBossDownEffect, node()->position() + engine::Vec3{0.f, 3.f, -3.f}, true);
  BattleLinks::PlaySound(SOUND_ID::SFX_STONE_LAND);
  if (_isBoss) {
    if (GameManager* game = GameManager::Instance()) game->BossLand();
  }
}

void Rock::React(const char* i_trigger, float i_quakeTime) {
  _lastReaction = i_trigger;
  SetTrigger(i_trigger);
  _timeQuake = i_quakeTime;
}

void Rock::FlashModel() {
  if (_rockObj == nullptr) return;
  ObjHitEffect* flash = _rockObj->GetComponent<ObjHitEffect>();
  if (flash != nullptr && _rockManager != nullptr) flash->Hit(_rockManager->_shaderHit);
}

void Rock::SetTrigger(const char* i_name) {
  if (_anim != nullptr) _anim->SetTrigger(i_name);
}

engine::Vec3 Rock::HitEffectPos() const {
  return _rockManager != nullptr ? _rockManager->HitEffectPos() : node()->position();
}

Rock::AreaFacts Rock::AreaOf(const MissionInfo* i_msnInfo) {
  if (i_msnInfo == nullptr) return {};
  return {i_msnInfo->_id, i_msnInfo->_bossRate};
}

}  // namespace rb
