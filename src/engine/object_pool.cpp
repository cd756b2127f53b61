/*
 * Keeps despawned prefab instances for reuse, in one shared state that ties each instance to its
 * path's idle list. Spawning takes the longest-waiting idle node or instantiates the prefab, and
 * raises the instance's serial; despawning notifies the listeners, deactivates the node, moves it
 * under the kept root and lists it again. Delayed despawns wait in a queue that a component on the
 * root works through, while a component on the instances themselves takes destroyed nodes out of
 * the records. Listeners may call back into the pool, so no iterator is used after they run.
 */
#include "engine/object_pool.hpp"

#include <algorithm>
#include <functional>
#include <memory>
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

// Despawned instances of one path, longest waiting first.
struct IdleList {
  std::string path;
  std::vector<Node*> nodes;
};

struct Instance {
  IdleList* idle = nullptr;  // its path's list (the path is idle->path)
  bool spawned = false;
  unsigned serial = 0;  // counts spawns, so a stale delayed despawn can be told apart
};

// Matches an instance only while its serial is unchanged: queued at serial 3, it is ignored once
// the node has been respawned with serial 4.
struct DelayedDespawn {
  Node* node;
  unsigned serial;
  double due;
};

struct PathHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view i_path) const { return std::hash<std::string_view>{}(i_path); }
};

struct PoolState {
  std::unordered_map<const Node*, Instance> instances;
  // One list per path, held by pointer so instances can keep theirs.
  std::unordered_map<std::string, std::unique_ptr<IdleList>, PathHash, std::equal_to<>> idle;
  std::vector<DelayedDespawn> delayed;
  std::vector<DelayedDespawn> due;  // reused by the keeper
  // One list of pool listeners per nesting level (a listener may spawn another instance).
  std::vector<std::vector<IPoolable*>> listeners;
  int notifyDepth = 0;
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

// The path's list; made on first use. Paths written with '/' (all of the game's) are looked
// up without a copy.
IdleList& IdleFor(std::string_view i_path) {
  PoolState& state = State();
  std::string normalized;
  if (i_path.find('\\') != std::string_view::npos) {
    // i_path becomes a view into normalized, which therefore has to outlive the lookup and the
    // copy below.
    normalized = Normalize(i_path);
    i_path = normalized;
  }
  auto it = state.idle.find(i_path);
  if (it == state.idle.end()) {
    auto list = std::make_unique<IdleList>();
    list->path = std::string(i_path);
    std::string key = list->path;
    it = state.idle.emplace(std::move(key), std::move(list)).first;
  }
  return *it->second;
}

// Unlike IdleFor, adds no list, so counting a path that was never spawned leaves the state as it
// was.
const IdleList* FindIdle(std::string_view i_path) {
  PoolState& state = State();
  const std::string normalized = i_path.find('\\') != std::string_view::npos ? Normalize(i_path) : std::string();
  const auto it = state.idle.find(normalized.empty() ? i_path : std::string_view(normalized));
  return it == state.idle.end() ? nullptr : it->second.get();
}

// The level's vector is moved out while listeners run, so a nested spawn that resizes the outer
// vector cannot disturb the loop. A listener at depth 0 that spawns something makes the inner call
// use level 1. The buffer goes back afterwards with its capacity.
void NotifySpawned(Node* i_node, bool i_spawned) {
  PoolState& state = State();
  const auto level = static_cast<std::size_t>(state.notifyDepth);
  if (state.listeners.size() <= level) state.listeners.resize(level + 1);
  std::vector<IPoolable*> listeners = std::move(state.listeners[level]);
  i_node->GetComponentsInChildren<IPoolable>(listeners, true);
  ++state.notifyDepth;
  for (IPoolable* p : listeners) {
    if (i_spawned) {
      p->OnSpawned();
    } else {
      p->OnDespawned();
    }
  }
  --state.notifyDepth;
  listeners.clear();
  state.listeners[level] = std::move(listeners);
}

void DespawnNow(Node* i_node);

// On the pool's kept node: runs the delayed despawns on game time.
class PoolKeeper : public Behaviour {
 public:
  void Update() override {
    PoolState& state = State();
    const double now = Time::timeAsDouble();
    std::vector<DelayedDespawn> due = std::move(state.due);
    due.clear();
    // Due entries leave the shared queue before any listener runs, so a listener may queue another
    // delayed despawn without upsetting the loop below.
    std::erase_if(state.delayed, [&](const DelayedDespawn& d) {
      if (d.due > now) return false;
      due.push_back(d);
      return true;
    });
    // Stable insertion sort: std::stable_sort would take a heap buffer every time.
    for (std::size_t i = 1; i < due.size(); ++i) {
      // With due times 5, 3, 3 the two 3s move ahead of the 5 and keep the order they were queued
      // in.
      for (std::size_t j = i; j > 0 && due[j].due < due[j - 1].due; --j) std::swap(due[j], due[j - 1]);
    }
    for (const DelayedDespawn& d : due) {
      // Looked up afresh for each entry, since listeners of an earlier despawn may have destroyed,
      // despawned or respawned this node.
      auto it = state.instances.find(d.node);
      if (it != state.instances.end() && it->second.spawned && it->second.serial == d.serial) DespawnNow(d.node);
    }
    due.clear();
    state.due = std::move(due);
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
      // A destroyed node left on its idle list would be handed out by a later spawn.
      if (it->second.idle != nullptr) std::erase(it->second.idle->nodes, node());
      state.instances.erase(it);
    }
    // Node addresses can be reused, so an old entry might otherwise match a new instance whose
    // serial happens to be equal.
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
  // Back now: a release still queued for the frame's end must not take it again later.
  World::CancelRecycle(i_node);
  // Cleared before the listeners run, so an OnDespawned that despawns the same node again returns
  // at the check above.
  it->second.spawned = false;
  // Copied out now because a listener may spawn, and an insertion into instances can invalidate
  // the iterator.
  IdleList* idle = it->second.idle;
  NotifySpawned(i_node, false);
  i_node->SetActive(false);
  i_node->SetParent(Root(), false);
  // Offered again only once it is fully back.
  if (State().instances.count(i_node) != 0 && idle != nullptr) idle->nodes.push_back(i_node);
}

}  // namespace

namespace {

// Gives back a node marked as spawned but not yet activated or notified; the callers do both,
// after any placing of their own.
Node* SpawnFromPool(std::string_view i_prefabPath, Node* i_parent, bool i_asNew) {
  PoolState& state = State();
  IdleList& idle = IdleFor(i_prefabPath);
  Node* node = nullptr;
  if (!idle.nodes.empty()) {
    node = idle.nodes.front();
    idle.nodes.erase(idle.nodes.begin());
  }
  if (node != nullptr) {
    node->SetParent(i_parent, false);
    if (i_asNew) {
      node->SetLocalPosition(Vec3::zero());
      node->SetLocalRotation(Quat::Identity());
      node->SetLocalScale(Vec3::one());
      World::Renew(node);
    }
  } else {
    // idle stays valid even if the factory spawns other paths, because the lists are held by
    // pointer and a rehash does not move them.
    node = Prefabs::Instantiate(idle.path, i_parent);
    if (node == nullptr) return nullptr;
    node->AddComponent<PoolMember>();
    state.instances[node] = Instance{&idle, false, 0};
  }
  Instance& instance = state.instances[node];
  instance.spawned = true;
  ++instance.serial;
  return node;
}

}  // namespace

Node* ObjectPool::Spawn(std::string_view i_prefabPath, Vec3 i_position, Quat i_rotation, Node* i_parent) {
  (void)s_reset;
  Node* node = SpawnFromPool(i_prefabPath, i_parent, false);
  if (node == nullptr) return nullptr;
  // Set after the parent, which a world position depends on, and before activation, so OnSpawned
  // already sees the final place.
  node->SetPosition(i_position);
  node->SetRotation(i_rotation);
  node->SetActive(true);
  NotifySpawned(node, true);
  return node;
}

Node* ObjectPool::SpawnAsNew(std::string_view i_prefabPath, Node* i_parent) {
  (void)s_reset;
  Node* node = SpawnFromPool(i_prefabPath, i_parent, true);
  if (node == nullptr) return nullptr;
  node->SetActive(true);
  NotifySpawned(node, true);
  return node;
}

void ObjectPool::Release(Node* i_node) {
  if (i_node == nullptr) return;
  const auto it = State().instances.find(i_node);
  if (it == State().instances.end()) {
    World::Destroy(i_node);
    return;
  }
  // An idle instance is left alone. DespawnNow checks spawned again when it is called, since a
  // Despawn may have come first.
  if (it->second.spawned) World::Recycle(i_node, &DespawnNow);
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
    // At game time 10.0 a delay of 1.5 gives 11.5, and the first keeper update at or after that
    // takes it. A node may be queued more than once: the first entry to run despawns it and the
    // rest no longer match.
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
  const IdleList* idle = FindIdle(i_prefabPath);
  int n = 0;
  // Each match adds 1. A path without a list counts 0, and the cost grows with all instances in
  // the pool, not just those of this path.
  for (const auto& [node, instance] : State().instances) n += instance.spawned && idle != nullptr && instance.idle == idle;
  return n;
}

int ObjectPool::CountInactive(std::string_view i_prefabPath) {
  const IdleList* idle = FindIdle(i_prefabPath);
  int n = 0;
  for (const auto& [node, instance] : State().instances) n += !instance.spawned && idle != nullptr && instance.idle == idle;
  return n;
}

void ObjectPool::Clear() {
  PoolState& state = State();
  std::vector<Node*> nodes;
  // Gathered first, and the records emptied before destroying, so the map is not changed while it
  // is walked and PoolMember finds no entry left to remove.
  for (const auto& [node, instance] : state.instances) nodes.push_back(const_cast<Node*>(node));
  state.instances.clear();
  state.idle.clear();
  state.delayed.clear();
  for (Node* n : nodes) World::Destroy(n);
}

}  // namespace engine
