/*
 * Rolls the drops of a defeated boss, awards relics and applies the effects of collected ones.
 * ItemDrop grants its rewards while rolling and notes them in fixed slots, which GetDropItem reads
 * afterwards. Counts and flags live in the shared RelicInfoManager, while the list of active ids
 * belongs to this object and goes stale unless CheckActiveRelic runs after a flag changes.
 * InitRelicEffect works from that list. The battle pointer may be null; steps that need it are
 * then skipped.
 */
#include "progression/relic_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/random.hpp"
#include "player/buff_data.hpp"
#include "player/social_manager.hpp"
#include "player/user_data.hpp"
#include "progression/battle_port.hpp"
#include "progression/merc_manager.hpp"
#include "progression/progression_links.hpp"
#include "progression/relic_info_manager.hpp"

namespace rb {

namespace {

RelicInfoManager* Relics() { return RelicInfoManager::Get(); }

const DropItem& EmptyDrop() {
  // Static, so the reference handed out by GetDropItem stays valid.
  static const DropItem s_empty;
  return s_empty;
}

}  // namespace

RelicManager::RelicManager(BattlePort* i_game) : _game(i_game) {}

void RelicManager::Init() {
  _listNewDrop.assign(kDropSlots, DropItem{});
  RefreshLevel();
}

void RelicManager::RefreshLevel() {
  const RelicInfoManager* relics = Relics();
  UserData* user = UserData::Instance();
  if (relics == nullptr || user == nullptr) return;
  const int score = relics->TotalCount();
  CharData& data = user->charData();
  // The stored relic level only rises, and a score is reported just when it does: with 12 stored,
  // a total of 12 does nothing and 13 is saved and reported.
  if (data.RelicLevel() >= score) return;
  data.SetRelicLevel(score);
  ProgressionLinks::ReportScore(score, GPGSIds::kLeaderboardRelicLevel);
}

void RelicManager::CheckActiveRelic() {
  _listActiveRelic.clear();
  const RelicInfoManager* relics = Relics();
  if (relics == nullptr) return;
  for (const auto& [id, info] : relics->GetDictionary()) {
    if (info.IsCollected()) _listActiveRelic.push_back(id);
  }
}

void RelicManager::InitRelicEffect(CharCore& io_core, const RelicEffectTargets& i_targets) {
  engine::Log("InitRelicEffect Start : " + std::to_string(_listActiveRelic.size()));
  // Effects are added up, so the mercenaries' relic rates are reset first. The fighter's stats and
  // the gold and experience rates are not reset here; the caller must hand them over fresh.
  if (i_targets.mercs != nullptr) i_targets.mercs->InitRelicRate();
  const RelicInfoManager* relics = Relics();
  if (relics == nullptr) return;
  for (int id : _listActiveRelic) {
    if (const RelicInfo* info = relics->Get(id)) info->SetEffect(io_core, i_targets);
  }
}

void RelicManager::ClearAllRelic() {
  RelicInfoManager* relics = Relics();
  if (relics == nullptr) return;
  for (auto& [id, info] : relics->GetDictionary()) info.SaveCollected(false);
  _listActiveRelic.clear();
  // The rebirth's next step may be the last thing before the app is closed.
  engine::SaveStore::RequestSavePoint();
}

// Returns true for a boss. For other enemies it returns false and leaves the previous drop in its
// slots.
bool RelicManager::ItemDrop(bool i_isBoss, int /*i_level*/, bool i_isTestDrop) {
  _isTestDrop = i_isTestDrop;
  if (!i_isBoss) return false;
  if (_listNewDrop.size() < static_cast<std::size_t>(kDropSlots)) _listNewDrop.resize(kDropSlots);
  ClearNewDrop();

  // The cast cuts off the fraction. With _maxDrop at 3 the draw runs from 1 to 3.9 and gives 1, 2
  // or 3, the top number slightly less often.
  const int drawn = static_cast<int>(engine::Random::Range(1.f, static_cast<float>(_maxDrop) + 0.9f));
  _countNewDrop = std::clamp(drawn, 0, static_cast<int>(_listNewDrop.size()));
  engine::Log("Item Drop Count : " + std::to_string(_countNewDrop));
  for (int i = 0; i < _countNewDrop; ++i) {
    DropItem& item = _listNewDrop[static_cast<std::size_t>(i)];
    RollEntry(item);
    engine::Log("Item Drop : " + std::string(ToString(item._type)));
  }

  // The relic award comes after the ordinary drops, so their odds stay as they are.
  if (_relicDropChance > 0.f && engine::Random::Range(0.f, 100.f) < _relicDropChance) {
    const int id = DrawRelic();
    // A negative id means there was no relic left to draw.
    if (id >= 0) {
      const int count = AwardRelic(id);
      _countNewRelic += 1;
      // With every slot taken by ordinary drops the relic is still awarded and counted, but gets
      // no slot.
      if (_countNewDrop < static_cast<int>(_listNewDrop.size())) {
        _listNewDrop[static_cast<std::size_t>(_countNewDrop)].Set(DropItem::TYPE::RELIC, id, count);
        _countNewDrop += 1;
      }
      engine::Log("Item Drop : RELIC " + std::to_string(id) + " Lv." + std::to_string(count));
    }
  }

  RebuildPower();
  // Listeners are told last, once slots and counters are final.
  if (_delItemDrop.HasListeners()) _delItemDrop.Raise();
  return true;
}

// Two independent draws pick the reward: a splits potions (20%) from currency (80%), b picks
// within the group. Overall that is 6% experience potion, 14% power potion, 8% rebirth coin, 8%
// ruby and 64% gold. The reward is granted at once; o_item merely records it.
void RelicManager::RollEntry(DropItem& o_item) {
  o_item._type = DropItem::TYPE::NONE;
  const float a = engine::Random::Range(0.f, 100.f);
  const float b = engine::Random::Range(0.f, 100.f);
  UserData* user = UserData::Instance();
  if (a > 80.f) {
    if (b < 30.f) {
      if (_game != nullptr) _game->ExpPotion();
      o_item.Set(DropItem::TYPE::POTION, DropItem::kPotionExp, 1.0);
    } else {
      if (user != nullptr) user->DrinkPotion(BuffData::BUFFTYPE::POWER_POTION, kPowerPotionTime);
      o_item.Set(DropItem::TYPE::POTION, DropItem::kPotionPower, 1.0);
    }
  } else if (b > 90.f) {
    if (user != nullptr) user->SetRebirthCoin(user->RebirthCoin() + 1.0);
    o_item.Set(DropItem::TYPE::GOLD, DropItem::kRebirthCoin, 1.0);
  } else if (b > 80.f) {
    if (user != nullptr) user->AddCrystal(1.0);
    o_item.Set(DropItem::TYPE::GOLD, DropItem::kRuby, 1.0);
  } else {
    // Without a battle there is no rock to price, so the gold entry is worth 0.
    double gold = 0.0;
    if (_game != nullptr) gold = 2.0 * _game->CurrentRockGold();
    if (user != nullptr) user->AddGold(gold);
    o_item.Set(DropItem::TYPE::GOLD, DropItem::kGold, gold);
  }
}

void RelicManager::ClearNewDrop() {
  _countNewDrop = 0;
  _countNewRelic = 0;
  // Resetting the type is enough to mark a slot empty; its other fields keep old values and mean
  // nothing while the type is NONE.
  for (DropItem& item : _listNewDrop) item._type = DropItem::TYPE::NONE;
}

const DropItem& RelicManager::GetDropItem(int i_index) const {
  if (_listNewDrop.empty()) return EmptyDrop();
  const int last = std::min(_countNewDrop, static_cast<int>(_listNewDrop.size())) - 1;
  // Out-of-range indexes go to the nearest filled slot: with 2 drops, 5 returns slot 1 and -3
  // returns slot 0. With no drops, slot 0 is returned.
  const int index = std::clamp(i_index, 0, std::max(last, 0));
  return _listNewDrop[static_cast<std::size_t>(index)];
}

void RelicManager::PickUpRelic(int /*i_id*/) {}

// The order matters: the new count is stored before the save point is requested, and the active
// list is refreshed before the power is rebuilt, so that it already holds this relic. Returns -1
// for an unknown id.
int RelicManager::AwardRelic(int i_id) {
  RelicInfoManager* relics = Relics();
  RelicInfo* info = relics != nullptr ? relics->Get(i_id) : nullptr;
  if (info == nullptr) return -1;
  const int count = info->AddCount();
  info->SaveData();
  // A relic is rare; it must survive a crash right after the boss.
  engine::SaveStore::RequestSavePoint();
  RefreshLevel();
  CheckActiveRelic();
  RebuildPower();
  return count;
}

// Weighted draw by grade over the relics that can still grow.
int RelicManager::DrawRelic() const {
  const RelicInfoManager* relics = Relics();
  if (relics == nullptr) return -1;
  float total = 0.f;
  auto weightOf = [](const RelicInfo& i_info) {
    // A relic at its cap has weight 0 and cannot be drawn; once that holds for the whole table the
    // result is -1.
    if (i_info.Count() >= i_info._levelMax) return 0.f;
    const auto grade = static_cast<std::size_t>(i_info._grade);
    return grade < kGradeWeight.size() ? kGradeWeight[grade] : kGradeWeight[0];
  };
  for (const auto& [id, info] : relics->GetDictionary()) total += weightOf(info);
  if (total <= 0.f) return -1;
  // With weights 60, 30 and 10, a pick of 70 passes the first relic, drops to 10 and lands on the
  // second. Both loops must use the same weights, or the pick would not match the total.
  float pick = engine::Random::Range(0.f, total);
  int last = -1;
  for (const auto& [id, info] : relics->GetDictionary()) {
    const float weight = weightOf(info);
    if (weight <= 0.f) continue;
    last = id;
    if (pick < weight) return id;
    pick -= weight;
  }
  return last;  // the draw landed on the very top end
}

void RelicManager::RebuildPower() {
  if (_game != nullptr) _game->InitPowerEffect();
}

}  // namespace rb
