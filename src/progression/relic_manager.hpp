#pragma once
// RelicManager: the collected relics' effects, the relic level and its leaderboard, and the
// reward roll after a smashed boss with the list of drops the drop panel shows. A plain
// object owned by the game controller.
//
// Besides the potions, rubies, rebirth coins and gold of the roll, every boss roll may
// award a relic (_relicDropChance percent): a relic is drawn by grade weight among those
// not yet at their highest count, its count rises by one and it is shown as a RELIC entry
// after the other drops.
#include <array>
#include <string>
#include <vector>

#include "engine/event.hpp"
#include "progression/drop_item.hpp"
#include "progression/relic_info.hpp"

namespace rb {

class CharCore;
class BattlePort;
class RelicInfo;

class RelicManager {
 public:
  static constexpr int kDropSlots = 10;
  static constexpr float kPowerPotionTime = 600.f;
  // Percent chance of a relic on every boss roll.
  static constexpr float kRelicDropChance = 25.f;
  // Relative weights of the grades NORMAL .. LEGEND when a relic is drawn.
  static constexpr std::array<float, 6> kGradeWeight{40.f, 26.f, 16.f, 10.f, 6.f, 2.f};

  // i_game: the controller whose rates and rocks the roll uses; may be null (then the
  // experience potion, the rock gold and the power rebuild are skipped).
  explicit RelicManager(BattlePort* i_game = nullptr);

  // Ten empty drop entries, then RefreshLevel().
  void Init();
  // The relic level (sum of all counts) raises the fighter's stored one and is reported
  // to its leaderboard; a lower sum never lowers it.
  void RefreshLevel();
  // Ids of the collected relics, in table order.
  void CheckActiveRelic();
  // Every mercenary's relic rate back to 1, then every active relic's buff.
  void InitRelicEffect(CharCore& io_core, const RelicEffectTargets& i_targets);
  // Rebirth: every relic un-collected and written at once; counts stay.
  void ClearAllRelic();
  // The boss reward roll; false (and nothing changes) when not a boss. i_level is unused.
  bool ItemDrop(bool i_isBoss, int i_level, bool i_isTestDrop);
  void ClearNewDrop();
  // The entry at i_index clamped to the drops of the last roll.
  const DropItem& GetDropItem(int i_index) const;
  int NewDropCount() const { return _countNewDrop; }
  int NewRelicCount() const { return _countNewRelic; }
  bool IsTestDrop() const { return _isTestDrop; }
  void PickUpRelic(int i_id);

  // Awards one count of the relic: collected, count + 1 (at most its highest), written at
  // once; then the relic level, the active list and the power rebuild. The new count, or
  // -1 when the relic does not exist.
  int AwardRelic(int i_id);
  // A relic drawn by grade weight among those below their highest count, or -1 when every
  // relic is at its highest (or there is no relic table).
  int DrawRelic() const;

  const std::vector<int>& ActiveRelics() const { return _listActiveRelic; }
  const std::vector<DropItem>& DropList() const { return _listNewDrop; }

  std::vector<int> _listActiveRelic;
  bool _isTestDrop = false;
  int _maxDrop = 2;
  int _countNewDrop = 0;
  int _countNewRelic = 0;
  std::vector<DropItem> _listNewDrop;
  // void OnItemDrop()
  engine::Event<> _delItemDrop;
  float _relicDropChance = kRelicDropChance;

 private:
  // One ordinary entry of the roll (potion, ruby, rebirth coin or gold).
  void RollEntry(DropItem& o_item);
  void RebuildPower();

  BattlePort* _game = nullptr;
};

}  // namespace rb
