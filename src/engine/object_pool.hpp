#pragma once
// ObjectPool: instances of prefabs ("Prefabs/Effect/EffPunchHit", the coin) that go back to
// the pool instead of being destroyed, to be spawned again.
//
// Spawn takes a despawned instance of the same path when there is one, else instantiates the
// prefab; either way the instance is placed, activated, and its IPoolable components hear
// OnSpawned. Despawn tells them OnDespawned, deactivates the instance and keeps it under the
// pool's own node, which survives scene loads. An instance destroyed by other means (its
// parent's scene unloaded, World::Destroy) simply leaves the pool.
#include <string_view>

#include "engine/math.hpp"

namespace engine {

class Node;

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnSpawned() {}
  virtual void OnDespawned() {}
};

class ObjectPool {
 public:
  // The instance (world position and rotation set, under i_parent or at the root), or
  // nullptr when the prefab does not exist (Prefabs logs it).
  static Node* Spawn(std::string_view i_prefabPath, Vec3 i_position, Quat i_rotation = Quat::Identity(),
                     Node* i_parent = nullptr);
  // For what must behave exactly as a newly made instance (a rock, a sound player): placed
  // under i_parent at the local origin with scale 1, and a reused instance takes the place of
  // a new one (World::Renew): its components come after every component made before and
  // run Start again. Each component resets its own state in OnDespawned or OnSpawned.
  static Node* SpawnAsNew(std::string_view i_prefabPath, Node* i_parent = nullptr);
  // Back to the pool at the end of the frame, where World::Destroy would have destroyed it
  // (World::Recycle). A node the pool did not spawn is destroyed then.
  static void Release(Node* i_node);
  // After i_delay seconds of game time when above 0. A node the pool did not spawn is
  // destroyed with a warning; one already despawned is left alone. A delayed despawn is
  // dropped if the instance came back to the pool and was spawned again meanwhile.
  static void Despawn(Node* i_node, float i_delay = 0.f);
  static bool IsSpawned(const Node* i_node);
  // Instances of the path now in play, and waiting in the pool.
  static int CountActive(std::string_view i_prefabPath);
  static int CountInactive(std::string_view i_prefabPath);
  // Destroys every instance the pool knows, in play or not, and forgets them.
  static void Clear();
};

}  // namespace engine
