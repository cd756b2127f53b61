#pragma once
// Rebirth: the prestige reset and the revive-skill listing.
//
// What a rebirth resets, in this order: the wallet's gold and run gold (the coins are added,
// the fighter's skills cleared: UserData::Rebirth), every skill level, every mercenary
// ("merc.dat" at once), the areas' clear state with the current area back to 0 and its
// backdrop, every artifact ("art.dat" at once), every relic's collected flag (at once;
// counts stay), the rocks on screen. Kept: rebirth coins, rubies, the fighter's level and
// experience, relic counts and level, achievements, the other statistics, costumes,
// potions and settings. A rebirth counts once in the rebirth-count statistic.
#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace rb {

class BattlePort;
class SkillInfo;

class Rebirth {
 public:
  static constexpr int kPageCount = 6;
  static constexpr std::string_view kReviveScene = "Revive2";
  // Page keys of the revive-skill list, page 0 .. 5 (REVIVETYPE 1 .. 6).
  static constexpr std::array<std::string_view, kPageCount> kPageKeys{"RELIC", "BUG",  "POWER",
                                                                      "MERC",  "TIME", "MISSION"};
  // A revive skill is listed when the fighter's level + this reaches its active level.
  static constexpr int kListLevelMargin = 5;

  // Coins a rebirth gives for the run gold: floor((gold / 1e12) ^ (1/3)).
  static double CoinsFor(double i_runGold);
  // How far the run gold is towards the next coin (0 .. 1).
  static float NextCoinFraction(double i_runGold);

  // Every reset of a rebirth except the scene change (see the top of this file). i_game,
  // when given, has its rocks cleared and its backdrop switched to area 0.
  static void Apply(double i_coins, BattlePort* i_game);
  // The change to the revive scene ("Revive2") through the scene switcher, at once.
  static void ChangeToReviveScene();

  // The areas live in the battle and the scene switcher in the screens: they install how
  // their part of a rebirth is done (areas uncleared and area 0 current; the scene change).
  static void SetAreaReset(std::function<void()> i_reset);
  static void SetReviveSceneChanger(std::function<void()> i_change);

  // The page key of index 0 .. 5, empty outside.
  static std::string_view PageKey(int i_page);
  // Whether a skill is on page i_page (0 .. 5) of the revive list for a fighter's level.
  static bool IsListed(const SkillInfo& i_info, int i_page, int i_fighterLevel);
  // The skills of a page, in definition order, for the fighter's current level.
  static std::vector<const SkillInfo*> ListPage(int i_page);
  static std::vector<const SkillInfo*> ListPage(int i_page, int i_fighterLevel);
  // Page arithmetic with wrap-around.
  static int PrevPage(int i_page);
  static int NextPage(int i_page);
};

}  // namespace rb
