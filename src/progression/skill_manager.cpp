/*
 * Owns the run-time skills and ties them to the fighter's saved records, the battle and the
 * wallet. A click goes through Active to the skill and then to a power rebuild, which applies the
 * skills again through InitSkillEffect; a skill that ends asks for the same rebuild through the
 * host callbacks. Buying works on the saved record, while the run-time Skill holds its own copy of
 * the level, reached from the records by the links the constructor installs. InitSkillList has to
 * run before Load, since cool-downs are read only for learned skills.
 */
#include "progression/skill_manager.hpp"

#include <array>
#include <string>

#include "progression/char_core.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/enum_names.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/prefs_store.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "player/char_data.hpp"
#include "player/skill_data.hpp"
#include "player/user_data.hpp"
#include "progression/battle_port.hpp"
#include "progression/progression_links.hpp"

namespace rb {

namespace {

// Serves both directions, ToString and ParseBuyRefusal, so a new refusal needs a row here and a
// larger array size.
constexpr std::array<std::pair<SkillManager::BUY_REFUSAL, std::string_view>, 5> kRefusalNames{{
    {SkillManager::BUY_REFUSAL::NONE, "NONE"},
    {SkillManager::BUY_REFUSAL::NOT_BUYABLE, "NOT_BUYABLE"},
    {SkillManager::BUY_REFUSAL::MAX_LEVEL, "MAX_LEVEL"},
    {SkillManager::BUY_REFUSAL::NEED_LEVEL, "NEED_LEVEL"},
    {SkillManager::BUY_REFUSAL::NOT_ENOUGH, "NOT_ENOUGH"},
}};
static_assert(engine::enums::Unique(kRefusalNames));

void SkillAlert(const std::string& i_message) {
  ProgressionLinks::ShowAlert(SkillManager::kAlertId, engine::Localization::Get("TEXT_SKILL"), i_message);
}

}  // namespace

std::string_view ToString(SkillManager::BUY_REFUSAL i_value) {
  return engine::enums::Name(kRefusalNames, i_value);
}

std::optional<SkillManager::BUY_REFUSAL> ParseBuyRefusal(std::string_view i_name) {
  return engine::enums::Parse(kRefusalNames, i_name);
}

// The callbacks look the manager up on each call instead of capturing this instance, so they hold
// no pointer to it that could go stale.
SkillManager::SkillManager() {
  // No instance is made by a record: a missing skill manager means no run-time skills yet.
  SkillData::SetSkillLinks({[](int32_t i_id) -> Skill* {
                              SkillManager* manager = engine::World::FindObjectOfType<SkillManager>(true);
                              return manager != nullptr ? manager->Get(i_id) : nullptr;
                            },
                            [](Skill& i_skill, int32_t i_level) { i_skill.SetLevel(i_level); }});
}

Skill* SkillManager::Get(int i_id) const {
  auto it = _dicSkill.find(i_id);
  return it == _dicSkill.end() ? nullptr : it->second.get();
}

// Destroys the previous skills, so Skill pointers kept from before become invalid. Without a
// registry both containers stay empty; without user data every skill stays at level -1.
void SkillManager::InitSkillList() {
  _dicSkill.clear();
  _order.clear();
  SkillInfoManager* registry = SkillInfoManager::Instance();
  if (registry == nullptr) return;
  const UserData* user = UserData::Instance();
  for (const SkillInfoDictionary::Ptr& info : registry->Dictionary()) {
    std::unique_ptr<Skill> skill = CreateSkill(info);
    if (user != nullptr) {
      if (const SkillData* data = user->charData().GetSkillData(info->_id)) skill->SetLevel(data->Level());
    }
    // The raw pointer is taken before ownership moves into the map. The Skill stays at the same
    // heap address, so _order remains valid while the map holds it.
    _order.push_back(skill.get());
    _dicSkill.emplace(info->_id, std::move(skill));
  }
}

// Passing this as host brings the skill's strikes and power changes back to OnSkillAutoAttack and
// OnSkillPowerChanged.
std::unique_ptr<Skill> SkillManager::CreateSkill(std::shared_ptr<const SkillInfo> i_info) {
  return std::make_unique<Skill>(std::move(i_info), this);
}

void SkillManager::Load() {
  for (Skill* skill : _order) {
    if (skill->Info()._type == SKILLTYPE::ACTIVE) skill->Load();
  }
}

void SkillManager::Save() {
  for (Skill* skill : _order) {
    if (skill->Info()._type == SKILLTYPE::ACTIVE) skill->Save();
  }
  engine::PlayerPrefs::Save();
}

// Changes only the run-time levels; running timers and the fighter's records are left as they are.
void SkillManager::ClearLevel() {
  for (Skill* skill : _order) skill->SetLevel(-1);
}

// Order matters for the columns that assign instead of adding, such as ADD_EXP: the last skill
// carrying one decides the value.
void SkillManager::InitSkillEffect(CharCore& i_core, const SkillEffectTargets& i_targets) {
  engine::Log("SkillManager.InitSkillEffect");
  for (Skill* skill : _order) skill->SetEffect(i_core, i_targets);
}

// The skill is switched on before the rebuild, so its BUF_ columns are already counted in it.
void SkillManager::Active(Skill* i_skill) {
  if (i_skill == nullptr) return;
  engine::Log("SkillManager.Active : " + std::to_string(i_skill->ID()));
  if (_charMain != nullptr) {
    i_skill->Active(_charMain->Core());
  } else {
    // Skill::Active requires a core but does not read it, so an empty one will do when no fighter
    // is set.
    CharCore unused;
    i_skill->Active(unused);
  }
  if (BattlePort* game = BattlePort::Current()) game->InitPowerEffect();
}

void SkillManager::Process() { Process(engine::Time::deltaTime()); }

// A skill ending here requests a power rebuild in the middle of the loop, so nothing reached from
// it may call InitSkillList, which would destroy the skills being walked.
void SkillManager::Process(float i_deltaTime) {
  for (Skill* skill : _order) skill->Process(i_deltaTime);
}

bool SkillManager::OnClickSkill(Skill* i_skill, int i_idVoice) {
  if (i_skill == nullptr) {
    engine::Log("OnClickSkill fail : skill is null");
    return false;
  }
  if (i_skill->_coolTime > 0.f || i_skill->IsActive()) return false;
  Active(i_skill);
  ProgressionLinks::PlaySound(SOUND_ID::SFX_SKILL_ACTIVE);
  if (i_idVoice >= 0) ProgressionLinks::PlaySound(static_cast<SOUND_ID>(i_idVoice));
  return true;
}

// Levels are zero-based: a record at level 4 gives 5, and no record gives 0, the first level.
int SkillManager::NextLevel(const SkillInfo& i_info) {
  const UserData* user = UserData::Instance();
  if (user == nullptr) return 0;
  const SkillData* data = user->charData().GetSkillData(i_info._id);
  return data ? data->Level() + 1 : 0;
}

double SkillManager::Wallet(COINTYPE i_coin) {
  const UserData* user = UserData::Instance();
  if (user == nullptr) return 0.0;
  switch (i_coin) {
    case COINTYPE::REVIVE: return user->RebirthCoin();
    case COINTYPE::CRYSTAL: return user->Crystal();
    case COINTYPE::GOLD: return user->Gold();
  }
  return 0.0;
}

// The first failing test decides the result and the alert, so a skill at its highest level reports
// MAX_LEVEL even when the wallet is also too small. NOT_BUYABLE opens no alert.
SkillManager::BUY_REFUSAL SkillManager::CheckBuy(const SkillInfo& i_info, bool i_showAlert) {
  if (!i_info._isBuyEnable) return BUY_REFUSAL::NOT_BUYABLE;
  const UserData* user = UserData::Instance();
  if (user == nullptr) return BUY_REFUSAL::NOT_BUYABLE;

  const int next = NextLevel(i_info);
  const SkillLevel& levels = i_info._level;
  // _maxLevel is a count. With 10, the levels are 0 to 9, so a record at 9 gives next 10 and is
  // refused with "10/10" in the alert.
  if (!levels._isInfinity && next >= levels._maxLevel) {
    if (i_showAlert) {
      SkillAlert(engine::Localization::Get("Alert/TEXT_ALERT_MAXLEVEL") + " " + std::to_string(next) + "/" +
                 std::to_string(levels._maxLevel));
    }
    return BUY_REFUSAL::MAX_LEVEL;
  }
  // The fighter's level must exceed _activeLevel: with 10, level 10 is refused and 11 passes.
  if (user->charData().Level() <= i_info._activeLevel) {
    if (i_showAlert) SkillAlert(engine::Localization::Get("Alert/TEXT_ALERT_NEEDLEVEL"));
    return BUY_REFUSAL::NEED_LEVEL;
  }
  // A wallet that exactly matches the price is enough.
  if (i_info.GetPrice(next) > Wallet(i_info._coinType)) {
    if (i_showAlert) SkillAlert(engine::Localization::Get("Alert/TEXT_ALERT_NOTENOUGH_GOLD"));
    return BUY_REFUSAL::NOT_ENOUGH;
  }
  return BUY_REFUSAL::NONE;
}

bool SkillManager::BuyLevel(const SkillInfo& i_info) {
  if (CheckBuy(i_info, true) != BUY_REFUSAL::NONE) {
    engine::Log("UIPanelSkill.OnClickBuyButton : Fail");
    return false;
  }
  engine::Log("UIPanelSkill.OnClickBuyButton");
  UserData* user = UserData::Instance();
  // Read before the upgrade, because NextLevel follows the record and would afterwards give the
  // price of the level after this one.
  const double price = i_info.GetPrice(NextLevel(i_info));

  // The record keeps the registry's definition, which outlives the caller's reference.
  const SkillInfoManager* registry = SkillInfoManager::Instance();
  const SkillInfo* known = registry ? registry->Get(i_info._id) : nullptr;
  SkillData* data = user->charData().EquipSkillData(known ? known : &i_info);
  // Leaves before any payment, so a failed upgrade costs nothing.
  if (data == nullptr || data->Upgrade() < 0) return false;

  switch (i_info._coinType) {
    case COINTYPE::REVIVE: user->SetRebirthCoin(user->RebirthCoin() - price); break;
    case COINTYPE::CRYSTAL: user->SetCrystal(user->Crystal() - price); break;
    case COINTYPE::GOLD: user->SetGold(user->Gold() - price); break;
  }
  // Listeners see the new record level and the reduced wallet, but the save and the power rebuild
  // have not happened yet.
  if (SkillManager* manager = SkillManager::Instance()) manager->OnSkillBought.Raise(i_info);
  user->SaveCharReserve();
  if (BattlePort* game = BattlePort::Current()) game->InitPowerEffect();
  ProgressionLinks::PlaySound(SOUND_ID::SFX_UPGRADE);
  return true;
}

// Without a fighter the strike is dropped, not kept for later.
void SkillManager::OnSkillAutoAttack(Skill& /*i_skill*/) {
  if (_charMain != nullptr) _charMain->Hit();
}

void SkillManager::OnSkillPowerChanged(Skill& /*i_skill*/) {
  if (BattlePort* game = BattlePort::Current()) game->InitPowerEffect();
}

}  // namespace rb
