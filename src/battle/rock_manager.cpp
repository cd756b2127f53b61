/*
 * Fills the single rock slot and guards access to it. While the battle is started and _rock is
 * null, Process picks a kind for the current area and CreateStone builds the rock from the pool.
 * Hits pass through to that rock only while attacks are enabled. The slot empties in two ways: the
 * rock reports its own end through OnRockDestroyed, or DestroyRock cuts the link from this side
 * and recycles it.
 */
#include "battle/rock_manager.hpp"

#include "battle/mission_info.hpp"
#include "battle/mission_manager.hpp"
#include "battle/rock.hpp"
#include "data/obj_info_manager.hpp"
#include "data/util.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/object_pool.hpp"
#include "engine/prefabs.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"

namespace rb {

void RockManager::Start() {
  Util::DeleteAllChildren(*node());
  // The rock was among the children just deleted, so the pointer must not outlive them.
  _rock = nullptr;
  if (_shaderHit.empty()) _shaderHit = kDefaultHitShader;
}

double RockManager::GetHealth(int i_level) const { return Util::GetSlopeExp(i_level, _hpSlope, _hpExp, 10.0); }

double RockManager::GetGold(int i_level) const { return Util::GetSlopeExp(i_level, _goldSlope, _goldExp, 1.0); }

void RockManager::Process() {
  if (!_isStart || _rock != nullptr) return;
  MissionInfo* area = CurrentArea();
  if (area == nullptr) return;
  // The area's boss kind, if it is 0 or more, fixes the model; otherwise one of 0 to 51 is drawn.
  // Whether the rock counts as a boss is a separate matter, decided by _isBossCreate in
  // CreateStone.
  const int boss = BossKindOf(area);
  const int id = boss >= 0 ? boss : engine::Random::Range(0, kOrdinaryRockKinds);
  CreateStone(id, area);
}

// Expects the slot to be empty, as Process ensures, because it overwrites _rock without removing
// an earlier one. An unknown kind leaves the slot as it was, so Process tries again on its next
// call.
engine::Node* RockManager::CreateStone(int i_idRock, MissionInfo* i_msnInfo) {
  const auto* registry = ObjInfoManager::Instance();
  const ObjInfo* kind = registry != nullptr ? registry->Get(i_idRock) : nullptr;
  if (kind == nullptr) return nullptr;

  // From the pool: a holder used before comes back exactly as a new one would.
  engine::Node* holder = engine::Prefabs::Has(_prefStone) ? engine::ObjectPool::SpawnAsNew(_prefStone, node()) : nullptr;
  if (holder == nullptr) {
    // Without the template the battle still needs its rock.
    engine::LogWarning("RockManager.CreateStone : no template \"" + _prefStone + "\", a bare holder is used");
    holder = node()->world().CreateNode("Rock", node());
  }
  const bool isBoss = _isBossCreate;
  // A boss starts 10 up and falls to the holder's origin, where OnAniEventLand sets it down.
  holder->SetLocalPosition(isBoss ? engine::Vec3{0.f, 10.f, -5.f} : engine::Vec3::zero());

  Rock* rock = holder->GetComponent<Rock>();
  if (rock == nullptr) rock = holder->AddComponent<Rock>();
  if (rock->_anim == nullptr) rock->_anim = holder->GetComponent<engine::Animator>();
  _rock = rock;
  // Must come before SetInfo, which asks the manager for hit points and gold and would otherwise
  // use its fallback values.
  rock->_rockManager = this;
  rock->SetInfo(kind, i_msnInfo, isBoss);
  rock->_isClearTrigger = isBoss || IsClearTriggerArea(i_msnInfo);

  node()->SetLocalPosition(isBoss ? engine::Vec3{0.f, 0.f, -3.f} : engine::Vec3::zero());
  if (!isBoss) rock->OnStartBattle();
  return holder;
}

bool RockManager::EnableAttack(bool i_isEnable) {
  _isAttackEnable = i_isEnable;
  return _isAttackEnable;
}

void RockManager::Hit(CharMain* i_player, double i_power, bool i_isCritical) {
  if (_rock == nullptr || !_isAttackEnable) return;
  _rock->Hit(i_player, i_power, i_isCritical);
}

void RockManager::DPSHit(double i_power) {
  if (_rock == nullptr || !_isAttackEnable) return;
  _rock->DPSHit(i_power);
}

// Starts a boss's countdown; other rocks ignore the call.
void RockManager::OnStartBattle() {
  if (_rock != nullptr) _rock->OnStartBattle();
}

void RockManager::ClearStone() {
  _isBossCreate = false;
  DestroyRock();
}

void RockManager::EndGame() { DestroyRock(); }

engine::Vec3 RockManager::HitEffectPos() const {
  return _trHitEffect != nullptr ? _trHitEffect->position() : node()->position();
}

void RockManager::OnRockDestroyed(Rock* i_rock) {
  // The comparison keeps a late report from an old rock from clearing the slot of its successor.
  if (_rock == i_rock) _rock = nullptr;
}

void RockManager::DestroyRock() {
  if (_rock == nullptr) return;
  Rock* rock = _rock;
  // Both links are cut before recycling: the slot is free at once, although the holder stays until
  // the end of the frame, and the old rock no longer reports back.
  _rock = nullptr;
  rock->_rockManager = nullptr;
  rock->Recycle();
}

MissionInfo* RockManager::CurrentArea() const {
  const MissionManager* missions = MissionManager::Instance();
  return missions != nullptr ? missions->GetCurMission() : nullptr;
}

int RockManager::BossKindOf(const MissionInfo* i_msnInfo) { return i_msnInfo != nullptr ? i_msnInfo->_idBoss : -1; }

bool RockManager::IsClearTriggerArea(const MissionInfo* i_msnInfo) {
  return i_msnInfo != nullptr && !i_msnInfo->_isCleared && i_msnInfo->IsClearTriggerEnable();
}

}  // namespace rb
