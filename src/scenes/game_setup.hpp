#pragma once
// One place that wires the game together at start-up: the start-up steps each subsystem adds
// to InitializeManager, the registries on the shared "InfoManager" object, the prefabs and the
// scene builders. Registration lives in plain functions called from here, never in static
// initialisers, so the linker cannot drop a subsystem that nothing else references.
namespace rb {

class GameSetup {
 public:
  // Safe to call more than once (tests call it in every fixture).
  static void RegisterAll();
};

}  // namespace rb
