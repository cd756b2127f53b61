#pragma once
// The costume room "Cloth2" and the revive scene "Revive2" shown after a rebirth.
namespace engine {
class World;
}

namespace rb {

class ClothScene {
 public:
  static constexpr const char* kName = "Cloth2";
  static void Register();
  static void Build(engine::World& i_world);
};

class ReviveScene {
 public:
  static constexpr const char* kName = "Revive2";
  static void Register();
  static void Build(engine::World& i_world);
};

}  // namespace rb
