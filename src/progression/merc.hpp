#pragma once
// Merc: the run-time state of one mercenary (its level and the multipliers on its DPS).
#include "player/data_header.hpp"

namespace rb {

class MercInfo;

class Merc {
 public:
  // Not hired, every rate 1.
  explicit Merc(const MercInfo* i_info);

  const MercInfo* Info() const { return _info; }
  int ID() const;

  // Relic x artifact x milestone multiplier.
  double TotalDPSRate() const { return _relicRate * _artifactRate * _dpsRate; }
  int Level() const { return _level; }
  // Stores the level, marks it for saving and recomputes the milestone multiplier.
  void SetLevel(int i_level);
  bool IsDirty() const { return _isDirty; }

  // Adds n levels; always true.
  bool LevelUp(int i_count);
  // DPS with every multiplier of its own; 0 (and nothing stored) when not hired.
  double Process();
  // Writes "merc<id>" = level and clears the dirty mark.
  void Save(DataHeader& i_header);
  void SetInfo(const MercInfo* i_info);

  const MercInfo* _info = nullptr;
  double _dps = 0.0;        // last base DPS
  double _dpsRate = 1.0;    // milestone multiplier of the level
  double _relicRate = 1.0;  // written by the relics
  double _artifactRate = 1.0;  // written by the artifacts
  int _level = -1;
  bool _isDirty = false;
};

}  // namespace rb
