/*
 * Runs the fighter from attack to damage. Attack chooses the kind of strike, starts its clip and
 * locks further attacks; the clip's hit event later calls Hit, which works out the damage and
 * hands it to the rock manager. The flags _isAtkButt and _isAtkKick carry the choice between the
 * two, and _attackEnable with _attackTime forms the lock that Update releases. Update also
 * advances the stats, the look target, the damage average and the talking mouth. Kneeling and
 * saluting take over the same lock and release it through delayed calls.
 */
#include "battle/char_main.hpp"

#include <algorithm>

#include "battle/battle_links.hpp"
#include "battle/face_controller.hpp"
#include "battle/game_manager.hpp"
#include "battle/gem_box_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "data/util.hpp"
#include "engine/animator.hpp"
#include "engine/node.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"

namespace rb {

namespace {
// The animator's parameters, found by hash at every tap.
constexpr engine::AnimatorParam kTriggerDance{"dance"};
constexpr engine::AnimatorParam kTriggerDanceReady{"danceready"};
constexpr engine::AnimatorParam kTriggerIdle{"idle"};
constexpr engine::AnimatorParam kTriggerKick{"kick"};
constexpr engine::AnimatorParam kTriggerKneelDown{"kneeldown"};
constexpr engine::AnimatorParam kTriggerKneelDownToUp{"kneeldowntoup"};
constexpr engine::AnimatorParam kTriggerPunchDouble{"punchDouble"};
constexpr engine::AnimatorParam kTriggerPunchNormal{"punchNormal"};
constexpr engine::AnimatorParam kTriggerSalute{"salute"};
constexpr engine::AnimatorParam kButt{CharMain::kButtParameter};
constexpr float kMeshAssemblerOffDelay = 2.f;
constexpr float kSaluteTime = 4.f;
constexpr float kSlashDelay = 0.2f;
constexpr float kLookFraction = 0.2f;
constexpr float kLookFractionGemBox = 0.05f;

// A chance in percent passes when it is at least a fresh draw in [0, 100].
bool Chance(float i_percent) { return i_percent >= engine::Random::Range(0.f, 100.f); }

// One of several equally likely sounds.
SOUND_ID PickSound(std::initializer_list<SOUND_ID> i_ids) {
  // The integer Range leaves out its upper bound, so three sounds give an index of 0, 1 or 2.
  const int index = engine::Random::Range(0, static_cast<int>(i_ids.size()));
  return *(i_ids.begin() + index);
}
}  // namespace

void CharMain::Start() {
  _core.SetDefaultStat();
  // Until the first recomputation her speed would be 0 and one tap would lock her out.
  _core.CalculateStat();
  Invoke(&CharMain::DisableMeshAssembler, kMeshAssemblerOffDelay);
}

void CharMain::Update() {
  const float dt = engine::Time::deltaTime();
  // Only a positive time is counted down. KneelDown and Salute set it to 0 with the attack
  // disabled, so this branch can't free the lock and their own end calls must do it.
  if (_attackTime > 0.f) {
    _attackTime -= dt;
    if (_attackTime <= 0.f) _attackEnable = true;
  }
  _core.Process(dt);
  UpdateLookTarget();

  _timeHitDPS += dt;
  if (_timeHitDPS >= 1.f) {
    // Once at least a second has gathered, the new sum is averaged with the old figure: 100 before
    // and 300 dealt gives 200, and idle seconds after that give 100, then 50.
    _hitDPS = (_hitDPS + _hitSum) * 0.5;
    _hitSum = 0.0;
    _timeHitDPS = 0.f;
  }

  if (_isTalking) {
    _timeTalkingChange -= dt;
    if (_timeTalkingChange <= 0.f) {
      _timeTalkingChange = engine::Random::Range(0.1f, 0.2f);
      // The + 1 makes MOUTH_O reachable, as the upper bound is excluded.
      const int mouth = engine::Random::Range(static_cast<int>(FACE_TYPE::MOUTH_A),
                                              static_cast<int>(FACE_TYPE::MOUTH_O) + 1);
      SetFace(static_cast<FACE_TYPE>(mouth));
    }
  }
}

void CharMain::Attack() {
  if (!_attackEnable) return;
  // An attack speed of 4 locks her for 0.25 s; during rage the fixed cooldown applies whatever her
  // speed.
  _attackTime = _isRageOn ? kRageCooldown : 1.f / _core.AttackSpeed();
  _attackEnable = false;

  // The kinds are drawn in turn, each only when the one before failed. With a butt rate of 20 and
  // a kick rate of 50, a kick comes up in 0.8 * 0.5 = 40% of attacks. A butt strike leaves early,
  // without a slash effect or a mouth change.
  _isAtkButt = Chance(_core.ButtAtkRate());
  // The butt strike shares the punch trigger; the clip is chosen by this flag.
  if (_anim != nullptr) _anim->SetBool(kButt, _isAtkButt);
  if (_isAtkButt) {
    SetTrigger(kTriggerPunchNormal);
    SetRootMotion(true);
    BattleLinks::PlaySound(PickSound({SOUND_ID::VOICE_HANDBLADE1, SOUND_ID::VOICE_HANDBLADE2}));
    return;
  }

  const engine::Vec3 position = node()->position();
  engine::Vec3 slashPos;
  const char* slashPath = nullptr;
  _isAtkKick = Chance(_core.KickAtkRate());
  if (_isAtkKick) {
    SetTrigger(kTriggerKick);
    SetRootMotion(true);
    BattleLinks::PlaySound(SOUND_ID::VOICE_SIDEKICK);
    slashPath = "Prefabs/Effect/EffKickSlash";
    slashPos = position + engine::Vec3{0.f, 3.f, 0.f};
  } else {
    if (Chance(_core.DoubleAtkRate())) {
      SetTrigger(kTriggerPunchDouble);
      BattleLinks::PlaySound(SOUND_ID::VOICE_DBLATK);
    } else {
      SetTrigger(kTriggerPunchNormal);
      BattleLinks::PlaySound(
          PickSound({SOUND_ID::VOICE_NORMHIT1, SOUND_ID::VOICE_NORMHIT2, SOUND_ID::VOICE_NORMHIT3}));
    }
    SetRootMotion(true);
    slashPath = "Prefabs/Effect/EffPunchSlash";
    slashPos = position + engine::Vec3{-0.1f, 3.5f, 0.f};
  }

  slashPos.z -= 7.f;
  const Rock* rock = _rockManager != nullptr ? _rockManager->GetRock() : nullptr;
  // A boss moves the slash further up and along negative z: a kick's offset of (0, 3, -7) becomes
  // (0, 6, -13).
  if (rock != nullptr && rock->IsBoss()) slashPos += engine::Vec3{0.f, 3.f, -6.f};
  // The routine keeps only the pointer to the path, which is fine here because both paths are
  // string literals.
  StartCoroutine(BattleLinks::SpawnEffectDelay(slashPath, slashPos, kSlashDelay, true));

  SetFace(engine::Random::Range(0, 2) == 0 ? FACE_TYPE::MOUTH_A : FACE_TYPE::MOUTH_O);
}

// The factors multiply. Power 10 with a kick is 30, a critical of power 2 makes it 60, rage 120,
// and a buff rate of 1.5 with a rebirth rate of 1 ends at 180.
void CharMain::Hit() {
  double damage = Power();
  if (_isAtkButt) {
    damage *= 5.0;
  } else if (_isAtkKick) {
    damage *= 3.0;
  }
  const bool isCritical = engine::Random::Range(0.f, 100.f) <= CriRate();
  if (isCritical) damage *= static_cast<double>(_core.CriPower());
  if (_isRageOn) damage *= 2.0;

  const UserData* user = UserData::Instance();
  const GameManager* game = GameManager::Instance();
  // The running game's buff rate comes first, then the user data's, and 1 when neither exists.
  const float powerRate = game != nullptr ? game->BuffPowerRate() : (user != nullptr ? user->BuffPowerRate() : 1.f);
  const double rebirthRate = user != nullptr ? user->RebirthBuffRate() : 1.0;
  damage = damage * static_cast<double>(powerRate) * rebirthRate;

  if (_rockManager != nullptr) _rockManager->Hit(this, damage, isCritical);

  // The flags stay set while the rock manager handles the hit and are cleared afterwards, so a
  // later hit without a new choice counts as a plain strike.
  _isAtkKick = false;
  _isAtkButt = false;
  _hitSum += damage;
  // Takes back the drift that root motion gave the model. When the model is the fighter's own node
  // this is skipped, as zeroing it would move the fighter herself.
  if (engine::Node* model = Model(); model != node()) model->SetLocalPosition(engine::Vec3::zero());
  SetFace(FACE_TYPE::ANGRY, 0.2f);
  if (isCritical) {
    if (PlayData* play = PlayData::Instance()) play->_criHitCount += 1;
  }
}

void CharMain::StartGame() {
  SetTrigger(kTriggerIdle);
  SetRootMotion(false);
  if (engine::Node* model = Model()) {
    model->SetLocalPosition(engine::Vec3::zero());
    model->SetLocalRotation(engine::Quat::Euler(0.f, -180.f, 0.f));
  }
  if (_anim != nullptr) {
    _anim->SetIKPositionWeight(engine::AvatarIKGoal::LEFT_FOOT, 1.f);
    _anim->SetIKPositionWeight(engine::AvatarIKGoal::RIGHT_FOOT, 1.f);
  }
}

void CharMain::SetFace(FACE_TYPE i_type, float i_time) {
  if (_face != nullptr) _face->SetFace(i_type, i_time);
}

void CharMain::BlinkEnable(bool i_enable) {
  if (_blink != nullptr) _blink->isActive = i_enable;
}

void CharMain::SetRootMotion(bool i_isRootMotion) {
  if (_anim != nullptr) _anim->applyRootMotion = i_isRootMotion;
}

bool CharMain::IsRootMotion() const { return _anim != nullptr && _anim->applyRootMotion; }

void CharMain::KneelDown(float i_delay) {
  SetTrigger(kTriggerKneelDown);
  SetFace(FACE_TYPE::DAMAGED);
  // Zeroing the cooldown stops Update from enabling attacks while she kneels; StandUp does that
  // after i_delay.
  _attackTime = 0.f;
  _attackEnable = false;
  Invoke(&CharMain::StandUp, i_delay);
}

void CharMain::StandUp() {
  SetTrigger(kTriggerKneelDownToUp);
  SetFace(FACE_TYPE::DEFAULT);
  _attackEnable = true;
}

void CharMain::Salute() {
  SetTrigger(kTriggerSalute);
  // Drops delayed calls still waiting, such as a StandUp that would enable attacks in mid-salute.
  // It must precede the Invoke below, or SaluteEnd would be dropped too.
  CancelInvoke();
  SetFace(FACE_TYPE::SMILE);
  _isLookAt = false;
  _attackTime = 0.f;
  _attackEnable = false;
  Invoke(&CharMain::SaluteEnd, kSaluteTime);
}

void CharMain::SaluteEnd() {
  _isLookAt = true;
  _attackEnable = true;
  SetFace(FACE_TYPE::DEFAULT);
  SetTrigger(kTriggerIdle);
}

void CharMain::ActionDance(int i_index) {
  SetTrigger(kTriggerDance);
  if (_anim != nullptr) _anim->SetInteger("danceindex", i_index);
}

void CharMain::DanceReady() { SetTrigger(kTriggerDanceReady); }

void CharMain::ResetSkill() { _core.Reset(); }

void CharMain::UpdatePositionToOrigin(float i_x, float i_y, float i_z) {
  if (engine::Node* model = Model()) Util::UpdatePositionToOrigin(*model, {i_x, i_y, i_z});
}

// Falls back to the fighter's own node, so callers that must not move her compare the result with
// node().
engine::Node* CharMain::Model() const { return _trModel != nullptr ? _trModel : node(); }

void CharMain::DisableMeshAssembler() {
  if (_meshAssembler != nullptr) _meshAssembler->SetEnabled(false);
}

void CharMain::UpdateLookTarget() {
  if (_trLook == nullptr) return;
  float fraction = kLookFraction;
  const engine::Vec3 goal = LookGoal(fraction);
  // Each frame covers a fixed share of the remaining distance, so the gaze eases in: at 0.2 a gap
  // of 10 shrinks to 8, then 6.4.
  _trLook->SetPosition(engine::Vec3::Lerp(_trLook->position(), goal, fraction));
}

// The first matching case wins: a fixed point when looking is off, camera 2 before the game
// starts, the gem box, camera 0 when there is no living rock, and finally the rock. o_fraction is
// set on every path, with the gem box followed more slowly.
engine::Vec3 CharMain::LookGoal(float& o_fraction) const {
  o_fraction = kLookFraction;
  const engine::Vec3 position = node()->position();
  if (!_isLookAt) return position + engine::Vec3{0.f, 5.5f, -3.f};
  const GameManager* game = GameManager::Instance();
  if (game == nullptr || !game->IsStart()) return VirtualCameraPosition(2);
  if (const auto gemBox = GemBoxPosition()) {
    o_fraction = kLookFractionGemBox;
    return *gemBox;
  }
  const Rock* rock = _rockManager != nullptr ? _rockManager->GetRock() : nullptr;
  if (rock == nullptr || rock->IsDie()) return VirtualCameraPosition(0);
  engine::Vec3 goal = rock->node()->position() + engine::Vec3{0.f, 4.f, -2.f};
  // Caps the height of the gaze: a rock at y 2 gives 6, while one at y 5 would give 9 and is held
  // at 7.
  goal.y = std::min(goal.y, 7.f);
  return goal;
}

// The index isn't checked, so it must be valid for _trCineCam; LookGoal passes 0 and 2. A camera
// that isn't set gives the same fixed point as when looking is off.
engine::Vec3 CharMain::VirtualCameraPosition(int i_index) const {
  const engine::Node* camera = _trCineCam[static_cast<std::size_t>(i_index)];
  return camera != nullptr ? camera->position() : node()->position() + engine::Vec3{0.f, 5.5f, -3.f};
}

std::optional<engine::Vec3> CharMain::GemBoxPosition() const {
  const GemBoxManager* gemBox = GemBoxManager::Instance();
  if (gemBox == nullptr || !gemBox->IsGemBox()) return std::nullopt;
  return gemBox->_vGemBoxPos;
}

void CharMain::SetTrigger(const engine::AnimatorParam& i_trigger) {
  if (_anim != nullptr) _anim->SetTrigger(i_trigger);
}

}  // namespace rb
