/*
 * Owns the node trees and runs what happens to them in a frame. Nodes own their children and
 * components, while the registry, phase lists, delayed calls, routines and destroy queues hold raw
 * pointers, so Forget drops or kills a component's entries before it is freed. A behaviour that
 * goes live waits in the start list and, once started, moves on to the update lists, which Step
 * walks in creation order. Destroy and Recycle only queue work for the end of Step, while Reset
 * and UnloadScene destroy at once.
 */
#include "engine/world.hpp"

#include <atomic>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"

namespace engine {
namespace {
// Float frame steps add up to a little under round numbers; a wait that is due within this
// much of now is due.
constexpr double kTimeEpsilon = 1e-5;

// Depth first, straight over the child lists (no copy of each).
void CollectSubtree(Node* i_node, std::vector<Node*>& o_nodes) {
  o_nodes.push_back(i_node);
  for (int i = 0, n = i_node->childCount(); i < n; ++i) CollectSubtree(i_node->GetChild(i), o_nodes);
}

template <class T>
void EraseValue(std::vector<T*>& io_list, const T* i_value) {
  // Takes out every match, so a node queued twice leaves no stale pointer behind.
  std::erase(io_list, i_value);
}
}  // namespace

World::World() = default;

World::~World() {
  // Process exit: no callbacks, only memory.
  while (!_roots.empty()) DestroyNow(_roots.back().get(), false);
  for (auto& task : _routines) Kill(*task);
}

World& World::Current() {
  static World world;
  return world;
}

Node* World::CreateNode(std::string i_name, Node* i_parent) {
  if (i_parent != nullptr && i_parent->_world != this) {
    LogError("World.CreateNode : the parent belongs to another world");
    i_parent = nullptr;
  }
  std::unique_ptr<Node> owned(new Node(*this, std::move(i_name)));
  Node* node = owned.get();
  node->_parent = i_parent;
  (i_parent != nullptr ? i_parent->_children : _roots).push_back(std::move(owned));
  return node;
}

void World::Destroy(Node* i_node, float i_delay) {
  if (i_node != nullptr) i_node->_world->MarkDestroy(i_node, i_delay);
}

void World::Destroy(Behaviour* i_behaviour) {
  if (i_behaviour != nullptr && i_behaviour->_node != nullptr) i_behaviour->world().MarkDestroy(i_behaviour);
}

void World::DontDestroyOnLoad(Node* i_node) {
  // The flag goes on the root, since UnloadScene looks at roots only: keeping one child keeps its
  // whole tree.
  if (i_node != nullptr) i_node->root()->_keepOnLoad = true;
}

void World::Recycle(Node* i_node, void (*i_recycle)(Node*)) {
  if (i_node == nullptr || i_recycle == nullptr || i_node->_destroying) return;
  // Queued like a destroy, so the frame's end sees it at the same place.
  if (i_node->_recycle == nullptr) i_node->_world->_nodesToDestroy.push_back(i_node);
  // A second call before the frame's end only swaps the function; the node stays queued once.
  i_node->_recycle = i_recycle;
}

void World::CancelRecycle(Node* i_node) {
  // The queue entry stays; DestroyMarked finds neither a function nor the destroying mark on the
  // node and passes over it.
  if (i_node != nullptr) i_node->_recycle = nullptr;
}

void World::Renew(Node* i_node) {
  if (i_node == nullptr) return;
  World& world = *i_node->_world;
  // Node by node, depth first: the order a new instance's components were made in.
  std::vector<Behaviour*>& renewed = world._renewed;
  renewed.clear();
  i_node->Visit(true, [&renewed](const Node& i_visited) {
    Node& n = const_cast<Node&>(i_visited);
    for (const auto& c : n._components) {
      if (!c->_destroying && !c->_destroyed) renewed.push_back(c.get());
    }
    n.TouchComponents();
    return true;
  });
  for (Behaviour* b : renewed) {
    // Unregister searches by the old _order, so it must come before Register gives a new one. Now
    // last in the registry and not started, a live component goes through OnLive into the start
    // list and gets Start again.
    world.Unregister(b);
    b->_started = false;
    world.Register(b);
    if (b->_live) world.OnLive(b);
  }
  renewed.clear();
}

Node* World::Find(std::string_view i_path) {
  World& world = Current();
  const bool rooted = i_path.find('/') != std::string_view::npos;
  if (!rooted) {
    // A plain name: the first active node of that name anywhere, depth first.
    Node* found = nullptr;
    for (Node* r : world.roots()) {
      r->Visit(false, [&](const Node& n) {
        if (n.name() == i_path) found = const_cast<Node*>(&n);
        return found == nullptr;
      });
      if (found != nullptr) return found;
    }
    return nullptr;
  }
  // "/Hud/Score" becomes root Hud and rest Score; "/Hud" has no slash left, so the root itself is
  // the answer.
  if (i_path.front() == '/') i_path.remove_prefix(1);
  const std::size_t slash = i_path.find('/');
  const std::string_view rootName = i_path.substr(0, slash);
  for (const auto& r : world._roots) {
    if (r->_name != rootName || !r->_activeSelf) continue;
    Node* n = slash == std::string_view::npos ? r.get() : r->Find(i_path.substr(slash + 1));
    // A miss or an inactive result does not end the search: another root of the same name is
    // tried.
    if (n != nullptr && n->activeInHierarchy()) return n;
  }
  return nullptr;
}

std::vector<Node*> World::roots() const {
  std::vector<Node*> out;
  out.reserve(_roots.size());
  for (const auto& r : _roots) out.push_back(r.get());
  return out;
}

std::size_t World::nodeCount() const {
  std::size_t count = 0;
  for (const auto& r : _roots) {
    r->Visit(true, [&](const Node&) {
      ++count;
      return true;
    });
  }
  return count;
}

// _order is unique in a world, so the lower bound is either this behaviour or the place it
// belongs; adding it twice changes nothing. The version moves only when the list does, which tells
// a Walk in progress that its index may be off.
void World::PhaseList::Insert(Behaviour* i_behaviour) {
  const auto it = std::lower_bound(items.begin(), items.end(), i_behaviour->_order,
                                   [](const Behaviour* b, std::uint64_t o) { return b->_order < o; });
  if (it != items.end() && *it == i_behaviour) return;
  items.insert(it, i_behaviour);
  ++version;
}

void World::PhaseList::Remove(const Behaviour* i_behaviour) {
  const auto it = std::lower_bound(items.begin(), items.end(), i_behaviour->_order,
                                   [](const Behaviour* b, std::uint64_t o) { return b->_order < o; });
  if (it == items.end() || *it != i_behaviour) return;
  items.erase(it);
  ++version;
}

template <class Call, class Keep>
void World::Walk(PhaseList& io_list, Call i_call, Keep i_keep) {
  // The cursor is a creation order, not an index: calls may insert or remove entries, and an
  // entry inserted behind the cursor waits for the next frame, as in one pass over the
  // creation-ordered registry.
  std::size_t i = 0;
  while (i < io_list.items.size()) {
    Behaviour* b = io_list.items[i];
    const std::uint64_t cursor = b->_order;
    const std::uint64_t version = io_list.version;
    i_call(b);
    if (io_list.version == version) {
      ++i;
    } else {
      // With orders 3, 5, 8 and 5 just called, removing 3 leaves 5, 8: the first order above 5 is
      // at index 1, so 8 runs next. A plain ++i would go to 2 and skip it.
      i = static_cast<std::size_t>(
          std::upper_bound(io_list.items.begin(), io_list.items.end(), cursor,
                           [](std::uint64_t o, const Behaviour* e) { return o < e->_order; }) -
          io_list.items.begin());
    }
  }
  const std::size_t before = io_list.items.size();
  std::erase_if(io_list.items, [&](const Behaviour* e) { return !i_keep(e); });
  if (io_list.items.size() != before) ++io_list.version;
}

// --- frame loop -----------------------------------------------------------------------------

void World::Step(float i_dt) {
  // A nested Step would run phases and destroy nodes under the walk that called it, so it is
  // refused until _phase is IDLE again.
  if (_phase != Phase::IDLE) {
    LogError("World.Step : called inside a frame");
    return;
  }
  Time::BeginFrame(i_dt);

  _phase = Phase::LOAD;
  SceneManager::ApplyPendingLoad(*this);

  _phase = Phase::START;
  Walk(
      _toStart,
      [this](Behaviour* b) {
        if (b->_started || !b->_live) return;
        // Set before OnLive, which would otherwise put b back in the start list instead of the
        // update lists. Since UPDATE follows, a behaviour can get its first Update in the frame of
        // its Start.
        b->_started = true;
        OnLive(b);
        b->Call(&Behaviour::Start);
      },
      [](const Behaviour* b) { return !b->_started && b->_live; });

  _phase = Phase::UPDATE;
  Walk(
      _toUpdate, [](Behaviour* b) { if (b->_live) b->Call(&Behaviour::Update); },
      [](const Behaviour* b) { return b->_live && !b->_noUpdate; });

  _phase = Phase::INVOKES;
  RunInvokes();

  _phase = Phase::ROUTINES;
  RunRoutines(false);

  _phase = Phase::LATE_UPDATE;
  Walk(
      _toLateUpdate, [](Behaviour* b) { if (b->_live) b->Call(&Behaviour::LateUpdate); },
      [](const Behaviour* b) { return b->_live && !b->_noLateUpdate; });

  _phase = Phase::END_OF_FRAME;
  RunRoutines(true);

  _phase = Phase::DESTROY;
  DestroyMarked();

  // Saving happens here, after every rule of the frame: a due save point commits at once.
  SaveStore::EndOfFrame(Time::unscaledDeltaTime());

  Input::EndFrame();
  Device::EndFrame();
  _phase = Phase::IDLE;
}

void World::Run(float i_seconds, float i_dt) {
  if (i_dt <= 0.f) return;
  // Rounds up, so 0.25 s in steps of 0.1 makes 3 frames. The small subtraction keeps a quotient
  // such as 10.00005 at 10 rather than 11.
  const int frames = static_cast<int>(std::ceil(i_seconds / i_dt - 1e-4f));
  for (int i = 0; i < frames; ++i) Step(i_dt);
}

void World::SendApplicationPause(bool i_paused) {
  for (std::size_t i = 0, n = _behaviours.size(); i < n; ++i) {
    if (_behaviours[i]->_live) _behaviours[i]->CallPause(i_paused);
  }
  // Going to the background may be the last moment the process gets.
  if (i_paused) (void)SaveStore::SavePoint(SavePointKind::DEEP);
}

void World::SendApplicationQuit() {
  for (std::size_t i = 0, n = _behaviours.size(); i < n; ++i) {
    if (_behaviours[i]->_live) _behaviours[i]->Call(&Behaviour::OnApplicationQuit);
  }
  (void)SaveStore::SavePoint(SavePointKind::DEEP);
}

void World::Reset() {
  if (_phase != Phase::IDLE) {
    LogError("World.Reset : called inside a frame");
    return;
  }
  // Callbacks may create nodes; a few rounds with callbacks, then quietly.
  for (int round = 0; round < 4 && !_roots.empty(); ++round) {
    for (Node* r : roots()) DestroyNow(r, true);
  }
  while (!_roots.empty()) DestroyNow(_roots.back().get(), false);
  for (auto& task : _routines) Kill(*task);
  _routines.clear();
  _invokes.clear();
  _nodesToDestroy.clear();
  _timedDestroys.clear();
  _behavioursToDestroy.clear();
  _toStart.items.clear();
  _toUpdate.items.clear();
  _toLateUpdate.items.clear();
}

double World::SecondsToNextScheduled() const {
  double next = std::numeric_limits<double>::infinity();
  const double scale = static_cast<double>(Time::timeScale());
  const double gameNow = Time::timeAsDouble();
  // Turns game time into real seconds: due 2 s ahead at scale 0.5 is 4 s away, and overdue is 0.
  // At scale 0 game time stands still, so the wait does not count.
  const auto gameWait = [&](double i_due) {
    if (scale > 0.0) next = std::min(next, std::max(0.0, (i_due - gameNow) / scale));
  };
  for (const InvokeEntry& e : _invokes) {
    if (!e.dead) gameWait(e.due);
  }
  for (const Node* n : _timedDestroys) gameWait(n->_destroyAt);
  for (const auto& task : _routines) {
    if (task->finished || !task->root) continue;
    switch (task->wait) {
      case detail::WaitKind::GAME_TIME: gameWait(task->until); break;
      case detail::WaitKind::REAL_TIME:
        next = std::min(next, std::max(0.0, task->until - Time::realtimeAsDouble()));
        break;
      default: return 0.0;  // waits for a frame
    }
  }
  return next;
}

// --- registry -------------------------------------------------------------------------------

std::uint64_t World::NextRegistryVersion() {
  static std::atomic<std::uint64_t> s_version{0};
  // Shared by all worlds, so two of them never carry the same version, and 0 is never given out.
  // Relaxed order is enough, as only the number's uniqueness matters.
  return s_version.fetch_add(1, std::memory_order_relaxed) + 1;
}

void World::Register(Behaviour* i_behaviour) {
  // A rising number added at the back keeps _behaviours sorted by _order; the binary search in
  // Unregister rests on that.
  i_behaviour->_order = ++_behaviourSeq;
  _behaviours.push_back(i_behaviour);
  _registryVersion = NextRegistryVersion();
}

void World::Unregister(Behaviour* i_behaviour) {
  // The registry is in creation order, which is the order of _order: found by halving.
  const auto it = std::lower_bound(_behaviours.begin(), _behaviours.end(), i_behaviour->_order,
                                   [](const Behaviour* b, std::uint64_t o) { return b->_order < o; });
  if (it != _behaviours.end() && *it == i_behaviour) _behaviours.erase(it);
  _registryVersion = NextRegistryVersion();
  _toStart.Remove(i_behaviour);
  _toUpdate.Remove(i_behaviour);
  _toLateUpdate.Remove(i_behaviour);
}

void World::OnLive(Behaviour* i_behaviour) {
  if (i_behaviour->_destroyed) return;
  // Only the start list at first: Step calls OnLive again once _started is set, and then the
  // update lists take it.
  if (!i_behaviour->_started) {
    _toStart.Insert(i_behaviour);
    return;
  }
  if (!i_behaviour->_noUpdate) _toUpdate.Insert(i_behaviour);
  if (!i_behaviour->_noLateUpdate) _toLateUpdate.Insert(i_behaviour);
}


// --- delayed calls --------------------------------------------------------------------------

void World::AddInvoke(Behaviour* i_owner, const detail::MethodKey& i_key, detail::BoundCall i_call, float i_delay,
                      float i_repeat) {
  // A negative delay counts as 0. The due time is absolute game time, so the call waits longer
  // when game time slows; an i_repeat of 0 or less runs once.
  _invokes.push_back(InvokeEntry{i_owner, i_key, i_call,
                                 Time::timeAsDouble() + static_cast<double>(std::max(0.f, i_delay)),
                                 static_cast<double>(i_repeat), ++_invokeSeq, false});
}

void World::CancelInvokes(const Behaviour* i_owner, const detail::MethodKey* i_key) {
  for (auto& e : _invokes) {
    // Only marked here; RunInvokes skips dead entries and erases them at its end. A null key
    // matches all of the owner's calls.
    if (e.owner == i_owner && (i_key == nullptr || e.key == *i_key)) e.dead = true;
  }
}

bool World::HasInvoke(const Behaviour* i_owner, const detail::MethodKey* i_key) const {
  return std::any_of(_invokes.begin(), _invokes.end(), [&](const InvokeEntry& e) {
    return !e.dead && e.owner == i_owner && (i_key == nullptr || e.key == *i_key);
  });
}

void World::RunInvokes() {
  // Calls due by now, earliest first; a repeating call runs once per period that has passed.
  // Calls scheduled during this pass wait for the next frame.
  const std::uint64_t lastSeq = _invokeSeq;
  const double now = Time::timeAsDouble() + kTimeEpsilon;
  // The list is searched anew for each call, so a cancel made by the call before is seen. Due at
  // 1.0 and repeating every 0.5, an entry runs for 1.0, 1.5 and 2.0 when now is 2.1 and is left
  // due at 2.5. Other calls due in between take their turn, ties going by seq.
  for (;;) {
    InvokeEntry* next = nullptr;
    for (auto& e : _invokes) {
      if (e.dead || e.seq > lastSeq || e.due > now) continue;
      if (next == nullptr || e.due < next->due || (e.due == next->due && e.seq < next->seq)) next = &e;
    }
    if (next == nullptr) break;
    const detail::BoundCall call = next->call;  // the list may grow while it runs
    const detail::MethodKey key = next->key;
    // Updated before the call: inside it a one-shot no longer counts as pending, and a repeating
    // call that cancels itself stays cancelled.
    if (next->repeat > 0.0) {
      next->due += next->repeat;
    } else {
      next->dead = true;
    }
    try {
      call(key);
    } catch (const std::exception& e) {
      LogException(e);
    } catch (...) {
      LogError("Invoke : unknown exception");
    }
  }
  std::erase_if(_invokes, [](const InvokeEntry& e) { return e.dead; });
}

// --- routines -------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Behaviour* i_owner, Routine i_routine) {
  if (!i_routine.valid()) return {};
  if (i_owner->_destroyed) return {};
  if (!i_owner->_node->activeInHierarchy()) {
    LogError("Coroutine couldn't be started because the game object '" + i_owner->_node->name() +
             "' is inactive!");
    return {};
  }
  std::unique_ptr<detail::RoutineTask> owned;
  if (_spareTasks.empty()) {
    owned = std::make_unique<detail::RoutineTask>();
  } else {
    owned = std::move(_spareTasks.back());
    _spareTasks.pop_back();
    *owned = detail::RoutineTask{};
  }
  detail::RoutineTask& task = *owned;
  task.id = ++_routineSeq;
  task.owner = i_owner;
  // From here the task holds the coroutine, and Kill destroys it. leaf is what gets resumed and
  // starts as the root. The promise can keep &task because the task itself never moves, only the
  // pointer to it in _routines.
  task.root = i_routine.Release();
  task.leaf = task.root;
  task.root.promise().task = &task;
  _routines.push_back(std::move(owned));
  const RoutineHandle handle{task.id};
  Resume(task);  // up to its first wait, as the caller expects
  return handle;
}

void World::StopRoutine(const Behaviour* i_owner, RoutineHandle i_handle) {
  for (auto& task : _routines) {
    if (task->id == i_handle.id && task->owner == i_owner) Kill(*task);
  }
}

void World::StopRoutines(const Behaviour* i_owner) {
  for (std::size_t i = 0; i < _routines.size(); ++i) {  // killing may start others
    if (_routines[i]->owner == i_owner) Kill(*_routines[i]);
  }
}

bool World::IsRoutineRunning(const Behaviour* i_owner, RoutineHandle i_handle) const {
  return std::any_of(_routines.begin(), _routines.end(), [&](const auto& task) {
    return task->id == i_handle.id && task->owner == i_owner && !task->finished;
  });
}

void World::Resume(detail::RoutineTask& i_task) {
  // Tasks are heap-held: i_task stays valid while the routine starts others.
  ++_routineDepth;
  i_task.wait = detail::WaitKind::NONE;
  i_task.running = true;
  i_task.leaf.resume();
  // Cleared before the check below, or Kill would return early and leave the coroutine
  // undestroyed. finished is already set here when the routine was stopped from inside itself.
  i_task.running = false;
  --_routineDepth;
  if (i_task.finished || i_task.root.done()) Kill(i_task);
}

void World::Kill(detail::RoutineTask& i_task) {
  i_task.finished = true;
  if (i_task.running) return;  // inside it right now: Resume kills it when it next waits
  if (i_task.root) {
    Routine::Handle root = i_task.root;
    // The handles are cleared before destroy(), which runs the destructors of the coroutine's
    // locals: if one of them stops this routine again, Kill finds no root and does not destroy it
    // twice.
    i_task.root = {};
    i_task.leaf = {};
    root.destroy();  // destroys nested routines with it
  }
}

void World::RunRoutines(bool i_endOfFrame) {
  const int frame = Time::frameCount();
  ++_routineDepth;
  // The count is fixed, so routines started during this pass, which already ran to their first
  // wait, are not looked at until the next pass.
  for (std::size_t i = 0, n = _routines.size(); i < n; ++i) {
    detail::RoutineTask& task = *_routines[i];
    if (task.finished || !task.root) continue;
    bool due = false;
    switch (task.wait) {
      case detail::WaitKind::NONE:
      case detail::WaitKind::NEXT_FRAME:
        // The frame must have moved past task.frame: with 7 there, the wait can end in frame 8 at
        // the earliest.
        due = !i_endOfFrame && frame > task.frame;
        break;
      case detail::WaitKind::GAME_TIME:
        due = !i_endOfFrame && frame > task.frame && Time::timeAsDouble() + kTimeEpsilon >= task.until;
        break;
      case detail::WaitKind::REAL_TIME:
        due = !i_endOfFrame && frame > task.frame && Time::realtimeAsDouble() + kTimeEpsilon >= task.until;
        break;
      case detail::WaitKind::END_OF_FRAME:
        // Equal is enough here: with 7 in task.frame, the wait ends in frame 7 itself, after
        // LateUpdate.
        due = i_endOfFrame && frame >= task.frame;
        break;
    }
    if (due) Resume(task);
  }
  --_routineDepth;
  // Tasks change slots here, so only the outermost level does it, never while a routine is running
  // further up the stack.
  if (_routineDepth == 0) CompactRoutines();
}

void World::CompactRoutines() {
  // Finished tasks are kept for the next routines, in order: starting one allocates nothing.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _routines.size(); ++i) {
    if (_routines[i]->finished && !_routines[i]->running && !_routines[i]->root) {
      _spareTasks.push_back(std::move(_routines[i]));
    } else {
      if (kept != i) _routines[kept] = std::move(_routines[i]);
      ++kept;
    }
  }
  _routines.resize(kept);
}

// --- destruction ----------------------------------------------------------------------------

void World::MarkDestroy(Node* i_node, float i_delay) {
  if (i_node->_destroying) return;
  if (i_delay > 0.f) {
    const double at = Time::timeAsDouble() + static_cast<double>(i_delay);
    // Below 0 means no timed destroy yet. Later calls can only bring it forward: asked at the same
    // moment, 5 s then 2 s gives 2 s, and 2 s then 5 s stays at 2 s.
    if (i_node->_destroyAt < 0.0) {
      _timedDestroys.push_back(i_node);
      i_node->_destroyAt = at;
    } else {
      i_node->_destroyAt = std::min(i_node->_destroyAt, at);
    }
    return;
  }
  // A destroy wins over a recycle queued before it, and takes its place in the queue.
  const bool queued = i_node->_recycle != nullptr;
  i_node->_recycle = nullptr;
  i_node->_destroying = true;
  if (!queued) _nodesToDestroy.push_back(i_node);
}

void World::MarkDestroy(Behaviour* i_behaviour) {
  if (i_behaviour->_destroying) return;
  i_behaviour->_destroying = true;
  _behavioursToDestroy.push_back(i_behaviour);
}

void World::DestroyMarked() {
  const double now = Time::timeAsDouble() + kTimeEpsilon;
  _dueDestroys.clear();
  for (Node* n : _timedDestroys) {
    if (n->_destroyAt <= now) _dueDestroys.push_back(n);
  }
  for (Node* n : _dueDestroys) MarkDestroy(n, 0.f);
  // One at a time from the front: each destruction drops what it covers from both lists, and
  // OnDestroy may mark more.
  while (!_behavioursToDestroy.empty() || !_nodesToDestroy.empty()) {
    // Components go first and are looked at again on each turn, so one marked by a node's
    // OnDestroy goes before the next node.
    if (!_behavioursToDestroy.empty()) {
      Behaviour* b = _behavioursToDestroy.front();
      _behavioursToDestroy.erase(_behavioursToDestroy.begin());
      DestroyNow(b, true);
    } else {
      Node* n = _nodesToDestroy.front();
      _nodesToDestroy.erase(_nodesToDestroy.begin());
      if (void (*recycle)(Node*) = n->_recycle) {
        // Cleared first, so a Recycle call made from inside the function queues the node anew.
        n->_recycle = nullptr;
        recycle(n);
      } else if (n->_destroying) {
        DestroyNow(n, true);
      }  // else a recycle called off (CancelRecycle)
    }
  }
}

void World::DestroyNow(Node* i_node, bool i_callbacks) {
  // A callback below may destroy nodes too (a world reset): each level has its own list.
  if (_subtreeLists.size() <= static_cast<std::size_t>(_destroyDepth)) _subtreeLists.resize(static_cast<std::size_t>(_destroyDepth) + 1);
  // Moved out, not referenced: a nested DestroyNow may resize _subtreeLists and move its elements.
  std::vector<Node*> nodes = std::move(_subtreeLists[static_cast<std::size_t>(_destroyDepth)]);
  ++_destroyDepth;
  nodes.clear();
  CollectSubtree(i_node, nodes);
  for (Node* n : nodes) n->_destroying = true;
  if (i_callbacks) {
    // OnDisable goes to the whole subtree before the first OnDestroy. Looping by index copes with
    // a callback adding components to the node.
    for (Node* n : nodes) {
      for (std::size_t i = 0; i < n->_components.size(); ++i) {
        Behaviour* b = n->_components[i].get();
        b->_destroying = true;
        if (b->_live) {
          b->_live = false;
          b->Call(&Behaviour::OnDisable);
        }
      }
    }
    for (Node* n : nodes) {
      for (std::size_t i = 0; i < n->_components.size(); ++i) {
        Behaviour* b = n->_components[i].get();
        if (!b->_destroyed) {
          // Set before the call, so OnDestroy cannot come twice even if the callback leads back
          // here.
          b->_destroyed = true;
          b->Call(&Behaviour::OnDestroy);
        }
      }
    }
    nodes.clear();
    CollectSubtree(i_node, nodes);  // what the callbacks left
  }
  // Runs with or without callbacks: the raw pointers in the queues and lists must go before the
  // memory does. Nodes the callbacks added below i_node are freed too, without an OnDestroy of
  // their own.
  for (Node* n : nodes) {
    EraseValue(_nodesToDestroy, n);
    if (n->_destroyAt >= 0.0) EraseValue(_timedDestroys, n);
    for (const auto& c : n->_components) {
      c->_destroyed = true;
      c->_live = false;
      Forget(c.get());
    }
  }
  auto& siblings = i_node->SiblingList();
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [i_node](const auto& n) { return n.get() == i_node; });
  // The node leaves its siblings here but is freed only at the end, after the depth and the
  // scratch list are given back, so destructors run with both in order.
  std::unique_ptr<Node> owned = std::move(*it);
  siblings.erase(it);
  nodes.clear();
  --_destroyDepth;
  _subtreeLists[static_cast<std::size_t>(_destroyDepth)] = std::move(nodes);
  owned.reset();
}

void World::DestroyNow(Behaviour* i_behaviour, bool i_callbacks) {
  if (i_callbacks) {
    if (i_behaviour->_live) {
      i_behaviour->_live = false;
      i_behaviour->Call(&Behaviour::OnDisable);
    }
    if (!i_behaviour->_destroyed) {
      i_behaviour->_destroyed = true;
      i_behaviour->Call(&Behaviour::OnDestroy);
    }
  }
  i_behaviour->_destroyed = true;
  i_behaviour->_live = false;
  Forget(i_behaviour);
  Node* node = i_behaviour->_node;
  node->TouchComponents();
  // The node owns the component, so this frees it. Forget had to come first, as it reads _order to
  // find the component in the lists.
  std::erase_if(node->_components, [i_behaviour](const auto& c) { return c.get() == i_behaviour; });
  node->RefreshKinds();
}

void World::Forget(Behaviour* i_behaviour) {
  Unregister(i_behaviour);
  CancelInvokes(i_behaviour, nullptr);
  StopRoutines(i_behaviour);
  // Without this, DestroyMarked could take a freed pointer from the queue when the component went
  // along with its node.
  EraseValue(_behavioursToDestroy, i_behaviour);
}

void World::UnloadScene() {
  // Walks a copy, since DestroyNow changes _roots. A kept root keeps the nodes below it.
  for (Node* r : roots()) {
    if (!r->_keepOnLoad) DestroyNow(r, true);
  }
}

}  // namespace engine
