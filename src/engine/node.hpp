#pragma once
// Node: a scene object. It has a name, an active flag, a parent and ordered children, a
// transform (local position, rotation and scale; world values through the parent chain), a
// rect for widgets, and components (behaviours) that it owns.
//
// Nodes are made by World::CreateNode and destroyed by World::Destroy (at the end of the
// frame). Pointers to a node stay valid until then.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine {

class World;

// Layout data of a widget. The anchor formula that turns it into a rectangle is engine/ui's.
struct RectData {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.f, 0.f};
  Vec2 sizeDelta{100.f, 100.f};
};

class Node {
 public:
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  World& world() const { return *_world; }

  const std::string& name() const { return _name; }
  void SetName(std::string i_name) { _name = std::move(i_name); }

  // --- activity ---------------------------------------------------------------------------
  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;
  // Calls OnEnable / OnDisable on the behaviours of this node and of its descendants whose
  // active-in-hierarchy state changes; deactivation also stops their routines.
  void SetActive(bool i_active);

  // --- hierarchy --------------------------------------------------------------------------
  Node* parent() const { return _parent; }
  Node* root();
  // Moves this node under i_parent (nullptr: a root), as its last child. With
  // i_worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Node* i_parent, bool i_worldPositionStays = false);
  bool IsChildOf(const Node* i_ancestor) const;  // true for itself too

  int childCount() const { return static_cast<int>(_children.size()); }
  Node* GetChild(int i_index) const;
  // A copy of the children in order: safe to iterate while destroying or reparenting them.
  std::vector<Node*> children() const;
  // Child by name, or a path of names "child/grandchild"; inactive nodes are found too.
  Node* Find(std::string_view i_path) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int i_index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // --- transform --------------------------------------------------------------------------
  Vec3& localPosition() { return _localPosition; }
  const Vec3& localPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 i_position) { _localPosition = i_position; }
  Vec3& localScale() { return _localScale; }
  const Vec3& localScale() const { return _localScale; }
  void SetLocalScale(Vec3 i_scale) { _localScale = i_scale; }
  Quat& localRotation() { return _localRotation; }
  const Quat& localRotation() const { return _localRotation; }
  void SetLocalRotation(Quat i_rotation) { _localRotation = i_rotation; }

  Vec3 position() const;
  void SetPosition(Vec3 i_position);
  Quat rotation() const;
  void SetRotation(Quat i_rotation);
  Vec3 lossyScale() const;
  // A point in this node's local space to world space, and back.
  Vec3 TransformPoint(Vec3 i_local) const;
  Vec3 InverseTransformPoint(Vec3 i_world) const;

  RectData& rect() { return _rect; }
  const RectData& rect() const { return _rect; }

  // --- components -------------------------------------------------------------------------
  // Constructs the component, calls Awake at once, then OnEnable when the node is active in
  // the hierarchy. Start runs at the start of the next frame (before its first Update).
  template <class T, class... A>
  T* AddComponent(A&&... i_args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "components derive from engine::Behaviour");
    auto owned = std::make_unique<T>(std::forward<A>(i_args)...);
    T* component = owned.get();
    Attach(std::move(owned));
    return component;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // The same into a list the caller keeps (cleared first), so a frame need not allocate.
  template <class T>
  void GetComponents(std::vector<T*>& o_out) const {
    o_out.clear();
    for (const auto& c : _components) {
      if (auto* t = dynamic_cast<T*>(c.get())) o_out.push_back(t);
    }
  }
  // This node first, then its descendants depth first; inactive nodes are skipped unless
  // i_includeInactive.
  template <class T>
  T* GetComponentInChildren(bool i_includeInactive = false) const {
    T* found = nullptr;
    Visit(i_includeInactive, [&](const Node& n) {
      found = n.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool i_includeInactive = false) const {
    std::vector<T*> out;
    Visit(i_includeInactive, [&](const Node& n) {
      for (const auto& c : n._components) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      }
      return true;
    });
    return out;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& o_out, bool i_includeInactive = false) const {
    o_out.clear();
    Visit(i_includeInactive, [&](const Node& n) {
      for (const auto& c : n._components) {
        if (auto* t = dynamic_cast<T*>(c.get())) o_out.push_back(t);
      }
      return true;
    });
  }
  // This node first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool i_includeInactive = false) const {
    for (const Node* n = this; n != nullptr; n = n->_parent) {
      if (!i_includeInactive && !n->activeInHierarchy()) continue;
      if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // Tagged families (ComponentKind): a look-up that costs a bit test on nodes without one.
  bool HasKind(ComponentKind i_kind) const { return (_kinds & KindBit(i_kind)) != 0; }
  // T names its family as T::kKind; the first component of that family, or nullptr.
  template <class T>
  T* GetComponentOfKind() const {
    if (!HasKind(T::kKind)) return nullptr;
    for (const auto& c : _components) {
      if (c->kind() == T::kKind) return static_cast<T*>(c.get());
    }
    return nullptr;
  }
  // Calls i_visit(T&) for each component of T's family, in order.
  template <class T, class F>
  void ForEachOfKind(F&& i_visit) const {
    if (!HasKind(T::kKind)) return;
    for (std::size_t i = 0; i < _components.size(); ++i) {
      if (_components[i]->kind() == T::kKind) i_visit(*static_cast<T*>(_components[i].get()));
    }
  }
  int componentCount() const { return static_cast<int>(_components.size()); }
  // Changes whenever a component is added or removed: lets a caller keep what it found. The
  // values are unique across nodes, so a node made where a destroyed one was never matches.
  std::uint64_t componentsVersion() const { return _componentsVersion; }

 private:
  friend class World;
  friend class Behaviour;

  Node(World& i_world, std::string i_name);

  void Attach(std::unique_ptr<Behaviour> i_component);
  static std::uint32_t KindBit(ComponentKind i_kind) { return 1u << static_cast<unsigned>(i_kind); }
  void RefreshKinds();
  void TouchComponents() {
    static std::uint64_t s_serial = 0;
    _componentsVersion = ++s_serial;
  }
  // Depth-first from this node; i_visit returns false to stop. Returns false when stopped.
  template <class F>
  bool Visit(bool i_includeInactive, F&& i_visit) const {
    if (!i_includeInactive && !activeInHierarchy()) return true;
    return VisitFrom(i_includeInactive, i_visit);
  }
  template <class F>
  bool VisitFrom(bool i_includeInactive, F& i_visit) const {
    if (!i_visit(*this)) return false;
    for (const auto& child : _children) {
      if (!i_includeInactive && !child->_activeSelf) continue;
      if (!child->VisitFrom(i_includeInactive, i_visit)) return false;
    }
    return true;
  }
  // OnEnable / OnDisable on this subtree after an activity change.
  void RefreshLiveSubtree(bool i_deactivated);
  std::vector<std::unique_ptr<Node>>& SiblingList();

  World* _world;
  std::string _name;
  bool _activeSelf = true;
  bool _keepOnLoad = false;       // DontDestroyOnLoad (roots only)
  bool _destroying = false;       // marked by World::Destroy
  double _destroyAt = -1.0;       // game time of a delayed destroy; below 0 when none
  void (*_recycle)(Node*) = nullptr;  // World::Recycle: queued to go back to its pool
  Node* _parent = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Behaviour>> _components;
  std::uint64_t _componentsVersion = 0;  // 0: no component yet
  std::uint32_t _kinds = 0;  // KindBit of every tagged component

  Vec3 _localPosition{};
  Vec3 _localScale{1.f, 1.f, 1.f};
  Quat _localRotation{};
  RectData _rect;
};

// A component of a node found once and looked up again only when the node, or its set of
// components, changes: for lookups made every frame.
template <class T>
class CachedComponent {
 public:
  T* Get(const Node* i_node) {
    if (i_node != _node || i_node == nullptr || i_node->componentsVersion() != _version) {
      _node = i_node;
      _version = i_node != nullptr ? i_node->componentsVersion() : 0;
      _found = i_node != nullptr ? i_node->template GetComponent<T>() : nullptr;
    }
    return _found;
  }

 private:
  const Node* _node = nullptr;
  std::uint64_t _version = 0;
  T* _found = nullptr;
};

}  // namespace engine
