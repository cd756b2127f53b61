/*
 * Performs the reset of a rebirth, computes the progress towards the next coin and picks the
 * revive skills for a page. Apply works through the singletons that exist and skips those that do
 * not, so it also runs without a battle. Two installed callbacks, one for the areas and one for
 * the scene change, are shared by the whole program and do nothing while empty. Apply does not
 * change the scene; that is a separate call.
 */
#include "progression/rebirth.hpp"

#include <cmath>
#include <utility>

#include "data/skill_info_manager.hpp"
#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/static_resets.hpp"
#include "player/user_data.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/battle_port.hpp"
#include "progression/merc_manager.hpp"
#include "progression/relic_manager.hpp"
#include "progression/skill_manager.hpp"

namespace rb {

namespace {

struct Hooks {
  std::function<void()> resetAreas;
  std::function<void()> changeToReviveScene;
};
Hooks& TheHooks() {
  static Hooks s_hooks;
  static const bool s_reset = engine::StaticResets::Register([] { s_hooks = {}; });
  (void)s_reset;
  return s_hooks;
}

}  // namespace

void Rebirth::SetAreaReset(std::function<void()> i_reset) { TheHooks().resetAreas = std::move(i_reset); }

void Rebirth::SetReviveSceneChanger(std::function<void()> i_change) {
  TheHooks().changeToReviveScene = std::move(i_change);
}

double Rebirth::CoinsFor(double i_runGold) { return UserData::GetRebirthCoin(i_runGold); }

// The fraction is what the cube root leaves above its whole part: 3.375e12 gold gives a root of
// 1.5 and so 0.5.
float Rebirth::NextCoinFraction(double i_runGold) {
  const double r = std::pow(i_runGold / 1e12, 1.0 / 3.0);
  // Negative gold makes std::pow return NaN and infinite gold gives infinity; both show an empty
  // bar.
  if (!std::isfinite(r) || r < 0.0) return 0.f;
  const float f = static_cast<float>(r - std::floor(r));
  // Just short of a whole coin the float rounds up to 1: the bar must not read full then.
  return f < 1.f ? f : std::nextafter(1.f, 0.f);
}

// i_coins is taken as given and not worked out from the run gold here.
void Rebirth::Apply(double i_coins, BattlePort* i_game) {
  engine::Log("Rebirth : " + std::to_string(static_cast<long long>(i_coins)) + " coins");
  if (UserData* user = UserData::Instance()) user->Rebirth(i_coins);
  if (SkillManager* skills = SkillManager::Instance()) skills->ClearLevel();
  if (MercManager* mercs = MercManager::Instance()) mercs->ClearLevel();

  if (TheHooks().resetAreas) TheHooks().resetAreas();
  if (i_game != nullptr) i_game->ShowFirstAreaBack();

  if (ArtifactInfoManager* artifacts = ArtifactInfoManager::Get()) artifacts->ClearLevel();

  if (i_game != nullptr && i_game->GetRelicManager() != nullptr) {
    i_game->GetRelicManager()->ClearAllRelic();
  } else {
    // The collected flags live in the shared RelicInfoManager, so a temporary manager without a
    // battle clears the same records.
    RelicManager relics;
    relics.ClearAllRelic();
  }

  if (i_game != nullptr) i_game->ClearStone();
  // Everything the rebirth changed is committed in one save point at the end of the frame.
  engine::SaveStore::RequestSavePoint();
}

void Rebirth::ChangeToReviveScene() {
  if (TheHooks().changeToReviveScene) TheHooks().changeToReviveScene();
}

std::string_view Rebirth::PageKey(int i_page) {
  if (i_page < 0 || i_page >= kPageCount) return {};
  return kPageKeys[static_cast<std::size_t>(i_page)];
}

bool Rebirth::IsListed(const SkillInfo& i_info, int i_page, int i_fighterLevel) {
  if (i_page < 0 || i_page >= kPageCount || !i_info._isRevive) return false;
  // Pages count from 0 and revive types from 1, hence the + 1. With a margin of 5, a level 20
  // fighter sees skills with an active level up to 25.
  return static_cast<int>(i_info._reviveType) == i_page + 1 && i_fighterLevel + kListLevelMargin >= i_info._activeLevel;
}

std::vector<const SkillInfo*> Rebirth::ListPage(int i_page) {
  const UserData* user = UserData::Instance();
  // Without user data the list is built as for a level 1 fighter.
  return ListPage(i_page, user != nullptr ? user->charData().Level() : 1);
}

std::vector<const SkillInfo*> Rebirth::ListPage(int i_page, int i_fighterLevel) {
  std::vector<const SkillInfo*> list;
  const SkillInfoManager* infos = SkillInfoManager::Instance();
  if (infos == nullptr) return list;
  for (const auto& info : infos->Dictionary()) {
    // The list borrows pointers to records the skill registry owns; they must not be deleted or
    // kept beyond those records.
    if (info && IsListed(*info, i_page, i_fighterLevel)) list.push_back(info.get());
  }
  return list;
}

int Rebirth::PrevPage(int i_page) { return i_page <= 0 ? kPageCount - 1 : i_page - 1; }

int Rebirth::NextPage(int i_page) { return i_page >= kPageCount - 1 ? 0 : i_page + 1; }

}  // namespace rb
