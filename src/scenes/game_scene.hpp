#pragma once
// The battle scene "Game10": the controller with the battle managers, the rock manager, the
// fighter with her animator clips, the effect root and the hit-effect point, and the
// templates the battle instantiates (rock holder, rock models, effects, coins).
//
// The screens of the battle are added to it by the front end's builder step (AddStep).
#include <functional>
#include <memory>

namespace engine {
class AnimatorController;
class Node;
class World;
}  // namespace engine

namespace rb {

class CharMain;
class GameManager;

class GameScene {
 public:
  static constexpr const char* kName = "Game10";
  static constexpr const char* kRockHolderPrefab = "Prefabs/Obj/RockHolder";
  static constexpr const char* kCoinPrefab = "Prefabs/Effect/Coin";

  // Registers the scene builder and the battle's templates.
  static void Register();
  static void RegisterPrefabs();
  // Builds the scene into the world (the registered builder).
  static void Build(engine::World& i_world);

  // Extra building done after the battle nodes exist (the screens). Steps run in the order
  // they were added.
  using Step = std::function<void(engine::World&, GameManager&)>;
  static void AddStep(Step i_step);
  static void ClearSteps();

  // The fighter's clips: idle, the punches, kick, butt strike, kneel down and up, salute,
  // dance and dance-ready; each strike fires "OnHitEvent" when the blow lands.
  static std::shared_ptr<const engine::AnimatorController> FighterController();
  // The rock holder's clips: appear, fall (with its landing event) and the hit reactions.
  static std::shared_ptr<const engine::AnimatorController> RockHolderController();

  // A fighter (node "Player" with the model "Model" under it) under i_parent.
  static CharMain* CreateFighter(engine::World& i_world, engine::Node* i_parent);
};

}  // namespace rb
