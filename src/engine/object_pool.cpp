#include "engine/object_pool.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/static_resets.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace engine {

namespace {

struct Instance {
  std::string path;
  bool spawned = false;
  unsigned serial = 0;  // counts spawns, so a stale delayed despawn can be told apart
};

struct DelayedDespawn {
  Node* node;
  unsigned serial;
  double due;
};

struct PoolState {
  std::unordered_map<const Node*, Instance> instances;
  // Despawned instances per path, longest waiting first.
  std::unordered_map<std::string, std::vector<Node*>> idle;
  std::vector<DelayedDespawn> delayed;
  Node* root = nullptr;
};

PoolState& State() {
  static PoolState s_state;
  return s_state;
}

const bool s_reset = StaticResets::Register([] { State() = PoolState{}; });

std::string Normalize(std::string_view i_path) {
  std::string path(i_path);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

void NotifySpawned(Node* i_node, bool i_spawned) {
  for (IPoolable* p : i_node->GetComponentsInChildren<IPoolable>(true)) {
    if (i_spawned) {
      p->OnSpawned();
    } else {
      p->OnDespawned();
    }
  }
}

void DespawnNow(Node* i_node);

// On the pool's kept node: runs the delayed despawns on game time.
class PoolKeeper : public Behaviour {
 public:
  void Update() override {
    PoolState& state = State();
    const double now = Time::timeAsDouble();
    std::vector<DelayedDespawn> due;
    std::erase_if(state.delayed, [&](const DelayedDespawn& d) {
      if (d.due > now) return false;
      due.push_back(d);
      return true;
    });
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    for (const DelayedDespawn& d : due) {
      auto it = state.instances.find(d.node);
      if (it != state.instances.end() && it->second.spawned && it->second.serial == d.serial) DespawnNow(d.node);
    }
  }
  void OnDestroy() override {
    PoolState& state = State();
    if (state.root == node()) state.root = nullptr;
  }
};

// On every instance: it leaves the pool when it is destroyed.
class PoolMember : public Behaviour {
 public:
  void OnDestroy() override {
    PoolState& state = State();
    auto it = state.instances.find(node());
    if (it != state.instances.end()) {
      std::erase(state.idle[it->second.path], node());
      state.instances.erase(it);
    }
    std::erase_if(state.delayed, [this](const DelayedDespawn& d) { return d.node == node(); });
  }
};

Node* Root() {
  PoolState& state = State();
  if (state.root == nullptr) {
    state.root = World::Current().CreateNode("[ObjectPool]");
    state.root->AddComponent<PoolKeeper>();
    World::DontDestroyOnLoad(state.root);
  }
  return state.root;
}

void DespawnNow(Node* i_node) {
  auto it = State().instances.find(i_node);
  if (it == State().instances.end() || !it->second.spawned) return;
  it->second.spawned = false;
  const std::string path = it->second.path;
  NotifySpawned(i_node, false);
  i_node->SetActive(false);
  i_node->SetParent(Root(), false);
  // Offered again only once it is fully back.
  if (State().instances.count(i_node) != 0) State().idle[path].push_back(i_node);
}

}  // namespace

Node* ObjectPool::Spawn(std::string_view i_prefabPath, Vec3 i_position, Quat i_rotation, Node* i_parent) {
  (void)s_reset;
  PoolState& state = State();
  const std::string path = Normalize(i_prefabPath);
  Node* node = nullptr;
  std::vector<Node*>& idle = state.idle[path];
  if (!idle.empty()) {
    node = idle.front();
    idle.erase(idle.begin());
  }
  if (node != nullptr) {
    node->SetParent(i_parent, false);
  } else {
    node = Prefabs::Instantiate(path, i_parent);
    if (node == nullptr) return nullptr;
    node->AddComponent<PoolMember>();
    state.instances[node] = Instance{path, false, 0};
  }
  Instance& instance = state.instances[node];
  instance.spawned = true;
  ++instance.serial;
  node->SetPosition(i_position);
  node->SetRotation(i_rotation);
  node->SetActive(true);
  NotifySpawned(node, true);
  return node;
}

void ObjectPool::Despawn(Node* i_node, float i_delay) {
  if (i_node == nullptr) return;
  PoolState& state = State();
  auto it = state.instances.find(i_node);
  if (it == state.instances.end()) {
    LogWarning("ObjectPool.Despawn : \"" + i_node->name() + "\" was not spawned by the pool; destroyed instead");
    World::Destroy(i_node);
    return;
  }
  if (!it->second.spawned) return;
  if (i_delay > 0.f) {
    Root();  // its keeper runs the timer
    state.delayed.push_back({i_node, it->second.serial, Time::timeAsDouble() + static_cast<double>(i_delay)});
    return;
  }
  DespawnNow(i_node);
}

bool ObjectPool::IsSpawned(const Node* i_node) {
  auto it = State().instances.find(i_node);
  return it != State().instances.end() && it->second.spawned;
}

int ObjectPool::CountActive(std::string_view i_prefabPath) {
  const std::string path = Normalize(i_prefabPath);
  int n = 0;
  for (const auto& [node, instance] : State().instances) n += instance.spawned && instance.path == path;
  return n;
}

int ObjectPool::CountInactive(std::string_view i_prefabPath) {
  const std::string path = Normalize(i_prefabPath);
  int n = 0;
  for (const auto& [node, instance] : State().instances) n += !instance.spawned && instance.path == path;
  return n;
}

void ObjectPool::Clear() {
  PoolState& state = State();
  std::vector<Node*> nodes;
  for (const auto& [node, instance] : state.instances) nodes.push_back(const_cast<Node*>(node));
  state.instances.clear();
  state.idle.clear();
  state.delayed.clear();
  for (Node* n : nodes) World::Destroy(n);
}

}  // namespace engine
