#include "app/bot.hpp"

#include <algorithm>

#include <limits>

#include "app/bot_shop.hpp"
#include "battle/game_manager.hpp"
#include "battle/gem_box_manager.hpp"
#include "battle/mission_info.hpp"
#include "battle/mission_manager.hpp"
#include "battle/rage_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "battle/treasure_box.hpp"
#include "data/skill_info.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "progression/artifact_info.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/merc_info.hpp"
#include "progression/merc_info_manager.hpp"
#include "progression/drop_item.hpp"
#include "progression/merc_manager.hpp"
#include "progression/relic_manager.hpp"
#include "progression/skill.hpp"
#include "progression/skill_manager.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression/rebirth.hpp"
#include "data/skill_info_manager.hpp"
#include "player/play_data.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_game_menu.hpp"
#include "ui/ui_panel_rebirth.hpp"
#include "ui/ui_panel_start.hpp"
#include "ui/ui_rebirth.hpp"

namespace rb {

namespace {

// One upgrade the bot could buy now or save for.
struct Offer {
  enum class KIND { NONE, MERC, SKILL, ARTIFACT } kind = KIND::NONE;
  const MercInfo* merc = nullptr;
  const SkillInfo* skill = nullptr;
  ArtifactInfo* artifact = nullptr;
  double price = std::numeric_limits<double>::infinity();
};

void Consider(Offer& io_best, Offer i_offer) {
  if (i_offer.price < io_best.price) io_best = i_offer;
}

}  // namespace

void GreedyBot::Start() {
  // A rebirth passes through the revive scene; the bot goes with it.
  engine::World::DontDestroyOnLoad(node());
  Hook(GameManager::Instance());
}

void GreedyBot::Hook(GameManager* i_game) {
  _game = i_game;
  if (_game == nullptr) return;
  _game->OnDamaged.Add<&GreedyBot::OnDamaged>(this);
  _game->OnBreak.Add<&GreedyBot::OnBreak>(this);
  _game->OnEventBossFail.Add<&GreedyBot::OnBossFail>(this);
  _game->OnGemBoxActivated.Add<&GreedyBot::OnGemBox>(this);
  if (RelicManager* relics = _game->GetRelicManager()) relics->_delItemDrop.Add<&GreedyBot::OnItemDrop>(this);
  // A new battle: what was measured in the last one says nothing now.
  _damage.clear();
  _failedDps = 0.0;
  _bossWonAt = -1.0;
  _gemBoxPending = false;
  _rebirthAsked = false;
  _bestAreaAt = _clock;
}

void GreedyBot::OnDestroy() {
  if (_game == nullptr || GameManager::Instance() != _game) return;
  _game->OnDamaged.Remove<&GreedyBot::OnDamaged>(this);
  _game->OnBreak.Remove<&GreedyBot::OnBreak>(this);
  _game->OnEventBossFail.Remove<&GreedyBot::OnBossFail>(this);
  _game->OnGemBoxActivated.Remove<&GreedyBot::OnGemBox>(this);
  if (RelicManager* relics = _game->GetRelicManager()) relics->_delItemDrop.Remove<&GreedyBot::OnItemDrop>(this);
}

void GreedyBot::Update() {
  const float dt = engine::Time::deltaTime();
  // The battle scene was left (and its controller destroyed) or built anew.
  if (GameManager* current = GameManager::Instance(); current != _game) {
    _game = nullptr;
    if (current != nullptr) {
      _bestArea = 0;
      _runStartAt = _clock;
      _walkBack = -1.0;
      Hook(current);
    }
  }
  if (_game == nullptr) {
    _clock += static_cast<double>(dt);
    ReviveScene();
    return;
  }
  if (!_game->IsStart()) {
    // Back in battle with the start panel up: the start button, as a player taps it.
    UIPanelStart* start = engine::World::FindObjectOfType<UIPanelStart>();
    if (start != nullptr && !start->IsGameStarted()) start->OnClickStart();
    return;
  }
  _clock += static_cast<double>(dt);

  if (_gemBoxPending && _clock >= _gemBoxAt) {
    _gemBoxPending = false;
    GemBoxManager* gems = _game->GetGemBoxManager();
    if (gems != nullptr && gems->IsGemBox()) {
      // Tap the insect on the screen when there is one, else stand in for it.
      UITreasureBox* shown = nullptr;
      for (UITreasureBox* box : engine::World::FindObjectsOfType<UITreasureBox>()) {
        if (!box->IsDie()) shown = box;
      }
      if (shown != nullptr) {
        shown->OnClickTreasureBox();
      } else {
        _game->ClickGemBox(static_cast<BUGTYPE>(_gemBoxKind), nullptr);
      }
      ++_stats.gemBoxes;
    }
  }

  _thinkTime += dt;
  if (_thinkTime >= kThinkInterval) {
    _thinkTime -= kThinkInterval;
    Think();
  }
}

void GreedyBot::Think() {
  // The mercenaries strike once a second without an event; count their blow here.
  RockManager* rocks = _game->GetRockManager();
  MercManager* mercs = MercManager::Instance();
  if (rocks != nullptr && mercs != nullptr && rocks->GetRock() != nullptr && rocks->isAttackEnable()) {
    AddDamage(mercs->StrikeDamage());
  }
  if (MissionManager* missions = MissionManager::Instance()) {
    if (missions->CurMission() > _bestArea) {
      _bestArea = missions->CurMission();
      _bestAreaAt = _clock;
      if (_walkBack < 0.0 && _lastRunBest >= 0 && _bestArea > _lastRunBest) _walkBack = _clock - _runStartAt;
    }
  }
  ClaimAchievements();
  if (TryRebirth()) return;
  BuyUpgrades();
  UseSkillsAndRage();
  MoveOn();
}

int GreedyBot::ClaimAchievements() {
  AchieveInfoManager* achieves = AchieveInfoManager::Get();
  if (achieves == nullptr) return 0;
  int claimed = 0;
  for (auto& [id, info] : achieves->GetDictionary()) {
    // One step at a time: a counter far past its targets is claimed on later thinks.
    if (info.IsClaimable() && achieves->Claim(info)) ++claimed;
  }
  _stats.achieveClaims += claimed;
  return claimed;
}

bool GreedyBot::WantsRebirth(double i_coinsHeld, double i_coinsGained, double i_stalledSeconds,
                             bool i_pastLastBest, double i_walkBackSeconds) const {
  const double patience = std::max(_stallTime, i_walkBackSeconds * kStallShareOfWalkBack);
  if (i_coinsGained < 1.0 || i_stalledSeconds < patience) return false;
  const double gain = (100.0 + i_coinsHeld + i_coinsGained) / (100.0 + i_coinsHeld);
  return gain >= (i_pastLastBest ? _rebirthGain : kRebirthGainShortRun);
}

bool GreedyBot::TryRebirth() {
  const UserData* user = UserData::Instance();
  const PlayData* play = PlayData::Instance();
  if (user == nullptr || play == nullptr) return false;
  if (_rebirthAsked) {
    // The video may not have been ready (an alert said so): ask again a little later.
    if (_clock - _rebirthAskedAt < kRebirthRetry) return true;
    _rebirthAsked = false;
  }
  const double coins = Rebirth::CoinsFor(play->_totalGold);
  if (!WantsRebirth(user->RebirthCoin(), coins, _clock - _bestAreaAt, _bestArea > _lastRunBest,
                    _walkBack > 0.0 && _lastRunBest >= kLongWalkFromArea ? _walkBack : 0.0)) {
    return false;
  }
  // The way a player goes: the menu's rebirth entry, then the panel's button (the video,
  // the fade, the resets and the revive scene follow).
  UIGame* ui = UIGame::Instance();
  UIPanelRebirth* panel = nullptr;
  if (ui != nullptr && static_cast<std::size_t>(UIPanelGameMenu::kEntryRebirth) < ui->_objPanel.size()) {
    if (engine::Node* panelNode = ui->_objPanel[static_cast<std::size_t>(UIPanelGameMenu::kEntryRebirth)]) {
      if (!panelNode->activeSelf()) ui->OnClickToolBar(UIPanelGameMenu::kEntryRebirth);
      panel = panelNode->GetComponent<UIPanelRebirth>();
    }
  }
  if (panel != nullptr) {
    panel->UpdateCoin();
    panel->OnClickRebirth();
  } else {
    Rebirth::Apply(coins, _game);
    Rebirth::ChangeToReviveScene();
  }
  _rebirthAsked = true;
  _rebirthAskedAt = _clock;
  return true;
}

void GreedyBot::ReviveScene() {
  UIRebirth* revive = engine::World::FindObjectOfType<UIRebirth>();
  UserData* user = UserData::Instance();
  if (revive == nullptr || user == nullptr || revive->IsReviving()) {
    _reviveBudget = -1.0;
    return;
  }
  // The skills are bought once the panel is up, as a player sees them.
  if (revive->_objPanelRevive == nullptr || !revive->_objPanelRevive->activeSelf()) return;
  if (_reviveBudget < 0.0) {
    // Here the rebirth has happened.
    _lastRunBest = _bestArea;
    _reviveBudget = user->RebirthCoin() * kReviveSpendShare;
    ++_stats.rebirths;
  }
  const SkillInfoManager* infos = SkillInfoManager::Instance();
  for (int n = 0; infos != nullptr && n < kMaxBuysPerThink; ++n) {
    const SkillInfo* cheapest = nullptr;
    double price = std::numeric_limits<double>::infinity();
    for (const auto& info : infos->Dictionary()) {
      if (!info->_isRevive || info->_coinType != COINTYPE::REVIVE) continue;
      if (SkillManager::CheckBuy(*info, false) != SkillManager::BUY_REFUSAL::NONE) continue;
      const double p = info->GetPrice(SkillManager::NextLevel(*info));
      if (p < price) {
        price = p;
        cheapest = info.get();
      }
    }
    if (cheapest == nullptr || price > _reviveBudget || !SkillManager::BuyLevel(*cheapest)) break;
    _reviveBudget -= price;
    ++_stats.reviveBuys;
  }
  revive->OnClickRevive();
  _reviveBudget = -1.0;
}

int GreedyBot::BuyUpgrades() {
  UserData* user = UserData::Instance();
  MercManager* mercs = MercManager::Instance();
  auto* mercTable = MercInfoManager::Instance();
  SkillManager* skills = SkillManager::Instance();
  if (user == nullptr) return 0;

  int bought = 0;
  for (; bought < kMaxBuysPerThink; ++bought) {
    Offer best;
    if (mercs != nullptr && mercTable != nullptr) {
      for (const auto& [id, info] : mercTable->GetDictionary()) {
        if (user->charData().Level() < info._levelLimit) continue;
        const Merc* merc = mercs->Get(id);
        Consider(best,
                 {Offer::KIND::MERC, &info, nullptr, nullptr, info.GetPrice(merc != nullptr ? merc->Level() : -1)});
      }
    }
    if (skills != nullptr) {
      for (const Skill* skill : skills->List()) {
        const SkillInfo& info = skill->Info();
        if (info._coinType != COINTYPE::GOLD) continue;
        const SkillManager::BUY_REFUSAL refusal = SkillManager::CheckBuy(info, false);
        if (refusal != SkillManager::BUY_REFUSAL::NONE && refusal != SkillManager::BUY_REFUSAL::NOT_ENOUGH) continue;
        Consider(best, {Offer::KIND::SKILL, nullptr, &info, nullptr, info.GetPrice(SkillManager::NextLevel(info))});
      }
    }
    if (ArtifactInfoManager* artifacts = ArtifactInfoManager::Get()) {
      for (auto& [id, info] : artifacts->GetDictionary()) {
        if (info.IsOffered()) Consider(best, {Offer::KIND::ARTIFACT, nullptr, nullptr, &info, info._price});
      }
    }
    if (best.kind == Offer::KIND::NONE || best.price > user->Gold()) break;

    if (best.kind == Offer::KIND::MERC) {
      if (!mercs->BuyLevel(*best.merc, 1)) break;
      ++_stats.mercBuys;
    } else if (best.kind == Offer::KIND::SKILL) {
      if (!SkillManager::BuyLevel(*best.skill)) break;
      ++_stats.skillBuys;
    } else {
      if (!best.artifact->Purchase()) break;
      ++_stats.artifactBuys;
    }
  }

  // A purse far beyond the single presses goes on the panel's x100 button, the way
  // a player with a mountain of gold levels up: one press a level would leave it unspent.
  if (bought == kMaxBuysPerThink && mercs != nullptr && mercTable != nullptr) {
    bought += BuyMercsInBulk();
  }

  // Rubies buy nothing else the bot wants: any ruby skill within reach is taken.
  if (skills != nullptr) {
    for (const Skill* skill : skills->List()) {
      const SkillInfo& info = skill->Info();
      if (info._coinType != COINTYPE::CRYSTAL) continue;
      if (SkillManager::CheckBuy(info, false) == SkillManager::BUY_REFUSAL::NONE && SkillManager::BuyLevel(info)) {
        ++_stats.skillBuys;
        ++bought;
      }
    }
  }
  // The rest goes to the shop, by the rule of BotShop.
  const BotShop::Spent spent = BotShop::Shop();
  _stats.potionBuys += spent.potions;
  _stats.exchanges += spent.exchanges;
  return bought;
}

int GreedyBot::BuyMercsInBulk() {
  UserData* user = UserData::Instance();
  MercManager* mercs = MercManager::Instance();
  auto* mercTable = MercInfoManager::Instance();
  int pressed = 0;
  for (; pressed < kMaxBulkBuysPerThink; ++pressed) {
    const MercInfo* cheapest = nullptr;
    int level = -1;
    double price = std::numeric_limits<double>::infinity();
    for (const auto& [id, info] : mercTable->GetDictionary()) {
      if (user->charData().Level() < info._levelLimit) continue;
      const Merc* merc = mercs->Get(id);
      const int current = merc != nullptr ? merc->Level() : -1;
      const double p = info.GetPrice(current);
      if (p < price) {
        price = p;
        cheapest = &info;
        level = current;
      }
    }
    // Only x100: x10 presses would already change the first run, which single presses serve.
    if (cheapest == nullptr || cheapest->GetPrice(level, kBulkLevels) > user->Gold() ||
        !mercs->BuyLevel(*cheapest, kBulkLevels)) {
      break;
    }
    ++_stats.mercBuys;
  }
  return pressed;
}

void GreedyBot::UseSkillsAndRage() {
  RockManager* rocks = _game->GetRockManager();
  const bool fighting = rocks != nullptr && rocks->GetRock() != nullptr && rocks->isAttackEnable();
  if (!fighting) return;

  if (SkillManager* skills = SkillManager::Instance()) {
    for (Skill* skill : skills->List()) {
      if (skill->Level() < 0 || skill->Info()._type != SKILLTYPE::ACTIVE) continue;
      if (skills->OnClickSkill(skill)) ++_stats.skillUses;
    }
  }
  RageManager* rage = _game->GetRageManager();
  if (rage != nullptr && rage->IsRageReady() && !rage->IsRageOn() && rage->StartRage()) ++_stats.rages;
}

void GreedyBot::MoveOn() {
  MissionManager* missions = MissionManager::Instance();
  MissionInfo* area = missions != nullptr ? missions->GetCurMission() : nullptr;
  RockManager* rocks = _game->GetRockManager();
  if (area == nullptr || rocks == nullptr) return;

  if (area->IsBossMission()) {
    // After a win the spawning waits for the reward panel; the bot confirms it.
    // Only a win in this very area counts: the game may have moved on by itself since.
    if (!area->_isCleared || rocks->isStart() || _bossWonAt < 0.0 || _bossWonArea != area->_id ||
        _clock - _bossWonAt < static_cast<double>(kAfterBossDelay)) {
      return;
    }
    _bossWonAt = -1.0;
    if (_game->GotoNextArea() != nullptr) {
      ++_stats.areaMoves;
    } else {
      // The end of the chain: back to the area before it, where rocks still come.
      _game->GotoPrevArea();
    }
    return;
  }

  if (!area->IsBossEnable()) return;
  const MissionInfo* next = missions->GetNextMission();
  if (next == nullptr) return;
  if (next->IsBossMission() && !ReadyForBoss(*next)) return;
  // With the battle screen up, its buttons: moving on behind their back leaves a shown
  // next-area button that presses itself once more, into a boss fight's fall.
  if (UIGame* ui = UIGame::Instance(); ui != nullptr && ui->node()->activeInHierarchy()) {
    engine::Node* button = next->IsBossMission() ? ui->_objBossEncounterButton : ui->_objNextAreaButton;
    if (button == nullptr || !button->activeInHierarchy()) return;
    if (next->IsBossMission()) {
      ui->OnClickBossEncounter();
    } else {
      ui->OnClickNextArea();
    }
    ++_stats.areaMoves;
    return;
  }
  if (_game->GotoNextArea() != nullptr) ++_stats.areaMoves;
}

bool GreedyBot::ReadyForBoss(const MissionInfo& i_boss) const {
  const RockManager* rocks = _game->GetRockManager();
  if (rocks == nullptr) return false;
  const double dps = MeasuredDps();
  // A lost fight is not retried until the bot has grown.
  if (_failedDps > 0.0 && dps < _failedDps * 1.1) return false;
  const double hp = rocks->GetHealth(i_boss._id) * static_cast<double>(i_boss._bossRate);
  return dps * static_cast<double>(_game->_timeBossCount * kBossTimeShare) >= hp;
}

double GreedyBot::MeasuredDps() const {
  if (_clock <= 0.0) return 0.0;
  double sum = 0.0;
  for (const Sample& sample : _damage) sum += sample.damage;
  const double window =
      _clock < static_cast<double>(kDamageWindow) ? _clock : static_cast<double>(kDamageWindow);
  return sum / window;
}

void GreedyBot::AddDamage(double i_damage) {
  _damage.push_back({_clock, i_damage});
  while (!_damage.empty() && _damage.front().time < _clock - static_cast<double>(kDamageWindow))
    _damage.pop_front();
}

void GreedyBot::OnDamaged(Rock* /*i_rock*/, double i_damage, bool /*i_isCritical*/) { AddDamage(i_damage); }

void GreedyBot::OnBreak(Rock* i_rock) {
  if (i_rock == nullptr || !i_rock->IsBoss()) return;
  ++_stats.bossWins;
  _failedDps = 0.0;
  _bossWonAt = _clock;
  const MissionManager* missions = MissionManager::Instance();
  _bossWonArea = missions != nullptr ? missions->CurMission() : -1;
}

void GreedyBot::OnBossFail() {
  ++_stats.bossFails;
  _failedDps = MeasuredDps();
}

void GreedyBot::OnItemDrop() {
  const RelicManager* relics = _game != nullptr ? _game->GetRelicManager() : nullptr;
  if (relics == nullptr) return;
  for (int i = 0; i < relics->NewDropCount(); ++i) {
    ++_stats.rewards;
    if (relics->GetDropItem(i)._type == DropItem::TYPE::RELIC) ++_stats.relics;
  }
}

void GreedyBot::OnGemBox(BUGTYPE i_bugType) {
  _gemBoxPending = true;
  _gemBoxKind = static_cast<int>(i_bugType);
  _gemBoxAt = _clock + static_cast<double>(kGemBoxReaction);
}

}  // namespace rb
