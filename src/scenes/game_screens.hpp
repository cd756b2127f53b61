#pragma once
// The screens of the battle scene: the battle screen with its top bar, menu, banners, boss
// pieces and drop panel, the start panel and the maps. Register() adds the builder to the
// battle scene; the menu panels that other parts of the game bring are plugged in with
// SetPanel before the scene is built.
#include <functional>

namespace engine {
class Node;
class World;
}  // namespace engine

namespace rb {

class GameManager;

class GameScreens {
 public:
  static constexpr int kMenuEntries = 11;
  static constexpr int kPanelMap = 0;
  static constexpr int kPanelMap2 = 5;
  static constexpr int kPanelShop = 10;

  // Adds the screens to the battle scene "Game10".
  static void Register();

  // A menu panel under i_parent, hidden; its entry shows only once a factory exists.
  using PanelFactory = std::function<engine::Node*(engine::Node* i_parent)>;
  static void SetPanel(int i_index, PanelFactory i_factory);
  static bool HasPanel(int i_index);

  // Builds every screen for the controller.
  static void BuildGameScreens(engine::World& i_world, GameManager& i_game);
};

}  // namespace rb
