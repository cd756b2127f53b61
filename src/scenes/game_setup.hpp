#pragma once
// One place that wires the game together at start-up: the start-up steps each subsystem adds
// to InitializeManager, the registries on the shared "InfoManager" object, the prefabs and the
// scene builders. Registration lives in plain functions called from here, never in static
// initialisers, so the linker cannot drop a subsystem that nothing else references.
namespace rb {

class GameSetup {
 public:
  // The rules, records, tables, prefabs and the battle scene without its screens: what the
  // battle and progression tests build on. Safe to call again after a static reset.
  static void RegisterCore();
  // The whole game: the core plus every scene's screens and the menu panels. The window,
  // the screenshot mode and the headless run use this. Call once per reset.
  static void RegisterAll();
  // The test store answered in its dialog, its purchases credited through the shop.
  static void InstallStore();
  // The ad layer's start and its calls from the screens (the rebirth video, the shop's
  // video, the menu interstitial, the start banner, the resume interstitial's gate); part of
  // RegisterAll.
  static void InstallAds();
};

}  // namespace rb
