#pragma once
// Plugs the progression screens into the battle menu (skills, mercenaries, artifacts with
// the relics on a second tab, achievements, rebirth) and the active-skill bar with the potion timers into the battle screen.
// Call once at start-up after ScreensSetup::Register, before the battle scene is built;
// calling it again does nothing.
namespace rb {

class PanelsSetup {
 public:
  static constexpr int kPanelSkill = 1;
  static constexpr int kPanelMerc = 2;
  static constexpr int kPanelArtifact = 3;
  static constexpr int kPanelAchieve = 4;
  static constexpr int kPanelRebirth = 7;

  static void Register();
};

}  // namespace rb
