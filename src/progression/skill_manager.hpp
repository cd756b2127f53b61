#pragma once
// SkillManager: one Skill per definition, in the definition file's order. It applies the
// learned skills when the fighter's power is rebuilt, runs activations and auto-attacks,
// keeps the cool-downs across restarts and sells skill levels.
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/mono_singleton.hpp"
#include "engine/event.hpp"
#include "progression/skill.hpp"

namespace rb {

class CharCore;
class SkillCaster;
class SkillInfo;

class SkillManager : public MonoSingleton<SkillManager>, public SkillHost {
 public:
  // Installs how the fighter's skill records reach the run-time skills.
  SkillManager();
  static constexpr std::string_view TypeName = "SkillManager";
  static constexpr int kAlertId = 100;

  // Why a purchase was refused (NONE: it may go ahead).
  enum class BUY_REFUSAL : int32_t { NONE = 0, NOT_BUYABLE = 1, MAX_LEVEL = 2, NEED_LEVEL = 3, NOT_ENOUGH = 4 };

  // Null when absent.
  Skill* Get(int i_id) const;
  // One not-learned Skill per definition, with the level of the fighter's record when she has it.
  void InitSkillList();
  std::unique_ptr<Skill> CreateSkill(std::shared_ptr<const SkillInfo> i_info);
  // Cool-downs of the ACTIVE skills from the preferences, and back (Save flushes).
  void Load();
  void Save();
  // Rebirth: every skill back to not learned.
  void ClearLevel();
  // Applies every skill in order (called by the power rebuild).
  void InitSkillEffect(CharCore& i_core, const SkillEffectTargets& i_targets);
  // Switches the skill on and has the power rebuilt; nothing for null.
  void Active(Skill* i_skill);
  // Every frame while a battle runs.
  void Process();
  void Process(float i_deltaTime);

  // The active-skill button: nothing while cooling or active; else Active, the skill sound and
  // then the button's voice (i_idVoice < 0: none). True when it switched on.
  bool OnClickSkill(Skill* i_skill, int i_idVoice = -1);

  // The level the next purchase buys: the fighter's record level + 1, 0 when not learned.
  static int NextLevel(const SkillInfo& i_info);
  // Why buying the next level is refused now (NONE: allowed). With i_showAlert the refusal's
  // alert opens.
  static BUY_REFUSAL CheckBuy(const SkillInfo& i_info, bool i_showAlert);
  static bool IsEnableBuy(const SkillInfo& i_info, bool i_showAlert) {
    return CheckBuy(i_info, i_showAlert) == BUY_REFUSAL::NONE;
  }
  // Buys the next level with the skill's currency. True when bought.
  static bool BuyLevel(const SkillInfo& i_info);
  // The wallet of a currency.
  static double Wallet(COINTYPE i_coin);

  // The fighter (the battle's CharMain).
  SkillCaster* CharMainRef() const { return _charMain; }
  void SetCharMain(SkillCaster* i_charMain) { _charMain = i_charMain; }
  // Skills in definition order.
  const std::vector<Skill*>& List() const { return _order; }

  // SkillHost
  void OnSkillAutoAttack(Skill& i_skill) override;
  void OnSkillPowerChanged(Skill& i_skill) override;

  // Raised after a level was bought and paid (the battle screen refreshes its skill bar).
  engine::Event<const SkillInfo&> OnSkillBought;

  SkillCaster* _charMain = nullptr;

 private:
  std::unordered_map<int, std::unique_ptr<Skill>> _dicSkill;
  std::vector<Skill*> _order;
};

std::string_view ToString(SkillManager::BUY_REFUSAL i_value);
std::optional<SkillManager::BUY_REFUSAL> ParseBuyRefusal(std::string_view i_name);

}  // namespace rb
