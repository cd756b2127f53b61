#pragma once
// World: owns every node and runs the frame loop.
//
// One frame, Step(dt):
//   1. Time::BeginFrame(dt)
//   2. a pending scene load (SceneManager::LoadScene): destroys every node not kept by
//      DontDestroyOnLoad, then runs the scene's builder
//   3. Start of every enabled component that has not started
//   4. Update, in creation order
//   5. delayed calls that are due (Behaviour::Invoke), in due order
//   6. routines waiting for a frame or for seconds, in start order
//   7. LateUpdate, in creation order
//   8. routines waiting for the end of the frame
//   9. destruction of the nodes and components marked by Destroy (and delayed destroys due)
//  10. Input::EndFrame, Device::EndFrame (per-frame flags cleared)
// Structural changes wait for the end of the dispatch: Destroy only marks, components added
// during Update first update in the next frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/node.hpp"
#include "engine/routine.hpp"

namespace engine {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The game's world.
  static World& Current();

  Node* CreateNode(std::string i_name, Node* i_parent = nullptr);

  // Marks for destruction at the end of the frame (after i_delay seconds of game time); between
  // frames, at the end of the next one. The node and its components work until then.
  static void Destroy(Node* i_node, float i_delay = 0.f);
  static void Destroy(Behaviour* i_behaviour);
  // Keeps the node's root across scene loads.
  static void DontDestroyOnLoad(Node* i_node);
  // For pools: the node is handed to i_recycle at the end of the frame, in the pass (and at
  // the place in it) where Destroy would have destroyed it, instead of being destroyed. A
  // Destroy of the node or of an ancestor before then wins.
  static void Recycle(Node* i_node, void (*i_recycle)(Node*));
  // Calls off a recycle still queued (the pool took the node back by other means).
  static void CancelRecycle(Node* i_node);
  // For pools, on an inactive node: the components of the node and of its descendants take
  // the places of newly made ones. They come after every component made before them (in
  // the registry and in every phase), and Start runs again before their next Update.
  static void Renew(Node* i_node);

  // First component of type T in creation order, on a node active in the hierarchy unless
  // i_includeInactive.
  template <class T>
  static T* FindObjectOfType(bool i_includeInactive = false) {
    World& world = Current();
    // With inactive nodes included the answer only changes with the registry: rules that
    // ask every frame (a manager found by type) get it without a cast of every component.
    struct Cache {
      const World* world = nullptr;
      std::uint64_t version = 0;
      T* found = nullptr;
    };
    static Cache s_cache;
    if (i_includeInactive && s_cache.world == &world && s_cache.version == world._registryVersion) {
      return s_cache.found;
    }
    T* found = nullptr;
    for (Behaviour* b : world._behaviours) {
      if (auto* t = dynamic_cast<T*>(b); t && (i_includeInactive || b->node()->activeInHierarchy())) {
        found = t;
        break;
      }
    }
    if (i_includeInactive) s_cache = {&world, world._registryVersion, found};
    return found;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool i_includeInactive = false) {
    World& world = Current();
    // Every component of the type in registry order, cast again only when the registry has
    // changed: the painter asks for the same few types every frame. Versions are unique
    // across worlds, so a version alone says which registry the list was taken from.
    struct Cache {
      std::uint64_t version = 0;
      std::vector<std::pair<Behaviour*, T*>> all;
    };
    static Cache s_cache;
    if (s_cache.version != world._registryVersion) {
      s_cache.all.clear();
      for (Behaviour* b : world._behaviours) {
        if (auto* t = dynamic_cast<T*>(b)) s_cache.all.emplace_back(b, t);
      }
      s_cache.version = world._registryVersion;
    }
    std::vector<T*> out;
    for (const auto& [b, t] : s_cache.all) {
      if (i_includeInactive || b->node()->activeInHierarchy()) out.push_back(t);
    }
    return out;
  }
  // Active node by root name or path "root/child/grandchild".
  static Node* Find(std::string_view i_path);

  // Root nodes in order.
  std::vector<Node*> roots() const;
  std::size_t nodeCount() const;

  void Step(float i_dt);
  // Steps with i_dt until i_seconds have passed (rounded to whole frames).
  void Run(float i_seconds, float i_dt = 1.f / 60.f);

  void SendApplicationPause(bool i_paused);
  void SendApplicationQuit();

  // Destroys every node at once (OnDisable and OnDestroy are called) and forgets every
  // delayed call and routine. Not to be called from inside a frame.
  void Reset();

  bool inFrame() const { return _phase != Phase::IDLE; }

  // Real seconds until the next delayed call, timed routine or delayed destroy is due: 0 when
  // a routine waits for the next frame, infinity when nothing is scheduled (game-time waits
  // never come due while the time scale is 0). A front end that idles sleeps no longer.
  double SecondsToNextScheduled() const;

 private:
  friend class Behaviour;
  friend class Node;
  friend class SceneManager;
  friend struct WaitForEndOfFrame;

  enum class Phase { IDLE, LOAD, START, UPDATE, INVOKES, ROUTINES, LATE_UPDATE, END_OF_FRAME, DESTROY };

  struct InvokeEntry {
    Behaviour* owner;
    detail::MethodKey key;
    detail::BoundCall call;
    double due;
    double repeat;  // below 0: once
    std::uint64_t seq;
    bool dead;
  };

  void Register(Behaviour* i_behaviour);
  void Unregister(Behaviour* i_behaviour);
  // A behaviour became enabled and active: it joins the phase lists it belongs to.
  void OnLive(Behaviour* i_behaviour);

  // The behaviours one phase calls, sorted by creation order. An entry that is no longer live
  // (or no longer belongs) stays until the end of the next walk; a destroyed one leaves at once.
  struct PhaseList {
    std::vector<Behaviour*> items;
    std::uint64_t version = 0;  // bumped by every insertion or removal
    void Insert(Behaviour* i_behaviour);
    void Remove(const Behaviour* i_behaviour);
  };
  // Calls i_call on every entry in creation order, including entries inserted after the
  // cursor during the walk, then drops the entries for which i_keep is false.
  template <class Call, class Keep>
  void Walk(PhaseList& io_list, Call i_call, Keep i_keep);

  // Invoke support.
  void AddInvoke(Behaviour* i_owner, const detail::MethodKey& i_key, detail::BoundCall i_call, float i_delay,
                 float i_repeat);
  void CancelInvokes(const Behaviour* i_owner, const detail::MethodKey* i_key);
  bool HasInvoke(const Behaviour* i_owner, const detail::MethodKey* i_key) const;
  void RunInvokes();

  // Routine support.
  RoutineHandle StartRoutine(Behaviour* i_owner, Routine i_routine);
  void StopRoutine(const Behaviour* i_owner, RoutineHandle i_handle);
  void StopRoutines(const Behaviour* i_owner);
  bool IsRoutineRunning(const Behaviour* i_owner, RoutineHandle i_handle) const;
  void Resume(detail::RoutineTask& i_task);
  void Kill(detail::RoutineTask& i_task);
  void RunRoutines(bool i_endOfFrame);
  void CompactRoutines();

  // Destruction.
  void MarkDestroy(Node* i_node, float i_delay);
  void MarkDestroy(Behaviour* i_behaviour);
  void DestroyMarked();
  void DestroyNow(Node* i_node, bool i_callbacks);
  void DestroyNow(Behaviour* i_behaviour, bool i_callbacks);
  void Forget(Behaviour* i_behaviour);  // drops registry entries, delayed calls and routines
  void UnloadScene();  // destroys every root not kept by DontDestroyOnLoad

  std::vector<std::unique_ptr<Node>> _roots;
  std::vector<Behaviour*> _behaviours;  // creation order
  // A new value at every registration and removal, drawn from one count for all worlds.
  static std::uint64_t NextRegistryVersion();
  std::uint64_t _registryVersion = NextRegistryVersion();
  std::uint64_t _behaviourSeq = 0;
  PhaseList _toStart;      // live, not started
  PhaseList _toUpdate;     // live, started, with an Update of their own
  PhaseList _toLateUpdate; // live, started, with a LateUpdate of their own
  std::vector<InvokeEntry> _invokes;
  std::uint64_t _invokeSeq = 0;
  std::vector<std::unique_ptr<detail::RoutineTask>> _routines;  // start order
  std::vector<std::unique_ptr<detail::RoutineTask>> _spareTasks;  // finished, kept for reuse
  std::uint64_t _routineSeq = 0;
  int _routineDepth = 0;  // > 0 while iterating _routines
  std::vector<Node*> _nodesToDestroy;
  std::vector<Node*> _timedDestroys;
  std::vector<Behaviour*> _behavioursToDestroy;
  // Reused by the destruction pass (one list per nesting level), so a frame need not allocate.
  std::vector<std::vector<Node*>> _subtreeLists;
  int _destroyDepth = 0;
  std::vector<Node*> _dueDestroys;
  std::vector<Behaviour*> _renewed;  // reused by Renew
  Phase _phase = Phase::IDLE;
};

}  // namespace engine
