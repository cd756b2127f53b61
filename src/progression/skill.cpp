/*
 * Runs one skill's timers and turns its level table into numbers written onto the fighter and the
 * controller. Active starts the active time, Process counts it down and fires the auto-attack
 * tick, and End starts the cool-down and asks the host to rebuild the fighter's power. SetEffect
 * reads _isActive, so the flag has to change before a rebuild is requested. The milestone tables
 * multiply the values by level.
 */
#include "progression/skill.hpp"

#include <cmath>
#include <limits>

#include "progression/char_core.hpp"
#include "engine/prefs_store.hpp"
#include "engine/time.hpp"
#include "player/buf.hpp"
#include "player/save_manager.hpp"

namespace rb {

namespace {

// One band of the milestone tables: zero-based levels up to `last`.
struct Milestone {
  // Inclusive upper bound. The lower bound is the previous row's `last` + 1, so the rows must stay
  // in ascending order.
  int last;
  double dpsRate;
  double hitRate;
  // Shown levels count from 1, so a band ending at zero-based level 8 is shown as ending at 9.
  int minLevel;
  int maxLevel;
};

// A row starts wherever either rate changes. Levels 9 to 18 and 19 to 23 share damage rate 2 but
// have hit rates 2 and 4, so both rows carry the shown range 10 to 24.
constexpr Milestone kMilestones[] = {
    {8, 1, 1, 0, 9},          {18, 2, 2, 10, 24},       {23, 2, 4, 10, 24},
    {48, 3, 4, 25, 49},       {73, 4, 8, 50, 74},       {98, 5, 12, 75, 99},
    {148, 6, 20, 100, 149},   {198, 7, 30, 150, 199},   {248, 8, 50, 200, 299},
    {298, 8, 75, 200, 299},   {398, 9, 100, 300, 399},
};
// Reached only by falling through the table, so its `last` is not read.
constexpr Milestone kLastMilestone{0, 10, 100, 0, 0};

// Level 23 gives damage rate 2 and hit rate 4; level 24 gives 3 and 4.
const Milestone& MilestoneOf(int i_level) {
  for (const Milestone& band : kMilestones) {
    if (i_level <= band.last) return band;
  }
  return kLastMilestone;
}

}  // namespace

double Skill::CheckDPSRate(int i_level) { return MilestoneOf(i_level).dpsRate; }
double Skill::CheckHitRate(int i_level) { return MilestoneOf(i_level).hitRate; }
int Skill::CheckDPSMinLevel(int i_level) { return MilestoneOf(i_level).minLevel; }
int Skill::CheckDPSMaxLevel(int i_level) { return MilestoneOf(i_level).maxLevel; }

// A null definition is replaced by a default one, so the other methods dereference _info without a
// check. The host is not owned and must outlive the skill.
Skill::Skill(std::shared_ptr<const SkillInfo> i_info, SkillHost* i_host)
    : _info(i_info ? std::move(i_info) : std::make_shared<const SkillInfo>()), _host(i_host) {}

float Skill::LifeTimeRate() const { return _buf ? _buf->LifeTimeRate() : 1.f; }

// Does not notify the host; the caller requests the power rebuild afterwards. With several
// ADD_BUFTIME columns the last one wins, and a level without a table row keeps the definition's
// time.
void Skill::Active(CharCore& /*i_core*/) {
  _isActive = true;
  _tickTime = 0.f;
  _activeTime = _info->_activeTime;
  const SkillLevel& levels = _info->_level;
  if (const SkillEffectLevel* entry = levels.GetLevel(_level)) {
    for (int i = 0; i < levels.EffectCount(); ++i) {
      if (levels.GetType(i) == SKILLEFFTYPE::ADD_BUFTIME) _activeTime = entry->GetValue(i);
    }
  }
}

void Skill::End() {
  _isActive = false;
  _activeTime = 0.f;
  _coolTime = _info->_coolTime;
  if (_host) _host->OnSkillPowerChanged(*this);
}

void Skill::EndBuf(Buf* /*i_buf*/) {
  _buf = nullptr;
  _coolTime = _info->_coolTime;
}

// With a table value of 10 at level 24, DEFAULT gives 30 and HIT gives 40.
float Skill::EnchantedValue(int i_level, int i_index) const {
  double value = _info->_level.GetValue(i_level, i_index);
  switch (_info->_level._enchant) {
    case SKILLENCHANT::HIT: value *= CheckHitRate(i_level); break;
    case SKILLENCHANT::DEFAULT: value *= CheckDPSRate(i_level); break;
    case SKILLENCHANT::NONE: break;
  }
  return static_cast<float>(value);
}

// Most columns add to their target, so the caller must reset the totals first or a second call
// counts them twice.
void Skill::SetEffect(CharCore& i_core, const SkillEffectTargets& i_targets) {
  const SkillLevel& levels = _info->_level;
  if (_level < 0 || levels.EffectCount() <= 0) return;
  const SkillEffectLevel* entry = levels._isInfinity ? nullptr : levels.GetLevel(_level);
  if (!levels._isInfinity && entry == nullptr) return;

  for (int i = 0; i < levels.EffectCount(); ++i) {
    double raw = levels._isInfinity ? levels.GetValue(_level, i) : static_cast<double>(entry->GetValue(i));
    switch (levels._enchant) {
      case SKILLENCHANT::HIT: raw *= CheckHitRate(_level); break;
      case SKILLENCHANT::DEFAULT: raw *= CheckDPSRate(_level); break;
      case SKILLENCHANT::NONE: break;
    }
    const float v = static_cast<float>(raw);
    STAT& add = i_core._addStat;

    switch (levels.GetType(i)) {
      case SKILLEFFTYPE::ADD_DAMAGE: add._power += static_cast<double>(v); break;
      case SKILLEFFTYPE::ADD_ATKSPEED: add._atkSpeed += v; break;
      case SKILLEFFTYPE::ADD_CRIRATE: add._criRate += v; break;
      case SKILLEFFTYPE::ADD_CRIDAMAGE: add._criPower += v; break;
      case SKILLEFFTYPE::ADD_GOLDRATE:
        if (i_targets.goldRate) *i_targets.goldRate += v;
        break;
      case SKILLEFFTYPE::ADD_EXPRATE:
        if (i_targets.expRate) *i_targets.expRate += v;
        break;
      case SKILLEFFTYPE::DBlATK_RATE: add._dblAtkRate += v; break;
      case SKILLEFFTYPE::KICKATK_RATE: add._kickAtkRate += v; break;
      case SKILLEFFTYPE::BUTTATK_RATE: add._buttAtkRate += v; break;
      case SKILLEFFTYPE::BUF_ADD_DMGRATE:
        // BUF_ columns count only while the skill is on, which is why switching it on or off needs
        // a rebuild.
        if (_isActive) i_core._powerRate += v;
        break;
      case SKILLEFFTYPE::BUF_ADD_CRIRATE:
        if (_isActive) add._criRate += v;
        break;
      case SKILLEFFTYPE::ADD_GEMBOX_RATE:
        if (i_targets.rateGemBox) *i_targets.rateGemBox = v;
        break;
      case SKILLEFFTYPE::ADD_EXP:
        if (i_targets.expAdd) *i_targets.expAdd = v;
        break;
      case SKILLEFFTYPE::BUF_ADD_GOLDRATE:
        if (_isActive && i_targets.goldRate) *i_targets.goldRate += v;
        break;
      case SKILLEFFTYPE::ADD_DAMAGE_BYMERC:
        // The core's own share counts, not the added stats' one.
        i_core._mercPowerRate = static_cast<double>(v);
        break;
      case SKILLEFFTYPE::NOTCONNECT_GOLD:
        if (i_targets.timeNotConnect) {
          // A value of 120 gives 480 seconds; 580 would give 20 and is raised to 60.
          const double seconds = kTimeNotConnect - static_cast<double>(v);
          *i_targets.timeNotConnect = seconds < kTimeNotConnectMin ? kTimeNotConnectMin : seconds;
        }
        break;
      case SKILLEFFTYPE::REDUCE_ENEMY:
        if (i_targets.reduceEnemyCount) *i_targets.reduceEnemyCount += static_cast<int>(std::trunc(v));
        break;
      default: break;  // shown on the screens, no effect on play
    }
  }
}

void Skill::SetActiveEffect() {
  const SkillLevel& levels = _info->_level;
  if (levels.GetLevel(_level) == nullptr) return;
  for (int i = 0; i < levels.EffectCount(); ++i) {
    if (levels.GetType(i) == SKILLEFFTYPE::BUF_AUTOATK && _host) _host->OnSkillAutoAttack(*this);
  }
}

void Skill::Process() { Process(engine::Time::deltaTime()); }

// At most one strike per call, and none on the call that uses up the active time.
void Skill::Process(float i_deltaTime) {
  if (_activeTime > 0.f) {
    _activeTime -= i_deltaTime;
    if (_activeTime > 0.f) {
      _tickTime += i_deltaTime;
      if (_tickTime >= kTickTime) {
        // Subtracting keeps the overshoot, so the strike rhythm does not drift with the frame
        // length.
        _tickTime -= kTickTime;
        SetActiveEffect();
      }
    } else {
      End();
    }
  } else if (_isActive) {
    // Switched on with no time at all: it ends at once instead of staying on for good.
    End();
  }
  // Also runs on the call in which End has just set the cool-down, so that frame already counts
  // towards it.
  if (_coolTime > 0.f) _coolTime -= i_deltaTime;
}

std::string Skill::CoolTimeKey() const { return "skcooltime_" + std::to_string(_info->_id); }

// The level must be set before loading, because a skill that is not learned returns without
// reading.
void Skill::Load() {
  if (_level < 0 || _info->_type != SKILLTYPE::ACTIVE) return;
  _coolTime = SaveManager::Instance().GetFloat(CoolTimeKey(), 0.f, 0.f, std::numeric_limits<float>::max());
}

void Skill::Save() {
  if (_level < 0 || _info->_type != SKILLTYPE::ACTIVE) return;
  engine::PlayerPrefs::SetFloat(CoolTimeKey(), _coolTime);
}

}  // namespace rb
