/*
 * Runs the scene tree: it moves nodes between owning lists, converts between local and world
 * space, and refreshes behaviours when their activity changes. A node is owned by its parent's
 * child list, or by the world's root list when it has no parent, so a move hands over one
 * unique_ptr. World values are not stored; they are worked out from the local ones along the
 * parent chain at each call. SetActive and SetParent compare activeInHierarchy before and after
 * the change and walk the subtree only when it differs.
 */
#include "engine/node.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/world.hpp"

namespace engine {
namespace {
// An axis scaled to zero gives 0 instead of infinity or NaN, which would otherwise spread into
// stored transforms.
Vec3 DivideSafe(Vec3 i_a, Vec3 i_b) {
  const auto div = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
  return {div(i_a.x, i_b.x), div(i_a.y, i_b.y), div(i_a.z, i_b.z)};
}
}  // namespace

Node::Node(World& i_world, std::string i_name) : _world(&i_world), _name(std::move(i_name)) {}

Node::~Node() = default;

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n != nullptr; n = n->_parent) {
    if (!n->_activeSelf) return false;
  }
  return true;
}

void Node::SetActive(bool i_active) {
  if (_activeSelf == i_active) return;
  // Must be read before the flag changes. Under an inactive parent both readings are false, so the
  // flag is stored and no behaviour is refreshed.
  const bool before = activeInHierarchy();
  _activeSelf = i_active;
  const bool after = activeInHierarchy();
  if (before != after) RefreshLiveSubtree(!after);
}

void Node::RefreshLiveSubtree(bool i_deactivated) {
  // By index: a callback may add components or children; the state checks keep it exact.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Behaviour* b = _components[i].get();
    // Routines stop before RefreshLive, so they are already gone when the behaviour reacts to
    // being deactivated.
    if (i_deactivated) _world->StopRoutines(b);
    b->RefreshLive();
  }
  // The children as they are now, on a shared stack that keeps its capacity: callbacks may
  // add, move or remove children while the walk goes on.
  static std::vector<Node*> s_stack;
  // Nested calls push above this call's entries and shrink back to their own base, so the range
  // base..end stays intact. Entries are read by index because a nested push may reallocate the
  // vector.
  const std::size_t base = s_stack.size();
  for (const auto& c : _children) s_stack.push_back(c.get());
  const std::size_t end = s_stack.size();
  for (std::size_t i = base; i < end; ++i) {
    Node* child = s_stack[i];
    // A callback may have moved this child to another parent; it is then no longer part of this
    // walk.
    if (child->_parent == this) child->RefreshLiveSubtree(i_deactivated);
  }
  s_stack.resize(base);
}

Node* Node::root() {
  Node* n = this;
  while (n->_parent != nullptr) n = n->_parent;
  return n;
}

bool Node::IsChildOf(const Node* i_ancestor) const {
  for (const Node* n = this; n != nullptr; n = n->_parent) {
    if (n == i_ancestor) return true;
  }
  return false;
}

// The list that owns this node right now. The answer follows _parent, so SetParent calls it once
// before and once after changing that field.
std::vector<std::unique_ptr<Node>>& Node::SiblingList() {
  return _parent != nullptr ? _parent->_children : _world->_roots;
}

void Node::SetParent(Node* i_parent, bool i_worldPositionStays) {
  if (i_parent == _parent) return;
  // IsChildOf is true for the node itself, so this also refuses making a node its own parent. A
  // cycle would make every walk up the parents endless.
  if (i_parent != nullptr && i_parent->IsChildOf(this)) {
    LogError("Node.SetParent : \"" + _name + "\" cannot go under its own descendant");
    return;
  }
  if (i_parent != nullptr && i_parent->_world != _world) {
    LogError("Node.SetParent : \"" + _name + "\" and its new parent live in different worlds");
    return;
  }
  // World values depend on the old parent chain, so they are taken before the move.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  const bool before = activeInHierarchy();

  auto& from = SiblingList();
  const auto it = std::find_if(from.begin(), from.end(), [this](const auto& n) { return n.get() == this; });
  // Ownership is taken out first; erasing a slot that still held the pointer would destroy this
  // node.
  std::unique_ptr<Node> self = std::move(*it);
  from.erase(it);
  _parent = i_parent;
  SiblingList().push_back(std::move(self));

  if (i_worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // Local scale is the world scale divided by the parent's, per axis: world 2 under a parent of
    // 4 is stored as 0.5.
    _localScale = _parent != nullptr ? DivideSafe(worldScale, _parent->lossyScale()) : worldScale;
  }
  const bool after = activeInHierarchy();
  if (before != after) RefreshLiveSubtree(!after);
}

Node* Node::GetChild(int i_index) const {
  if (i_index < 0 || i_index >= childCount()) return nullptr;
  return _children[static_cast<std::size_t>(i_index)].get();
}

std::vector<Node*> Node::children() const {
  std::vector<Node*> out;
  out.reserve(_children.size());
  for (const auto& c : _children) out.push_back(c.get());
  return out;
}

// Takes one name per turn: "arm/hand" looks for "arm" here, then "hand" below it. The first child
// with a matching name is followed, with no return to a later sibling of the same name. An empty
// path or a missing name gives nullptr.
Node* Node::Find(std::string_view i_path) const {
  if (i_path.empty()) return nullptr;
  const Node* node = this;
  while (node != nullptr && !i_path.empty()) {
    const std::size_t slash = i_path.find('/');
    const std::string_view name = i_path.substr(0, slash);
    i_path = slash == std::string_view::npos ? std::string_view{} : i_path.substr(slash + 1);
    const Node* next = nullptr;
    for (const auto& c : node->_children) {
      if (c->_name == name) {
        next = c.get();
        break;
      }
    }
    node = next;
  }
  return const_cast<Node*>(node);
}

int Node::GetSiblingIndex() const {
  const auto& list = const_cast<Node*>(this)->SiblingList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void Node::SetSiblingIndex(int i_index) {
  auto& list = SiblingList();
  const int from = GetSiblingIndex();
  const int to = std::clamp(i_index, 0, static_cast<int>(list.size()) - 1);
  if (from < 0 || from == to) return;
  auto begin = list.begin();
  // Rotating only the span between the two places keeps the others in order. In A B C D, moving
  // index 1 to 3 gives A C D B; moving index 3 to 1 gives A D B C.
  if (from < to) {
    std::rotate(begin + from, begin + from + 1, begin + to + 1);
  } else {
    std::rotate(begin + to, begin + from, begin + from + 1);
  }
}

void Node::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

Vec3 Node::TransformPoint(Vec3 i_local) const {
  Vec3 p = i_local;
  for (const Node* n = this; n != nullptr; n = n->_parent) {
    // Each level scales, then rotates, then translates. With scale 2 and position (1, 0, 0), the
    // point (1, 0, 0) becomes (3, 0, 0).
    p = n->_localRotation * Vec3::Scale(n->_localScale, p) + n->_localPosition;
  }
  return p;
}

Vec3 Node::InverseTransformPoint(Vec3 i_world) const {
  // Root first; the recursion is as deep as the hierarchy and needs no list.
  const Vec3 p = _parent != nullptr ? _parent->InverseTransformPoint(i_world) : i_world;
  // Undoes TransformPoint's steps in reverse order: 3 - 1 = 2, then 2 / 2 = 1. On an axis with
  // zero scale the coordinate is lost and comes back as 0.
  return DivideSafe(_localRotation.Inverse() * (p - _localPosition), _localScale);
}

Vec3 Node::position() const {
  // The local position is already in the parent's space, so this node's own scale and rotation
  // play no part.
  return _parent != nullptr ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Node::SetPosition(Vec3 i_position) {
  _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(i_position) : i_position;
}

Quat Node::rotation() const {
  Quat r = _localRotation;
  for (const Node* n = _parent; n != nullptr; n = n->_parent) r = n->_localRotation * r;
  return r;
}

void Node::SetRotation(Quat i_rotation) {
  // Takes the parent's turn off the left, so rotation() multiplies it back on. Normalizing removes
  // rounding drift from the product.
  _localRotation = _parent != nullptr ? (_parent->rotation().Inverse() * i_rotation).Normalized() : i_rotation;
}

// A per-axis product that ignores rotation, so it is not exact when a turned node sits under an
// unevenly scaled one.
Vec3 Node::lossyScale() const {
  Vec3 s = _localScale;
  for (const Node* n = _parent; n != nullptr; n = n->_parent) s = Vec3::Scale(n->_localScale, s);
  return s;
}

void Node::RefreshKinds() {
  // Rebuilt from nothing because several components may share a kind, so one leaving does not mean
  // its bit can be cleared.
  _kinds = 0;
  for (const auto& c : _components) {
    if (c->kind() != ComponentKind::OTHER) _kinds |= KindBit(c->kind());
  }
}

void Node::Attach(std::unique_ptr<Behaviour> i_component) {
  Behaviour* b = i_component.get();
  // The node link, the list entry, the new version and the kind bit are all set before Awake, so
  // Awake can already find this component through the node. RefreshLive comes last, which puts
  // OnEnable after Awake.
  b->_node = this;
  _components.push_back(std::move(i_component));
  TouchComponents();
  if (b->kind() != ComponentKind::OTHER) _kinds |= KindBit(b->kind());
  _world->Register(b);
  b->Call(&Behaviour::Awake);
  b->RefreshLive();
}

}  // namespace engine
